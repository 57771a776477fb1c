// MASTLIST: the charges of the selection in key order, with totals by month, media type and client.
#include "common/print_image.h"
#include "records/selections.h"
#include "reports/charge_texts.h"
#include "reports/list_report.h"
#include "reports/programs.h"

namespace ordax {
namespace {

constexpr std::string_view kFirstLine =
    R"( \  \  \          \ \      \ #,###,###.##   \    \ \    \ #,###,###.## #,###,###.## #,###,###.## #,###,###.## #,###,###.##)";
constexpr std::string_view kSecondLine =
    R"(       \\-\\          \  \   #,###,###.## \      \             \     \      \     \      \     \      \     \)";
constexpr std::string_view kThirdLine =
    R"(       \                \    #,###,###.##                          \ \          \ \          \ \          \ \)";
// Both labels are 58 places wide, as is the part of kFirstLine before the net amount, so the
// totals stand under the amounts they add up.
constexpr std::string_view kTotalsLabel = R"(                 TOTALS FOR \  \  \               \       )";
constexpr std::string_view kGrandTotalLabel = "                   GRAND TOTAL ****                       ";

// These are positions in the list of ranges that ParseMasterListSelection builds, so the two have
// to keep the same order.
enum RangeIndex { kClients, kMediaTypes, kMonths, kContracts };
/// A change at one level ends that level's group, and those of the levels below it.
enum BreakLevel { kNoBreak = -1, kMonthLevel, kMediaTypeLevel, kClientLevel, kGrandLevel };

// Turns "1294" into "9412" and "0195" into "9501", so that comparing the texts puts December 1994
// before January 1995. A blank month stays blank and still counts as not given.
std::string YearFirst(std::string_view mmyy) { return Concat(mmyy.substr(2), mmyy.substr(0, 2)); }

// Has the same year-first form as YearFirst, which the month range needs in order to compare the
// two.
std::string PeriodOf(const BillingRecord& charge) { return Concat(charge.billingYear, charge.billingMonth); }

// The levels are tested from the top down, because a new client also ends the media type and month
// below it, even if their values happen to be the same.
BreakLevel BreakBetween(const BillingRecord& previous, const BillingRecord& charge) {
    if (previous.clientCode != charge.clientCode) return kClientLevel;
    if (previous.mediaType != charge.mediaType) return kMediaTypeLevel;
    return PeriodOf(previous) != PeriodOf(charge) ? kMonthLevel : kNoBreak;
}

// The one field serves all five amounts in turn. Its asterisk takes the place of the blank between
// the columns of kFirstLine, so that the digits stay in line.
std::string TotalColumns(const LineAmounts& totals) {
    return FormatPrintImage("#,###,###.##*", totals.net, totals.commission, totals.markup, totals.rebate,
                            totals.total());
}

ListReport::Definition ParseMasterListSelection(const MasterListSelection& selection) {
    return {
        "Print Master List",
        " PRINTING MASTER FILE LIST ",
        {{selection.clientFrom, selection.clientTo, kClientTooLow},
         {selection.mediaTypeFrom, selection.mediaTypeTo, kMediaTypeTooLow},
         {YearFirst(selection.billingMonthFrom), YearFirst(selection.billingMonthTo),
          "*** Your second billing month is too low ***"},
         {selection.contractFrom, selection.contractTo, "*** Your second contract number is too low ***"}},
        selection.outputDevice.letter()};
}

class MasterListReport final : public ListReport {
public:
    MasterListReport(Workstation& station, const MasterListSelection& selection)
        : ListReport{station, ParseMasterListSelection(selection)} {
        // The record is also where the first read, ReadKeyAtLeast, finds its key, so the walk
        // starts at the first client wanted and not at the start of the file.
        charge_.clientCode = selection.clientFrom;
    }

private:
    bool OpenReportFiles() override {
        master_.OpenFrozen();
        return master_.installed();
    }

    bool Read(RecordOp op) override { return master_.Succeeds(op); }

    // Only the start of the walk depends on the selection. Records past the last client wanted are
    // still read, and are turned down here.
    bool MatchesRanges() const override {
        return range(kClients).holds(charge_.clientCode) && range(kMediaTypes).holds(charge_.mediaType) &&
               (!range(kMonths).given() || range(kMonths).holds(PeriodOf(charge_))) &&
               range(kContracts).holds(charge_.contractNumber);
    }

    void PrintHeadings(std::string_view reportDate, std::string_view reportTime, int pageNumber) override {
        PrintLine(FormatPrintImage(
            R"(  \      \  \   \                                        MASTER FILE LIST                                                  Page ###)",
            reportDate, reportTime, pageNumber));
        PrintLines({
            "  MB                                                   MEDIA BILLING SYSTEM",
            "",
            "                                                          ----------------------BILLING----------------------",
            " CLIENT/MEDIA TYPE           VENDOR GROSS  DISC %              NET AMT    COMM. AMT   MARKUP AMT   REBATE AMT",
            "   BILLING MONTH     SOURCE     COMM.     EXPIRES                  GL#          GL#          GL#          GL#     TOTAL",
            " CONTRACT NUMBER     STATUS      NET        AMT    MARKUP          PRC          PRC          PRC          PRC    BILLING",
            " ------------------ -------- ------------ -------- ------ ------------ ------------ ------------ ------------ ------------",
        });
    }

    void PrintRecord() override {
        // The totals of the groups that have ended are printed before the new charge is added;
        // otherwise it would be counted in the group before its own.
        if (previous_) PrintTotalsThrough(BreakBetween(*previous_, charge_));
        previous_ = charge_;
        // Three fixed lines, up to five texts and the closing blank line make nine.
        MakeRoom(9);

        const LineAmounts lines = charge_.amounts();
        // Only the month is added to here. The higher levels get their sums from
        // PrintTotalsThrough when a group below them ends.
        totals_[kMonthLevel] += lines;
        PrintLine(FormatPrintImage(kFirstLine, charge_.clientCode, charge_.mediaType,
                                   ReportWord(charge_.chargeSource()), charge_.grossAmount.number(),
                                   PercentText(charge_.discountPercent), PercentText(charge_.markupPercent),
                                   lines.net, lines.commission, lines.markup, lines.rebate, lines.total()));
        PrintLine(FormatPrintImage(kSecondLine, charge_.billingMonth, charge_.billingYear,
                                   ReportWord(charge_.chargeStatus()), charge_.vendorCommission.number(),
                                   ExpiryText(charge_, frame.block.station.dateOrder()), charge_.netGlAccount,
                                   charge_.commissionGlAccount, charge_.markupGlAccount,
                                   charge_.rebateGlAccount));
        PrintLine(FormatPrintImage(kThirdLine, charge_.contractNumber, charge_.vendorNet.number(),
                                   charge_.netCategory, charge_.commissionCategory, charge_.markupCategory,
                                   charge_.rebateCategory));
        for (const Text<50>& text : TextsOf(charge_)) {
            if (!text.blank()) PrintLine(text);
        }
        PrintLine(" ");
    }

    void PrintFinalTotals() override {
        MakeRoom(7);
        // Ends the last month, media type and client together, which also brings the last client's
        // sum into the grand total. A charge has been printed by now, so previous_ is set.
        PrintTotalsThrough(kClientLevel);
        PrintLine(Concat(kGrandTotalLabel, TotalColumns(totals_[kGrandLevel])));
    }

    /// Prints the totals of the groups that have ended with the previous charge, and rolls them up.
    void PrintTotalsThrough(BreakLevel highest) {
        if (highest == kNoBreak) return;
        const std::string mediaType{TrimRight(previous_->mediaType)};
        const std::array<std::string, 3> labels{
            Concat(mediaType, ' ', previous_->billingMonth, '/', previous_->billingYear), mediaType, ""};
        // Each level is printed, added to the one above and then cleared. With 100.00 for the
        // month and 250.00 so far for the media type, a change of media type prints 100.00, then
        // 350.00, and adds 350.00 to the client. The highest level allowed is kClientLevel: there
        // is no label for the grand total, which is only added to.
        for (int level = kMonthLevel; level <= highest; ++level) {
            PrintLine(FormatPrintImage(kTotalsLabel, previous_->clientCode, labels.at(level)) +
                      TotalColumns(totals_.at(level)));
            totals_.at(level + 1) += totals_.at(level);
            totals_.at(level) = {};
        }
        if (highest == kClientLevel) PrintLine(Blanks(17) + Repeat('-', 105));
        PrintLine(" ");
    }

    FileAccessBlock<BillingRecord> master_ =
        BillingAccess<BillingRecord>(frame.station, frame.call, MasterFile().name);
    // The buffer that each read of master_ fills, so it has to be declared after master_.
    // PrintRecord keeps a copy in previous_ because the next read overwrites it.
    BillingRecord& charge_ = master_.record;
    std::optional<BillingRecord> previous_;  ///< The charge that was printed last.
    std::array<LineAmounts, 4> totals_;      ///< By `BreakLevel`.
};

}  // namespace

HandOver MasterList(Workstation& station) {
    return MasterListReport{station, RecordFrom<MasterListSelection>(station.block.reportOptions)}.Run();
}

}  // namespace ordax
