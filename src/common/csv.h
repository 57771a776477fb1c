// Comma-separated text with double-quoted items, as in import files and the utilities' list files.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ordax {

/// Something wrong on one line of a text file. `what()` begins with the line's number.
class LineError : public std::runtime_error {
public:
    LineError(int line, const std::string& problem)
        : std::runtime_error{"line " + std::to_string(line) + ": " + problem} {}
};

struct CsvRow {
    int line = 0;  ///< Where the row begins, from 1.
    std::vector<std::string> items;
};

/// Passes over empty lines and a byte-order mark. Raises `LineError` for a quote out of place.
std::vector<CsvRow> ParseCsv(std::string_view text);

}  // namespace ordax
