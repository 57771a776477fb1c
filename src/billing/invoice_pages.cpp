/*
 * Turns a run of charges into paged invoices, with totals where the media type or the invoice
 * number changes. Print compares the next charge with the one held in line_, closes the section
 * and invoice that have ended while line_ still belongs to them, and only then takes the new
 * charge over. Amounts gather in section_ and invoice_, and pageLine_ counts the lines printed on
 * the page so that MakeRoom can break it in time. Finish needs at least one charge printed in the
 * pass, since the closing totals read line_.
 */
#include "billing/invoice_pages.h"

#include <cmath>

#include "common/print_image.h"

namespace ordax {
namespace {

constexpr int kTextColumn = 10;
constexpr int kReferenceColumn = 46;
// Amounts are 14 characters wide from column 60 and the rules 12 from column 62, so both end in
// column 73 and a CR follows outside.
constexpr int kAmountColumn = 60;
constexpr int kRuleColumn = 62;
constexpr std::string_view kDashRule = "------------";
constexpr std::string_view kDoubleRule = "============";

std::string FullWidthRule() { return Repeat('-', 78); }

std::string Money(double amount) { return FormatPrintImage("$$#,###,###.##", amount); }

/// A credit is printed without its sign, followed by "CR".
std::string MoneyOrCredit(double amount, std::string_view afterDebit) {
    // Judged in whole cents, so that a trace such as -0.001 left by adding doubles is not marked
    // as a credit.
    return Concat(Money(std::abs(amount)), Cents(amount) < 0 ? "CR" : afterDebit);
}

std::string RightJustifyPhrase(std::string_view phrase) {
    // A blank phrase gives npos + 1, which is 0, and so comes out as blanks in full width. The set
    // needs its explicit length of 2, or it would end before the NUL.
    const std::size_t length = phrase.find_last_not_of(std::string_view{" \0", 2}) + 1;
    return RightJustify(phrase.substr(0, length), phrase.size());
}

std::string InvoiceDateText(const StoredDate& date) {
    return Concat(MonthName(date.month.integer()), ' ', date.day, ", ",
                  std::to_string(FullYear(date.year.integer())));
}

}  // namespace

InvoicePages::InvoicePages(ReportOutput& output, const InvoiceFormat& format, const StoredDate& invoiceDate,
                           const CommonBlock& block)
    : output_{output},
      format_{format},
      invoiceDate_{invoiceDate},
      block_{block},
      linesToPrint_{format.linesToPrint.integer()} {}

void InvoicePages::Print(const InvoiceLine& next) {
    const bool newInvoice = !line_ || line_->key.invoiceNumber.integer() != next.key.invoiceNumber.integer();
    const bool newSection = newInvoice || line_->key.mediaType != next.key.mediaType;
    // The subtotal goes first because its method lines still add to the invoice total.
    if (line_ && newSection) PrintSectionSubtotal();
    if (line_ && newInvoice) PrintInvoiceTotal();
    line_ = next;
    if (newInvoice) PrintInvoicePageHeader();
    if (newSection) PrintSectionHeading();
    PrintInvoiceDetailLine();
}

void InvoicePages::Finish() {
    PrintSectionSubtotal();
    PrintInvoiceTotal();
    EndPass();
}

void InvoicePages::Interrupt() {
    PrintLine(1, "*** Interrupted by operator ***");
    EndPass();
}

void InvoicePages::EndPass() {
    output_.PrintLine(block_.formFeedString);
    // With no line held, the next Print opens a new invoice even if its number is the one just
    // printed.
    line_.reset();
    section_ = {};
    invoice_ = {};
}

// The top of the page

void InvoicePages::PrintInvoicePageHeader() {
    output_.PrintLine(firstPageOfRun_ ? "" : block_.formFeedString);
    firstPageOfRun_ = false;
    pageLine_ = 1;
    ++invoice_.page;

    for (const Text<50>& address : format_.companyAddress) PrintLine(16, address);
    BlankLinesUpTo(format_.titleLine.integer());
    for (const Text<30>& title : format_.invoiceTitle) PrintLine(26, title);
    PrintClientBlock();
    if (const int separator = format_.separatorLine.integer(); separator != 0) {
        BlankLinesUpTo(separator);
        PrintLine(1, FullWidthRule());
    }
    BlankLinesUpTo(format_.columnHeadingLine.integer());
    if (invoice_.page > 1) PrintLine(5, Concat("Page ", RunningNumber(invoice_.page)));
    for (const Text<79>& heading : format_.columnHeading) {
        if (!heading.blank()) PrintLine(1, heading);
    }
    PrintLine();
    if (invoice_.page == 1 && line_->group) {
        PrintLine(2, line_->group->description);
        PrintLine(1, " ");
        PrintLine(1, " ");
    }
}

void InvoicePages::PrintClientBlock() {
    const ClientRecord& client = line_->client;
    // On a grouped invoice the client numbers and the attention line come from the group's record.
    const MediaTypeRecord& heading = line_->group ? *line_->group : line_->type;
    const bool twoAddressLines = !client.address2.blank();
    BlankLinesUpTo(format_.clientNameLine.integer());
    PrintLine(kTextColumn, client.name, kReferenceColumn,
              Concat("INVOICE NO: ", RunningNumber(line_->key.invoiceNumber.number())));
    PrintLine(kTextColumn, client.address1, kReferenceColumn,
              Concat("DATE:        ", InvoiceDateText(invoiceDate_)));
    PrintLine(kTextColumn, twoAddressLines ? client.address2.view() : client.cityLine.view(),
              kReferenceColumn, Concat("YOUR NUMBER: ", heading.clientNumbers));
    if (twoAddressLines) PrintLine(kTextColumn, client.cityLine);
    PrintLine();
    const std::string_view attention =
        heading.attention.blank() ? client.contact.view() : heading.attention.view();
    if (!IsBlank(attention)) PrintLine(kTextColumn, Concat("ATTN: ", attention));
}

// A section

void InvoicePages::PrintSectionHeading() {
    // Room for the two heading lines and the start of the first charge, so that a heading does not
    // end a page alone.
    MakeRoom(6);
    PrintLine(2, line_->type.description);
    PrintLine();
}

void InvoicePages::PrintInvoiceDetailLine() {
    const BillingRecord& charge = line_->charge;
    const MediaTypeRecord& type = line_->type;
    const ChargeSplit split = SplitCharge(charge.amounts(), type.method(), type.presentation());
    const bool contractShown = type.contractShown.letter() == 'Y';
    const auto descriptions =
        std::ranges::count_if(charge.description, [](const Text<50>& text) { return !text.blank(); });

    PrintLine();
    // A charge with two descriptions and its contract number asks for 4 lines. The 1 is for the
    // first description, which takes a line even when blank.
    MakeRoom(1 + static_cast<int>(descriptions) + (contractShown ? 1 : 0));
    if (contractShown) PrintLine(kTextColumn, charge.contractNumber);
    if (Cents(split.detailAmount) != 0) {
        PrintLine(kTextColumn, charge.description[0], kAmountColumn, MoneyOrCredit(split.detailAmount, " "));
    } else {
        PrintLine(kTextColumn, charge.description[0], 70, "   ");
    }
    for (const Text<50>& text : std::span{charge.description}.subspan(1)) {
        if (!text.blank()) PrintLine(kTextColumn, text);
    }

    ++section_.lineCount;
    section_.total += split.detailAmount;
    section_.keptBack += split.keptBack;
    invoice_.total += split.detailAmount;
    invoice_.discount.Add(charge, invoiceDate_);
}

void InvoicePages::PrintSectionSubtotal() {
    MakeRoom(6);
    if (section_.lineCount > 1) {
        // The label is ten characters from column 50 either way, which puts the amount in column
        // 60.
        const bool moreToCome = !MethodLinesOf(line_->type.method(), section_.keptBack).empty();
        PrintLine(kRuleColumn, kDashRule);
        PrintLine(50, Concat(moreToCome ? "SUB-TOTAL " : "          ", MoneyOrCredit(section_.total, "  ")));
    }
    PrintMethodLines();
    PrintLine();
    if (!line_->type.billingGroup.blank()) {
        PrintLine(1, FullWidthRule());
        PrintLine();
    }
    section_ = {};
}

void InvoicePages::PrintMethodLines() {
    const LineAmounts& kept = section_.keptBack;
    // Each method line takes three printed lines: the phrase with its amount, a rule and the
    // running total.
    MakeRoom((Cents(kept.rebate) != 0 ? 3 : 0) +
             (Cents(kept.markup) != 0 || Cents(kept.commission) != 0 ? 3 : 0));
    const std::vector<MethodLine> lines = MethodLinesOf(line_->type.method(), kept);
    // A section of 100.00 with a markup of 15.00 prints 115.00 as its total, and the 15.00 goes
    // into the invoice total here and nowhere else.
    double runningTotal = section_.total;
    for (const MethodLine& line : lines) {
        runningTotal += line.amount;
        invoice_.total += line.amount;
        PrintLine(
            9,
            RightJustifyPhrase(line.kind == MethodLine::Markup ? format_.markupPhrase : format_.rebatePhrase),
            kAmountColumn, Money(line.amount));
        PrintLine(kRuleColumn, kDashRule);
        PrintLine(54,
                  Concat(&line == &lines.back() ? "TOTAL " : "      ", MoneyOrCredit(runningTotal, "  ")));
    }
}

// The end of an invoice

void InvoicePages::PrintInvoiceTotal() {
    MakeRoom(6);
    BlankLinesUpTo(pageLine_ + HalfToEven(linesToPrint_ - pageLine_));
    const Text<25>& ownPhrase = line_->client.totalDuePhrase;
    PrintLine(kRuleColumn, kDoubleRule);
    PrintLine(1, ownPhrase.blank() ? format_.totalDuePhrase.str() : Concat(Blanks(25), ownPhrase),
              kAmountColumn, MoneyOrCredit(invoice_.total, " "));
    PrintLine(kRuleColumn, kDoubleRule);
    PrintDiscountLine();
    invoice_ = {};
}

void InvoicePages::PrintDiscountLine() {
    const InvoiceDiscount& discount = invoice_.discount;
    if (discount.total() == 0) return;
    // The discount line lands one below the last line that MakeRoom gives out, as the continuation
    // notice does.
    BlankLinesUpTo(linesToPrint_);
    const DiscountLine line = ComposeDiscountLine(format_.discountPhrase, discount.total(),
                                                  *discount.earliestExpiry(), block_.station.dateOrder());
    PrintLine(line.column, line.text);
}

// Lines

void InvoicePages::MakeRoom(int lines) {
    if (pageLine_ + lines <= linesToPrint_) return;
    BlankLinesUpTo(linesToPrint_);
    PrintLine(1, "(CONTINUED ON THE NEXT PAGE)");
    // The header is drawn from line_, which is why Print keeps the old charge until its totals are
    // out.
    PrintInvoicePageHeader();
}

// Does nothing when the page is already past that line, so a long block pushes what follows
// further down.
void InvoicePages::BlankLinesUpTo(int lineNumber) {
    while (pageLine_ < lineNumber) PrintLine();
}

void InvoicePages::PrintLine(int column, std::string_view text) {
    output_.PrintLineAt(std::max(column, 1), text);
    ++pageLine_;
}

void InvoicePages::PrintLine(int column, std::string_view left, int rightColumn, std::string_view right) {
    output_.Tab(column);
    output_.Print(left);
    // Counts the line once, since the left part went out without ending it.
    PrintLine(rightColumn, right);
}

}  // namespace ordax
