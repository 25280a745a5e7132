#pragma once

#include <string>
#include <vector>

namespace avilo::testing {

// The CSV that avilo fly prints, split into its header and rows of fields. The tool's fields
// never hold a comma, so quotes are kept as part of the field.
struct CsvTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    // Index of a column by its name; -1 when there is none.
    int column(const std::string& name) const;
    // A field of one row by column name; empty when either is missing.
    std::string field(std::size_t row, const std::string& name) const;
    double number(std::size_t row, const std::string& name) const;
};

CsvTable parse_csv(const std::string& text);

// A field a test expects: in the row of this tick (ticks from 1, one row a tick), this column.
struct ExpectedField {
    const char* name;
    std::size_t tick;
    const char* column;
    std::string value;
};

// Checks each field under its name's trace.
void expect_fields(const CsvTable& table, const std::vector<ExpectedField>& fields);

}  // namespace avilo::testing
