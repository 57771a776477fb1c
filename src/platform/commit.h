// The one way in which a job replaces live files.
//
// A job prepares working files, lists the steps that make them live, and calls `Begin()`. Until the
// commit record is on the disk nothing live has changed; from then on the job can only be completed.
// Every step can be repeated, so whoever finds the record runs all of it again, and removes it last.
// The caller holds exclusive access throughout.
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

class Commit {
public:
    /// `job` is what the operator is told was completed ("billing run"). `note` is for whoever has to
    /// read the record: how far the job had come, and with which options.
    explicit Commit(std::string_view job, std::string_view note = "");

    static bool IsPending(const Files& files);
    /// The commit whose record lies in the data directory.
    static std::optional<Commit> Pending(const Files& files);

    const std::string& job() const { return job_; }

    /// Renames the working file over the live one.
    Commit& Replace(std::string_view working, std::string_view live);
    Commit& Remove(std::string_view name);
    /// Gives a small file this whole content.
    Commit& Write(std::string_view name, std::string_view content);
    /// Changes a few bytes of a file in place.
    Commit& Patch(std::string_view name, std::size_t offset, std::string_view bytes);
    Commit& Reindex(std::string_view baseName);
    /// Adds the steps of another commit.
    Commit& Then(const Commit& later);

    /// Raises the error of a step that is bound to fail. Once begun, such a commit would lock everybody out.
    void Foresee(const Files& files, const Reindexer& reindexer) const;
    /// `Foresee`; then flushes the working files and writes the record.
    void Begin(const Files& files, const Reindexer& reindexer = {}) const;
    /// Carries out the steps and leaves the record, for a job that has more to do.
    void Apply(const Files& files, const Reindexer& reindexer = {}) const;
    /// Carries out the steps and removes the record.
    void Finish(const Files& files, const Reindexer& reindexer = {}) const;
    /// `Begin`, then `Finish`.
    void Run(const Files& files, const Reindexer& reindexer = {}) const;

    /// The files that the steps rename into place or patch.
    std::vector<std::string> LiveFiles() const;

private:
    enum class Verb { Replace, Remove, Write, Patch, Reindex };

    struct Step {
        Verb verb;
        std::string name;
        std::string argument;  ///< The live name, or the content.
        std::size_t offset = 0;
    };

    Commit& Add(Verb verb, std::string_view name, std::string_view argument = "", std::size_t offset = 0);
    std::string RecordText() const;
    /// The size that a file will have once the steps have replaced or written it.
    std::uint64_t SizeToBe(const Files& files, std::string_view name) const;
    static void Perform(const Step& step, const Files& files, const Reindexer& reindexer);

    std::string job_;
    std::string note_;
    std::vector<Step> steps_;
};

}  // namespace ordax
