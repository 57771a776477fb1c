/*
 * Turns the parts of a date or time into fixed-width text and answers questions about months and
 * periods. The DateTime methods build on one another, and nothing here checks that a whole date
 * exists.
 */
#include "common/dates.h"

#include "common/text.h"

namespace ordax {

std::string DateTime::mm() const { return ZeroFilled(month, 2); }
std::string DateTime::dd() const { return ZeroFilled(day, 2); }
std::string DateTime::yy() const { return ZeroFilled(year % 100, 2); }
std::string DateTime::dateText() const { return Concat(mm(), '-', dd(), '-', ZeroFilled(year, 4)); }
std::string DateTime::timeText() const { return Concat(hourMinute(), ':', ZeroFilled(second, 2)); }
std::string DateTime::hourMinute() const { return Concat(ZeroFilled(hour, 2), ':', ZeroFilled(minute, 2)); }

std::string DateTime::reportDate() const {
    // The month's name is cut to three letters, so month 3 gives MAR. A month outside 1 to 12
    // makes MonthName throw.
    return Concat(dd(), UpperCase(MonthName(month).substr(0, 3)), yy(), ' ');
}

int DateTime::secondOfDay() const { return hour * 3600 + minute * 60 + second; }

// The century turns at 84: 84 becomes 1984 and 83 becomes 2083.
int FullYear(int twoDigitYear) { return twoDigitYear + (twoDigitYear >= 84 ? 1900 : 2000); }

int DaysInMonth(int month, int year) {
    constexpr std::array kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The table holds 28 for February, so leap years are settled before it is read. A month
    // outside 1 to 12 throws std::out_of_range.
    return month == 2 && year % 4 == 0 ? 29 : kDays.at(month - 1);
}

std::string_view MonthName(int month) {
    constexpr std::array kNames{"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
    return kNames.at(month - 1);
}

int PeriodNumber(std::string_view year, std::string_view month) {
    // Neighbouring periods differ by one across the turn of a year: month 12 of 25 gives 312, and
    // month 1 of 26 gives 313.
    return IntegerValue(year) * 12 + IntegerValue(month);
}

std::string DateInOrder(std::string_view month, std::string_view day, std::string_view year,
                        DateOrder order) {
    return order == DateOrder::DayFirst ? Concat(day, '-', month, '-', year)
                                        : Concat(month, '-', day, '-', year);
}

}  // namespace ordax
