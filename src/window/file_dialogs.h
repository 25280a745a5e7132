#pragma once

#include <QFileDialog>
#include <QString>
#include <functional>
#include <string>

namespace avilo {

// The filters of the file dialogs, named as the program's own file types name them in the
// desktop's database (src/window/resources/avilowin-mime.xml).
inline constexpr const char* plane_files_filter = "AviloWin plane file (*.pla);;All files (*)";
inline constexpr const char* flight_files_filter = "AviloWin flight recording (*.avf);;All files (*)";

// Where each dialog opens. Open plane: the folder of the plane in use, else the user's planes
// folder, else the shipped planes. Replay flight: the flights folder. Save flight as: the user's
// documents folder, else the home folder. A folder that does not exist is passed over.
QString open_plane_start_folder(const std::string& plane_in_use);
QString replay_flight_start_folder();
QString save_flight_start_folder();

// What a name typed in the dialog stands for when it is not in the folder shown: the full path
// that the command line would take for it, or an empty text when there is none.
using TypedNameResolver = std::function<QString(const QString& typed)>;
QString resolve_plane_name(const QString& typed);     // as a plane file given on the command line
QString resolve_existing_name(const QString& typed);  // from the current folder, as --replay
QString resolve_new_name(const QString& typed);       // from the current folder, its folder there

// A file dialog of Qt's own widgets, the same on every desktop, in which a relative name that
// is not in the folder shown is taken as the command line takes it: "data/racer.pla" typed in
// opens the file that `avilowin data/racer.pla` flies. A name in the folder shown (a clicked
// entry) is taken there.
class FileDialog final : public QFileDialog {
    Q_OBJECT

public:
    FileDialog(QWidget* owner, const QString& caption, const QString& folder, const char* filters,
               TypedNameResolver resolve);

    void accept() override;

private:
    TypedNameResolver resolve_;
};

}  // namespace avilo
