/*
 * Checks the keys dialog against the manual, so that the two can't drift apart. One test parses
 * the manual's table into rows of cells and expects the dialog's table to hold the same rows in
 * the same order. The other shows the dialog and measures its cells against the table's viewport.
 */
#include "window/keys_dialog.h"

#include <QRect>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace avilo {
namespace {

// The rows of the manual's table of keys, without the code marks around the keys.
std::vector<std::vector<std::string>> manual_key_rows() {
    std::ifstream manual(AVILO_MANUAL);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    bool in_table = false;
    while (std::getline(manual, line)) {
        if (line == "| Key | What it does |") {
            in_table = true;
            continue;
        }
        if (!in_table || line.rfind("|---", 0) == 0) {
            continue;
        }
        // The first line that doesn't start with a bar ends the table, so later tables are not
        // read.
        if (line.empty() || line.front() != '|') {
            break;
        }
        std::vector<std::string> cells;
        std::string cell;
        for (const char c : line.substr(1)) {
            if (c == '|') {
                // Cuts the one space of padding at each end: "| `P` | Pause |" gives "P" and
                // "Pause".
                cells.push_back(cell.substr(1, cell.size() - 2));
                cell.clear();
            } else if (c != '`') {
                cell += c;
            }
        }
        rows.push_back(cells);
    }
    return rows;
}

TEST(KeysDialogTest, ShowsTheManualsTableOfKeys) {
    const std::vector<std::vector<std::string>> manual = manual_key_rows();
    // An unopened file or a reworded heading yields no rows, which an empty dialog table would
    // match.
    ASSERT_FALSE(manual.empty());
    KeysDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Keys");
    const auto* table = dialog.findChild<QTableWidget*>("keys");
    ASSERT_NE(table, nullptr);
    std::vector<std::vector<std::string>> shown;
    for (int row = 0; row < table->rowCount(); ++row) {
        shown.push_back({table->item(row, 0)->text().toStdString(), table->item(row, 1)->text().toStdString()});
    }
    EXPECT_EQ(shown, manual);
}

// Every row stands whole inside the table's visible area as the dialog opens, the last one too.
TEST(KeysDialogTest, EveryRowIsSeenWhole) {
    KeysDialog dialog(nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const auto* table = dialog.findChild<QTableWidget*>("keys");
    ASSERT_NE(table, nullptr);
    const QRect visible = table->viewport()->rect();
    for (int row = 0; row < table->rowCount(); ++row) {
        SCOPED_TRACE(table->item(row, 0)->text().toStdString());
        for (int column = 0; column < 2; ++column) {
            // visualItemRect answers in viewport coordinates, so it compares directly with the
            // viewport's own rect.
            const QRect cell = table->visualItemRect(table->item(row, column));
            EXPECT_TRUE(visible.contains(cell)) << cell.y() << "+" << cell.height() << " in " << visible.height();
        }
    }
}

}  // namespace
}  // namespace avilo
