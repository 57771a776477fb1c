/*
 * Carries a record through adding, changing and deleting, and deals with writes that fail because
 * another user was there first. The record buffer is shared by the form, the hooks and the file
 * calls, so each reread replaces what was typed; PendingWrite therefore saves the edited bytes
 * before it rereads and puts them back when the write can still go on. It also notes a
 * neighbouring record before a write that moves or removes the current one. The true or false of
 * ChangeRecord and AskAndDeleteRecord tells the record menu whether there is still a record to
 * browse from.
 */
#include "engine/record_flows.h"

namespace ordax {
namespace {

using enum RecordOp;
using enum RecordStatus;

constexpr std::string_view kDataEntryPrompt =
    "<F9>=Completed   <F10>=Duplicate   <Esc>=Exit   <?>=Help   <PgUp>/<PgDn>";

constexpr std::string_view kMsgDuplicate =
    "Record already exists.  Duplicates not allowed.  Press <Esc> to continue.";
constexpr std::string_view kMsgReloaded =
    "Changed by another user.  The stored version is now shown.  Press any key.";
constexpr std::string_view kMsgConflict =
    "Changed or removed by another user.  Nothing was done.  Press any key.";

void ShowRecordStatus(EntryProgram& program, std::string_view message) {
    program.station.console.Beep();
    program.screen.ShowBottomMessage(message);
    program.station.console.WaitKey();
    program.screen.ClearBottomRows();
}

// The stored record must already be in the buffer. The program's hook runs before the fields are
// shown, so that what it sets up is there for the display.
void ShowStoredVersion(EntryProgram& program) {
    program.HookRecordReloaded();
    program.ShowFields();
    ShowRecordStatus(program, kMsgReloaded);
}

// Works from the record now in the buffer and returns a copy, so a key taken before editing can be
// compared with one taken after it.
std::string CurrentKey(EntryProgram& program) {
    program.HookAccessMainFile(ComputeKey);
    return program.call.currentKey;
}

/// Edits until the operator completes the record and the program agrees. False after Esc.
bool EditForRewrite(EntryProgram& program, FieldEditor& editor) {
    const EditRequest request{kDataEntryPrompt,
                              [&](FieldExit exit) { return program.HookValidateChangedField(exit); }};
    for (;;) {
        const EditOutcome outcome = editor.EditRecordFields(request);
        if (outcome == EditOutcome::Escaped) return false;
        // A refusal brings the operator back into the same record with the input kept.
        if (program.HookBeforeRewrite(outcome) == HookResult::Accept) return true;
    }
}

// After Duplicate the buffer still holds the edits. After Redisplayed it holds the stored version,
// and the edits are gone.
enum class WriteOutcome { Written, Duplicate, Redisplayed, Abandoned };

/// A change or a delete of the record that was in the buffer when it began.
class PendingWrite {
public:
    // Must be made before editing starts: the image taken here is what later rereads are compared
    // with to notice another user's change.
    explicit PendingWrite(EntryProgram& program)
        : program_{program}, startBookmark_{SaveBookmark(program)}, recordImage_{program.recordImage()} {}

    // Overwrites the buffer with the stored record, so edits that are still needed must be saved
    // first.
    bool ReturnToRecord() const { return ReadByBookmark(program_, startBookmark_); }

    /// Notes the record to go on from, for a write that takes this one out of its place. False when the
    /// stored record is no longer the one we began with.
    bool NoteNeighbour(Search& search) {
        // Both the search for a neighbour and the way back read into the buffer, so the edits are
        // set aside here and stored again below.
        const std::string edited = program_.recordImage();
        neighbour_ = search.FindNeighbourRecord();
        // Going back also makes this record the current one again for the write that follows. A
        // record that cannot be read counts as changed.
        const bool unchanged = ReturnToRecord() && program_.recordImage() == recordImage_;
        Store(program_.recordBuffer(), edited);
        if (!unchanged) ShowRecordStatus(program_, kMsgConflict);
        return unchanged;
    }

    bool GoOnFromNeighbour(Search& search) const { return search.RepositionAfterChange(neighbour_); }

    // Tries again only after ChangedByOtherUser, and then only if the reread record equals the
    // first image. Other failures end the write at once.
    WriteOutcome WriteWithRetry(RecordOp writeOp) const {
        for (;;) {
            const RecordStatus status = program_.HookAccessMainFile(writeOp);
            if (status == StatusOk) return WriteOutcome::Written;
            if (status == DuplicateKey) return WriteOutcome::Duplicate;
            if (status != ChangedByOtherUser) return WriteOutcome::Abandoned;
            if (const std::optional<WriteOutcome> outcome = ResolveConcurrentChange()) return *outcome;
        }
    }

private:
    /// Nothing when the record is as we first read it after all, so that the write can be tried again.
    std::optional<WriteOutcome> ResolveConcurrentChange() const {
        // Three cases follow: the record cannot be read, so the write is given up; it differs, so
        // the stored version replaces the edits; or it is the same, so the edits go back into the
        // buffer for another try.
        const std::string edited = program_.recordImage();
        if (!ReturnToRecord()) {
            ShowRecordStatus(program_, kMsgConflict);
            return WriteOutcome::Abandoned;
        }
        if (program_.recordImage() != recordImage_) {
            ShowStoredVersion(program_);
            return WriteOutcome::Redisplayed;
        }
        Store(program_.recordBuffer(), edited);
        return std::nullopt;
    }

    EntryProgram& program_;
    Bookmark startBookmark_;
    std::string recordImage_;
    std::optional<Bookmark> neighbour_;
};

// False, whether from a refusal or a failed add, sends RunAddLoop back to editing the same record.
bool CommitAddedRecord(EntryProgram& program) {
    if (program.HookBeforeAdd() == HookResult::Refuse) return false;
    if (program.Succeeds(AddRecord)) return true;
    ShowRecordStatus(program, kMsgDuplicate);
    return false;
}

bool AskToDelete(EntryProgram& program) {
    constexpr std::string_view kQuestion = "Should I delete this record? (Y/N)";
    program.screen.ClearBottomRows();
    program.screen.ShowMessageLine(kPromptRow, kQuestion, program.screen.prompt());
    // The answer goes one blank after the question: 34 characters from column c end at c + 33, and
    // the input stands at c + 35.
    const InputLine line{.row = kPromptRow,
                         .column = CentredColumn(Length(kQuestion)) + Length(kQuestion) + 1,
                         .upperCase = true,
                         .answerMode = true};
    for (;;) {
        const LineInput answer = EditInputLine(program.station, line, "");
        // Leaving the line by a key that does not end it normally counts as no. Answers other than
        // Y and N are asked for again.
        if (answer.exitCode != ExitCode::ExitNormal || answer.text == "N") return false;
        if (answer.text == "Y") return true;
        program.station.console.Beep();
    }
}

}  // namespace

void RunAddLoop(EntryProgram& program, FieldEditor& editor) {
    const EditRequest request{kDataEntryPrompt,
                              [&](FieldExit exit) { return program.HookValidateField(exit); }};
    for (;;) {
        Store(program.recordBuffer(), "");
        // The hook runs before the defaults are set, so it can still change them. What it writes
        // into the bytes of a field is replaced by that field's default.
        if (program.HookPrepareNewRecord() == HookResult::Refuse) return;
        for (int field = 1; field <= program.form.fieldCount(); ++field) {
            program.form[field].value.Set(program.form[field].defaultValue);
        }
        program.ShowFields();
        // The inner loop keeps one record until it has been added. Esc drops it and ends the
        // adding.
        do {
            if (editor.EditRecordFields(request) == EditOutcome::Escaped) return;
        } while (!CommitAddedRecord(program));
    }
}

bool ChangeRecord(EntryProgram& program, FieldEditor& editor, Search& search) {
    PendingWrite change{program};
    const std::string keyBeforeEdit = CurrentKey(program);
    if (program.HookBeforeChange() == HookResult::Refuse) return true;
    while (EditForRewrite(program, editor)) {
        const bool keyChanged = CurrentKey(program) != keyBeforeEdit;
        // A new key takes the record out of its place in the file, so the neighbour has to be
        // found before the write. With the key unchanged, the record can simply be read again
        // afterwards.
        if (keyChanged && !change.NoteNeighbour(search)) return false;
        switch (change.WriteWithRetry(RewriteRecord)) {
            case WriteOutcome::Written:
                return keyChanged ? change.GoOnFromNeighbour(search) : change.ReturnToRecord();
            case WriteOutcome::Abandoned: return false;
            // The edits stay in the buffer, and the operator goes back into the fields to choose
            // another key.
            case WriteOutcome::Duplicate: ShowRecordStatus(program, kMsgDuplicate); break;
            case WriteOutcome::Redisplayed: break;
        }
    }
    // Esc during the editing ends the browsing too, while a refusal by HookBeforeChange above
    // leaves the record menu open.
    return false;
}

bool AskAndDeleteRecord(EntryProgram& program, Search& search) {
    const bool confirmed = AskToDelete(program);
    program.screen.ClearBottomRows();
    if (!confirmed || program.HookBeforeDelete() == HookResult::Refuse) return true;

    PendingWrite deletion{program};
    // A delete always takes the record out of its place, so the neighbour is noted without
    // comparing keys.
    if (!deletion.NoteNeighbour(search)) return false;
    const WriteOutcome outcome = deletion.WriteWithRetry(DeleteRecord);
    // Another user's change came between the check and the delete. Nothing was deleted, and
    // browsing goes on from the stored version.
    if (outcome == WriteOutcome::Redisplayed) return deletion.ReturnToRecord();
    if (outcome != WriteOutcome::Written || !deletion.GoOnFromNeighbour(search)) return false;
    program.form.SetPage(0);
    program.form.PaintFormPage();
    return true;
}

void RunSingleRecordMode(EntryProgram& program, FieldEditor& editor) {
    program.form.PaintFormPage();
    // Without a first record, an empty one is added and read back, so that the later rewrite has a
    // record to work on.
    if (!program.Succeeds(ReadFirst)) {
        Store(program.recordBuffer(), "");
        if (!program.Succeeds(AddRecord) || !program.Succeeds(ReadFirst)) return;
    }
    program.ShowFields();
    if (program.HookBeforeChange() == HookResult::Refuse) return;
    // Ends on Esc, or on a rewrite status other than ChangedByOtherUser. After that status the
    // stored record replaces the edits and the editing starts again from it, with no comparison of
    // images as in PendingWrite.
    while (EditForRewrite(program, editor) &&
           program.HookAccessMainFile(RewriteRecord) == ChangedByOtherUser) {
        if (!program.Succeeds(ReadFirst)) {
            ShowRecordStatus(program, kMsgConflict);
            return;
        }
        ShowStoredVersion(program);
    }
}

}  // namespace ordax
