/*
 * Goes through the master by record number and sorts out the charges that cannot be used. Good
 * charges are appended to a copy; the others are left out, and those with an unknown code are
 * counted and can be listed on the printer. Only a completed pass leads to the commit that puts
 * the copy in the master's place. A stop by the operator, or an error on the way there, ends the
 * job before that step.
 */
#include "reports/verification.h"

#include "common/print_image.h"
#include "platform/commit.h"
#include "platform/record_file.h"
#include "store/keyed_file.h"
#include "store/reindex.h"

namespace ordax {
namespace {

constexpr std::string_view kVerifiedCopy = "MBNMAST.DAT";
// The heading counts as four lines, so a page takes 56 charges: the count then stands at 60, and
// the next charge starts a new page.
constexpr int kPageLength = 60;
/// No operation of the record manager: it tells the reader of an error report how far the job had come.
constexpr RecordOp kRenaming{78};

bool IsPrintable(const BillingRecord& charge) {
    // The whole image of the record is tested, so a single unprintable byte in any field is enough
    // to refuse the charge.
    return std::ranges::all_of(ImageOf(charge), [](char byte) { return CharacterKey(byte).printable(); });
}

/// The printed list of the charges that are removed.
class BadRecordList {
public:
    explicit BadRecordList(ReportFrame& frame)
        : frame_{frame}, output_{frame.OpenReportOutput(OutputDevice::Printer, kVerificationLineWidth)} {}

    void PrintBadRecordHeader() {
        const DateTime now = frame_.station.clock.now();
        ReportOutput& lines = output_.lines;
        // A count of zero means that no page has been started, so the first heading is printed
        // without a page eject before it.
        if (lineCount_ > 0) lines.Eject(frame_.block.formFeedString);
        lines.Print(frame_.block.printerResetString);
        lines.PrintLineAt(
            8, Concat("Media Billing master file  BAD RECORDS AS OF ", now.dateText(), "  ", now.timeText()));
        lines.PrintLines({" ", "  Client   Media Type    Contract Number         Reason", " "});
        lineCount_ = 4;
    }

    void ListBadRecord(const BillingRecord& charge, std::string_view reason) {
        // Tested before the line is printed, so a new page is begun only when there is a charge to
        // put on it. The first heading does not come from here, since the count starts at 0: Run
        // has to print it beforehand.
        if (lineCount_ >= kPageLength) PrintBadRecordHeader();
        output_.lines.PrintLine(FormatPrintImage(
            R"(   \  \  \          \   \                 \     \                                                 \)",
            charge.clientCode, charge.mediaType, charge.contractNumber, reason));
        ++lineCount_;
    }

    void PrintRemovalSummary(int blankRecords, int invalidRecords) {
        ReportOutput& lines = output_.lines;
        lines.PrintLine(" ");
        lines.PrintLine(Concat(" ***** ", RunningNumber(blankRecords),
                               " Blank or unprintable records were removed. ***** "));
        lines.PrintLine(" ");
        lines.PrintLine(
            Concat(" ***** ", RunningNumber(invalidRecords), " Invalid records were removed. ***** "));
        lines.Print(frame_.block.printerResetString);
        lines.Eject(frame_.block.formFeedString);
    }

    void Close() {
        // Run closes the list after a stop as well as after a full pass, so the printer gets its
        // reset string in both cases.
        output_.lines.Print(frame_.block.printerResetString);
        output_.lines.Close();
    }

private:
    ReportFrame& frame_;
    NumberedOutput output_;
    int lineCount_ = 0;
};

class Verification {
public:
    // The master and the copy are already open here, through their member initialisers. The client
    // file is opened only when all fields are to be verified, so clients_ may be consulted only
    // under that option. The printer comes last, after the files that the check depends on.
    Verification(ReportFrame& frame, const VerificationOptions& options) : frame_{frame}, options_{options} {
        // Were either of them damaged, good charges would seem to have no client or no media type.
        if (options.verifyAllFields) clients_.OpenFrozen();
        types_.OpenFrozen();
        if (options.printBadRecords) badList_.emplace(frame);
    }

    bool Run() {
        screen_.ClearScreenWithHeader();
        screen_.ShowMessageLine(6, badList_ ? "Check your printer and paper.  Press any key to continue."
                                            : "Press any key to continue.");
        frame_.station.console.WaitKey();
        if (badList_) badList_->PrintBadRecordHeader();

        const bool completed = CheckMasterRecords();
        if (completed) ShowRemovalSummary();
        // No charge is removed before the list of them is safely out.
        if (badList_) badList_->Close();
        // If closing the list fails, the error leaves Run before this line and the master stays as
        // it was.
        if (completed) ReplaceMasterFile();
        return completed;
    }

private:
    bool CheckMasterRecords() {
        const int count = master_.count();
        ShowVerificationProgress(count);
        for (int number = 1; number <= count; ++number) {
            screen_.Show(14, 41, RunningNumber(number) + ' ', screen_.warning());
            Check(master_.Read(number));
            // The keyboard is not polled after the last record, so a late Esc cannot throw away a
            // finished check: with 500 records it is polled after 1 to 499.
            if (number < count && frame_.CheckKeyboard(TypeAhead::Kept)) return false;
        }
        // The copy must be written out in full before it is counted and takes the master's place.
        // After a stop it is not used, so that way out does without the flush.
        copy_.Flush();
        return true;
    }

    void Check(const BillingRecord& charge) {
        // Nothing is counted or listed here. ShowRemovalSummary works out the number of these
        // records from the other counts, so any new way of dropping a charge must be counted, or
        // it will show up in that figure.
        if (!IsPrintable(charge)) return;
        const std::string_view reason = BadReason(charge);
        if (reason.empty()) {
            copy_.Append(charge);
            return;
        }
        ++invalidRecords_;
        if (badList_) badList_->ListBadRecord(charge, reason);
    }

    /// Empty for a good charge.
    std::string_view BadReason(const BillingRecord& charge) {
        // The media type is looked up first, so a charge that fails on both counts is reported
        // under this reason alone. The texts are literals, so the view that is returned stays
        // valid.
        if (!types_.Find(charge.clientCode, charge.mediaType).found) return "Not in media type file ";
        return options_.verifyAllFields && !clients_.Find(charge.clientCode).found ? "Not in client file "
                                                                                   : "";
    }

    void ShowVerificationProgress(int count) {
        screen_.ClearScreenWithHeader();
        screen_.ShowMessageLine(6, "Checking the Media Billing Master file for invalid records.");
        screen_.Show(12, 20, Concat(" There are ", RunningNumber(count), " records to process. "),
                     screen_.warning());
        screen_.Show(14, 20, " Checking record # ", screen_.warning());
        // Both prompts are set before the first poll, because CheckKeyboard shows them when the
        // operator suspends and resumes.
        frame_.keyPrompt = badList_
                               ? "Press <F10> to suspend printing.  Press <Esc> to terminate processing."
                               : "Press <F10> to suspend processing.  Press <Esc> to terminate processing.";
        frame_.resumePrompt = badList_ ? kResumePrintingPrompt : kResumeProcessingPrompt;
        screen_.ShowBottomMessage(frame_.keyPrompt);
    }

    void ShowRemovalSummary() {
        // What was neither copied nor found invalid must have been unprintable: of 1000 records
        // with 990 copied and 7 invalid, 3 remain.
        const int blankRecords = master_.count() - copy_.count() - invalidRecords_;
        // With a list, the counts go to paper and nobody is asked for a key; without one, they
        // stay on the screen until a key is pressed.
        if (badList_) {
            badList_->PrintRemovalSummary(blankRecords, invalidRecords_);
            return;
        }
        screen_.ClearScreenWithHeader();
        screen_.ShowMessageLine(6, Concat(" ***  ", std::to_string(blankRecords),
                                          " Blank or unprintable records were removed. ***"));
        screen_.ShowMessageLine(
            8, Concat(" *****  ", std::to_string(invalidRecords_), " Invalid records were removed. ***** "));
        screen_.ShowMessageLine(20, " Press any key to continue. ");
        frame_.station.console.WaitKey();
    }

    /// The commit gives the new master its index too, so that it is never without one.
    void ReplaceMasterFile() {
        const FileDefinition& file = MasterFile();
        // The call is filled in by hand because the error trap describes a failure from it. An
        // error in the commit is then reported against the master and the renaming, not against
        // the last file looked up.
        frame_.call.fileName = file.dataFile();
        frame_.call.recordOp = kRenaming;
        Commit{"file verification"}
            .Replace(kVerifiedCopy, file.dataFile(), kLargestFileOf<BillingRecord>)
            .Reindex(file.name)
            .Run(files_, CommitReindexer());
        CheckNetworkCommit(frame_.station, file.dataFile());
    }

    ReportFrame& frame_;
    const VerificationOptions options_;
    // The members below are initialised in the order they are declared: screen_ and files_ from
    // frame_, then the two record files from files_. Moving one above its source would use a
    // reference that is not yet bound.
    const EntryScreen& screen_ = frame_.screen;
    const Files& files_ = frame_.station.files;
    RecordFile<BillingRecord> master_{files_, MasterFile().dataFile(), OpenMode::Read, Buffering::Stream};
    RecordFile<BillingRecord> copy_{files_, kVerifiedCopy, OpenMode::Replace, Buffering::Stream};
    ClientFileAccess clients_{frame_.station, frame_.call};
    MediaTypeFileAccess types_{frame_.station, frame_.call};
    // Empty unless a list was asked for; the tests of it elsewhere stand for that option.
    std::optional<BadRecordList> badList_;
    int invalidRecords_ = 0;
};

}  // namespace

bool ValidateMasterFile(ReportFrame& frame, const VerificationOptions& options) {
    // Named before the check, so that an error raised there is described with the right file.
    frame.call.fileName = MasterFile().dataFile();
    CheckRecords(frame.station.files, MasterFile());  // Its index is not read, and is about to be replaced.
    return Verification{frame, options}.Run();
}

}  // namespace ordax
