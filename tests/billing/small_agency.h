// An agency small enough to bill by hand, with every billing method, status and source and a billing group.
//
// Its run of 5 March 2026 makes six invoices, 5,126.75 in all:
//
//   01000  0001 NEWS      70.00      01003  0002 MAIL     345.00
//   01001  0001 RADIO  1,230.50      01004  0002 WEB      102.00
//   01002  0001 TV     2,400.00      01005  0002 group A  979.25
#pragma once

#include "support/operator.h"

namespace ordax::test {

/// From the menu: bills all that is due, and comes back without printing.
inline constexpr std::string_view kBill = "B<F9><Esc>";
/// From the menu: bills all that is due, prints the invoices and confirms them.
inline constexpr std::string_view kBillAndPrint = "B<F9><Enter><Enter>";
/// From the menu: prints the journal and confirms it.
inline constexpr std::string_view kCloseMonth = "E<Enter>Y<Enter>";

struct Charge {
    std::string client, mediaType, contract;
    std::string statusAndSource;
    std::string mmyy;
    std::string net, commission, markup, rebate;
    std::string discount, discountExpires;
    std::string vendor, vendorInvoice;

    /// Net goes to account 4000.00 and category 100, commission to 4010.05 and 110, markup to 4020.00 and
    /// 120, and rebate to 4030.00 and 130.
    BillingRecord Record() const;
};

/// The first and the last byte of a field, counted from 1.
using Bytes = std::pair<int, int>;

class SmallAgency : public Office {
public:
    SmallAgency();

    void SetCharges(const std::vector<Charge>& charges) const;
    void ChangeCharge(std::string_view contract, const std::function<void(BillingRecord&)>& change) const;
    void SetNextInvoiceNumber(std::string_view digits) const;
    std::string NextInvoiceNumber() const { return Read("ORPARM.DAT").substr(9, 5); }
    /// MMYYYY.
    void SetPeriod(std::string_view period) const;
    std::string Period() const { return BytesAt(Control(), 70, 75); }
    bool Has(std::string_view name) const { return files().Exists(name); }

    /// For each record of a file, the fields with "|" between them.
    std::vector<std::string> Listing(std::string_view name, std::size_t recordLength,
                                     const std::vector<Bytes>& fields) const;
    /// The contract numbers in a file of charges, with a blank after each.
    std::string Contracts(std::string_view name) const;
    /// The live data files and their indexes.
    std::map<std::string, std::string> Books() const;
};

/// The pages of a print job. Each has its lines that are not blank, as in "12|text", after a line end.
/// The line that holds a form feed is the first of the page that it begins.
std::vector<std::string> PagesOf(std::string_view job);

/// EXPECT_THAT(someone, ShowsAt(12, 8, "text")): the row holds this text, from this column, and no more.
MATCHER_P3(ShowsAt, row, column, text, "") { return arg.row(row) == Concat(Blanks(column - 1), text); }

}  // namespace ordax::test
