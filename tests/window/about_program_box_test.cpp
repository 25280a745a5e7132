/*
 * Checks the text of the About box against one expected string, first as the composing function
 * returns it and then as the open box shows it. The environment is fixed before either is asked,
 * since the user's paths in the text come from it. The box runs its own modal loop, so one
 * callable opens it while the other copies its caption and text and closes it.
 */
#include "window/about_program_box.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>

#include "base/version.h"
#include "game/file_locations.h"
#include "test_support/scoped_process_state.h"
#include "window_modal_loop.h"

namespace avilo {
namespace {

// The version, the licence and every folder the program uses, the user's under the XDG folders.
TEST(AboutProgramBoxTest, ShowsTheVersionTheLicenceAndTheFolders) {
    // The data folder ends in a slash but the expected text has a single one before avilowin, so
    // joining has to cope with both forms.
    const testing::ScopedVariables variables{{{"XDG_CONFIG_HOME", "/home/pilot/.config"},
                                              {"XDG_DATA_HOME", "/home/pilot/.local/share/"},
                                              {"XDG_STATE_HOME", "/home/pilot/.local/state"}}};
    // cleanPath drops doubled separators and dot parts, so the text must show the tidy form.
    const QString shipped = QDir::cleanPath(QString::fromStdString(shipped_data_folder()));
    const QString expected =
        QString("AviloWin ") + program_version +
        "\nA flight simulator for a radio-controlled model aeroplane.\n\n"
        "Copyright 2026 the authors of AviloWin. The project has not stated a licence yet: no licence is granted "
        "beyond what copyright law allows.\n\n"
        "Your settings: /home/pilot/.config/avilowin/AviloWin.ini\n"
        "Shipped settings: " + shipped + "/AviloWin.ini\n"
        "Your planes: /home/pilot/.local/share/avilowin/planes\n"
        "Shipped planes: " + shipped + "\n"
        "Recorded flights: /home/pilot/.local/state/avilowin/flights\n"
        "Controls file: /home/pilot/.config/avilowin/controls.ini";
    EXPECT_EQ(about_program_text().toStdString(), expected.toStdString());

    std::string caption;
    std::string text;
    testing::inside_modal_loop(
        [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle().toStdString();
            text = box->text().toStdString();
            box->accept();
        },
        [] { show_about_program_box(nullptr); });
    EXPECT_EQ(caption, "About AviloWin");
    EXPECT_EQ(text, expected.toStdString());
}

}  // namespace
}  // namespace avilo
