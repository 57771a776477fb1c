/*
 * Prints the general-ledger journal and walks its lines in key order. PrintJournal pulls each
 * record from JournalReader and passes it to JournalPages, which breaks for totals whenever the
 * account changes, so the lines of an account must arrive together. The account totals are cleared
 * at each break, while the grand totals run on to the end. Stopped or finished, the report goes
 * through EndJournalReport.
 */
#include "billing/journal.h"

#include "batch/report_template.h"
#include "common/print_image.h"

namespace ordax {
namespace {

constexpr ReportLayout kLayout{.lineWidth = 80, .bottomMargin = 5, .titlesAfterData = false};
constexpr int kLinesPerBreak = 2;
constexpr int kDebitColumn = 55;

struct DebitsAndCredits {
    double debit = 0;
    double credit = 0;

    void Add(const GlTransactionRecord& line) {
        debit += line.debitAmount.number();
        credit += line.creditAmount.number();
    }
};

class JournalPages {
public:
    // The header callback holds this object's address, so the object must stay where it is. It
    // also reads the clock and the period, which are declared, and so initialised, before the
    // report.
    JournalPages(BatchFrame& frame, const BillingPeriod& period)
        : clock_{frame.station.clock},
          period_{period},
          report_{frame, OutputDevice::Printer, kLayout, [this] { PrintJournalHeader(); }} {}

    void PrintJournalLine(const GlTransactionRecord& line) {
        if (account_ && line.glAccount != *account_) PrintGlTotals();
        // MakeRoom has to stand first: with the operands swapped, the first line of an account
        // would skip the call. The account number is printed on that line and again when MakeRoom
        // reports true.
        const bool showAccount = report_.MakeRoom(1) || !account_;
        if (showAccount) report_.PrintAt(2, line.glAccount);
        report_.PrintAt(11, line.mediaType);
        report_.PrintAt(24, line.invoiceNumber);
        report_.PrintAt(31, line.clientCode);
        report_.PrintAt(36, line.contractNumber);
        report_.PrintLineAt(kDebitColumn,
                            FormatPrintImage("#,###,###.## #,###,###.##", line.debitAmount.number(),
                                             line.creditAmount.number()));
        account_ = line.glAccount;
        accountTotals_.Add(line);
        grandTotals_.Add(line);
    }

    void EndJournalReport() {
        // Without a header no line was printed, so there are no totals to show and the report is
        // only closed.
        if (report_.headerPrinted()) {
            // Set before the totals, because printing them can still start a page.
            report_.SetDataEnded(true);
            PrintGlTotals();
            PrintGrandTotals();
            report_.EndReport();
        }
        report_.Close();
    }

private:
    void PrintJournalHeader() {
        // Read afresh for each page, so the time can differ between pages of one report.
        const DateTime now = clock_.now();
        const std::string forPeriod = Concat("FOR ", period_.shown());
        report_.PrintLines(
            {" ",
             Concat(' ', now.reportDate(),
                    "                   GENERAL LEDGER JOURNAL                   PAGE ", report_.pageText()),
             Concat(' ', now.hourMinute(), "                          MEDIA BILLING")});
        report_.PrintLineAt((80 - Length(forPeriod)) / 2, forPeriod);
        report_.PrintLines(
            {" ", "   GL                                                    DEBIT         CREDIT",
             " NUMBER   MEDIA TYPE   INV #  CLNT CONTRACT NUMBER       AMOUNT        AMOUNT",
             " -------  ------------ -----  ---- ------------------ ------------ ------------"});
    }

    void PrintGlTotals() {
        report_.MakeRoom(kLinesPerBreak);
        report_.PrintLineAt(kDebitColumn, "____________ ____________");
        PrintTotals("                                             TOTALS  ", accountTotals_);
        // Measured before the double rule. With 6 lines left, the rule and two blanks take 3, and
        // the other 3 hold one journal line and the two lines of its totals.
        const bool pageIsFull = report_.linesLeft() < 4 + kLinesPerBreak;
        report_.PrintLineAt(kDebitColumn, "============ ============");
        if (pageIsFull) {
            report_.StartReportPage();
        } else {
            report_.PrintLines({" ", " "});
        }
        // With no account set, the next line shows its number and triggers no totals of its own.
        account_.reset();
        accountTotals_ = {};
    }

    void PrintGrandTotals() {
        report_.MakeRoom(kLinesPerBreak);
        report_.PrintLine(" ");
        PrintTotals("                                       GRAND TOTALS  ", grandTotals_);
    }

    // The image is 13 wide, where a journal line has 12 places and a blank, so the credit still
    // ends 13 columns after the debit.
    void PrintTotals(std::string_view label, const DebitsAndCredits& totals) {
        // The image serves the credit again, from the column after the debit's.
        report_.PrintLine(Concat(label, FormatPrintImage("##,###,###.##", totals.debit, totals.credit)));
    }

    Clock& clock_;
    BillingPeriod period_;
    ReportTemplate report_;
    std::optional<Text<7>> account_;  ///< Whose lines are being printed.
    DebitsAndCredits accountTotals_;
    DebitsAndCredits grandTotals_;
};

}  // namespace

JournalReader::JournalReader(const Files& files)
    : lines_{files, kJournalFile, OpenMode::Read},
      keys_{IndexEngine::IndexOpen(files, kJournalKeyFile)},
      entry_{keys_.holdsIndex() ? keys_.IndexFirst() : IndexResult{}} {}

std::optional<GlTransactionRecord> JournalReader::Next() {
    while (entry_) {
        const GlTransactionRecord line = lines_.Read(entry_.recordNumber);
        // Moves on before the record is judged, so that an all-zero record is passed over and the
        // loop cannot stay on it.
        entry_ = keys_.IndexNext();
        if (!IsAllZero(ImageOf(line))) return line;
    }
    return std::nullopt;
}

bool PrintJournal(BatchFrame& frame, const BillingPeriod& period) {
    JournalReader journal{frame.station.files};
    JournalPages pages{frame, period};
    std::optional<GlTransactionRecord> line = journal.Next();
    if (line) {
        frame.ShowPrintControlLine();
    } else {
        frame.ShowAndPause(frame.block.noRecordsText);
    }
    // The line is tested before the operator is asked, so a stop after the last line does not
    // count as one.
    for (; line && frame.GoOnPrinting(); line = journal.Next()) pages.PrintJournalLine(*line);
    pages.EndJournalReport();
    // A line still in hand was read but not printed, which means a stop. An empty journal gives
    // true.
    return !line;
}

}  // namespace ordax
