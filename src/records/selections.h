// The operator's choices as the options screen leaves them in `CommonBlock::reportOptions`.
// A blank "to" value means the "from" value alone; blank "from" values mean everything.
#pragma once

#include "records/fields.h"

namespace ordax {

/// Stands before a selection that a report has finished with.
inline constexpr char kOptionsUsed = '\xFF';

struct MonthAndYear {
    Text<2> month;
    Text<2> year;

    int period() const { return PeriodNumber(year, month); }
    std::string shown() const { return Concat(month, '-', year); }
    /// This period, or `other` when no month was given.
    MonthAndYear OrElse(const MonthAndYear& other) const { return month.blank() ? other : *this; }
};

struct BillingOptions {
    Text<1> modeCode;  ///< "1" bills all that is due; anything else, only what is approved.
    StoredDate invoiceDate;
    MonthAndYear billThrough;
    MonthAndYear profit;
    Text<1> outputDevice;

    bool billsAllDue() const { return modeCode.letter() == '1'; }
    MonthAndYear billThroughPeriod() const {
        return billThrough.OrElse({invoiceDate.month, invoiceDate.year});
    }
    MonthAndYear profitPeriod() const { return profit.OrElse(billThroughPeriod()); }
};
static_assert(sizeof(BillingOptions) == 16);

struct WorksheetSelection {
    MonthAndYear billThrough;
    Text<1> futureBilling;
    Text<3> acctExecFrom;
    Text<3> acctExecTo;
    Text<4> clientFrom;
    Text<4> clientTo;
    Text<12> mediaTypeFrom;
    Text<12> mediaTypeTo;
    Text<1> outputDevice;

    /// Something was chosen between the month and the output. The last three characters of `mediaTypeTo` do
    /// not count.
    bool narrowed() const { return !IsBlank(ImageOf(*this).substr(OffsetIn(*this, futureBilling), 36)); }
};
static_assert(sizeof(WorksheetSelection) == 44);

struct MasterListSelection {
    Text<4> clientFrom;
    Text<4> clientTo;
    Text<12> mediaTypeFrom;
    Text<12> mediaTypeTo;
    Text<4> billingMonthFrom;  ///< MMYY
    Text<4> billingMonthTo;
    Text<18> contractFrom;
    Text<18> contractTo;
    Text<1> outputDevice;
};
static_assert(sizeof(MasterListSelection) == 77);

struct TypeListSelection {
    Text<4> clientFrom;
    Text<4> clientTo;
    Text<12> mediaTypeFrom;
    Text<12> mediaTypeTo;
    Text<1> outputDevice;
};
static_assert(sizeof(TypeListSelection) == 33);

/// Of the reconciliation report and the data entry verification list.
struct ReportSelection {
    Text<1> outputDevice;
};

/// The file that a report for the screen is written to.
inline std::string ReportFileName(std::string_view stationCode) { return Concat("REPORT.", stationCode); }
/// The list of copies that QLXCOPY2 is to make.
inline std::string CopyListName(std::string_view stationCode) { return Concat("QLXCOPY.", stationCode); }

}  // namespace ordax
