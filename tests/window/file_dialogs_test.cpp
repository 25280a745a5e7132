/*
 * Checks where the file dialogs start, how a typed name becomes a path and which file types are
 * offered. The fixture points HOME and the XDG variables into a temporary folder, so the tests
 * build the user's home there folder by folder. The typed names go through a real FileDialog that
 * is shown, filled in and accepted, with the process's current folder changed for the length of
 * the loop.
 */
#include "window/file_dialogs.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/file_locations.h"
#include "test_support/game_doubles.h"
#include "test_support/scoped_process_state.h"

namespace avilo {
namespace {

namespace fs = std::filesystem;

class FileDialogsTest : public ::testing::Test {
protected:
    std::string home() const { return folder_.file("home"); }
    // Makes the parents too and accepts a folder that is already there, so cases may name the same
    // one again, as two do with home/Documents.
    void make(const std::string& name) const { fs::create_directories(folder_.file(name)); }

    // Must stay declared before variables_, whose initialiser calls folder_.file: members are
    // built in the order of their declaration.
    testing::TempFolder folder_;
    testing::ScopedVariables variables_{{{"HOME", folder_.file("home")},
                                {"XDG_CONFIG_HOME", folder_.file("home/.config")},
                                {"XDG_DATA_HOME", folder_.file("home/.local/share")},
                                {"XDG_STATE_HOME", folder_.file("home/.local/state")}}};
};

// Each start folder has a fallback for when the preferred one does not exist. On a fresh home,
// opening a plane starts in the shipped folder and both flight dialogs start in the home folder. A
// plane in use puts its own folder first, but just while that folder exists; the plane file itself
// is never written here.
TEST_F(FileDialogsTest, EachDialogStartsInItsOwnFolder) {
    struct Case {
        const char* name;
        std::vector<std::string> folders;  // made under the test's folder
        std::string plane_in_use;
        QString open_plane;
        QString replay_flight;
        QString save_flight;
    };
    // The local variable hides the member function of the same name, hence the explicit this.
    const QString home = QString::fromStdString(this->home());
    const QString shipped = QDir::cleanPath(QString::fromStdString(shipped_data_folder()));
    const QString planes = home + "/.local/share/avilowin/planes";
    const QString flights = home + "/.local/state/avilowin/flights";
    const Case cases[] = {
        {"a fresh home", {"home"}, "", shipped, home, home},
        {"the user's folders made",
         {"home/Documents", "home/.local/share/avilowin/planes", "home/.local/state/avilowin/flights"},
         "",
         planes,
         flights,
         home + "/Documents"},
        {"a plane in use", {"home/Documents", "mine"}, folder_.file("mine/glider.pla"),
         QString::fromStdString(folder_.file("mine")), flights, home + "/Documents"},
        {"a plane in use whose folder went", {}, folder_.file("gone/glider.pla"), planes, flights,
         home + "/Documents"},
    };
    // The order of the cases matters, because folders made for one stay for the next. The last
    // case makes none and still expects the planes, flights and Documents folders of the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& folder : c.folders) {
            make(folder);
        }
        EXPECT_EQ(open_plane_start_folder(c.plane_in_use), c.open_plane);
        EXPECT_EQ(replay_flight_start_folder(), c.replay_flight);
        EXPECT_EQ(save_flight_start_folder(), c.save_flight);
    }
}

// A name typed in: one in the folder shown is taken there; another is taken as the command line
// takes it, from the current folder (and for a plane, then from the user's planes).
TEST_F(FileDialogsTest, ATypedNameIsTakenAsTheCommandLineTakesIt) {
    make("shown");
    make("here/data");
    make("here/out");
    make("home/.local/share/avilowin/planes");
    folder_.write("shown/trner486.pla", "0.004\n");
    // The same name as in the folder shown. The second case expects shown/trner486.pla, which
    // proves that the folder shown comes before the current one.
    folder_.write("here/trner486.pla", "0.004\n");
    folder_.write("here/data/racer.pla", "0.004\n");
    folder_.write("home/.local/share/avilowin/planes/mine.pla", "0.004\n");
    folder_.write("here/circuit.avf", "x\n");
    struct Case {
        const char* name;
        const char* filters;
        TypedNameResolver resolve;
        bool save;
        const char* typed;
        std::string chosen;
    };
    const Case cases[] = {
        {"a plane from the current folder", plane_files_filter, resolve_plane_name, false, "data/racer.pla",
         folder_.file("here/data/racer.pla")},
        {"a plane in the folder shown", plane_files_filter, resolve_plane_name, false, "trner486.pla",
         folder_.file("shown/trner486.pla")},
        {"a plane in the user's planes", plane_files_filter, resolve_plane_name, false, "mine.pla",
         folder_.file("home/.local/share/avilowin/planes/mine.pla")},
        {"a recording from the current folder", flight_files_filter, resolve_existing_name, false, "circuit.avf",
         folder_.file("here/circuit.avf")},
        {"a new file in a folder of the current folder", flight_files_filter, resolve_new_name, true, "out/kept.avf",
         folder_.file("here/out/kept.avf")},
        {"a new file in the folder shown", flight_files_filter, resolve_new_name, true, "kept.avf",
         folder_.file("shown/kept.avf")},
    };
    // The current folder belongs to the whole process, so it is kept here and put back after the
    // loop.
    const fs::path before = fs::current_path();
    fs::current_path(folder_.file("here"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileDialog dialog(nullptr, "Pick", QString::fromStdString(folder_.file("shown")), c.filters, c.resolve);
        if (c.save) {
            // A name to save need not exist yet, while ExistingFile insists on a file that does.
            // Neither new name is on the disk, so Qt has no overwriting to ask about.
            dialog.setAcceptMode(QFileDialog::AcceptSave);
        } else {
            dialog.setFileMode(QFileDialog::ExistingFile);
        }
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // The object name that Qt's own dialog gives its name field. A native dialog has no such
        // widget to find.
        auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromLatin1(c.typed));
        // Called directly, as pressing the button would, with no exec: the dialog was opened by
        // show, so its result can be read on the next line.
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(dialog.selectedFiles().size(), 1);
        EXPECT_EQ(dialog.selectedFiles().first().toStdString(), c.chosen);
    }
    fs::current_path(before);
}

// One filter string comes back as separate entries in the order offered, the program's own type
// first. The dialog is never shown, so the resolver passed in plays no part.
TEST_F(FileDialogsTest, TheFiltersNameTheProgramsOwnTypes) {
    struct Case {
        const char* filters;
        QStringList shown;
    };
    const Case cases[] = {
        {plane_files_filter, {"AviloWin plane file (*.pla)", "All files (*)"}},
        {flight_files_filter, {"AviloWin flight recording (*.avf)", "All files (*)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filters);
        const FileDialog dialog(nullptr, "Pick", QString(), c.filters, resolve_existing_name);
        EXPECT_EQ(dialog.nameFilters(), c.shown);
        // The name field that the typed-name test fills in exists because of this option.
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    }
}

}  // namespace
}  // namespace avilo
