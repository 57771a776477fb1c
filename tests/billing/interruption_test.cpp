// A billing run and a month end are stopped at each of their file changes in turn, and started again; and the
// jobs meet a disk that fails as they remove their commit record.
#include "small_agency.h"
#include "suite/import.h"
#include "support/jobs.h"

namespace ordax::test {
namespace {

using Books = std::map<std::string, std::string>;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// A way for a job to go wrong. Its function makes a new gate for a given change number, so that
// each round of a loop counts from the beginning; the name becomes part of the test's name.
struct Mishap {
    const char* name;
    ChangeGate (*at)(int nth);
};

/// Starts a job from the menu and sees it through as far as it goes: says that a journal printed well, and
/// answers all else with Esc. False when the job made fewer than `nth` changes.
bool StopJob(const SmallAgency& agency, std::string_view keys, const Mishap& mishap, int nth) {
    // Declared before the operator, and so destroyed after it: the gate refers to this counter for
    // as long as the operator exists.
    int changes = 0;
    Operator clerk{agency};
    // Set once the menu is up, so changes made while it starts are not counted.
    clerk.SetGate([&changes, gate = mishap.at(nth)](Change change, std::string_view name) {
        // Counted before the gate is asked, because the gate may throw. The change that is struck
        // is thus included.
        ++changes;
        gate(change, name);
    });
    clerk.Type(keys);
    for (int screens = 0; screens < 5 && !clerk.died() && clerk.program() != "ORDMENU"; ++screens)
        clerk.Type(testing::Value(clerk, Shows("print ok?")) ? "Y<Enter>" : "<Esc>");
    EXPECT_TRUE(clerk.died() || clerk.program() == "ORDMENU") << clerk.screenText();
    // With a job of 60 changes this is true up to nth = 60 and false at 61, which tells the
    // callers' loops that there is nothing left to interrupt.
    return changes >= nth;
}

// The books of a run that nothing disturbed, as the standard for the interrupted ones. The first
// number is a parameter because a repeated run may have to start from a later one.
Books BooksAfterBillingFrom(std::string_view firstNumber) {
    const SmallAgency agency;
    agency.SetNextInvoiceNumber(firstNumber);
    Operator{agency}.Type(kBill);
    return agency.Books();
}

class Interruption : public testing::TestWithParam<Mishap> {
protected:
    static void ExpectTheMonthClosedOnce(std::string_view generalLedger) {
        // Used for the undisturbed agency and for every interrupted one, so that their books can
        // differ by the interruption alone.
        const auto prepare = [&](const SmallAgency& agency) {
            agency.Set("general_ledger", generalLedger);
            agency.SetCharges({{"0001", "TV", "T1", "BC", "0326", "850.00", "150.00"}});
            // An older file in the place of the new one, so that the close has something to
            // replace and a stale copy would show up as a difference.
            agency.Write("glpost.dat", "last month's");
            Operator{agency}.Type(kBillAndPrint);
        };
        const SmallAgency undisturbed;
        prepare(undisturbed);
        // A copy from before the close: what the books must still be if an interrupted close has
        // not taken effect.
        const Books open = undisturbed.Books();
        Operator{undisturbed}.Type(kCloseMonth);
        ASSERT_EQ(undisturbed.Period(), "042026");

        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(nth);
            const SmallAgency agency;
            prepare(agency);
            if (!StopJob(agency, "E<Enter>", GetParam(), nth)) {
                // Guards against a loop that proves nothing. If the keys no longer started a month
                // end, the first round would already end here.
                EXPECT_GT(nth, 10);
                return;
            }
            // Starting the menu is what completes a close that had begun its commit, so the period
            // is looked at afterwards.
            Operator clerk{agency};
            // There are two permitted outcomes. Either the period is still March, the books are
            // untouched and the close is run again, or the close is complete. A mixture fails one
            // of the two comparisons.
            if (agency.Period() == "032026") {
                ASSERT_EQ(Differences(agency.Books(), open), "");
                clerk.Type(kCloseMonth);
            }
            ASSERT_EQ(Differences(agency.Books(), undisturbed.Books()), "");
        }
    }
};

TEST_P(Interruption, OfABillingRunEndsWithEveryChargeBilledOnce) {
    const Books unbilled = SmallAgency{}.Books();
    const Books billed = BooksAfterBillingFrom(" 1000");
    // A run takes six numbers, 1000 to 1005. If it is stopped after storing the next number but
    // before it commits, those six are lost and the repeated run starts at 1006.
    const Books billedWithNumbersSkipped = BooksAfterBillingFrom(" 1006");
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        const SmallAgency agency;
        if (!StopJob(agency, "B<F9>", GetParam(), nth)) {
            // As with the month end, a minimum that shows the run was really interrupted, and at
            // many places.
            EXPECT_GT(nth, 50);
            return;
        }
        Operator clerk{agency};
        bool skipped = false;
        // Without MBINVCTL.DAT the run has not taken effect, and it is repeated. When it is there,
        // the menu has completed the run, and billing again would be wrong.
        if (!agency.Has("MBINVCTL.DAT")) {
            skipped = agency.NextInvoiceNumber() == " 1006";
            // Differences names the files that differ, each followed by a blank. The advanced
            // invoice number is the one difference that is allowed.
            ASSERT_EQ(Differences(agency.Books(), unbilled), skipped ? "ORPARM.DAT " : "");
            clerk.Type(kBill);
        }
        ASSERT_EQ(Differences(agency.Books(), skipped ? billedWithNumbersSkipped : billed), "");
    }
}

TEST_P(Interruption, OfAMonthEndEndsWithTheMonthPostedAndAdvancedOnce) { ExpectTheMonthClosedOnce("yes"); }

TEST_P(Interruption, OfAMonthEndWithoutGeneralLedgerEndsWithTheMonthAdvancedOnce) {
    ExpectTheMonthClosedOnce("no");
}

// Three tests with three mishaps make nine. The last argument puts the mishap's name in place of a
// number, so it must consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, Interruption,
                         testing::Values(Mishap{"Death", DeathAt}, Mishap{"FullDisk", DiskFullFrom},
                                         Mishap{"Failure", FailureAt}),
                         [](const auto& mishap) { return mishap.param.name; });

ChangeGate DeathBefore(Change fatal, std::string file) {
    return [=](Change change, std::string_view name) {
        // DeathAt(1) is made afresh and called at once, so the matching change is its first,
        // however many others went before.
        if (change == fatal && name == file) DeathAt(1)(change, name);
    };
}

/// Leaves a run that has begun its commit and has yet to replace a live file.
void DieAtTheFirstCommit(const SmallAgency& agency) {
    // ARCHARG.DAT is the first live file to be replaced, so at this moment the commit record
    // exists and the old books are still whole.
    const ChangeGate gate = DeathBefore(Change::Rename, "ARCHARG.DAT");
    ASSERT_TRUE(Operator(agency, {.gate = gate}).Type("B<F9>").died());
}

TEST(Recovery, CanItselfBeInterruptedAtEveryChange) {
    const Books billed = BooksAfterBillingFrom(" 1000");
    for (int nth = 1;; ++nth) {
        const SmallAgency agency;
        DieAtTheFirstCommit(agency);
        // The gate is part of the launch because recovery runs while the menu starts; one set
        // afterwards would come too late.
        const Operator first{agency, {.gate = DeathAt(nth)}};
        const Operator second{agency, {.station = "B02"}};
        ASSERT_EQ(Differences(agency.Books(), billed), "") << nth;
        // The first station died during recovery, so the second has had to finish it, and the next
        // round strikes one change later. Once recovery needs fewer than nth changes, the first
        // station survives and must report the success itself.
        if (first.died()) continue;
        EXPECT_THAT(first, Shows("An interrupted billing run has been completed."));
        EXPECT_THAT(first, Shows("Invoices are waiting to be printed"));
        return;
    }
}

TEST(Recovery, OfTheRunsLastStepsWritesThemAsTheRecordHasThemThoughTheClockHasMovedOn) {
    const SmallAgency agency;
    Operator clerk{agency};
    clerk.SetGate([&clerk](Change change, std::string_view name) {
        // The re-index utility takes its time, and the run dies just before it would remove its record.
        if (change == Change::Rename && name == "ORDAX.CMT") clerk.now() = DateTime{2026, 3, 5, 14, 19, 41};
        if (change == Change::Remove && name == "ORDAX.CMT") DeathAt(1)(change, name);
    });
    ASSERT_TRUE(clerk.Type("B<F9>").died());
    EXPECT_THAT(Operator{agency}, Shows("An interrupted billing run has been completed."));
    // The time at which the run was prepared, not 14:19:41: recovery takes the content from the
    // record and does not make it anew.
    EXPECT_EQ(agency.Read("MBINVCTL.DAT"), "03-05-2026 AT 14:07:09\r\n");
    EXPECT_EQ(Differences(agency.Books(), BooksAfterBillingFrom(" 1000")), "");
}

TEST(Recovery, RefusesABackupFromBeforeTheRunThatWouldHandOutItsInvoiceNumbersAgain) {
    const SmallAgency agency;
    const std::string numbers = agency.Read("ORPARM.DAT");
    DieAtTheFirstCommit(agency);
    // Plays the part of an old backup. The waiting commit has used numbers that this file would
    // give out again.
    agency.Write("ORPARM.DAT", numbers);
    const Books restored = agency.Books();
    EXPECT_THAT(Operator{agency}, Shows("does not belong to these books: ORPARM.DAT is not"));
    EXPECT_EQ(Differences(agency.Books(), restored), "");
    // The refusal changes no books and keeps the record, so the interrupted run is not forgotten.
    EXPECT_TRUE(agency.Has("ORDAX.CMT"));
}

TEST(Recovery, ComesBeforeAnyOtherJobAndKeepsItOutUntilItSucceeds) {
    const SmallAgency agency;
    // This station starts before the run is interrupted, so it finds nothing to recover until a
    // key is pressed. Its gate lets two changes through and then fails.
    Operator clerk{agency, {.station = "B02", .gate = DiskFullFrom(3)}};
    DieAtTheFirstCommit(agency);
    EXPECT_THAT(clerk.Type("1"), testing::AllOf(IsIn("ORDMENU"), Shows("cannot be completed yet")));
    // The key is used up by the recovery, so R has to be typed again to do its own work.
    EXPECT_THAT(clerk.SetGate({}).Type("R"), Shows("An interrupted billing run has been completed."));
    EXPECT_THAT(clerk.Type("R"), Shows("Ready the printer"));
    EXPECT_EQ(Differences(agency.Books(), BooksAfterBillingFrom(" 1000")), "");
}

TEST(Failure, PastThePointOfNoReturnIsLeftToTheMenuAndNeverToARunOfTheJobAgain) {
    const struct {
        const char* generalLedger;
        std::string_view keys;
        Change change;
        const char* file;
        const char* job;
    } cases[] = {
        {"yes", "B<F9>", Change::Rename, "MBAPPRVD.DAT", "billing run"},   // the fifth rename, in BILLPOST
        {"yes", "B<F9>", Change::Rename, "MB2GL.IDX", "billing run"},      // QLXREIDX
        {"yes", "B<F9>", Change::Rename, "MBMASTER.DAT", "billing run"},   // BILLPOST once more
        {"no", kCloseMonth, Change::Remove, "MBGLTRAN.DAT", "month end"},  // MONTHEND
        {"yes", kCloseMonth, Change::Rename, "glpost.dat", "month end"},   // MONTHGL
    };
    for (const auto& [generalLedger, keys, fatal, file, job] : cases) {
        SCOPED_TRACE(file);
        const SmallAgency agency;
        agency.Set("general_ledger", generalLedger);
        // A month can be closed only after its billing has been printed, and this is done by an
        // operator without a gate.
        if (keys == kCloseMonth) Operator{agency}.Type(kBillAndPrint);
        const ChangeGate once = [fatal, file, failed = false](Change change, std::string_view name) mutable {
            // The exchange is evaluated only when change and name both match, so the flag is used
            // up by the right change. Later attempts at the same change go through, and this lets
            // the menu succeed in the end.
            if (change == fatal && name == file && !std::exchange(failed, true)) FailureAt(1)(change, name);
        };
        Operator clerk{agency, {.gate = once}};
        clerk.Type(keys);
        const std::string unfinished = Concat("The interrupted ", job, " cannot be completed yet.");
        // Goes past the error screens to the menu's refusal. On the way no screen may invite the
        // operator to correct something and start again, as the commit has yet to be finished.
        for (int screens = 0; screens < 4 && !testing::Value(clerk, Shows(unfinished)); ++screens) {
            EXPECT_THAT(clerk,
                        testing::Not(testing::AnyOf(Shows("Correct"), Shows("retry"), Shows("select"))));
            clerk.Type("<Esc>");
        }
        EXPECT_THAT(clerk, testing::AllOf(Shows(unfinished), testing::Not(Shows("select"))));
        EXPECT_THAT(
            clerk.Type("<Esc>"),
            testing::AllOf(IsIn("ORDMENU"), Shows(Concat("An interrupted ", job, " has been completed."))));
    }
}

TEST(Retry, OfAMonthEndThatHasBeenCompletedMeanwhileDoesNotAdvanceThePeriodAgain) {
    const SmallAgency agency;
    // Starts while the books are in order, and so knows nothing of the close that dies on the
    // other station.
    Operator waiting{agency, {.station = "B02"}};
    waiting.Type(kBillAndPrint);
    Operator{agency, {.gate = DeathBefore(Change::Rename, "glpost.dat")}}.Type(kCloseMonth);
    // Meets the unfinished close as it starts, but its first change fails, so the close stays open
    // for the waiting station to complete.
    Operator told{agency, {.station = "C03", .gate = FailureAt(1)}};
    EXPECT_THAT(told, Shows("cannot be completed yet"));

    EXPECT_THAT(waiting.Type("E"),
                testing::AllOf(IsIn("ORDMENU"), Shows("An interrupted month end has been completed.")));
    // The E that was meant as a retry must not begin a new close; otherwise the period would go on
    // from April to May.
    EXPECT_THAT(told.Type("E"), testing::AllOf(IsIn("ORDMENU"), Shows("completed at another workstation")));
    EXPECT_EQ(agency.Period(), "042026");
}

TEST(Retry, IsNotAskedForWhenOnlyTheLastFlushOfAMonthEndFails) {
    const SmallAgency agency;
    Operator clerk{agency};
    clerk.Type(kBillAndPrint).SetGate([failNext = false](Change change, std::string_view name) mutable {
        // Stands before the line that sets the flag, so the removal itself goes through and the
        // change after it fails. In the opposite order the removal would fail.
        if (std::exchange(failNext, false)) FailureAt(1)(change, name);
        if (change == Change::Remove && name == "ORDAX.CMT") failNext = true;
    });
    EXPECT_THAT(clerk.Type(kCloseMonth).SetGate({}).Type("<Esc>x"),
                Shows("An interrupted month end has been completed."));
    EXPECT_EQ(agency.Period(), "042026");
}

/// A disk that fails once a job has removed its commit record: the next flush of the directory fails, or,
/// when it has failed for good, every flush of the directory and every write of the record.
ChangeGate FailingOnceTheRecordIsRemoved(bool forGood) {
    // The two flags belong to the gate and carry over from one call to the next: first the removal
    // is awaited, then flushes are made to fail.
    return [forGood, removed = false, failed = false](Change change, std::string_view name) mutable {
        if (change == Change::Remove && name == "ORDAX.CMT") {
            removed = true;
            // The removal is let through even on a disk that has failed for good; what fails is
            // making it last or putting the record back.
            return;
        }
        if (!removed) return;
        const bool flush = change == Change::Flush && name.empty();
        // For a passing failure the exchange lets just the first flush fail. The comparison by
        // beginning also catches working names that start with ORDAX.CMT.
        if ((flush && (forGood || !std::exchange(failed, true))) ||
            (forGood && name.starts_with("ORDAX.CMT")))
            throw ProgramError{ErrDeviceIo, "The disk is failing."};
    };
}

/// Bills from the menu, and goes back to it past each screen that tells of a failure. All that is shown.
std::string BillAndReturn(const SmallAgency& agency, const ChangeGate& gate) {
    Operator clerk{agency, {.gate = gate}};
    // The screens are collected, not just the last one kept, because the test also asserts what
    // was not said at any point.
    std::string shown = clerk.Type("B<F9>").screenText();
    for (int screens = 0; screens < 4 && clerk.program() != "ORDMENU"; ++screens)
        shown += clerk.Type("<Esc>").screenText();
    return shown;
}

/// Loads two employees as "ordax import" does, and starts the menu. What each says.
std::string ImportAndStartTheMenu(const SmallAgency& agency, const ChangeGate& gate) {
    std::string told;
    try {
        // The gate applies to the import alone. The files are closed with the end of this block,
        // and the menu below starts on a disk that works, so it can complete what was left.
        const Files files{agency.path(), gate};
        const int count = std::ranges::find(ImportKinds(), "employees", &ImportKind::name)
                              ->load(files, "code,name\n7,Ann Lee\n8,Bo Day\n");
        told = Concat("Loaded ", std::to_string(count), " employees.");
    } catch (const ProgramError& error) {
        told = error.what();
    }
    return Concat(told, '\n', Operator{agency}.screenText());
}

TEST(FailingDisk, TellsABillingRunOrAnImportWhoseRecordCannotBeRemovedAsTheDiskHoldsIt) {
    const struct {
        const char* job;  ///< As the menu names it.
        std::string (*run)(const SmallAgency&, const ChangeGate&);
        std::string_view done;  ///< What tells the job as done.
        std::string_view left;  ///< What tells of a failure.
    } jobs[] = {
        {"billing run", BillAndReturn, "Ready the printer",
         "The interrupted billing run cannot be completed yet."},
        {"import", ImportAndStartTheMenu, "Loaded 2 employees.", "The disk is failing."},
    };
    for (const auto& [job, run, done, left] : jobs) {
        const SmallAgency undisturbed;
        // The same job with an empty gate gives the books that both kinds of failure must arrive
        // at.
        run(undisturbed, {});
        for (const bool forGood : {false, true}) {
            SCOPED_TRACE(
                Concat(job, forGood ? " on a disk failed for good" : " whose removal is not flushed"));
            const SmallAgency agency;
            const std::string told = run(agency, FailingOnceTheRecordIsRemoved(forGood));
            if (forGood) {
                // Nothing can keep the record: the job is done, and at worst a power cut brings it back.
                EXPECT_THAT(told,
                            AllOf(HasSubstr(done), Not(HasSubstr(left)), Not(HasSubstr("interrupted"))));
            } else {
                // The record is put back, and the menu completes the job, which is never run again.
                EXPECT_THAT(told, AllOf(HasSubstr(left), Not(HasSubstr(done)),
                                        HasSubstr(Concat("An interrupted ", job, " has been completed."))));
            }
            EXPECT_FALSE(agency.Has("ORDAX.CMT"));
            EXPECT_EQ(Differences(agency.Books(), undisturbed.Books()), "");
        }
    }
}

TEST(Retry, OfACloseThatNeverHappenedPostsTheMonthOnceThoughThePeriodWasCorrected) {
    const SmallAgency agency;
    Operator{agency}.Type(kBillAndPrint);
    // Dies before the commit record is in place, so the close has not happened and nothing is
    // there for the menu to complete.
    ASSERT_TRUE(
        Operator(agency, {.gate = DeathBefore(Change::Rename, "ORDAX.CMT")}).Type(kCloseMonth).died());
    agency.SetPeriod("022026");
    Operator{agency}.Type(kCloseMonth);
    // Five records, not ten, show that the month was posted once, and MB02 shows that the
    // corrected period was used, not the March of the first attempt.
    EXPECT_THAT(agency.Listing("glpost.dat", 52, {{9, 12}}), std::vector<std::string>(5, "MB02"));
}

TEST(Retry, IsNeverNeededOfACommitThatCouldNotBeCompleted) {
    const SmallAgency agency;
    agency.Set("receivables", "no");
    // 32768 records of 256 bytes, one more than 32767. With receivables off, the run must not
    // stumble over a file that it does not add to.
    agency.Write("ARCHARG.DAT", Blanks(256 * 32768));
    Operator clerk{agency};
    EXPECT_THAT(clerk.Type(kBillAndPrint), Shows("INVPRINT.txt"));

    agency.Fill(ApprovalFile(), {ApprovalRecord{Text<4>{"0001"}}});
    // The missing file has to be noticed before the commit begins: afterwards there would be a
    // record that no restart could complete.
    agency.files().Remove("ORIDX.DAT");
    const Books before = agency.Books();
    EXPECT_THAT(clerk.Type("B<F9><Esc><Esc>"), Shows("ORIDX.DAT is missing"));
    EXPECT_FALSE(agency.Has("ORDAX.CMT"));
    EXPECT_EQ(Differences(agency.Books(), before), "");
}

}  // namespace
}  // namespace ordax::test
