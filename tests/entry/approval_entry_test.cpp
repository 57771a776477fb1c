/*
 * Enters approvals, each of which allows a client either one media type or, when the type is
 * blank, all of them. The tests read the approval file as plain text in which a record takes 39
 * bytes: client, media type, approver, date and stamp. They check the look-ups in the other files,
 * the rule against overlapping approvals and the lists behind <F5>, and at the end a conflict
 * between two stations.
 */
#include "engine/form_filling.h"

namespace ordax::test {
namespace {

using testing::AllOf;
using testing::Not;
using testing::Value;

constexpr const char* kAllApproved = "This client has all media types approved. Duplicates not allowed.";
constexpr const char* kSomeApproved =
    "This client has specific media types approved. Duplicates not allowed.";

class ApprovalEntry : public testing::Test {
protected:
    std::string Approvals() const { return office.Read("MBAPPRVD.DAT"); }

    const Office office;
    Operator clerk{office, {.program = "APRENTRY"}};
};

TEST_F(ApprovalEntry, AnApprovalIsDatedTodayAndItsApproverNeedNotBeOnFile) {
    clerk.Type("<F1>25<Enter>tv<Enter>x<Enter>");
    // The code is padded to its full width, and the name found for it is shown behind it.
    EXPECT_EQ(Mid(clerk.row(8), 35, 80), "0025 Cobalt Cycle Works");
    EXPECT_EQ(Mid(clerk.row(9), 35, 80), "TV           Television spots");
    EXPECT_EQ(Mid(clerk.row(11), 35, 80), "00X * Not in Employee file *");
    clerk.Type("<F9>");
    // The approver is filled up with zeros to 00X and stored although no employee has that code.
    EXPECT_EQ(Approvals(), "0025TV          00X030526    0305261407");
}

TEST_F(ApprovalEntry, TheClientAndItsOwnMediaTypeMustBeOnFile) {
    EXPECT_THAT(clerk.Type("<F1>9<F9>"), AllOf(HasCursorAt(8, 35), Shows("*** Not in file ***")));
    // TV is on file for client 25 but not for client 12, so it is refused here.
    EXPECT_THAT(clerk.Type("12<Enter>tv<F9>"),
                AllOf(HasCursorAt(9, 35), Shows("*** Not in media type file ***")));
    EXPECT_EQ(Approvals(), "");
}

TEST_F(ApprovalEntry, AClientHasSpecificApprovalsOrOneForAllButNeverBoth) {
    // Client 25 gets an approval for TV, and client 12, with no media type, one for all.
    clerk.Type("<F1>25<Enter>tv<F9>12<F9>");
    EXPECT_EQ(clerk.Type("25<F9>").row(18), Centred(kSomeApproved));
    // The cursor is already at the media type after the refusal. RADIO does not overlap with TV,
    // so it is saved and the message disappears.
    EXPECT_EQ(clerk.Type("radio<F9>").row(18), "");
    EXPECT_EQ(clerk.Type("12<F9>").row(18), Centred(kAllApproved));
    EXPECT_EQ(clerk.Type("magazine<F9>").row(18), Centred(kAllApproved));
    // Three were accepted: TV and RADIO for client 25 and the one for all of client 12.
    EXPECT_EQ(Approvals().size(), 3 * 39);
}

TEST_F(ApprovalEntry, OnlyTheClientsFirstApprovalCountsAndNotWhileItIsBeingChanged) {
    clerk.Type("<F1>25<Enter>radio<F9>25<Enter>tv<F9><Esc>");
    // Changes TV to a blank, which would approve everything; the client's first approval, RADIO,
    // stands against it.
    EXPECT_THAT(clerk.Type("<F4><Enter>tv<F9><F2><Enter> <F9>"), Shows(kSomeApproved));
    // Now RADIO itself is changed. It is the first approval and is not compared with itself, so
    // the blank is accepted.
    clerk.Type("<Esc><F4><F9><F2><Enter> <F9>");
    EXPECT_EQ(Mid(Approvals(), 1, 16), "0025            ");
}

TEST_F(ApprovalEntry, F5ListsTheClientsTheClientsOwnMediaTypesOrTheEmployeesAndNothingForTheDate) {
    const std::vector<std::string> clients{"0012  Birchwood Furniture Co.", "0025  Cobalt Cycle Works",
                                           "0040  Northlight Savings Bank", "0063  Tidewater Creamery"};
    // Only the types of the client entered before are expected, padded to the 12 places of the
    // field.
    const std::vector<std::string> typesOf25{
        Concat(LeftJustify("GROUP A", 12), "  Spring broadcast campaign"),
        Concat(LeftJustify("RADIO", 12), "  Radio spots"),
        Concat(LeftJustify("TV", 12), "  Television spots")};
    const std::vector<std::string> employees{"101  Alice Harlow", "102  Jonah Finch", "103  Mei Lindqvist"};
    const std::vector<std::string> none;
    // The tuples hold references, because the loop below tells the lists apart by their addresses.
    // A copy would never be equal to its original.
    const std::tuple<const char*, const char*, const std::vector<std::string>&> fields[] = {
        {"<F1>", "Clients", clients},
        {"25<Enter>", "Media types", typesOf25},
        {"<Enter>", "Employees", employees},
        {"<Enter>", "", none},  // Date approved.
    };
    for (const auto& [keys, title, listed] : fields) {
        SCOPED_TRACE(title);
        clerk.Type(Concat(keys, "<F5>"));
        // Looks for the lines of all three lists in each round, so a list that appears at the
        // wrong field is noticed as well.
        for (const std::vector<std::string>* list : {&clients, &typesOf25, &employees}) {
            for (const std::string& line : *list)
                EXPECT_EQ(Value(clerk, Shows(line)), list == &listed) << line;
        }
        // This media type belongs to another client.
        EXPECT_THAT(clerk, Not(Shows("Newspaper advertising")));
        // The date has no list, so the key only beeps and there is no window to close.
        if (listed.empty()) {
            EXPECT_EQ(clerk.TakeBeeps(), 1);
        } else {
            EXPECT_THAT(clerk, Shows(title));
            EXPECT_EQ(clerk.TakeBeeps(), 0);
            clerk.Type("<Esc>");
        }
    }
}

TEST_F(ApprovalEntry, TheOverlapCheckDoesNotHideAnotherStationsChange) {
    clerk.Type("<F1>25<Enter>tv<F9><Esc><F4><F9><F2>");
    // The other station changes the approver to 103 while the clerk already has the record open
    // for a change.
    Operator{office, {.program = "APRENTRY", .station = "B02"}}.Type("<F4><F9><F2>" + Pass(2) + "103<F9>");
    // The overlap check reads this client's approvals before saving. What it reads must not pass
    // for the version the clerk has seen, or 103 would be overwritten without a word.
    EXPECT_THAT(clerk.Type(Pass(2) + "101<F9>"), AllOf(Shows("another user"), Shows("Mei Lindqvist")));
    EXPECT_EQ(Mid(Approvals(), 17, 3), "103");
}

}  // namespace
}  // namespace ordax::test
