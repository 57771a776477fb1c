#include "reports/worksheet.h"

#include <utility>

#include "common/print_image.h"

namespace ordax {
namespace {

constexpr ReportLayout kLayout{
    .lineWidth = 132, .bottomMargin = 6, .ejectOnOwnLine = false, .titlesAfterData = false};
constexpr int kRightBlockColumn = 69;
constexpr int kLabelColumn = 105;
constexpr int kRuleColumn = 118;

std::string Amount(double amount) { return FormatPrintImage("#,###,###.## ", amount); }
std::string AmountOrBlanks(double amount) { return Cents(amount) != 0 ? Amount(amount) : Blanks(13); }

std::string LineColumns(const LineAmounts& lines) {
    return Concat(AmountOrBlanks(lines.net), AmountOrBlanks(lines.commission), AmountOrBlanks(lines.markup),
                  AmountOrBlanks(lines.rebate));
}

bool IsCombined(const MediaTypeRecord& type) {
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
    std::transform(text.begin() + 1, text.end(), text.begin() + 1,
                   [](char letter) { return letter - 'A' + 'a'; });
    return text;
}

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
    if (type.method() == BillingMethod::Rebate) return {{markup}, {rebate}};
    if (type.method() == BillingMethod::Open) return {{rebate}, {markup}};
    std::vector<Addition> group;
    if (type.method() != BillingMethod::Gross) {
        group.push_back(markup);
    } else if (!IsCombined(type)) {
        group.push_back({"Markup/Comm. ", totals.commission + totals.markup});
    }
    if (Cents(totals.rebate) != 0) group.push_back(rebate);
    return {group};
}

}  // namespace

void WorksheetPages::WorksheetTotals::noteExpiry(const StoredDate& expiry) {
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
    if (!frame_.goOnPrinting()) throw WorksheetsStopped{};
}

void WorksheetPages::PrintMediaTypeWorksheet(const MediaTypeRecord& type, std::string_view clientName,
                                             std::string_view executiveName) {
    type_ = type;
    report_.setDataEnded(false);
    report_.StartReportPage();
    CheckWorksheetKeys();
    PrintWorksheetClientBlock(clientName, executiveName);
    PrintWorksheetColumnHeads();
    PrintWorksheetTotals(PrintWorksheetLines());
    report_.printLines({" ", " ", " "});
    report_.printLineAt(77, Concat("Approved By :", Repeat('_', 40)));
    if (selection_.futureBilling.letter() == 'Y' && charges_.withinType()) PrintFutureBilling();
}

void WorksheetPages::EndWorksheetReport(bool stopped) {
    if (!report_.headerPrinted() && !stopped) {
        report_.printLine(frame_.block.pageSetupString);
        printDateLines(" 1");
        report_.printLines(
            {"", " ", "    ** All Media Billing records for the range you requested have been billed **",
             " "});
    }
    if (report_.headerPrinted() || !stopped) report_.EndReport();
    report_.close();
}

// Headings

void WorksheetPages::printDateLines(std::string_view pageText) {
    report_.printLine(Concat(' ', reportDate_, Blanks(50), "WORK SHEET", Blanks(52), "Page ", pageText));
    report_.printLine(Concat(" MB ", frame_.station.clock.now().hourMinute(), Blanks(48), "Media Billing"));
}

void WorksheetPages::PrintWorksheetHeader() {
    const std::string heading = Concat(type_.accountExecutive, '-', type_.clientCode, '-',
                                       type_.mediaType.blank() ? "?????" : TrimRight(type_.mediaType));
    printDateLines(report_.pageText());
    report_.printLineAt(65 - Length(heading) / 2, heading);
    report_.printLine();
}

void WorksheetPages::PrintWorksheetClientBlock(std::string_view clientName, std::string_view executiveName) {
    const auto printPair = [this](const std::string& left, const std::string& right) {
        report_.print(left);
        report_.printLineAt(kRightBlockColumn, right);
    };
    printPair(Concat("       Client     : ", clientName), Concat("Account Exec  : ", executiveName));
    printPair(Concat("       Media Type : ", type_.description),
              Concat("Client Numbers: ", type_.clientNumbers));
    printPair(Concat("       Billing    : ", BillingText(type_)),
              Concat("Attention     : ", type_.attention));
    printPair(FormatPrintImage("       Markup     : ##.##%", type_.defaults.markupPercent.number()),
              Concat("Bill Through  : ", selection_.billThrough.shown()));
    if (type_.billingGroup.blank()) {
        report_.printLines({"", "", "", "", ""});
    } else {
        report_.printLines({Concat("       Group      : ", type_.billingGroup), "", "", ""});
    }
    CheckWorksheetKeys();
}

void WorksheetPages::PrintWorksheetColumnHeads() {
    report_.printLines({
        "",
        "         Contract Number                         --- Discount -- --------------------- Billing ---------------------   Current",
        "         Description        Source   Status         %     Date       Net       Commission     Markup       Rebate      Billing",
        "         ------------------ -------- ------      ------ -------- ------------ ------------ ------------ ------------ ------------",
    });
    CheckWorksheetKeys();
}

/// The charges and their totals keep one line further from the foot of the page than the margin asks.
void WorksheetPages::makeRoom(int lines) {
    if (report_.makeRoom(lines + 1)) PrintWorksheetColumnHeads();
}

void WorksheetPages::moveOn(void (ChargeWalk::*step)()) {
    std::invoke(step, charges_);
    report_.setDataEnded(charges_.atEndOfIndex());
}

// The charges to be billed

WorksheetPages::WorksheetTotals WorksheetPages::PrintWorksheetLines() {
    if (charges_.charge().chargeStatus() == ChargeStatus::Invoiced) {
        moveOn(&ChargeWalk::nextUnbilled);
        if (!charges_.withinType())
            report_.printLines(
                {"    ** All Media Billing records for this Media Type have been billed **", ""});
    }
    WorksheetTotals totals;
    while (charges_.withinType() && charges_.charge().period() <= selection_.billThrough.period()) {
        PrintWorksheetDetail(totals);
        moveOn(&ChargeWalk::nextUnbilled);
        if (!charges_.atEndOfIndex()) report_.printLine();
        if (charges_.withinType()) makeRoom(0);
        CheckWorksheetKeys();
    }
    return totals;
}

void WorksheetPages::PrintWorksheetDetail(WorksheetTotals& totals) {
    const BillingRecord& charge = charges_.charge();
    const LineAmounts lines =
        type_.method() == BillingMethod::Net ? LineAmounts{charge.netAmount.number()} : charge.amounts();
    const bool counts =
        charge.chargeStatus() != ChargeStatus::Hold && charge.chargeStatus() != ChargeStatus::Cancelled;
    const double currentBilling = counts ? ComputeCurrentBilling(lines, type_) : 0;

    makeRoom(7);
    report_.print(FormatPrintImage(R"(         \                \ \      \ \  \        )",
                                   charge.contractNumber, Capitalised(ReportWord(charge.chargeSource())),
                                   Capitalised(ReportWord(charge.chargeStatus()))));
    const std::string expiry = charge.discountExpires.shown(frame_.block.station.dateOrder());
    report_.print(charge.discountPercent.number() != 0 ? Concat(charge.discountPercent, "% ", expiry, ' ')
                                                       : Blanks(16));
    CheckWorksheetKeys();
    report_.printLine(LineColumns(lines) + Amount(currentBilling));
    CheckWorksheetKeys();
    makeRoom(5);
    printTexts(10, "Comment: ");

    if (counts) totals.lines += lines;
    totals.currentBilling += currentBilling;
    totals.discount += charge.discountAmount.number();
    totals.noteExpiry(charge.discountExpires);
    ++totals.chargesListed;
}

void WorksheetPages::printTexts(int column, std::string_view commentLabel) {
    const BillingRecord& charge = charges_.charge();
    report_.printLineAt(column, charge.description[0]);
    report_.printUnlessBlank(column, std::span{charge.description}.subspan(1));
    if (!charge.comments.blank()) report_.printLineAt(column, Concat(commentLabel, charge.comments));
}

void WorksheetPages::PrintWorksheetTotals(const WorksheetTotals& totals) {
    makeRoom(6);
    report_.printLineAt(50,
                        "------ -------- ------------ ------------ ------------ ------------ ------------");
    const std::string expiry = totals.earliestExpiry.shown(frame_.block.station.dateOrder());
    const std::string discount = Cents(totals.discount) != 0
                                     ? Concat(FormatPrintImage("##,###.## ", totals.discount), expiry, ' ')
                                     : Blanks(19);
    report_.printLineAt(47,
                        Concat(discount, LineColumns(totals.lines), AmountOrBlanks(totals.currentBilling)));
    if (type_.method() != BillingMethod::Net) printMethodTotals(totals);
    report_.printLineAt(kRuleColumn, "============");
}

void WorksheetPages::printMethodTotals(const WorksheetTotals& totals) {
    constexpr std::string_view kSubTotal = "Sub-Total    ";
    double sum = totals.currentBilling;
    report_.printLine(" ");
    for (const std::vector<Addition>& group : AdditionsOf(type_, totals.lines)) {
        report_.printLineAt(kLabelColumn, Concat(kSubTotal, Amount(sum)));
        for (const Addition& addition : group) {
            report_.printLineAt(kLabelColumn, Concat(addition.label, Amount(addition.amount)));
            sum += addition.amount;
        }
        report_.printLineAt(kRuleColumn, "------------");
    }
    report_.printLineAt(kLabelColumn, Concat("Total        ", Amount(sum)));
}

// The charges of later months, whatever their status

void WorksheetPages::PrintFutureBilling() {
    const auto printAmount = [this](int column, std::string_view label, double amount) {
        report_.printAt(column, label);
        report_.printLineAt(64, FormatPrintImage("#,###,###.##", amount));
    };
    double periodTotal = 0;
    double futureTotal = 0;
    std::string periodText;
    const auto printPeriodTotal = [&] {
        report_.printLine(" ");
        printAmount(47, Concat("Total   ", periodText), std::exchange(periodTotal, 0));
    };

    report_.makeRoom(14);
    printFutureHeading();
    while (charges_.withinType()) {
        const BillingRecord charge = charges_.charge();
        const double amount = type_.billsNetOnly() ? charge.netAmount.number() : charge.amounts().total();
        periodTotal += amount;
        futureTotal += amount;
        periodText = Concat(charge.billingMonth, '-', charge.billingYear);
        report_.printAt(2, charge.contractNumber);
        printAmount(55, periodText, amount);
        printTexts(2, "Comment:");
        report_.printLine(" ");
        if (report_.makeRoom(9)) printFutureHeading();

        moveOn(&ChargeWalk::next);
        if (charges_.charge().period() != charge.period()) {
            printPeriodTotal();
            report_.printLine(" ");
        }
    }
    if (report_.makeRoom(5)) printFutureHeading();
    if (Cents(periodTotal) > 0) printPeriodTotal();
    report_.printLines({" ", " "});
    printAmount(47, "Total Future", futureTotal);
}

void WorksheetPages::printFutureHeading() {
    report_.printLines({" ", " --------Future Billing--------                       Mo-Yr          Amount",
                        "                                                      -----   -------------", " "});
}

}  // namespace ordax
