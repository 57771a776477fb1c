/*
 * Prints one worksheet for each media type the caller passes in: the client block, the charges
 * due, their totals and, on request, the charges of later months. All parts share one walk through
 * the charges, so the order of the calls matters: the future billing goes on from the charge at
 * which the list of due charges stopped. The caller ends with EndWorksheetReport, also after a
 * stop. A stop is an exception thrown between printing steps, which leaves the current worksheet
 * unfinished.
 */
#include "reports/worksheet.h"

#include <utility>

#include "common/print_image.h"

namespace ordax {
namespace {

constexpr ReportLayout kLayout{
    .lineWidth = 132, .bottomMargin = 6, .ejectOnOwnLine = false, .titlesAfterData = false};
constexpr int kRightBlockColumn = 69;
// The labels printed here are 13 characters wide, so the amounts after them begin in column 105 +
// 13 = 118, the column of the rules and of the current billing.
constexpr int kLabelColumn = 105;
constexpr int kRuleColumn = 118;

std::string Amount(double amount) { return FormatPrintImage("#,###,###.## ", amount); }
// The blanks are as wide as the mask with its closing space, so an amount without cents leaves its
// column empty and the columns to its right stay in place.
std::string AmountOrBlanks(double amount) { return Cents(amount) != 0 ? Amount(amount) : Blanks(13); }

// The order follows the column heads: net, commission, markup, rebate. The result is 4 x 13 = 52
// characters wide.
std::string LineColumns(const LineAmounts& lines) {
    return Concat(AmountOrBlanks(lines.net), AmountOrBlanks(lines.commission), AmountOrBlanks(lines.markup),
                  AmountOrBlanks(lines.rebate));
}

bool IsCombined(const MediaTypeRecord& type) {
    // The presentation matters only under the gross method; with any other method a type never
    // counts as combined.
    return type.method() == BillingMethod::Gross && type.presentation() == MarkupPresentation::Combined;
}

std::string BillingText(const MediaTypeRecord& type) {
    std::string text{NamesOfMethod(type.billingMethod.letter()).onWorksheet};
    if (IsCombined(type)) text += " (Combined)";
    if (type.method() == BillingMethod::Gross && type.presentation() == MarkupPresentation::Separate)
        text += " (Separate)";
    return text;
}

/// "CONTRACT" as "Contract".
std::string Capitalised(std::string_view word) {
    std::string text{word};
    // Expects a word of at least one character, with nothing but the capitals A to Z after the
    // first. Other characters are shifted as well: a space (32) would come out as @ (64).
    std::transform(text.begin() + 1, text.end(), text.begin() + 1,
                   [](char letter) { return letter - 'A' + 'a'; });
    return text;
}

// With net 850, commission 150 and markup 50, a combined gross type gives 1050, net and separate
// gross give 850, and the other methods give 1000. What is left out here is added back by
// AdditionsOf, so a change to one needs a change to the other.
double ComputeCurrentBilling(const LineAmounts& lines, const MediaTypeRecord& type) {
    if (IsCombined(type)) return lines.net + lines.commission + lines.markup;
    const bool netAlone = type.method() == BillingMethod::Net || type.method() == BillingMethod::Gross;
    return netAlone ? lines.net : lines.net + lines.commission;
}

struct Addition {
    std::string_view label;
    double amount;
};

/// What is added to the current billing to reach the total, in groups. Each group ends in a total line.
std::vector<std::vector<Addition>> AdditionsOf(const MediaTypeRecord& type, const LineAmounts& totals) {
    const Addition markup{"Markup       ", totals.markup};
    const Addition rebate{"Less Rebate  ", totals.rebate};
    // These two methods have two groups each and so an extra sub-total between them; they differ
    // in whether markup or rebate comes first. Both lines are printed even when the amount is
    // zero.
    if (type.method() == BillingMethod::Rebate) return {{markup}, {rebate}};
    if (type.method() == BillingMethod::Open) return {{rebate}, {markup}};
    std::vector<Addition> group;
    if (type.method() != BillingMethod::Gross) {
        group.push_back(markup);
    } else if (!IsCombined(type)) {
        // The current billing of a separate gross type is its net alone, so commission and markup
        // are both still to be added: 850 + (150 + 50) = 1050.
        group.push_back({"Markup/Comm. ", totals.commission + totals.markup});
    }
    if (Cents(totals.rebate) != 0) group.push_back(rebate);
    // The group may be empty, as for a combined type without a rebate. It is still returned, so
    // the sub-total and its rule are printed above an equal total.
    return {group};
}

}  // namespace

void WorksheetPages::WorksheetTotals::NoteExpiry(const StoredDate& expiry) {
    // The test for the first charge differs from that for later ones, so chargesListed must not
    // yet include the charge at hand. PrintWorksheetDetail counts it after this call.
    const bool given =
        chargesListed == 0 ? !expiry.month.blank() && !expiry.day.blank() : !expiry.year.blank();
    const std::string earliest = earliestExpiry.yymmdd();
    if (given && (earliest.starts_with("000") || expiry.yymmdd() < earliest)) earliestExpiry = expiry;
}

WorksheetPages::WorksheetPages(BatchFrame& frame, const WorksheetSelection& selection, ChargeWalk& charges)
    : frame_{frame},
      selection_{selection},
      charges_{charges},
      reportDate_{frame.station.clock.now().reportDate()},
      report_{frame, DeviceOf(selection.outputDevice.letter()), kLayout, [this] { PrintWorksheetHeader(); }} {
}

void WorksheetPages::CheckWorksheetKeys() {
    // Thrown rather than returned, so that the nested printing steps need not pass a stop upwards.
    // The caller has to catch it and then end the report as stopped.
    if (!frame_.GoOnPrinting()) throw WorksheetsStopped{};
}

void WorksheetPages::PrintMediaTypeWorksheet(const MediaTypeRecord& type, std::string_view clientName,
                                             std::string_view executiveName) {
    // Set before the page is started, because the page header prints the executive, client and
    // media type from it.
    type_ = type;
    // The walk may have set this flag while the previous worksheet was printed, so it is cleared
    // before a new page begins.
    report_.SetDataEnded(false);
    report_.StartReportPage();
    CheckWorksheetKeys();
    PrintWorksheetClientBlock(clientName, executiveName);
    PrintWorksheetColumnHeads();
    // The argument is evaluated first: the charges are printed and the walk moves on before the
    // totals come out.
    PrintWorksheetTotals(PrintWorksheetLines());
    report_.PrintLines({" ", " ", " "});
    report_.PrintLineAt(77, Concat("Approved By :", Repeat('_', 40)));
    // The walk now stands at the first charge past the bill-through month. If it has already left
    // this media type, there is nothing to print.
    if (selection_.futureBilling.letter() == 'Y' && charges_.withinType()) PrintFutureBilling();
}

void WorksheetPages::EndWorksheetReport(bool stopped) {
    // No worksheet was printed and nobody stopped the run, so a page with a notice is made. Its
    // date lines are printed directly, with a fixed page number, because the usual header needs a
    // media type and none has been set.
    if (!report_.headerPrinted() && !stopped) {
        report_.PrintLine(frame_.block.pageSetupString);
        PrintDateLines(" 1");
        report_.PrintLines(
            {"", " ", "    ** All Media Billing records for the range you requested have been billed **",
             " "});
    }
    // Passed over only when the run was stopped before its first page; the output is closed in
    // either case.
    if (report_.headerPrinted() || !stopped) report_.EndReport();
    report_.Close();
}

// Headings

void WorksheetPages::PrintDateLines(std::string_view pageText) {
    report_.PrintLine(Concat(' ', reportDate_, Blanks(50), "WORK SHEET", Blanks(52), "Page ", pageText));
    report_.PrintLine(Concat(" MB ", frame_.station.clock.now().hourMinute(), Blanks(48), "Media Billing"));
}

void WorksheetPages::PrintWorksheetHeader() {
    const std::string heading = Concat(type_.accountExecutive, '-', type_.clientCode, '-',
                                       type_.mediaType.blank() ? "?????" : TrimRight(type_.mediaType));
    PrintDateLines(report_.pageText());
    // Centres the heading about column 65: one of 12 characters starts at 65 - 6 = 59.
    report_.PrintLineAt(65 - Length(heading) / 2, heading);
    report_.PrintLine();
}

void WorksheetPages::PrintWorksheetClientBlock(std::string_view clientName, std::string_view executiveName) {
    // The left half leaves the line open, and the right half is placed on the same line and ends
    // it.
    const auto printPair = [this](const std::string& left, const std::string& right) {
        report_.Print(left);
        report_.PrintLineAt(kRightBlockColumn, right);
    };
    printPair(Concat("       Client     : ", clientName), Concat("Account Exec  : ", executiveName));
    printPair(Concat("       Media Type : ", type_.description),
              Concat("Client Numbers: ", type_.clientNumbers));
    printPair(Concat("       Billing    : ", BillingText(type_)),
              Concat("Attention     : ", type_.attention));
    printPair(FormatPrintImage("       Markup     : ##.##%", type_.defaults.markupPercent.number()),
              Concat("Bill Through  : ", selection_.billThrough.shown()));
    if (type_.billingGroup.blank()) {
        report_.PrintLines({"", "", "", "", ""});
    } else {
        report_.PrintLines({Concat("       Group      : ", type_.billingGroup), "", "", ""});
    }
    CheckWorksheetKeys();
}

void WorksheetPages::PrintWorksheetColumnHeads() {
    report_.PrintLines({
        "",
        "         Contract Number                         --- Discount -- --------------------- Billing ---------------------   Current",
        "         Description        Source   Status         %     Date       Net       Commission     Markup       Rebate      Billing",
        "         ------------------ -------- ------      ------ -------- ------------ ------------ ------------ ------------ ------------",
    });
    CheckWorksheetKeys();
}

/// The charges and their totals keep one line further from the foot of the page than the margin asks.
void WorksheetPages::MakeRoom(int lines) {
    // True means that a new page was begun. The page header comes from the report itself, but the
    // column heads belong to the list of charges and must be repeated here.
    if (report_.MakeRoom(lines + 1)) PrintWorksheetColumnHeads();
}

// Every step of the walk in these pages goes through here, so the report's end-of-data flag keeps
// up with the position. A direct call on charges_ would leave it out of date.
void WorksheetPages::MoveOn(void (ChargeWalk::*step)()) {
    std::invoke(step, charges_);
    report_.SetDataEnded(charges_.atEndOfIndex());
}

// The charges to be billed

WorksheetPages::WorksheetTotals WorksheetPages::PrintWorksheetLines() {
    // The walk may stand on a charge that is already invoiced, so it moves to the next unbilled
    // one. If that lies outside the type, the notice is printed, the loop below does not run and
    // the totals stay at zero.
    if (charges_.charge().chargeStatus() == ChargeStatus::Invoiced) {
        MoveOn(&ChargeWalk::NextUnbilled);
        if (!charges_.withinType())
            report_.PrintLines(
                {"    ** All Media Billing records for this Media Type have been billed **", ""});
    }
    WorksheetTotals totals;
    // Stops at the first charge of a later period and leaves the walk there for
    // PrintFutureBilling. This relies on the charges of a type coming in order of period.
    while (charges_.withinType() && charges_.charge().period() <= selection_.billThrough.period()) {
        PrintWorksheetDetail(totals);
        MoveOn(&ChargeWalk::NextUnbilled);
        if (!charges_.atEndOfIndex()) report_.PrintLine();
        // Asked only while the type has charges left, so that a new page with column heads is not
        // begun after its last one.
        if (charges_.withinType()) MakeRoom(0);
        CheckWorksheetKeys();
    }
    return totals;
}

void WorksheetPages::PrintWorksheetDetail(WorksheetTotals& totals) {
    const BillingRecord& charge = charges_.charge();
    // Under the net method only the net amount is filled in, so the other columns have nothing to
    // show and add nothing to the totals.
    const LineAmounts lines =
        type_.method() == BillingMethod::Net ? LineAmounts{charge.netAmount.number()} : charge.amounts();
    // Charges on hold or cancelled are listed with their amounts, but their current billing is 0
    // and they stay out of the line totals.
    const bool counts =
        charge.chargeStatus() != ChargeStatus::Hold && charge.chargeStatus() != ChargeStatus::Cancelled;
    const double currentBilling = counts ? ComputeCurrentBilling(lines, type_) : 0;

    MakeRoom(7);
    report_.Print(FormatPrintImage(R"(         \                \ \      \ \  \        )",
                                   charge.contractNumber, Capitalised(ReportWord(charge.chargeSource())),
                                   Capitalised(ReportWord(charge.chargeStatus()))));
    const std::string expiry = charge.discountExpires.shown(frame_.block.station.dateOrder());
    // Without a discount, 16 blanks take the place of percentage and date, so that the amounts
    // printed next on the same line keep their columns.
    report_.Print(charge.discountPercent.number() != 0 ? Concat(charge.discountPercent, "% ", expiry, ' ')
                                                       : Blanks(16));
    CheckWorksheetKeys();
    report_.PrintLine(LineColumns(lines) + Amount(currentBilling));
    CheckWorksheetKeys();
    MakeRoom(5);
    PrintTexts(10, "Comment: ");

    if (counts) totals.lines += lines;
    totals.currentBilling += currentBilling;
    totals.discount += charge.discountAmount.number();
    totals.NoteExpiry(charge.discountExpires);
    // Counted last, because NoteExpiry treats the first charge differently and recognises it by a
    // count of zero.
    ++totals.chargesListed;
}

// Serves both lists, which differ in column and label. The first description line is printed even
// when blank; further lines and the comment only when they hold something.
void WorksheetPages::PrintTexts(int column, std::string_view commentLabel) {
    const BillingRecord& charge = charges_.charge();
    report_.PrintLineAt(column, charge.description[0]);
    report_.PrintUnlessBlank(column, std::span{charge.description}.subspan(1));
    if (!charge.comments.blank()) report_.PrintLineAt(column, Concat(commentLabel, charge.comments));
}

void WorksheetPages::PrintWorksheetTotals(const WorksheetTotals& totals) {
    MakeRoom(6);
    report_.PrintLineAt(50,
                        "------ -------- ------------ ------------ ------------ ------------ ------------");
    const std::string expiry = totals.earliestExpiry.shown(frame_.block.station.dateOrder());
    // Amount, date and spaces take 19 characters, as do the blanks. From column 47 that leads to
    // 66, and the 52 characters of the line columns then lead to 118 for the current billing.
    const std::string discount = Cents(totals.discount) != 0
                                     ? Concat(FormatPrintImage("##,###.## ", totals.discount), expiry, ' ')
                                     : Blanks(19);
    report_.PrintLineAt(47,
                        Concat(discount, LineColumns(totals.lines), AmountOrBlanks(totals.currentBilling)));
    // Under the net method the current billing is already the total, so no additions follow.
    if (type_.method() != BillingMethod::Net) PrintMethodTotals(totals);
    report_.PrintLineAt(kRuleColumn, "============");
}

void WorksheetPages::PrintMethodTotals(const WorksheetTotals& totals) {
    constexpr std::string_view kSubTotal = "Sub-Total    ";
    double sum = totals.currentBilling;
    report_.PrintLine(" ");
    // A separate gross type with current billing 850 and 200 of commission and markup prints
    // Sub-Total 850, Markup/Comm. 200, a rule and Total 1050. With two groups, the second
    // sub-total carries on from the first.
    for (const std::vector<Addition>& group : AdditionsOf(type_, totals.lines)) {
        report_.PrintLineAt(kLabelColumn, Concat(kSubTotal, Amount(sum)));
        for (const Addition& addition : group) {
            report_.PrintLineAt(kLabelColumn, Concat(addition.label, Amount(addition.amount)));
            // The rebate is added like any other amount, so it lowers the total only if it is
            // negative.
            sum += addition.amount;
        }
        report_.PrintLineAt(kRuleColumn, "------------");
    }
    report_.PrintLineAt(kLabelColumn, Concat("Total        ", Amount(sum)));
}

// The charges of later months, whatever their status

void WorksheetPages::PrintFutureBilling() {
    const auto printAmount = [this](int column, std::string_view label, double amount) {
        report_.PrintAt(column, label);
        report_.PrintLineAt(64, FormatPrintImage("#,###,###.##", amount));
    };
    double periodTotal = 0;
    double futureTotal = 0;
    std::string periodText;
    const auto printPeriodTotal = [&] {
        report_.PrintLine(" ");
        // The month's total is handed over and set to zero in one step, ready for the next month.
        // The label still names the month of the charge printed last.
        printAmount(47, Concat("Total   ", periodText), std::exchange(periodTotal, 0));
    };

    // This part asks the report for room directly and not through MakeRoom of this class, which
    // would print the column heads of the charge list on a new page instead of the future heading.
    report_.MakeRoom(14);
    PrintFutureHeading();
    while (charges_.withinType()) {
        // A copy, because the walk moves on before the period of this charge is compared with that
        // of the next.
        const BillingRecord charge = charges_.charge();
        const double amount = type_.billsNetOnly() ? charge.netAmount.number() : charge.amounts().total();
        periodTotal += amount;
        futureTotal += amount;
        periodText = Concat(charge.billingMonth, '-', charge.billingYear);
        report_.PrintAt(2, charge.contractNumber);
        printAmount(55, periodText, amount);
        PrintTexts(2, "Comment:");
        report_.PrintLine(" ");
        if (report_.MakeRoom(9)) PrintFutureHeading();

        // Next and not NextUnbilled, so charges of any status are listed here.
        MoveOn(&ChargeWalk::Next);
        // A change of period closes the month: after 100 and 50 in one month, a charge of a later
        // month brings out a total of 150 first.
        if (charges_.charge().period() != charge.period()) {
            printPeriodTotal();
            report_.PrintLine(" ");
        }
    }
    if (report_.MakeRoom(5)) PrintFutureHeading();
    // Needed when the walk left the type without a change of period, so the loop did not print the
    // last month. If it did, the total is back at zero and is not printed twice.
    if (Cents(periodTotal) > 0) printPeriodTotal();
    report_.PrintLines({" ", " "});
    printAmount(47, "Total Future", futureTotal);
}

// Printed at the start of this part and again whenever it runs on to a new page.
void WorksheetPages::PrintFutureHeading() {
    report_.PrintLines({" ", " --------Future Billing--------                       Mo-Yr          Amount",
                        "                                                      -----   -------------", " "});
}

}  // namespace ordax
