// What the master file list and the media type list share: ranges, the walk, the pages, the end of the
// report and the choice of the next program. A list adds its file, its headings and its lines.
#pragma once

#include "reports/report_frame.h"

namespace ordax {

/// From one value to another. A blank "to" means the "from" value alone.
class Range {
public:
    Range(std::string_view from, std::string_view to, std::string_view tooLowMessage)
        : from_{from}, to_{IsBlank(to) ? from : to}, tooLowMessage_{tooLowMessage} {}

    bool given() const { return !IsBlank(from_); }
    bool holds(std::string_view value) const {
        return (!given() || value >= from_) && (IsBlank(to_) || value <= to_);
    }
    /// Empty when the range is good.
    std::string_view fault() const { return to_ < from_ ? tooLowMessage_ : ""; }

private:
    std::string from_;
    std::string to_;
    std::string_view tooLowMessage_;
};

inline constexpr std::string_view kClientTooLow = "***  Your second client code is too low  ***";
inline constexpr std::string_view kMediaTypeTooLow = "***  Your second media type is too low  ***";

class ListReport {
public:
    struct Definition {
        std::string_view screenTitle;
        std::string_view banner;
        std::vector<Range> ranges;
        char outputDevice;
    };

    ListReport(Workstation& station, Definition definition)
        : frame{station}, definition_{std::move(definition)} {}
    virtual ~ListReport() = default;

    HandOver Run();

protected:
    /// False when the files are not installed, so that there is nothing to walk.
    virtual bool OpenReportFiles() = 0;
    /// Reads by `ReadKeyAtLeast` the first record that the selection could match, or by `ReadNext` the next.
    virtual bool Read(RecordOp op) = 0;
    virtual bool MatchesRanges() const = 0;
    virtual void PrintHeadings(std::string_view reportDate, std::string_view reportTime, int pageNumber) = 0;
    virtual void PrintRecord() = 0;
    /// Is called only if a record was printed.
    virtual void PrintFinalTotals() {}

    const Range& range(std::size_t index) const { return definition_.ranges.at(index); }
    void PrintLine(std::string_view text) { PrintLines({text}); }
    void PrintLines(std::initializer_list<std::string_view> lines);
    /// Starts a new page unless `lines` more fit on this one.
    void MakeRoom(int lines);

    ReportFrame frame;

private:
    HandOver ListMain();
    std::string_view SelectionFault() const;
    bool noSelection() const { return std::ranges::none_of(definition_.ranges, &Range::given); }
    bool toReportFile() const { return definition_.outputDevice == 'S'; }
    void ShowCentred(std::string_view text, Colour colour) const;
    void PrintReport();
    /// Returns the number of records printed.
    int Walk();
    void StartPage();
    void PrintTerminatedNotice();
    HandOver DecideNextProgram();
    HandOver FatalErrorExit(int errorExitCount);

    Definition definition_;
    ReportOutput* output_ = nullptr;  ///< While the report is being printed.
    DateTime started_;
    int pageNumber_ = 0;
    int lineCount_ = 0;
    bool reportStopped_ = false;
};

}  // namespace ordax
