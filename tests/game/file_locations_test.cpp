/*
 * Checks where the game looks for its settings, its shipped data and a plane file, and how
 * settings spread over several files are merged. The tests steer the lookups through environment
 * variables, the current folder and files they write, then compare the resulting paths or values.
 * Variables and the current folder belong to the whole process, so each test that changes them
 * puts them back.
 */
#include "game/file_locations.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/settings.h"
#include "platform/program_path.h"
#include "reliability/hostile_bytes.h"
#include "test_support/game_doubles.h"
#include "view/drawing_surface.h"
#include "world/world.h"

namespace avilo {
namespace {

// Sets an environment variable for the test's length and puts back what it was.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string, because the setenv below may invalidate the pointer that
            // getenv returned.
            old_ = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        // A variable that was not set is removed again, since one set to an empty string would not
        // be the same state.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

class FileLocationsTest : public ::testing::Test {
protected:
    // read_settings also writes the global scene colours and the page flip flag, so no test may
    // start from another's values.
    void SetUp() override { testing::reset_program_state(); }

    testing::TempFolder folder_;
    // Ends in a slash, so file names and "../share" are appended directly.
    std::string program_folder_ = std::filesystem::path(platform::module_file_name()).parent_path().string() + "/";
};

TEST_F(FileLocationsTest, SettingsAreAskedOfTheUserThenEachSystemFolderThenTheShippedFile) {
    const ScopedVariable home("XDG_CONFIG_HOME", folder_.file("user"));
    // Three entries give two paths, because the relative one is dropped; with the user's and the
    // shipped file that makes four. The test writes none of these files, so the list names places
    // to look in, not files found.
    const ScopedVariable dirs("XDG_CONFIG_DIRS", folder_.file("one") + ":relative/ignored:" + folder_.file("two"));
    EXPECT_EQ(settings_file_paths(), (std::vector<std::string>{
                                         folder_.file("user") + "/avilowin/AviloWin.ini",
                                         folder_.file("one") + "/avilowin/AviloWin.ini",
                                         folder_.file("two") + "/avilowin/AviloWin.ini",
                                         shipped_data_folder() + "AviloWin.ini",
                                     }));
}

TEST_F(FileLocationsTest, TheShippedFilesAreBesideTheProgramElseInTheInstalledShareFolder) {
    EXPECT_EQ(shipped_data_folder(), program_folder_ + "../share/avilowin/");
    const std::string beside = program_folder_ + "AviloWin.ini";
    // Stops the test before it could overwrite, and at the end delete, a settings file that was
    // already there.
    ASSERT_FALSE(std::filesystem::exists(beside));
    // The temporary stream closes at the end of this statement, so the file exists for the next
    // call. That call must give a different folder, so the first answer may not be remembered.
    std::ofstream(beside) << "[config]\n";
    EXPECT_EQ(shipped_data_folder(), program_folder_);
    std::filesystem::remove(beside);
}

// The first file that has a key gives its value; the files are the user's, a system one and
// the shipped one, each written only when the row gives it text.
TEST_F(FileLocationsTest, EachKeyComesFromTheFirstFileThatHasIt) {
    // It has no frame_period_ms, so the 30 in the rows below is the built-in default.
    const std::string shipped = "[config]\nweather=CLOUDY\npage_flip=YES\nplane_file=shipped.pla\nmoves_per_frame=3\n";
    struct Case {
        const char* name;
        // nullopt means that the file does not exist, unlike a file that exists without the key;
        // both let the search go on.
        std::optional<std::string> user;
        std::optional<std::string> system;
        bool cloudy;
        std::int32_t page_flip;
        const char* plane_file;
        std::int32_t moves;
        std::int32_t period;
    };
    // In the third row the user's file gives the weather, the system's gives 7 moves and no page
    // flip, and the shipped one gives the plane. An empty weather ends the search too, so the
    // shipped CLOUDY does not count.
    const Case cases[] = {
        {"shipped alone", std::nullopt, std::nullopt, true, 1, "shipped.pla", 3, 30},
        {"one user key, the rest as shipped", "[config]\nweather=CLEAR\n", std::nullopt, false, 1, "shipped.pla", 3, 30},
        {"a system key under a user file without it", "[config]\nweather=CLEAR\n",
         "[config]\nmoves_per_frame=7\npage_flip=NO\n", false, 0, "shipped.pla", 7, 30},
        {"the user's key over the system's", "[config]\nmoves_per_frame=9\n", "[config]\nmoves_per_frame=7\n", true, 1,
         "shipped.pla", 9, 30},
        {"a key no file has keeps its default", "[config]\n", "[config]\n", true, 1, "shipped.pla", 3, 30},
        {"an empty value is a value", "[config]\nweather=\n", std::nullopt, false, 1, "shipped.pla", 3, 30},
        {"a damaged user file gives what it cannot give to the next files", testing::bytes_0_to_255(),
         "[config]\nframe_period_ms=45\n", true, 1, "shipped.pla", 3, 45},
        {"another section counts for nothing", "[other]\nweather=CLEAR\n", std::nullopt, true, 1, "shipped.pla", 3, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp resets only before the first row, and the colours and the flag would carry over to
        // the next.
        testing::reset_program_state();
        // A row with nullopt needs the file gone, or it would read the one an earlier row wrote.
        std::filesystem::remove_all(folder_.file("user.ini"));
        std::filesystem::remove_all(folder_.file("system.ini"));
        if (c.user) {
            folder_.write("user.ini", *c.user);
        }
        if (c.system) {
            folder_.write("system.ini", *c.system);
        }
        // The order of this list is the order of precedence.
        const Settings settings = read_settings(std::vector<std::string>{
            folder_.file("user.ini"), folder_.file("system.ini"), folder_.write("shipped.ini", shipped)});
        EXPECT_EQ(scene_colours.sky_colour, c.cloudy ? 7 : 9);
        EXPECT_EQ(drawing_surface.page_flip, c.page_flip);
        EXPECT_STREQ(settings.plane_file, c.plane_file);
        EXPECT_EQ(settings.flight.moves_per_frame, c.moves);
        EXPECT_EQ(settings.flight.frame_period_ms, c.period);
    }
}

TEST_F(FileLocationsTest, ARelativePlaneIsLookedUpHereThenInTheUsersPlanesThenTheShippedOnes) {
    const ScopedVariable data("XDG_DATA_HOME", folder_.file("data"));
    std::filesystem::create_directories(folder_.file("data/avilowin/planes"));
    folder_.write("data/avilowin/planes/mine.pla", "0.004\n");
    std::filesystem::create_directories(folder_.file("here"));
    folder_.write("here/both.pla", "0.004\n");
    // The same name in both places shows which one is searched first.
    folder_.write("data/avilowin/planes/both.pla", "0.004\n");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder_.file("here"));
    struct Case {
        const char* name;
        std::string plane;
        std::string found;
    };
    // A plane found in the current folder comes back as the relative name given, while one from
    // the user's planes comes back with its folder in front.
    const Case cases[] = {
        {"in the current folder, kept as given", "both.pla", "both.pla"},
        {"in the user's planes", "mine.pla", folder_.file("data") + "/avilowin/planes/mine.pla"},
        {"nowhere: the name as given, for the question", "none.pla", "none.pla"},
        {"absolute, taken as it is", folder_.file("none.pla"), folder_.file("none.pla")},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find_plane_file(c.plane), c.found);
    }
    // Later tests in this process must not run from inside the temporary folder.
    std::filesystem::current_path(before);
}

}  // namespace
}  // namespace avilo
