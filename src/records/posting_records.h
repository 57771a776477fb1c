// What the billing run and the month end write: the invoice keys, and the postings to the ledgers.
#pragma once

#include <bit>

#include "records/fields.h"

namespace ordax {

inline constexpr std::string_view kInvoiceKeyFile = "MBINKEYS.DAT";
inline constexpr std::string_view kInvoiceChargeFile = "MBINVCE.DAT";
inline constexpr std::string_view kBillingRunInfoFile = "MBEXT.DAT";
/// While this file exists, invoices wait to be printed and no billing run starts.
inline constexpr std::string_view kUnprintedInvoicesMarker = "MBINVCTL.DAT";
/// Each of the two files above is one line of a few short items, which a run writes 19 or 24 bytes long.
inline constexpr std::uint64_t kLargestRunLine = 256;
inline constexpr std::string_view kJournalFile = "MBGLTRAN.DAT";
inline constexpr std::string_view kJournalKeyFile = "MBGLTRAN.KY1";
inline constexpr std::string_view kProfitPostingFile = "PRPOST.DAT";

/// An amount smaller than this is not posted.
inline constexpr double kSmallestPosting = 0.001;

/// One billed charge. Sorted, these bring the charges of each invoice together.
struct InvoiceKeyRecord {
    Text<4> clientCode;
    Text<1> groupCode;
    Text<12> mediaType;
    Text<2> billingYear;
    Text<2> billingMonth;
    Text<18> contractNumber;
    Text<5> invoiceNumber;
    Text<5> chargeRecordNumber;     ///< In the invoice charge file.
    Text<5> newMasterRecordNumber;  ///< "00000" when the charge leaves the master.

    /// The sort key is all that comes before the invoice number.
    int sortKeyLength() const { return static_cast<int>(OffsetIn(*this, invoiceNumber)); }
};
static_assert(sizeof(InvoiceKeyRecord) == 54);

/// One billing line, for the profit-reporting module (PRPOST.DAT).
struct ProfitPostingRecord {
    Text<4> clientCode;
    Text<4> zeros{"0000"};
    Text<2> periodYear;
    Text<2> periodMonth;
    Text<3> category;
    Text<12> amount;
    Text<8> blank1;
    Text<1> source{"M"};
    Text<10> blank2;
    Text<2> lineEnd{"\r\n"};
};
static_assert(sizeof(ProfitPostingRecord) == 48);

/// One line of the month's general-ledger journal (MBGLTRAN.DAT).
struct GlTransactionRecord {
    Text<7> glAccount;
    Text<4> clientCode;
    Text<12> mediaType;
    Text<2> billingYear;
    Text<2> billingMonth;
    Text<18> contractNumber;
    Text<10> debitAmount;
    Text<10> creditAmount;
    Text<5> invoiceNumber;
    Text<5> filler;
};
static_assert(sizeof(GlTransactionRecord) == 75);

/// The order of the printed journal. The month does come before the year.
inline std::string JournalKey(const GlTransactionRecord& line) {
    return UpperCase(
        Concat(line.glAccount, line.clientCode, line.mediaType, line.billingMonth, line.billingYear));
}

/// The totals of one account in one billing period (MB2GL.DAT).
struct GlSummaryRecord {
    Text<7> glAccount;
    Text<2> periodYear;
    Text<2> periodMonth;
    Text<12> debitTotal;
    Text<12> creditTotal;
    Text<13> filler;
};
static_assert(sizeof(GlSummaryRecord) == 48);

/// One client invoice, for the accounts-receivable module (ARCHARG.DAT). Its dates are year first.
struct ArChargeRecord {
    Text<1> recordType{"C"};
    Text<4> clientCode;
    Text<5> invoiceNumber;
    Text<2> billingYear;
    Text<2> billingMonth;
    Text<6> invoiceDate;
    Text<11> amount;
    Text<14> blank1;
    Text<1> source{"M"};
    Text<44> description;
    Text<4> blank2;
    Text<3> stationId;
    Text<5> blank3;
    Text<11> discountAmount;
    Text<4> blank4;
    Text<1> discountFlag{"Y"};
    Text<6> discountDate;
    Text<10> createdStamp;  ///< YYMMDDhhmm
    Text<12> changedStamp;  ///< YYMMDDhhmmss
    Text<110> filler;
};
static_assert(sizeof(ArChargeRecord) == 256);

/// Ties a vendor's invoice to the client invoice that billed it (APXREF.DAT).
struct ApCrossRefRecord {
    Text<1> recordType{"M"};
    Text<11> amount;
    Text<4> blank1;
    Text<5> invoiceNumber;
    StoredDate invoiceDate;
    Text<10> vendorInvoice;
    Text<4> vendorCode;
    Text<18> blank2;
    Text<1> sourceFlag{"M"};
    Text<4> filler;
};
static_assert(sizeof(ApCrossRefRecord) == 64);

/// An IEEE 754 value, low byte first, at any alignment.
template <typename Real>
class StoredReal {
public:
    static_assert(std::endian::native == std::endian::little);

    StoredReal(Real value = 0) : bytes_{std::bit_cast<Bytes>(value)} {}
    operator Real() const { return std::bit_cast<Real>(bytes_); }

private:
    using Bytes = std::array<char, sizeof(Real)>;
    Bytes bytes_;
};

/// The month's credit or debit total of one account, for the general-ledger module (glpost.dat).
struct GlPostingRecord {
    StoredReal<float> mainAccount;
    StoredReal<float> subAccount;    ///< The account's two decimals, times ten.
    Text<4> journalSource;           ///< "MB" and the month.
    StoredReal<double> postingDate;  ///< The period's last day, as the number MMDDYY.
    StoredReal<double> amount;       ///< Credits are negative.
    std::array<char, 2> reserved{};
    Text<22> description{"From Media..."};

    void SetAccount(const Text<7>& glAccount) {
        mainAccount = static_cast<float>(NumberValue(glAccount.view().substr(0, 4)));
        subAccount = static_cast<float>(NumberValue(glAccount.view().substr(5)) * 10);
    }
};
static_assert(sizeof(GlPostingRecord) == 52);

}  // namespace ordax
