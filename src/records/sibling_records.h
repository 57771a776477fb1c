// The files of the suite's other modules, as far as media billing uses them.
#pragma once

#include "common/text.h"

namespace ordax {

/// CLIENT.DAT.
struct ClientRecord {
    Text<4> clientCode;
    Text<32> name;
    Text<32> address1;
    Text<32> address2;
    Text<30> cityLine;
    Text<25> contact;
    Text<66> other1;
    Text<25> totalDuePhrase;  ///< Takes the place of the invoice format's phrase.
    Text<74> other2;
};
static_assert(sizeof(ClientRecord) == 320);

/// EMPLOYEE.DAT.
struct EmployeeRecord {
    Text<3> employeeCode;
    Text<25> name;
    Text<68> other;
};
static_assert(sizeof(EmployeeRecord) == 96);

/// GLACCTNN.DAT.
struct GlAccountRecord {
    Text<7> account;
    Text<30> name;
    Text<1> accountType;
    Text<7> other;

    /// Media billing may not post to a memo account.
    bool isMemo() const { return accountType.letter() != 'N'; }
};
static_assert(sizeof(GlAccountRecord) == 45);

/// PRCAT.DAT.
struct ProfCategoryRecord {
    Text<3> category;
    Text<30> name;
};
static_assert(sizeof(ProfCategoryRecord) == 33);

inline constexpr std::string_view kSuiteParameterFile = "ORPARM.DAT";

struct SuiteParameterRecord {
    Text<9> other1;
    Text<5> nextInvoiceNumber;
    Text<242> other2;
};
static_assert(sizeof(SuiteParameterRecord) == 256);

/// The number that a run hands out first, from the next number that the suite has stored.
constexpr int FirstInvoiceNumber(int stored) { return stored <= 1 ? 1000 : stored; }

inline constexpr std::string_view kArControlFile = "ARCTLGL.DAT";

struct ArControlRecord {
    Text<412> other1;
    Text<1> mediaChargesPending;  ///< "1" when a billing run has added to ARCHARG.DAT.
    Text<99> other2;
};
static_assert(sizeof(ArControlRecord) == 512);

}  // namespace ordax
