#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// The window's tests share one application object. They run under Qt's offscreen platform
// unless the environment names another, also when ctest lists them.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests, as the build does to find them, needs no display: the build may run
    // where the environment names one that is not there.
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    // A death test starts this program afresh instead of forking a process that runs Qt.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QApplication application(argc, argv);
    QGuiApplication::setApplicationName("AviloWin");
    return RUN_ALL_TESTS();
}
