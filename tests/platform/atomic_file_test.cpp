// The atomic save against what may stand under the name it is given: a regular file, nothing,
// symbolic links (kept, and written through), dangling ones, loops, a folder, a FIFO and a
// device. Nothing but a regular file is ever replaced, and no target is opened, so a FIFO
// does not hold the save up.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/game_doubles.h"

namespace avilo::platform {
namespace {

namespace fs = std::filesystem;

const std::string content = "the new content\n";

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What stands under a name, without following a link, as a text: its kind, its file and device
// numbers, and a link's text, so that anything replaced shows.
std::string entry_at(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        return "nothing";
    }
    const char* kind = S_ISREG(info.st_mode)   ? "file"
                       : S_ISLNK(info.st_mode) ? "link"
                       : S_ISFIFO(info.st_mode) ? "FIFO"
                       : S_ISCHR(info.st_mode) ? "character device"
                       : S_ISDIR(info.st_mode) ? "folder"
                                               : "other";
    std::string entry = std::string(kind) + " " + std::to_string(info.st_ino) + " " + std::to_string(info.st_rdev);
    if (S_ISLNK(info.st_mode)) {
        char text[4096];
        const ssize_t size = readlink(path.c_str(), text, sizeof text);
        entry += " to " + std::string(text, size > 0 ? static_cast<std::size_t>(size) : 0u);
    }
    return entry;
}

// Every temporary file left anywhere in the folder.
std::vector<std::string> temporary_files(const std::string& folder) {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().filename().string().front() == '.') {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

struct Case {
    const char* name;
    std::string path;     // what the save is given
    std::string error;    // empty when the save succeeds
    std::string written;  // the file that then holds the content
    mode_t mode;          // its permissions
};

// Saves to each case's path and checks what it gave and left; folder is where the test's files
// are.
void check_saves(const std::vector<Case>& cases, const std::string& folder) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = entry_at(c.path);
        std::string error;
        EXPECT_EQ(write_file_atomically(c.path, content, error), c.error.empty());
        EXPECT_EQ(error, c.error);
        if (before.rfind("link ", 0) == 0 || !c.error.empty()) {
            EXPECT_EQ(entry_at(c.path), before) << "what the save was given stays as it was";
        }
        if (!c.written.empty()) {
            EXPECT_EQ(file_bytes(c.written), content);
            struct stat written {};
            ASSERT_EQ(lstat(c.written.c_str(), &written), 0);
            EXPECT_TRUE(S_ISREG(written.st_mode));
            EXPECT_EQ(written.st_mode & 07777, c.mode);
        }
        EXPECT_EQ(temporary_files(folder), std::vector<std::string>{});
    }
}

class AtomicFileTest : public ::testing::Test {
protected:
    std::string make(const std::string& name, const std::string& text, mode_t mode) {
        const std::string path = folder_.write(name, text);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
        return path;
    }
    std::string make_link(const std::string& name, const std::string& to) {
        const std::string path = folder_.file(name);
        EXPECT_EQ(symlink(to.c_str(), path.c_str()), 0) << name;
        return path;
    }

    testing::TempFolder folder_;
};

TEST_F(AtomicFileTest, ASaveReplacesOnlyARegularFileAndWritesThroughLinks) {
    fs::create_directories(folder_.file("files"));
    fs::create_directories(folder_.file("links"));
    const std::string plain = make("plain.avf", "old", 0644);
    const std::string target_0644 = make("files/target_0644.avf", "old", 0644);
    const std::string target_0640 = make("files/target_0640.avf", "old", 0640);
    const std::string chain_end = make("files/chain_end.avf", "old", 0640);
    make_link("links/chain_1", "chain_2");
    make_link("links/chain_2", "../files/chain_3");
    make_link("files/chain_3", "chain_end.avf");
    const std::string fifo = folder_.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string missing_folder = folder_.file("links/../no_such_folder");

    const std::vector<Case> cases = {
        {"a regular file keeps its permissions", plain, "", plain, 0644},
        {"a new file is the user's alone", folder_.file("new.avf"), "", folder_.file("new.avf"), 0600},
        {"a relative link to a file of 0644", make_link("links/to_0644", "../files/target_0644.avf"), "", target_0644,
         0644},
        {"an absolute link to a file of 0640", make_link("links/to_0640", target_0640), "", target_0640, 0640},
        {"a chain of links across folders", folder_.file("links/chain_1"), "", chain_end, 0640},
        {"a dangling link into a folder that exists", make_link("links/dangling", "../files/named.avf"), "",
         folder_.file("files/named.avf"), 0600},
        {"a dangling link into a folder that does not", make_link("links/nowhere", "../no_such_folder/named.avf"),
         "cannot make a file in " + missing_folder + ": No such file or directory", "", 0},
        {"a folder", folder_.file("files"), "cannot write '" + folder_.file("files") + "': Is a directory", "", 0},
        {"a link to a folder", make_link("links/to_folder", "../files"),
         "cannot write '" + folder_.file("links/to_folder") + "': Is a directory", "", 0},
        {"a FIFO, which must not block", fifo, "cannot write '" + fifo + "': not a regular file", "", 0},
        {"a link to itself", make_link("links/self", "self"),
         "cannot write '" + folder_.file("links/self") + "': Too many levels of symbolic links", "", 0},
        {"two links naming each other", make_link("links/loop_a", "loop_b"),
         "cannot write '" + folder_.file("links/loop_a") + "': Too many levels of symbolic links", "", 0},
    };
    make_link("links/loop_b", "loop_a");
    check_saves(cases, folder_.file(""));
    EXPECT_FALSE(fs::exists(folder_.file("no_such_folder")));
    EXPECT_EQ(fs::read_symlink(folder_.file("links/chain_2")), "../files/chain_3");
    EXPECT_EQ(fs::read_symlink(folder_.file("files/chain_3")), "chain_end.avf");
    for (const std::string& old : {target_0644, target_0640, chain_end}) {
        EXPECT_EQ(file_bytes(old), content) << old;
    }
}

TEST_F(AtomicFileTest, ASaveRefusesADeviceAndLeavesItAsItWas) {
    // A user's save could not replace /dev/null even if it tried; root's could, so root saves
    // to a node of the test's own, the same device, and the machine's /dev/null is never at risk.
    std::string device = "/dev/null";
    struct stat null_device {};
    ASSERT_EQ(stat(device.c_str(), &null_device), 0);
    ASSERT_TRUE(S_ISCHR(null_device.st_mode));
    if (geteuid() == 0) {
        device = folder_.file("null");
        if (mknod(device.c_str(), S_IFCHR | 0666, null_device.st_rdev) != 0) {
            GTEST_SKIP() << "root cannot make a device node here, and the test would not risk /dev/null";
        }
        ASSERT_EQ(stat(device.c_str(), &null_device), 0);
    }
    const std::vector<Case> cases = {
        {"a device", device, "cannot write '" + device + "': not a regular file", "", 0},
        {"a link to a device", make_link("to_null", device),
         "cannot write '" + folder_.file("to_null") + "': not a regular file", "", 0},
    };
    check_saves(cases, folder_.file(""));
    struct stat after {};
    ASSERT_EQ(stat(device.c_str(), &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, null_device.st_rdev);
    EXPECT_EQ(after.st_ino, null_device.st_ino);
}

}  // namespace
}  // namespace avilo::platform
