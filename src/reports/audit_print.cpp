// AUDITPR: prints this station's audit log, and deletes it once the operator says that it printed well.
#include <utility>

#include "batch/report_template.h"
#include "common/print_image.h"
#include "records/selections.h"
#include "reports/charge_texts.h"
#include "reports/programs.h"
#include "store/keyed_file.h"
#include "store/reindex.h"
#include "store/shared_files.h"

namespace ordax {
namespace {

// Only the last two texts are shared with the other plain reports; the prompt is this program's
// own.
constexpr BatchWording kWording{"", 25, "Press <F10> to continue printing.", kPlainPrinterMessage,
                                kPlainSupportLine};
constexpr ReportLayout kLayout{.lineWidth = 132, .bottomMargin = 5};

// This image and the ones below take their values in the order in which PrintAuditEntry passes
// them and stand under the headings of PrintAuditHeader, so image, arguments and headings have to
// change together.
constexpr std::string_view kFirstLine =
    R"( \     \ \      \ \  \  \          \ \      \ #,###,###.##   \    \ \    \ #,###,###.## #,###,###.## #,###,###.## #,###,###.## #,###,###.##)";
constexpr std::string_view kSecondLine =
    R"(         \   \          \\-\\          \  \   #,###,###.## \      \             \     \      \     \      \     \      \     \)";
// The third line is cut in two so that the discount amount, or nine blanks when there is no
// discount, can go between the halves. " #####.##" is nine places wide too, which keeps the
// category columns where they are.
constexpr std::string_view kThirdLineStart = R"(                        \                \    #,###,###.##)";
constexpr std::string_view kThirdLineEnd = R"(              \ \          \ \          \ \          \ \)";

// Lays out the report and keeps its totals. The header callback given to report_ captures `this`,
// so an object of this class has to stay where it was built.
class AuditPages {
public:
    AuditPages(BatchFrame& frame, OutputDevice device)
        : block_{frame.block},
          clock_{frame.station.clock},
          reportDate_{clock_.now().reportDate()},
          report_{frame, device, kLayout, [this] { PrintAuditHeader(); }} {}

    // Takes the place of both the entries and End(): it starts the page itself, since no entry
    // will, and closes the report, so the caller leaves End() out.
    void PrintNoRecords() {
        report_.StartReportPage();
        report_.PrintLines({" ", "*** THERE ARE NO RECORDS TO PRINT. ***", block_.formFeedString});
        report_.Close();
    }

    void PrintAuditEntry(const AuditRecord& entry) {
        const BillingRecord& charge = entry.image;
        const DateOrder order = block_.station.dateOrder();
        const LineAmounts lines = charge.amounts();
        const bool discounted = charge.discountPercent.number() > 0;
        // Three fixed lines and up to five texts, four of description and one of comments, make
        // eight. The blank line that closes the entry is not in the count.
        report_.MakeRoom(8);
        report_.PrintLines({
            FormatPrintImage(
                kFirstLine, entry.action.view() == AuditAction::ChangedTo ? "TO" : entry.action.view(),
                DateInOrder(charge.stampMonth, charge.stampDay, charge.stampYear, order), charge.clientCode,
                charge.mediaType, ReportWord(charge.chargeSource()), charge.grossAmount.number(),
                PercentText(charge.discountPercent), PercentText(charge.markupPercent), lines.net,
                lines.commission, lines.markup, lines.rebate),
            FormatPrintImage(kSecondLine, Concat(charge.stampHour, ':', charge.stampMinute),
                             charge.billingMonth, charge.billingYear, ReportWord(charge.chargeStatus()),
                             charge.vendorCommission.number(), ExpiryText(charge, order), charge.netGlAccount,
                             charge.commissionGlAccount, charge.markupGlAccount, charge.rebateGlAccount),
            Concat(FormatPrintImage(kThirdLineStart, charge.contractNumber, charge.vendorNet.number()),
                   discounted ? FormatPrintImage(" #####.##", charge.discountAmount.number()) : Blanks(9),
                   FormatPrintImage(kThirdLineEnd, charge.netCategory, charge.commissionCategory,
                                    charge.markupCategory, charge.rebateCategory)),
        });
        report_.PrintUnlessBlank(8, TextsOf(charge));
        report_.PrintLine(" ");
        AddToTotals(entry);
    }

    // Without a header no entry was printed, because all were skipped or the operator stopped
    // before the first, and there is nothing to total. The report is closed either way.
    void End() {
        if (report_.headerPrinted()) {
            PrintNetDataEntryTotals();
            report_.EndReport();
        }
        report_.Close();
    }

private:
    void PrintAuditHeader() {
        report_.Print(Concat(' ', reportDate_, "  ", clock_.now().hourMinute()));
        report_.PrintAt(52, "DATA ENTRY VERIFICATION LIST");
        report_.PrintLineAt(121, Concat("PAGE ", report_.pageText()));
        report_.Print(" MB");
        report_.PrintLineAt(57, "MEDIA BILLING ");
        report_.PrintLines({
            " ",
            "                                                                           ----------------------BILLING----------------------",
            "         RECORD   CLIENT/MEDIA TYPE           VENDOR GROSS  DISC %            NET AMT     COMM. AMT   MARKUP AMT   REBATE AMT",
            "         DATE &     BILLING MONTH     SOURCE     COMM.     EXPIRES              GL#          GL#          GL#          GL#",
            " ACTION  TIME     CONTRACT NUMBER     STATUS      NET        AMT    MARKUP      PRC          PRC          PRC          PRC",
            " ------- -------- ------------------ -------- ------------ -------- ------ ------------ ------------ ------------ ------------",
        });
    }

    /// A charge that was deleted, or has given way to its changed self, counts against the totals.
    void AddToTotals(const AuditRecord& entry) {
        const BillingRecord& charge = entry.image;
        // A gross of 100.00 under Changed and one of 120.00 under ChangedTo add -100.00 and
        // +120.00, so the gross total moves by the difference, 20.00.
        const double sign =
            entry.action.view() == AuditAction::Deleted || entry.action.view() == AuditAction::Changed ? -1
                                                                                                       : 1;
        // The order is that of the columns in PrintNetDataEntryTotals, from GROSS to REBATE. The
        // loop below runs by totals_, so both arrays need the same eight places.
        const std::array amounts{charge.grossAmount,    charge.vendorCommission, charge.vendorNet,
                                 charge.discountAmount, charge.netAmount,        charge.commissionAmount,
                                 charge.markupAmount,   charge.rebateAmount};
        for (std::size_t column = 0; column < totals_.size(); ++column)
            totals_[column] += sign * amounts[column].number();
    }

    void PrintNetDataEntryTotals() {
        std::string figures;
        // Each figure is fourteen places wide, two of them leading blanks. The dashes above the
        // figures start after a single blank, so the first character is cut off when the line is
        // printed.
        for (const double total : totals_) figures += FormatPrintImage("  #,###,###.##", total);
        // The block below is twelve lines long and is kept together on one page, with a line to
        // spare.
        report_.MakeRoom(13);
        report_.PrintLines({
            " ",
            " ",
            " ",
            " ",
            " ",
            " ",
            Concat(Blanks(50), "**** NET DATA ENTRY TOTALS ****"),
            " ",
            Concat(' ', Repeat('-', 17), "VENDOR", Repeat('-', 17), Blanks(16), Repeat('-', 23), "BILLING",
                   Repeat('-', 24)),
            "    GROSS       COMMISSION       NET         DISCOUNT        NET        COMMISSION      MARKUP        REBATE",
            " ------------  ------------  ------------  ------------  ------------  ------------  ------------  ------------",
            figures.substr(1),
        });
    }

    const CommonBlock& block_;
    Clock& clock_;
    // Taken once, from clock_, which has to be declared before it. The time beside it in the
    // header is read anew for each page.
    std::string reportDate_;
    ReportTemplate report_;
    std::array<double, 8> totals_{};
};

// Built from the base name alone: a base of "X" gives "X.DAT" and "X.IDX". The base has to stay
// the first member, because the initialisers of the other two read it.
struct LogFiles {
    std::string base;
    std::string data = base + ".DAT";
    std::string index = base + ".IDX";
};

/// A log has no index until its first entry is made, and is printed without one.
void CheckAuditLog(const Files& files, const LogFiles& names, BufferedFile& log) {
    if (ReadManagerHeader(files, names.index).holdsIndex()) {
        LoadChecked(files, DescribeFile(files, names.base, sizeof(AuditRecord)), log, names.index);
    } else {
        CountRecords(log.name(), log.size(), sizeof(AuditRecord));
    }
}

/// True when the whole log was printed.
bool PrintAuditLog(BatchFrame& frame, const LogFiles& names, OutputDevice device) {
    const Files& files = frame.station.files;
    // An index without its log would not fit the empty log that is about to be made.
    if (!files.Exists(names.data)) files.Remove(names.index);
    RecordFile<AuditRecord> log{files, names.data, OpenMode::UpdateOrCreate, Buffering::Mapped};
    CheckAuditLog(files, names, log.storage());
    AuditPages pages{frame, device};
    // The count is tested first, so that record 1 is not read from an empty log. A first entry
    // whose leading part does not sort above that of a new record also means that there is nothing
    // to print. The false result keeps the log from being deleted.
    if (log.count() == 0 || LeadingPart(log.Read(1).image) <= LeadingPart(BillingRecord{})) {
        pages.PrintNoRecords();
        return false;
    }

    frame.ClearScreenWithTitle({17, "Print Media Billing Data Entry Verification List"}, 68);
    int number = 1;
    for (; number <= log.count(); ++number) {
        const AuditRecord entry = log.Read(number);
        if (IsAllZero(LeadingPart(entry.image))) continue;
        if (!frame.GoOnPrinting()) break;
        pages.PrintAuditEntry(entry);
    }
    pages.End();
    // With three entries a full run leaves the number at 4, and 4 > 3 is true. A stop at the third
    // leaves it at 3, which is false. Skipped entries count as done.
    return number > log.count();
}

void ConfirmAndPurgeAuditLog(BatchFrame& frame, const LogFiles& names) {
    if (!AskPrintedWell(frame.console,
                        {"           Media Billing Data Entry Verification List is now printed.",
                         "           Did it print ok? (Y/N) "}))
        return;
    // The data goes first. If the work ends between the two steps, an index without its log is
    // left, which PrintAuditLog removes at the next start; a log without its index would be
    // printed a second time.
    frame.station.files.Remove(names.data);
    frame.station.files.Remove(names.index);
    frame.station.files.SyncDirectory();  // Or a power cut could bring back entries that have been printed.
}

/// Gives usable values to the members that a menu may have left unset.
void AdjustBlock(CommonBlock& block, const DateTime& today) {
    block.workDate = block.runDate = today.dateText();
    if (block.formFeedString == " ") block.formFeedString = kFormFeed;
    if (block.cursorStartLine == 0) block.cursorStartLine = block.cursorStopLine - 3;
    if (block.inputForeColor == block.inputBackColor) {
        block.inputForeColor = 1;
        block.inputBackColor = 0;
    }
}

HandOver ExitAuditList(Workstation& station, const LogFiles& names) {
    ClearRows(station.console, kStatusRow - 1, kStatusRow);
    PrepareSharedFile(station, names.data);
    // The program to start is taken out of the block and the menu put in its place, so that the
    // started program finds the menu as its own next one.
    return station.HandOverTo(std::exchange(station.block.nextProgram, kMenuProgram));
}

}  // namespace

HandOver AuditPrint(Workstation& station) {
    CommonBlock& block = station.block;
    if (!block.startedBySuite()) return station.RunMenuStart();
    BatchFrame frame{station, "AUDITPR", kWording, FunctionKeys::Digits};
    block.nextProgram = kMenuProgram;
    AdjustBlock(block, station.clock.now());
    const LogFiles names{AuditLogName(block.station.stationCode())};
    try {
        const OutputDevice device =
            DeviceOf(RecordFrom<ReportSelection>(block.reportOptions).outputDevice.letter());
        // The log is printed whatever the device, but deleted only after a complete run on the
        // printer and the operator's yes. PrintAuditLog has by then destroyed its RecordFile, so
        // the mapped log is no longer held open by it.
        if (PrintAuditLog(frame, names, device) && device == OutputDevice::Printer)
            ConfirmAndPurgeAuditLog(frame, names);
        return ExitAuditList(station, names);
    } catch (const ProgramError& error) {
        block.nextProgram = kMenuProgram;
        frame.ErrorTrap(error);
        frame.PrintingNotSuccessful();
        return ExitAuditList(station, names);
    }
}

}  // namespace ordax
