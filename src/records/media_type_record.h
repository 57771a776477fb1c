// A kind of advertising that the agency buys for one client, and the approvals to bill it.
#pragma once

#include "records/fields.h"

namespace ordax {

/// How a charge's four lines are worked out and shown to the client.
enum class BillingMethod : char {
    Net = 'N',
    Gross = 'G',
    Closed = 'C',
    Buildup = 'B',
    Rebate = 'R',
    Open = 'O'
};

/// Whether a Gross invoice shows markup and commission apart from the charge or inside it.
enum class MarkupPresentation : char { Separate = 'S', Combined = 'C' };

/// What each screen and report calls a method.
struct BillingMethodNames {
    BillingMethod method;
    std::string_view onCharge;
    std::string_view onWorksheet;
    std::string_view onTypeList;
};

inline constexpr std::array<BillingMethodNames, 6> kBillingMethods{{
    {BillingMethod::Net, "Net (gross less commission)", "Net", "NET"},
    {BillingMethod::Gross, "Gross (bill commission or markup)", "Gross", "GROSS"},
    {BillingMethod::Closed, "Closed (markup gross amount)", "Closed", "CLOSED"},
    {BillingMethod::Buildup, "Build-up (markup of gross less commission)", "Build-Up", "BLD-UP"},
    {BillingMethod::Rebate, "Rebate (markup of gross less commission)", "Rebate", "REBATE"},
    {BillingMethod::Open, "Open (markup net, rebate commission)", "Open", "OPEN"},
}};

/// For a letter that is no method: Net on a charge, and no word on the reports.
constexpr BillingMethodNames NamesOfMethod(char letter) {
    for (const BillingMethodNames& names : kBillingMethods) {
        if (names.method == BillingMethod{letter}) return names;
    }
    return {BillingMethod::Net, kBillingMethods[0].onCharge, "", ""};
}

/// The percentages, accounts and categories that a new charge starts with.
struct LineDefaults {
    Text<5> markupPercent;
    Text<7> markupGlAccount;
    Text<3> markupCategory;
    Text<5> commissionPercent;
    Text<7> commissionGlAccount;
    Text<3> commissionCategory;
    Text<7> netGlAccount;
    Text<3> netCategory;
    Text<7> rebateGlAccount;
    Text<3> rebateCategory;
};

/// MBTYPE.DAT.
struct MediaTypeRecord {
    Text<4> clientCode;
    Text<12> mediaType;
    Text<44> description;
    Text<3> accountExecutive;
    Text<32> attention;
    Text<20> clientNumbers;
    Text<1> billingMethod;
    Text<1> billingGroup;
    Text<1> markupPresentation;
    Text<1> contractShown;
    LineDefaults defaults;
    ChangeStamp stamp;
    Text<28> reserved;

    /// A letter that is no method, or a blank, counts as Net.
    BillingMethod method() const { return NamesOfMethod(billingMethod.letter()).method; }
    /// The letter itself is "N": only then are a charge's other three lines left out of the billing.
    bool billsNetOnly() const { return BillingMethod{billingMethod.letter()} == BillingMethod::Net; }
    MarkupPresentation presentation() const { return MarkupPresentation{markupPresentation.letter()}; }
};
static_assert(sizeof(MediaTypeRecord) == 207);

/// The client code of the agency's own media types.
inline constexpr std::string_view kAgencyClient = "0000";
/// The media type of the record from which a client's new media types are copied.
inline constexpr std::string_view kDefaultMediaType = "*DEFAULT";

/// The media type of the record that describes a billing group.
inline Text<12> GroupMediaType(const Text<1>& groupCode) { return Text<12>{Concat("GROUP ", groupCode)}; }

/// The key of a media type, and of an approval.
inline std::string MediaTypeKey(const Text<4>& clientCode, const Text<12>& mediaType) {
    return Concat(clientCode, mediaType);
}

/// MBAPPRVD.DAT. A blank media type approves all of the client's.
struct ApprovalRecord {
    Text<4> clientCode;
    Text<12> mediaType;
    Text<3> approvedBy;
    StoredDate approvedDate;
    Text<4> reserved;
    ChangeStamp stamp;
};
static_assert(sizeof(ApprovalRecord) == 39);

}  // namespace ordax
