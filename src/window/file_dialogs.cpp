/*
 * Chooses the folder each file dialog opens in and turns typed names into absolute paths. An empty
 * QString means "not found" throughout, which lets the callers fall through to their next choice.
 * FileDialog ties in one of the resolvers and asks it only when a typed relative name does not fit
 * the folder on show.
 */
#include "window/file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <utility>

#include "game/file_locations.h"
#include "recording/flight_files.h"

namespace avilo {
namespace {

QString existing_folder(const QString& folder) { return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString(); }

QString from_local(const std::string& path) { return QFile::decodeName(path.c_str()); }

QString documents_or_home() {
    const QString documents = existing_folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return documents.isEmpty() ? QDir::homePath() : documents;
}

}  // namespace

// Only the folder has to exist: a plane file that has since gone still opens the dialog where it
// was.
QString open_plane_start_folder(const std::string& plane_in_use) {
    if (!plane_in_use.empty()) {
        const QString own = existing_folder(QFileInfo(from_local(plane_in_use)).absolutePath());
        if (!own.isEmpty()) {
            return own;
        }
    }
    for (const std::string& folder : plane_folders()) {
        if (const QString found = existing_folder(from_local(folder)); !found.isEmpty()) {
            return QDir::cleanPath(found);
        }
    }
    return documents_or_home();
}

QString replay_flight_start_folder() {
    const QString flights = existing_folder(from_local(flights_folder()));
    return flights.isEmpty() ? documents_or_home() : flights;
}

QString save_flight_start_folder() { return documents_or_home(); }

QString resolve_plane_name(const QString& typed) {
    const QFileInfo found(from_local(find_plane_file(QFile::encodeName(typed).toStdString())));
    return found.isFile() ? found.absoluteFilePath() : QString();
}

// A relative name counts from the process's working directory, not from the folder the dialog
// shows.
QString resolve_existing_name(const QString& typed) {
    const QFileInfo found(typed);
    return found.isFile() ? found.absoluteFilePath() : QString();
}

// The file itself may be missing, but its folder must exist: with working directory /w, "a/b"
// gives /w/a/b only if /w/a is there.
QString resolve_new_name(const QString& typed) {
    const QFileInfo found(typed);
    return found.absoluteDir().exists() ? found.absoluteFilePath() : QString();
}

FileDialog::FileDialog(QWidget* owner, const QString& caption, const QString& folder, const char* filters,
                       TypedNameResolver resolve)
    : QFileDialog(owner, caption, folder, QString::fromLatin1(filters)), resolve_(std::move(resolve)) {
    // The desktop's own dialog would resolve a typed name by itself, against its folder alone.
    setOption(QFileDialog::DontUseNativeDialog);
}

void FileDialog::accept() {
    // Qt's own dialog gives its name field this object name. If it is not found, typed stays empty
    // and edit is not used below.
    auto* edit = findChild<QLineEdit*>("fileNameEdit");
    const QString typed = edit != nullptr ? edit->text() : QString();
    if (!typed.isEmpty() && QDir::isRelativePath(typed) && resolve_) {
        const QFileInfo here(directory().absoluteFilePath(typed));
        // Opening needs the name itself, and a folder counts too; saving needs only the folder
        // that will hold it.
        const bool shown_here = acceptMode() == QFileDialog::AcceptOpen ? here.exists() : here.absoluteDir().exists();
        if (!shown_here) {
            if (const QString resolved = resolve_(typed); !resolved.isEmpty()) {
                // Must come before the base accept(), which reads this field. An unresolved name
                // stays as typed, for the base to deal with.
                edit->setText(resolved);
            }
        }
    }
    QFileDialog::accept();
}

}  // namespace avilo
