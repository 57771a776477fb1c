// The one way in which a job replaces live files.
//
// A job prepares working files, lists the steps that make them live, and calls `Begin()`. Until the
// commit record is on the disk nothing live has changed; from then on the job can only be completed.
// Every step can be repeated, so whoever finds the record runs all of it again, and removes it last.
// The caller holds exclusive access throughout.
//
// The record also says what each step expects to find, as `Begin()` found the files and as the step leaves
// them. Whoever finds a record that a dead process left checks all of it with `FileOutOfStep()` first, so
// that it completes only the books it was written for, and never those of a backup restored over them.
// It states of a file only what a power cut cannot undo: the working files are flushed first, and a live
// file is stated as its writer flushed it. A file that a step only removes may be in any state, and so may
// an index that a re-index step makes and the one that it replaces. A record that no writer can have made,
// however it came to be, is damaged, and so is one longer than any job writes.
//
// Each step that states a file says the most that the file's format allows, and `Foresee()` refuses a file
// that is larger as damage, before anything is begun: no file is ever stamped past its bound. Whoever checks
// a left record reads a file only once its size is the one that the record states.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace ordax {

inline constexpr std::string_view kCommitRecord = "ORDAX.CMT";

/// What a commit needs of the floors above for its re-index steps. Each takes a keyed file's base name.
struct Reindexer {
    /// Raises whatever would keep `rebuild` from succeeding once the data file has `size` bytes.
    std::function<void(const Files& files, std::string_view baseName, std::uint64_t size)> foresee;
    std::function<void(const Files& files, std::string_view baseName)> rebuild;
};

/// What a step of a commit expects a file to hold: anything at all, no file, or the content of a stamp.
struct FileExpectation {
    bool any = true;
    std::optional<FileStamp> stamp;  ///< Nothing for a file that is absent.

    static FileExpectation Absent() { return {false, std::nullopt}; }
    static FileExpectation Of(const std::optional<FileStamp>& stamp) { return {false, stamp}; }
};

class Commit {
public:
    /// `job` is what the operator is told was completed ("billing run"). `note` is for whoever has to
    /// read the record: how far the job had come, and with which options.
    explicit Commit(std::string_view job, std::string_view note = "");

    static bool IsPending(const Files& files);
    /// The commit whose record lies in the data directory. A record that is torn, or fails any other
    /// check, raises the error that says it is damaged.
    static std::optional<Commit> Pending(const Files& files);

    const std::string& job() const { return job_; }

    /// Renames the working file over the live one. `most` is the largest that the format of either allows.
    Commit& Replace(std::string_view working, std::string_view live, std::uint64_t most);
    Commit& Remove(std::string_view name);
    /// Gives a small file, of at most `most` bytes by its format, this whole content.
    Commit& Write(std::string_view name, std::string_view content, std::uint64_t most);
    /// Changes a few bytes of a small file of at most `most` bytes in place, within its first MiB.
    Commit& Patch(std::string_view name, std::size_t offset, std::string_view bytes, std::uint64_t most);
    /// Expects nothing of the index that it makes, and a later step of the same commit that renames
    /// that index expects nothing of it either.
    Commit& Reindex(std::string_view baseName);
    /// Adds the steps of another commit.
    Commit& Then(const Commit& later);
    /// The steps that follow the last re-index step, for a job that has carried out the others itself.
    Commit AfterLastReindex() const;

    /// Raises the error of a step that is bound to fail, and names a file that is larger than its format
    /// allows. Once begun, such a commit would lock everybody out.
    void Foresee(const Files& files, const Reindexer& reindexer) const;
    /// `Foresee`; then flushes the working files, notes what each step expects meanwhile, and writes the
    /// record.
    void Begin(const Files& files, const Reindexer& reindexer = {});
    /// The first file that a step finds neither as it was when the commit began nor as the step leaves it;
    /// nothing when each step finds its files in the one state or the other. A commit that has neither begun
    /// nor been read from its record expects nothing.
    std::optional<std::string> FileOutOfStep(const Files& files) const;
    /// The refusal of a record that has a file out of step: it belongs to other books.
    static ProgramError NotOfTheseBooks(std::string_view file);
    /// Carries out the steps and leaves the record, for a job that has more to do.
    void Apply(const Files& files, const Reindexer& reindexer = {}) const;
    /// Carries out the steps and removes the record.
    void Finish(const Files& files, const Reindexer& reindexer = {}) const;
    /// Removes the record of a commit whose steps `Apply` has carried out. Should the removal not reach the
    /// disk, it puts the record back and raises the error, so that the job is completed at the next start;
    /// should the record not reach the disk either, the job is done, and nothing is raised.
    void Conclude(const Files& files) const;
    /// `Begin`, then `Finish`.
    void Run(const Files& files, const Reindexer& reindexer = {});

    /// The files that the steps rename into place or patch.
    std::vector<std::string> LiveFiles() const;

private:
    enum class Verb { Replace, Remove, Write, Patch, Reindex };

    struct Step {
        Verb verb;
        std::string name;
        std::string argument;  ///< The live name, or the content.
        std::size_t offset = 0;
        /// The largest that the format of the files that it names allows. Not in the record, whose reader
        /// goes by the sizes that it states.
        std::uint64_t most = 0;
        /// The file that the step changes (for a Replace, the live one) before the step and after it. A
        /// Replace's working file holds `after` until it is renamed.
        FileExpectation before;
        FileExpectation after;

        const std::string& changed() const { return verb == Verb::Replace ? argument : name; }
    };

    Commit& Add(Verb verb, std::string_view name, std::string_view argument = "", std::size_t offset = 0,
                std::uint64_t most = 0);
    /// The files of which the record states what they hold, in capitals, each once, with its bound.
    std::vector<Files::Bounded> StatedFiles() const;
    /// What each step will find and leave, for a job that has just read the files and flushed its own.
    void Expect(const Files& files);
    std::string RecordText() const;
    /// The size that a file will have once the steps have replaced or written it.
    std::uint64_t SizeToBe(const Files& files, std::string_view name) const;
    static void Perform(const Step& step, const Files& files, const Reindexer& reindexer);

    std::string job_;
    std::string note_;
    std::vector<Step> steps_;
};

}  // namespace ordax
