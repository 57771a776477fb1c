// RECONPR: one block for each contract charge that has been invoiced, and the grand totals.
#include <utility>

#include "batch/report_template.h"
#include "common/print_image.h"
#include "records/selections.h"
#include "reports/programs.h"
#include "store/keyed_file.h"

namespace ordax {
namespace {

// The batch frame gets its wording from here: the key prompt, the text shown while printing is
// suspended, the printer question and the support line. PrintReconciliation shows the control line
// only when there is a charge to read.
constexpr BatchWording kWording{
    .controlLine = "   Press <F10> to suspend printing - Press <Esc> to discontinue printing",
    .suspended = "                       Press F10 to Continue Printing",
    .printerMessage = "    Problem with printer.  Press <ENTER> to retry or <Esc> for the Menu",
    .supportLine = kSupportLine};
constexpr ReportLayout kLayout{.lineWidth = 80, .bottomMargin = 3};
// The labels of a block are 24 characters wide ("          CLIENT:       " is 10 + 7 + 7), so the
// values begin in column 25. Further description lines start there to stand under the first; a
// change of label width needs a change here.
constexpr int kValueColumn = 25;

class ReconciliationPages {
public:
    // The order of the members matters: clock_ has to exist before reportDate_ is taken from it.
    // The date is read once and stays the same on all pages, while the header reads the time
    // afresh for each page. The header callback holds `this`, so the object must stay where it was
    // built.
    explicit ReconciliationPages(BatchFrame& frame)
        : clock_{frame.station.clock},
          reportDate_{clock_.now().reportDate()},
          clients_{frame.station.files, ClientFile()},
          report_{frame,
                  DeviceOf(RecordFrom<ReportSelection>(frame.block.reportOptions).outputDevice.letter()),
                  kLayout, [this] { PrintReconciliationHeader(); }} {}

    // Called for each charge read, printable or not. The first call starts the page even if that
    // charge is then passed over, so a master without invoiced contract charges still gives a
    // headed report with zero totals.
    void Print(const BillingRecord& charge) {
        if (!report_.headerPrinted()) report_.StartReportPage();
        if (charge.chargeStatus() == ChargeStatus::Invoiced &&
            charge.chargeSource() == ChargeSource::Contract) {
            PrintReconciliationBlock(charge);
        }
    }

    void PrintReconciliationTotals() {
        // Five lines are the whole of the totals: two blank lines, the title, net and gross.
        // Asking for them together keeps the totals on one page.
        report_.MakeRoom(5);
        report_.PrintLines({" ", "          *** GRAND TOTALS ***", " ",
                            FormatPrintImage("          TOTAL NET:   ##,###,###.##", net_),
                            FormatPrintImage("          TOTAL GROSS: ##,###,###.##", gross_)});
        report_.EndReport();
        report_.Close();
    }

private:
    void PrintReconciliationHeader() {
        report_.PrintLines({
            Concat(' ', reportDate_,
                   "                   RECONCILIATION REPORT                               "),
            Concat(" MB ", clock_.now().hourMinute(),
                   "                       MEDIA BILLING                         PAGE ", report_.pageText(),
                   ' '),
            Blanks(80),
            " ",
        });
    }

    void PrintReconciliationBlock(const BillingRecord& charge) {
        // Fourteen lines cover the nine that are printed for each block, one comment and up to
        // four more description lines. The room is asked for before the first line so that a block
        // is not split between pages.
        report_.MakeRoom(14);
        // A charge whose client is not on file is still printed, with a notice in place of the
        // name, and its amounts still count in the totals.
        const std::optional<ClientRecord> client = clients_.Find(ClientKey(charge.clientCode));
        report_.Print(Concat("          CLIENT:       ", charge.clientCode));
        report_.PrintLineAt(41, client ? client->name.view() : "********NOT IN CLIENT FILE *********");
        report_.PrintLines({
            Concat("          TYPE:         ", charge.mediaType),
            FormatPrintImage("          BILLING MO-YR ##-##", charge.billingMonth.number(),
                             charge.billingYear.number()),
            Concat("          CONTRACT:     ", charge.contractNumber),
            Concat("          DESCRIPTION:  ", charge.description[0]),
        });
        report_.PrintUnlessBlank(kValueColumn, std::span{charge.description}.subspan(1));
        if (!charge.comments.blank()) report_.PrintLine(Concat("          COMMENT:      ", charge.comments));
        report_.PrintLines(
            {FormatPrintImage("          NET AMOUNT:   #,###,###.##", charge.vendorNet.number()),
             FormatPrintImage("          GROSS AMOUNT: #,###,###.##", charge.grossAmount.number()), " ",
             " "});
        // Added only here, after the block is printed, so the grand totals agree with the blocks
        // on paper, also when the operator stops early.
        net_ += charge.vendorNet.number();
        gross_ += charge.grossAmount.number();
    }

    Clock& clock_;
    std::string reportDate_;
    KeyedFile<ClientRecord> clients_;  ///< Checked before the output is opened.
    ReportTemplate report_;
    double net_ = 0;
    double gross_ = 0;
};

/// False when there was nothing to print.
bool PrintReconciliation(BatchFrame& frame) {
    const Files& files = frame.station.files;
    // The result is held back until the size is known: an empty master is reported as having
    // nothing to print, not as having a damaged index.
    const IndexState index = CheckRecords(files, MasterFile());
    if (files.Open(MasterFile().dataFile(), OpenMode::Read).size() == 0) return false;
    if (index == IndexState::Missing) {
        frame.ShowErrorLine(frame.block.indexDamagedText);
        return false;
    }

    KeyedFile<BillingRecord> master{files, MasterFile()};
    ReconciliationPages pages{frame};
    // The entry found here is the first that the loop reads, and IndexNext goes on from it. By now
    // the pages object exists, so the client file has been checked and the output opened.
    IndexResult entry = master.index().IndexFindPrefix(MasterFile().keyNumber);
    if (!entry) {
        frame.ShowAndPause(frame.block.noRecordsText);
        return false;
    }
    frame.ShowPrintControlLine();
    for (; entry; entry = master.index().IndexNext()) {
        const BillingRecord charge = master.Read(entry);
        // Such a record is passed over before Print sees it, so it cannot start the first page.
        if (IsAllZero(LeadingPart(charge))) continue;
        // Asked for each charge, also those that Print will pass over, so the operator can stop
        // during a long stretch without output. Stopping leaves the loop only: the totals so far
        // are still printed and the result is true.
        if (!frame.GoOnPrinting()) break;
        pages.Print(charge);
    }
    pages.PrintReconciliationTotals();
    return true;
}

HandOver ExitReconciliation(Workstation& station) {
    CommonBlock& block = station.block;
    ClearRows(station.console, kStatusRow - 1, kStatusRow);
    // The destination is taken out and the menu put in its place in one step. The copy in `target`
    // is needed because the block no longer holds the old destination when control is handed over.
    const std::string target = std::exchange(block.nextProgram, block.menuProgram);
    return station.HandOverTo(target);
}

}  // namespace

HandOver ReconciliationPrint(Workstation& station) {
    CommonBlock& block = station.block;
    BatchFrame frame{station, "RECONPR", kWording, FunctionKeys::NumbersWithEnter};
    // Set before the check of how the program was started, so that the early return has its
    // destination too.
    block.nextProgram = block.menuProgram;
    if (!block.startedBySuite()) return station.HandOverToNext();
    block.workDate = station.clock.now().dateText();
    // Both printer strings are emptied for this report, but a form feed that the block already
    // holds is kept; the default only fills an empty one.
    block.pageSetupString = block.printerResetString = "";
    if (block.formFeedString.empty()) block.formFeedString = kFormFeed;
    try {
        ShowTitleBox(station.console, {28, "ORDAX MEDIA BILLING SYSTEM"}, {31, "Reconciliation Report"});
        // False stands for an empty master, a missing index or a search that found nothing. In the
        // last two cases a message has already been shown, and this one follows it.
        if (!PrintReconciliation(frame)) {
            frame.ShowStatus("There are no reconciliation records to print - Press a key to continue");
            station.console.WaitKey();
            block.nextProgram = block.menuProgram;
        }
        return ExitReconciliation(station);
    } catch (const ProgramError& error) {
        // A failed report leaves by the same exit as a finished one, so the status rows are
        // cleared and control still passes to the next program.
        frame.ErrorTrap(error);
        frame.PrintingNotSuccessful();
        return ExitReconciliation(station);
    }
}

}  // namespace ordax
