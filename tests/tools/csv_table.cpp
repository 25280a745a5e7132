/*
 * Splits comma-separated text into a header and rows, and looks fields up by column name as plain
 * text. parse_csv fills the table; field finds its index through column, and number and
 * expect_fields read through field. A failed lookup gives an empty string, or 0 from number, and
 * never an error.
 */
#include "csv_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace avilo::testing {
namespace {

std::vector<std::string> split_fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    // A last field that is empty is dropped: "a,b," gives two fields, while "a,,b" gives three.
    while (std::getline(in, field, ',')) {
        fields.push_back(field);
    }
    return fields;
}

}  // namespace

int CsvTable::column(const std::string& name) const {
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string CsvTable::field(std::size_t row, const std::string& name) const {
    int index = column(name);
    if (index < 0 || row >= rows.size() || static_cast<std::size_t>(index) >= rows[row].size()) {
        return {};
    }
    return rows[row][static_cast<std::size_t>(index)];
}

double CsvTable::number(std::size_t row, const std::string& name) const {
    return std::strtod(field(row, name).c_str(), nullptr);
}

CsvTable parse_csv(const std::string& text) {
    CsvTable table;
    std::stringstream in(text);
    std::string line;
    if (std::getline(in, line)) {
        table.header = split_fields(line);
    }
    while (std::getline(in, line)) {
        table.rows.push_back(split_fields(line));
    }
    return table;
}

void expect_fields(const CsvTable& table, const std::vector<ExpectedField>& fields) {
    for (const ExpectedField& f : fields) {
        SCOPED_TRACE(f.name);
        // Tick 1 is row 0. Tick 0 would wrap to the largest std::size_t, which field answers with
        // an empty string.
        EXPECT_EQ(table.field(f.tick - 1, f.column), f.value);
    }
}

}  // namespace avilo::testing
