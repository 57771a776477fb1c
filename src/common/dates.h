// The calendar, and the forms in which dates and times are stored, shown and printed.
#pragma once

#include <string>
#include <string_view>

namespace ordax {

enum class DateOrder { DayFirst, MonthFirst };

/// A moment of local time.
struct DateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    std::string mm() const;
    std::string dd() const;
    std::string yy() const;
    std::string dateText() const;    ///< mm-dd-yyyy
    std::string timeText() const;    ///< hh:mm:ss
    std::string hourMinute() const;  ///< hh:mm
    std::string reportDate() const;  ///< "05MAR26 ", with its closing blank
    int secondOfDay() const;
};

/// Two-digit years stand for 1984 to 2083.
int FullYear(int twoDigitYear);
/// February has 29 days in every year divisible by four, which holds throughout that range.
int DaysInMonth(int month, int year);
std::string_view MonthName(int month);

/// The number by which billing periods are ordered. Years are two-digit and know no century.
int PeriodNumber(std::string_view year, std::string_view month);

/// "mm-dd-yy" or "dd-mm-yy".
std::string DateInOrder(std::string_view month, std::string_view day, std::string_view year, DateOrder order);

}  // namespace ordax
