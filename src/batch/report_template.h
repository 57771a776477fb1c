// The pages of the journal, the worksheets, the reconciliation report and the verification list: the
// frame of every page, the count of its lines, and the end of the report. Pages have 66 lines.
#pragma once

#include "batch/batch_frame.h"

namespace ordax {

struct ReportLayout {
    int lineWidth = 80;
    int bottomMargin = 0;
    bool ejectOnOwnLine = true;   ///< Or the form feed shares the line of the page-setup string.
    bool titlesAfterData = true;  ///< Or a page that is begun once the data has ended has no titles.
};

class ReportTemplate {
public:
    /// Opens the output. `printTitles` prints the report's own lines at the top of each page.
    ReportTemplate(BatchFrame& frame, OutputDevice device, const ReportLayout& layout,
                   std::function<void()> printTitles);

    bool headerPrinted() const { return pageNumber_ > 0; }
    /// The page number, left-justified in four characters.
    std::string pageText() const { return LeftJustify(std::to_string(pageNumber_), 4); }
    /// Lines that are left above the bottom margin; negative before the first page.
    int linesLeft() const;

    void StartReportPage();
    /// Starts a new page unless `lines` more fit on this one. True if it did.
    bool MakeRoom(int lines);
    void SetDataEnded(bool ended) { dataEnded_ = ended; }

    void Print(std::string_view text) { output_.Print(text); }
    void PrintAt(int column, std::string_view text);
    /// Each of these ends the line and counts it.
    void PrintLine(std::string_view text = "");
    void PrintLineAt(int column, std::string_view text);
    void PrintLines(std::initializer_list<std::string_view> lines);
    /// Prints each text that is not blank, from the column.
    void PrintUnlessBlank(int column, std::span<const Text<50>> texts);

    /// Sends the reset and form-feed strings as one line.
    void EndReport();
    /// Ends the print job, which on a network releases it to the printer.
    void Close() { output_.Close(); }

private:
    const CommonBlock& block_;
    ReportLayout layout_;
    ReportOutput output_;
    std::function<void()> printTitles_;
    int pageNumber_ = 0;
    int lineCount_;
    bool dataEnded_ = false;
};

}  // namespace ordax
