/*
 * Decides which charges share an invoice, and what amounts and text the invoice shows. SplitCharge
 * divides a charge between its own line and the amounts kept back; MethodLinesOf turns the sums of
 * the latter into the lines below the section, so the two must agree on every billing method.
 * InvoiceDiscount gathers a total and an earliest expiry of the kind that ComposeDiscountLine
 * prints.
 */
#include "billing/invoice_rules.h"

#include "common/print_image.h"

namespace ordax {
namespace {

/// The limits are single-precision values, a little below 99.99 and 999.99.
/// A credit goes by the room that it needs with its sign.
std::string_view DiscountImage(double amount) {
    // As a double, 99.99 lies just above 99.99F and gets the wider image, while 99.98 gets this
    // one.
    if (amount <= 99.99F && Cents(amount) > -100'00) return "$$##.##";
    return amount <= 999.99F && Cents(amount) > -1000'00 ? "$$###.##" : "$$######.##";
}

/// Runs of blanks shrink to one, and the last character goes.
std::string Thinned(std::string_view text) {
    std::string thinned;
    // Comparing i + 1 lets an empty text end the loop at once, where size() - 1 would wrap round.
    // "A  B." becomes "A B".
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != ' ' || text[i + 1] != ' ') thinned += text[i];
    }
    return thinned;
}

std::optional<std::size_t> FindDateCode(std::string_view text) {
    std::optional<std::size_t> latest;
    // Takes the first place of each spelling and keeps the rightmost: 12 in "dd-mm-yy or
    // MM-DD-YY".
    for (const std::string_view code : {"dd-mm-yy", "DD-MM-YY", "mm-dd-yy", "MM-DD-YY"}) {
        const std::size_t at = text.find(code);
        if (at != std::string_view::npos) latest = std::max(at, latest.value_or(0));
    }
    return latest;
}

}  // namespace

bool StartsNewInvoice(const InvoiceKeyRecord& firstOfInvoice, const InvoiceKeyRecord& key) {
    if (key.clientCode != firstOfInvoice.clientCode) return true;
    // Within a group the media type may change from charge to charge, so only the group code
    // counts there.
    return key.groupCode.blank() ? key.mediaType != firstOfInvoice.mediaType
                                 : key.groupCode != firstOfInvoice.groupCode;
}

Text<5> StoredNextNumber(int last) {
    const std::string digits = RightJustify(std::to_string(last + 1), 5);
    return Text<5>{std::string_view{digits}.substr(digits.size() - 5)};
}

void InvoiceDiscount::Add(const BillingRecord& charge, const StoredDate& invoiceDate) {
    const double amount = charge.discountAmount.number();
    const std::string expiry = charge.discountExpires.yymmdd();
    // The texts compare in date order within a century: on an invoice of 240315 a discount
    // expiring 240315 counts, one of 240314 does not. A zero amount must not set the earliest
    // expiry.
    if (amount == 0 || expiry < invoiceDate.yymmdd()) return;
    total_ += amount;
    if (!earliestExpiry_ || expiry < earliestExpiry_->yymmdd()) earliestExpiry_ = charge.discountExpires;
}

// With net 100, commission 15, markup 5 and rebate 2, Gross shows 100 and keeps back 15, 5 and 2
// when the markup is separate, else shows 120 and keeps back 2. Closed shows 115.
ChargeSplit SplitCharge(const LineAmounts& amounts, BillingMethod method, MarkupPresentation presentation) {
    const auto [net, commission, markup, rebate] = amounts;
    switch (method) {
        case BillingMethod::Net: return {net, {}};
        case BillingMethod::Gross:
            if (presentation == MarkupPresentation::Separate) return {net, {0, commission, markup, rebate}};
            return {net + markup + commission, {.rebate = rebate}};
        // Its commission is on the charge's line; it is summed only to reserve room on the page.
        case BillingMethod::Closed: return {net + commission, {0, commission, markup, rebate}};
        default: return {net + commission, {0, 0, markup, rebate}};
    }
}

std::vector<MethodLine> MethodLinesOf(BillingMethod method, const LineAmounts& keptBack) {
    const MethodLine markup{MethodLine::Markup, keptBack.markup};
    const MethodLine rebate{MethodLine::Rebate, keptBack.rebate};
    if (method == BillingMethod::Net) return {};
    if (method == BillingMethod::Rebate) return {markup, rebate};
    if (method == BillingMethod::Open) return {rebate, markup};

    std::vector<MethodLine> lines;
    if (method != BillingMethod::Gross) {
        lines.push_back(markup);
    } else if (Cents(keptBack.markup) != 0 || Cents(keptBack.commission) != 0) {
        // Here the commission is not yet on the charges' lines, so it joins the markup. When
        // SplitCharge has put both on those lines, both sums are zero and no line appears.
        lines.push_back({MethodLine::Markup, keptBack.markup + keptBack.commission});
    }
    if (Cents(keptBack.rebate) != 0) lines.push_back(rebate);
    return lines;
}

DiscountLine ComposeDiscountLine(std::string_view phrase, double amount, const StoredDate& expiry,
                                 DateOrder order) {
    const std::string_view image = DiscountImage(amount);
    const std::size_t dollar = phrase.find('$');
    std::string text =
        Thinned(std::string{phrase}.replace(dollar == std::string_view::npos ? 0 : dollar, 1, image));
    // Searched only after thinning, which moves the positions.
    if (const std::optional<std::size_t> at = FindDateCode(text)) {
        const std::string date = expiry.shown(order);
        text.replace(*at, date.size(), date);
    }
    const int column = HalfToEven(80 - Length(text));
    // Only the image is formatted: the rest is the operator's text, whatever signs it holds.
    return {column, text.replace(text.find('$'), image.size(), FormatPrintImage(image, amount))};
}

}  // namespace ordax
