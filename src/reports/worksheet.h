// The worksheet of one media type: its client block, the charges to be billed through a month with their
// totals, a line to sign on, and on request the charges of later months.
#pragma once

#include "batch/report_template.h"
#include "records/selections.h"
#include "reports/charge_walk.h"

namespace ordax {

/// The operator has pressed Esc.
struct WorksheetsStopped : std::exception {};

class WorksheetPages {
public:
    /// Opens the output.
    WorksheetPages(BatchFrame& frame, const WorksheetSelection& selection, ChargeWalk& charges);

    /// Suspends on F10. Raises `WorksheetsStopped` on Esc, which may come in the middle of a line.
    void CheckWorksheetKeys();
    /// The walk is at the media type's first charge.
    void PrintMediaTypeWorksheet(const MediaTypeRecord& type, std::string_view clientName,
                                 std::string_view executiveName);
    void EndWorksheetReport(bool stopped);

private:
    struct WorksheetTotals {
        LineAmounts lines;
        double currentBilling = 0;
        double discount = 0;
        int chargesListed = 0;
        StoredDate earliestExpiry{Text<2>{"00"}, Text<2>{"00"}, Text<2>{"00"}};

        void NoteExpiry(const StoredDate& expiry);
    };

    void PrintDateLines(std::string_view pageText);
    void PrintWorksheetHeader();
    void PrintWorksheetClientBlock(std::string_view clientName, std::string_view executiveName);
    void PrintWorksheetColumnHeads();
    void MakeRoom(int lines);
    WorksheetTotals PrintWorksheetLines();
    void PrintWorksheetDetail(WorksheetTotals& totals);
    void PrintTexts(int column, std::string_view commentLabel);
    void PrintWorksheetTotals(const WorksheetTotals& totals);
    void PrintMethodTotals(const WorksheetTotals& totals);
    void PrintFutureBilling();
    void PrintFutureHeading();
    void MoveOn(void (ChargeWalk::*step)());

    BatchFrame& frame_;
    const WorksheetSelection& selection_;
    ChargeWalk& charges_;
    std::string reportDate_;
    ReportTemplate report_;
    MediaTypeRecord type_;
};

}  // namespace ordax
