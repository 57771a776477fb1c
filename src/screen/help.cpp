/*
 * Loads the help text of a program once, sorted by field number, and serves it as a one-line hint
 * or as a scrolling window. The constructor fills the map, and the two display methods only read
 * it. Sections are kept line by line as written, because the hint needs the first line unwrapped;
 * the joining and wrapping wait until a window opens.
 */
#include "screen/help.h"

#include "common/code_page.h"
#include "screen/entry_screen.h"

namespace ordax {
namespace {

constexpr int kWidth = 72;
constexpr int kMostRows = 18;
constexpr Colour kHelpColours{0, 3};
/// Far more than any help file, of a few pages at most: one that is larger is not one of ours.
constexpr std::uint64_t kLargestHelp = std::uint64_t{1024} * 1024;

std::string ReadHelp(const Workstation& station) {
    try {
        return ReadHostFile(Concat(station.helpFolder, station.block.programName, ".HLP"), kLargestHelp);
    } catch (const ProgramError&) {
        return "";
    }
}

std::vector<std::string> LaidOut(const std::vector<std::string>& section) {
    std::vector<std::string> paragraphs;
    bool open = false;
    // A line continues the paragraph only if it and the line before it are both prose. An empty or
    // indented line therefore stands alone, and the prose after it starts afresh.
    for (const std::string& line : section) {
        const bool prose = !line.empty() && !line.starts_with(' ');
        if (prose && open) {
            paragraphs.back() += Concat(' ', line);
        } else {
            paragraphs.push_back(line);
        }
        open = prose;
    }
    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs) {
        for (std::string& line : WrapText(paragraph, kWidth)) lines.push_back(std::move(line));
    }
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace

HelpFile::HelpFile(Workstation& station) : station_{station} {
    const std::string content = ReadHelp(station);
    // These are views into `content`, which has to outlive them. Until the first heading the list
    // is empty, so text above it is dropped.
    std::vector<std::string_view> fields;
    for (const std::string_view line : SplitLines(content)) {
        if (line.starts_with('[') && line.ends_with(']')) {
            fields = Split(line.substr(1, line.size() - 2), ' ');
            continue;
        }
        // Under "[4 5]" each line is stored twice, once for either field. A line that cannot be
        // converted is kept as an empty one.
        for (const std::string_view field : fields)
            sections_[IntegerValue(field)].push_back(FromUtf8(line).value_or(""));
    }
}

void HelpFile::ShowFieldHint(int field) const {
    if (sections_.empty() || station_.block.station.noPromptCycle()) return;
    const auto section = sections_.find(field);
    // A field without a section still writes an empty hint, which replaces that of the field
    // before.
    EntryScreen{station_}.ShowMessageLine(kPromptRow,
                                          section == sections_.end() ? "" : section->second.front());
}

void HelpFile::RunHelpWindow(int field) const {
    const auto section = sections_.find(sections_.contains(field) ? field : kGeneral);
    const std::vector<std::string> lines = section == sections_.end()
                                               ? std::vector<std::string>{"No help is available."}
                                               : LaidOut(section->second);
    const int count = static_cast<int>(lines.size());
    const int rows = std::min(count, kMostRows);
    const Window window{station_.console, rows,
                        kWidth,           kHelpColours,
                        "Help",           rows < count ? "<PgDn>/<PgUp>=More   <Esc>=Close" : "<Esc>=Close"};
    for (int top = 0;;) {
        for (int row = 0; row < rows; ++row) window.SetLine(row, lines[top + row]);
        const KeyCode pressed = station_.console.WaitKey();
        if (pressed == key::Esc || pressed == key::Enter) return;
        // What moves is the top line, so the count is that of possible tops: 30 lines in 18 rows
        // give 13, from 0 to 12. A page is one row short, which keeps a line of the old page in
        // view.
        const std::optional<int> moved = MoveInList(pressed, top, count - rows + 1, rows - 1);
        if (!moved) station_.console.Beep();
        top = moved.value_or(top);
    }
}

}  // namespace ordax
