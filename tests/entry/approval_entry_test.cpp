#include "engine/form_filling.h"

namespace ordax::test {
namespace {

using testing::AllOf;

constexpr const char* kAllApproved = "This client has all media types approved. Duplicates not allowed.";
constexpr const char* kSomeApproved =
    "This client has specific media types approved. Duplicates not allowed.";

class ApprovalEntry : public testing::Test {
protected:
    std::string approvals() const { return office.read("MBAPPRVD.DAT"); }

    const Office office;
    Operator clerk{office, {.program = "APRENTRY"}};
};

TEST_F(ApprovalEntry, AnApprovalIsDatedTodayAndItsApproverNeedNotBeOnFile) {
    clerk.type("<F1>25<Enter>tv<Enter>x<Enter>");
    EXPECT_EQ(Mid(clerk.row(8), 35, 80), "0025 Cobalt Cycle Works");
    EXPECT_EQ(Mid(clerk.row(9), 35, 80), "TV           Television spots");
    EXPECT_EQ(Mid(clerk.row(11), 35, 80), "00X * Not in Employee file *");
    clerk.type("<F9>");
    EXPECT_EQ(approvals(), "0025TV          00X030526    0305261407");
}

TEST_F(ApprovalEntry, TheClientAndItsOwnMediaTypeMustBeOnFile) {
    EXPECT_THAT(clerk.type("<F1>9<F9>"), AllOf(HasCursorAt(8, 35), Shows("*** Not in file ***")));
    EXPECT_THAT(clerk.type("12<Enter>tv<F9>"),
                AllOf(HasCursorAt(9, 35), Shows("*** Not in media type file ***")));
    EXPECT_EQ(approvals(), "");
}

TEST_F(ApprovalEntry, AClientHasSpecificApprovalsOrOneForAllButNeverBoth) {
    clerk.type("<F1>25<Enter>tv<F9>12<F9>");
    EXPECT_EQ(clerk.type("25<F9>").row(18), Centred(kSomeApproved));
    EXPECT_EQ(clerk.type("radio<F9>").row(18), "");
    EXPECT_EQ(clerk.type("12<F9>").row(18), Centred(kAllApproved));
    EXPECT_EQ(clerk.type("magazine<F9>").row(18), Centred(kAllApproved));
    EXPECT_EQ(approvals().size(), 3 * 39);
}

TEST_F(ApprovalEntry, OnlyTheClientsFirstApprovalCountsAndNotWhileItIsBeingChanged) {
    clerk.type("<F1>25<Enter>radio<F9>25<Enter>tv<F9><Esc>");
    EXPECT_THAT(clerk.type("<F4><Enter>tv<F9><F2><Enter> <F9>"), Shows(kSomeApproved));
    clerk.type("<Esc><F4><F9><F2><Enter> <F9>");
    EXPECT_EQ(Mid(approvals(), 1, 16), "0025            ");
}

TEST_F(ApprovalEntry, TheOverlapCheckDoesNotHideAnotherStationsChange) {
    clerk.type("<F1>25<Enter>tv<F9><Esc><F4><F9><F2>");
    Operator{office, {.program = "APRENTRY", .station = "B02"}}.type("<F4><F9><F2>" + Pass(2) + "103<F9>");
    EXPECT_THAT(clerk.type(Pass(2) + "101<F9>"), AllOf(Shows("another user"), Shows("Mei Lindqvist")));
    EXPECT_EQ(Mid(approvals(), 17, 3), "103");
}

}  // namespace
}  // namespace ordax::test
