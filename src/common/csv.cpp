/*
 * Consumes the text from the front. ParseCsv makes one row in each round and TakeItem cuts items
 * off the same view, stopping before the comma or line end that decides what comes next.
 */
#include "common/csv.h"

#include <algorithm>

#include "common/code_page.h"
#include "common/text.h"

namespace ordax {
namespace {

bool TakeLineEnd(std::string_view& text) { return TakePrefix(text, "\r\n") || TakePrefix(text, "\n"); }

std::string TakeItem(std::string_view& text, int line) {
    if (!TakePrefix(text, "\"")) {
        // Without an opening quote, any later quote is an ordinary character of the item.
        std::string item{text.substr(0, text.find_first_of(",\r\n"))};
        text.remove_prefix(item.size());
        return item;
    }
    std::string item;
    for (;;) {
        const std::size_t quote = text.find('"');
        if (quote == std::string_view::npos) throw LineError{line, "a quote is not closed"};
        item += text.substr(0, quote);
        text.remove_prefix(quote + 1);
        // A second quote right after the first stands for one quote in the item, and the search
        // for the closing one goes on.
        if (!TakePrefix(text, "\"")) return item;
        item += '"';
    }
}

}  // namespace

std::vector<CsvRow> ParseCsv(std::string_view text) {
    text = WithoutByteOrderMark(text);
    std::vector<CsvRow> rows;
    for (int line = 1; !text.empty(); ++line) {
        if (TakeLineEnd(text)) continue;
        CsvRow& row = rows.emplace_back(CsvRow{line, {}});
        do {
            row.items.push_back(TakeItem(text, line));
            // Line breaks inside quotes count too, so later errors and rows name the right line,
            // while this row keeps the one it began on.
            line += static_cast<int>(std::ranges::count(row.items.back(), '\n'));
        } while (TakePrefix(text, ","));
        if (!text.empty() && !TakeLineEnd(text))
            throw LineError{line, "a comma or the line's end is missing"};
    }
    return rows;
}

}  // namespace ordax
