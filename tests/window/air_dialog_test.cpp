/*
 * Drives the Air dialog through its widgets and checks what it gives back, what its note says and
 * what Save leaves on the disk. The tests go through the fixture's run, which opens the dialog
 * with ask_air, types into fields found by object name, lets the test press buttons and keeps the
 * last note. The program's settings are global, so they are reset around each test and given one
 * known air, against which the results are compared.
 */
#include "window/air_dialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "test_support/game_doubles.h"
#include "test_support/platform_doubles.h"
#include "window_modal_loop.h"
#include "world/world.h"

namespace avilo {
namespace {

using testing::inside_modal_loop;

using Edits = std::vector<std::pair<const char*, const char*>>;

// The air in force before each case: every value set, so that a field left alone shows.
const AirSettings air_in_force{3.0, 90.0, 1.0, 0.25, 2, 1.5, 20.0, 4};

// Reads in binary so that the comparison is of exact bytes. A file that cannot be opened gives an
// empty string, not an error, so a missing file shows up as a mismatch with the text expected.
std::string file_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class AirDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        // Set after the reset, so that the known air stands whatever the reset puts into the
        // settings.
        flight_settings.air = air_in_force;
    }
    void TearDown() override { testing::reset_program_state(); }

    // Runs the dialog: the edits typed into their fields, then act on the dialog, which must close
    // it; the note it showed last and what the dialog gave back.
    std::optional<AirSettings> run(const Edits& edits, const std::function<void(QWidget*)>& act,
                                   const std::string& settings_path = std::string()) {
        // Declared outside both callables: the second one fills it when ask_air returns, after the
        // first has closed the dialog.
        std::optional<AirSettings> given;
        inside_modal_loop(
            [&](QWidget* dialog) {
                EXPECT_EQ(dialog->windowTitle().toStdString(), "Air");
                for (const auto& [key, text] : edits) {
                    auto* field = dialog->findChild<QLineEdit*>(key);
                    // A failed assertion here leaves this lambda, not run or the test that called
                    // it. The key is printed because it must equal the field's object name.
                    ASSERT_NE(field, nullptr) << key;
                    field->setText(text);
                }
                act(dialog);
                // Read after act, when the dialog may already be closed. Closing hides it and lets
                // its loop end once control returns there, so the label still exists at this
                // point, and the note is the one left by the last button.
                note = dialog->findChild<QLabel*>("note")->text().toStdString();
            },
            [&] { given = ask_air(nullptr, settings_path); });
        return given;
    }

    // Picks the button by its standard kind and not by its caption, so that the wording on it does
    // not matter.
    static void press(QWidget* dialog, QDialogButtonBox::StandardButton which) {
        dialog->findChild<QDialogButtonBox*>()->button(which)->click();
    }
    // Save does not end the dialog, so a test that uses it has to press Cancel afterwards.
    static void save(QWidget* dialog) { dialog->findChild<QPushButton*>("save")->click(); }
    static std::string shown(QWidget* dialog, const char* key) {
        return dialog->findChild<QLineEdit*>(key)->text().toStdString();
    }

    std::string note;
};

// The fields show the air in force; OK gives what they hold, and nothing when it is the air in
// force already; Cancel gives nothing whatever was typed.
TEST_F(AirDialogTest, OkGivesTheFieldsAirAndCancelNothing) {
    struct Case {
        const char* name;
        Edits edits;
        QDialogButtonBox::StandardButton button;
        std::optional<AirSettings> given;
    };
    // The first case also mixes notations: blanks around 2.5 are dropped, 1e2 reads as 100 and the
    // seed may be negative. In the second, OK gives a whole AirSettings, with the speed at 0 and
    // the other seven values as in force, not just the change.
    const Case cases[] = {
        {"every field typed, then OK",
         {{"wind_speed", "5"}, {"wind_from", "270"}, {"gusts", " 2.5 "}, {"turbulence", "1"}, {"thermals", "3"},
          {"thermal_strength", "0.125"}, {"thermal_size", "1e2"}, {"air_seed", "-7"}},
         QDialogButtonBox::Ok, AirSettings{5.0, 270.0, 2.5, 1.0, 3, 0.125, 100.0, -7}},
        {"one field typed, then OK", {{"wind_speed", "0"}}, QDialogButtonBox::Ok,
         AirSettings{0.0, 90.0, 1.0, 0.25, 2, 1.5, 20.0, 4}},
        {"nothing typed, then OK", {}, QDialogButtonBox::Ok, std::nullopt},
        {"every field typed, then Cancel", {{"wind_speed", "9"}, {"thermals", "5"}}, QDialogButtonBox::Cancel,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<AirSettings> given = run(c.edits, [&](QWidget* dialog) {
            press(dialog, c.button);
        });
        EXPECT_EQ(given, c.given);
        EXPECT_EQ(flight_settings.air, air_in_force);  // the caller applies it
    }
    // With no edits the fields show how the dialog writes the air: 3.0 appears as 3 and 0.25 as it
    // is. Cancel just ends the run.
    run({}, [&](QWidget* dialog) {
        const std::vector<std::string> fields = {shown(dialog, "wind_speed"), shown(dialog, "wind_from"),
                                                 shown(dialog, "gusts"), shown(dialog, "turbulence"),
                                                 shown(dialog, "thermals"), shown(dialog, "thermal_strength"),
                                                 shown(dialog, "thermal_size"), shown(dialog, "air_seed")};
        EXPECT_EQ(fields, (std::vector<std::string>{"3", "90", "1", "0.25", "2", "1.5", "20", "4"}));
        press(dialog, QDialogButtonBox::Cancel);
    });
}

// A value a field cannot take keeps the dialog open with a note that names the field; the
// dialog then closes only by a good value or Cancel.
TEST_F(AirDialogTest, AWrongValueIsNamedAndTheDialogStaysOpen) {
    struct Case {
        const char* key;
        const char* text;
        const char* note;
    };
    // Each text fails for its own reason: not a number, empty, or outside the range, as 17 is one
    // above 16. The words inf and nan are numbers to many parsers, yet must be refused. 2.5 is a
    // number but not a whole one, and 3000000000 is whole but beyond 2147483647, the largest
    // 32-bit int.
    const Case cases[] = {
        {"wind_speed", "fast", "Wind speed (as the speed text counts) must be a number from 0 to 1000."},
        {"wind_speed", "-1", "Wind speed (as the speed text counts) must be a number from 0 to 1000."},
        {"wind_from", "", "Wind from (degrees clockwise; 0 is a head wind on take-off) must be a number from -360 to 360."},
        {"wind_from", "400", "Wind from (degrees clockwise; 0 is a head wind on take-off) must be a number from -360 to 360."},
        {"gusts", "inf", "Gusts (the wind's spread, as the speed text counts) must be a number from 0 to 1000."},
        {"turbulence", "1.5", "Turbulence (0 to 1) must be a number from 0 to 1."},
        {"thermals", "2.5", "Thermals (how many at a time) must be a whole number from 0 to 16."},
        {"thermals", "17", "Thermals (how many at a time) must be a whole number from 0 to 16."},
        {"thermal_size", "nan", "Thermal size (radius, world units) must be a number from 1 to 10000."},
        {"air_seed", "3000000000", "Seed (the same seed, the same gusts and thermals) must be a whole number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        bool stayed_open = false;
        const std::optional<AirSettings> given = run({{c.key, c.text}}, [&](QWidget* dialog) {
            press(dialog, QDialogButtonBox::Ok);
            // Taken before Cancel, because afterwards the dialog is closed in either case. The
            // empty result alone would not show that OK was refused, since Cancel gives the same.
            stayed_open = dialog->isVisible();
            EXPECT_EQ(dialog->findChild<QLabel*>("note")->text().toStdString(), c.note);
            press(dialog, QDialogButtonBox::Cancel);
        });
        EXPECT_TRUE(stayed_open);
        EXPECT_EQ(given, std::nullopt);
    }
}

// Save writes the fields' air into the user's file, in its section "air" only: comments, blank
// lines, other sections and keys it does not know stay as they were, and nothing is applied.
TEST_F(AirDialogTest, SaveChangesOnlyTheAirKeysOfTheUsersFile) {
    const testing::TempFolder folder;
    // The full set in the order Save writes new keys. The first three values are typed by the test
    // and the rest come from the air in force, so Save writes the untouched fields too.
    const std::string air_lines =
        "wind_speed=5\nwind_from=270\ngusts=2\nturbulence=0.25\nthermals=2\nthermal_strength=1.5\nthermal_size=20\n"
        "air_seed=4\n";
    struct Case {
        const char* name;
        const char* before;  // null: no file yet
        std::string after;
    };
    // In the second case the line "Wind_Speed = 3" is matched whatever its capitals and replaced
    // where it stands by wind_speed=5. The seven keys not there yet follow the section's last
    // line, before the blank line that precedes [later], and the wind_speed=8 of that section
    // stays.
    const Case cases[] = {
        {"no file yet", nullptr, "[air]\n" + air_lines},
        {"a file of the user's own",
         "; my own settings\n[config]\nweather=CLEAR\nmy_key=1\n\n[air]\n; the wind I like\nWind_Speed = 3\n"
         "unknown_air_key=x\n\n[later]\nwind_speed=8\n",
         "; my own settings\n[config]\nweather=CLEAR\nmy_key=1\n\n[air]\n; the wind I like\nwind_speed=5\n"
         "unknown_air_key=x\nwind_from=270\ngusts=2\nturbulence=0.25\nthermals=2\nthermal_strength=1.5\n"
         "thermal_size=20\nair_seed=4\n\n[later]\nwind_speed=8\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("avilowin/AviloWin.ini");
        // The cases share one path, so the file of the case before has to go. With nothing there,
        // remove returns false and does not throw.
        std::filesystem::remove(path);
        if (c.before != nullptr) {
            std::filesystem::create_directories(folder.file("avilowin"));
            folder.write("avilowin/AviloWin.ini", c.before);
        }
        const std::optional<AirSettings> given = run(
            {{"wind_speed", "5"}, {"wind_from", "270"}, {"gusts", "2"}},
            [&](QWidget* dialog) {
                save(dialog);
                EXPECT_TRUE(dialog->isVisible());
                press(dialog, QDialogButtonBox::Cancel);
            },
            path);
        EXPECT_EQ(note, "Saved for the next start in \"" + path + "\".");
        EXPECT_EQ(file_text(path), c.after);
        // Saving and applying are separate: Cancel after a Save still gives the caller nothing to
        // apply, though the file has the new air.
        EXPECT_EQ(given, std::nullopt);
        EXPECT_EQ(flight_settings.air, air_in_force);
    }
}

// A file that Save cannot read or replace is left as it is, and the dialog says why.
TEST_F(AirDialogTest, ASaveThatFailsIsShownAndLeavesTheFileAsItWas) {
    const testing::TempFolder folder;
    struct Case {
        const char* name;
        // A callable, so that each obstacle is made when its case runs and not when the table is
        // built.
        std::function<std::string()> make;  // the path to save into
        const char* reason;
    };
    // Opening a FIFO to read normally waits for a writer, so Save has to find out what the path is
    // before it reads. The other two reasons are the system's own texts for EISDIR and ENOTDIR;
    // the last arises because "plain" is a file used as a folder.
    const Case cases[] = {
        {"a FIFO in its place",
         [&] {
             const std::string path = folder.file("fifo.ini");
             EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
             return path;
         },
         "not a regular file"},
        {"a folder in its place",
         [&] {
             std::filesystem::create_directories(folder.file("folder.ini"));
             return folder.file("folder.ini");
         },
         "Is a directory"},
        {"a file where its folder would be", [&] { return folder.write("plain", "x") + "/AviloWin.ini"; },
         "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make();
        run(
            {{"wind_speed", "5"}},
            [&](QWidget* dialog) {
                save(dialog);
                press(dialog, QDialogButtonBox::Cancel);
            },
            path);
        EXPECT_EQ(note, "Not saved: \"" + path + "\": " + c.reason);
    }
    // A new file renamed over the FIFO would make it a regular file, and a temporary file left in
    // the folder would make it non-empty, so these checks catch more than a changed text.
    EXPECT_EQ(file_text(folder.file("plain")), "x");
    EXPECT_TRUE(std::filesystem::is_fifo(folder.file("fifo.ini")));
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("folder.ini")));
}

// Without a configuration folder there is no file of the user's to save into.
TEST_F(AirDialogTest, WithoutAUsersFileSaveIsOff) {
    // No settings path is passed to run here. The note is expected although Save is never pressed,
    // so the dialog has to explain by itself why the button is off.
    run({}, [&](QWidget* dialog) {
        EXPECT_FALSE(dialog->findChild<QPushButton*>("save")->isEnabled());
        press(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(note, "No home folder is known, so Save cannot keep the air for the next start.");
}

}  // namespace
}  // namespace avilo
