// A small agency to print reports of, and the ways to write down the lines that are expected.
#pragma once

#include "support/operator.h"

namespace ordax::test {

using Lines = std::vector<std::string>;

/// The printer strings of a `ReportOffice`.
inline const std::string kSetup = "{set}";
inline const std::string kReset = "{rs}";
inline const std::string kLastLine = kReset + '\f';

/// From a contract, entered on 27 February: 1,000.00 gross less 140.00 is 860.00 to the vendor. It is billed
/// as 850.00 net, 150.00 commission, 176.50 markup and a rebate of 50.00.
BillingRecord Charge(std::string_view client, std::string_view mediaType, std::string_view mmyy,
                     std::string_view contract, char status = 'B');
/// Charges of March 2026 for client 0012's RADIO, with the contracts C-001, C-002 and so on.
std::vector<BillingRecord> RadioCharges(int count, char status = 'B');
/// With 2.00 % or 17.00 off until `mmddyy`.
BillingRecord Discounted(BillingRecord charge, std::string_view mmddyy);
/// With four lines of description and a comment.
BillingRecord Wordy(BillingRecord charge);
/// `method` is the method's letter, and then that of the markup presentation if there is one.
MediaTypeRecord MediaType(std::string_view client, std::string_view name, std::string_view method = "N");
AuditRecord Logged(const BillingRecord& charge, std::string_view action = "ADDED");

/// Has the clients 0012 and 0025, and the employee 101.
class ReportOffice : public Office {
public:
    explicit ReportOffice(const std::vector<BillingRecord>& charges = {},
                          const std::vector<MediaTypeRecord>& types = {MediaType("0012", "RADIO")});

    /// Has an operator print a report, and returns its lines.
    Lines Print(std::string_view program, std::string_view selection) const;
    /// Of the last print job; see `PrintedLines`.
    Lines LastJob() const;
};

/// The options screen of a report, filled in with a selection and waiting for F9.
Launch Choosing(std::string_view program, std::string_view selection);

/// Texts at their columns, counted from 1. Serves for printed lines and for selections.
std::string At(std::initializer_list<std::pair<int, std::string_view>> pieces);
std::string At(int column, std::string_view text);
/// Lines that hold nothing but blanks are kept as they are; the others lose their trailing blanks.
Lines PrintedLines(std::string_view printed);
/// The lines from `first` to `last`, counted from 1.
Lines Between(const Lines& lines, int first, int last);
/// `count` lines from the first one that contains `text`.
Lines From(const Lines& lines, std::string_view text, int count);
/// What stands in these columns of each line that contains `text`, without the blanks around it.
Lines Column(const Lines& lines, std::string_view text, int first, int last);
Lines Joined(std::initializer_list<Lines> parts);

}  // namespace ordax::test
