// The two records of the control file, MBCTL.DAT. The batch programs find them by their position.
#pragma once

#include "records/media_type_record.h"

namespace ordax {

struct BillingPeriod {
    Text<2> billingMonth;
    Text<4> billingYear;

    static BillingPeriod Of(int month, int year) {
        return {Text<2>{ZeroFilled(month, 2)}, Text<4>{std::to_string(year)}};
    }

    std::string_view shortYear() const { return billingYear.view().substr(2); }
    std::string shown() const { return Concat(billingMonth, '-', billingYear); }
    bool operator==(const BillingPeriod&) const = default;
};

/// The defaults of new media types, the billing run's accounts and the billing period.
struct ControlRecord {
    static constexpr int kRecordNumber = 1;

    Text<1> recordKey;  ///< Blank, which makes it the first in key order.
    Text<1> defaultBillingMethod;
    Text<1> reserved1;
    Text<1> defaultMarkupPresentation;
    Text<1> defaultContractShown;
    LineDefaults defaults;
    Text<7> arGlAccount;
    Text<7> unbilledGlAccount;
    BillingPeriod billingPeriod;
    Text<675> reserved;
};
static_assert(sizeof(ControlRecord) == 750);

/// The layout and the texts of the printed invoice.
struct InvoiceFormat {
    static constexpr int kRecordNumber = 2;
    static constexpr std::string_view kRecordKey = "2";

    Text<1> recordKey;
    Text<2> linesPerPage;
    Text<2> linesToPrint;
    Text<2> titleLine;
    Text<2> clientNameLine;
    Text<2> separatorLine;  ///< 0 for none.
    Text<2> columnHeadingLine;
    std::array<Text<50>, 5> companyAddress;
    std::array<Text<30>, 3> invoiceTitle;
    std::array<Text<79>, 2> columnHeading;
    Text<50> markupPhrase;
    Text<70> discountPhrase;  ///< "$" stands for the amount and a date code for the date.
    Text<50> totalDuePhrase;
    Text<50> rebatePhrase;
    Text<19> reserved;
};
static_assert(sizeof(InvoiceFormat) == 750);

/// Address and title lines are stored centred in their fields.
inline std::string CentredIn(std::string_view text, std::size_t width) {
    text = Trim(text);
    return Concat(Blanks(HalfToEven(static_cast<int>(width) - Length(text))), text);
}

}  // namespace ordax
