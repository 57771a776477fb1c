#include "platform/commit.h"

#include <charconv>

#include "common/text.h"

namespace ordax {
namespace {

// The record is text: the job, the note, one line of four words a step, and a closing line.
constexpr std::array<std::string_view, 5> kVerbWords{"replace", "remove", "write", "patch",
                                                     "reindex"};  // By `Verb`.
constexpr std::string_view kEnd = "end";

ProgramError Unreadable() {
    return {ErrIllegalValue, Concat("The commit record ", kCommitRecord, " is damaged.")};
}

/// Makes one word of any bytes: "%" and two hexadecimal digits stand for what cannot be part of a word.
std::string Escape(std::string_view bytes) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string word;
    for (const char character : bytes) {
        const auto byte = static_cast<unsigned char>(character);
        const bool plain = byte > ' ' && byte <= '~' && byte != '%';
        word += plain ? Concat(character) : Concat('%', kHex[byte / 16], kHex[byte % 16]);
    }
    return word;
}

std::string Unescape(std::string_view word) {
    std::string bytes;
    for (std::size_t i = 0; i < word.size(); ++i) {
        unsigned char byte = word[i];
        if (byte == '%') {
            const std::string_view hex = word.substr(i + 1, 2);
            if (hex.size() != 2 || std::from_chars(hex.begin(), hex.end(), byte, 16).ptr != hex.end()) {
                throw Unreadable();
            }
            i += 2;
        }
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

void RenameWorkFile(const Files& files, std::string_view working, std::string_view live) {
    if (!files.Exists(working)) return;  // Renamed by an earlier attempt.
    try {
        files.Rename(working, live);
    } catch (const ProgramError& error) {
        throw ProgramError{ErrRenameFailed, error.what()}.About(live);
    }
}

void PatchFile(const Files& files, std::string_view name, std::size_t offset, std::string_view bytes) {
    File file = files.Open(name, OpenMode::UpdateOrCreate);
    file.Write(offset, bytes);
    file.Sync();
}

}  // namespace

Commit::Commit(std::string_view job, std::string_view note) : job_{job}, note_{note} {}

bool Commit::IsPending(const Files& files) { return files.Exists(kCommitRecord); }

std::optional<Commit> Commit::Pending(const Files& files) {
    if (!IsPending(files)) return std::nullopt;
    const std::string record = files.ReadAll(kCommitRecord);
    const std::vector<std::string_view> lines = SplitLines(record);
    if (lines.size() < 3 || lines.back() != kEnd) throw Unreadable();

    Commit commit{Printable(lines[0]), lines[1]};
    for (const std::string_view line : std::span{lines}.subspan(2, lines.size() - 3)) {
        const std::vector<std::string_view> words = Split(line, ' ');
        const auto* const word = std::ranges::find(kVerbWords, words[0]);
        if (words.size() != 4 || word == kVerbWords.end() || !IsDigits(words[2])) throw Unreadable();
        const auto verb = static_cast<Verb>(word - kVerbWords.begin());
        const std::string argument = Unescape(words[3]);
        if (!IsBareName(words[1]) || (verb == Verb::Replace && !IsBareName(argument))) throw Unreadable();
        commit.Add(verb, words[1], argument, IntegerValue(words[2]));
    }
    return commit;
}

Commit& Commit::Replace(std::string_view working, std::string_view live) {
    return Add(Verb::Replace, working, live);
}

Commit& Commit::Remove(std::string_view name) { return Add(Verb::Remove, name); }

Commit& Commit::Write(std::string_view name, std::string_view content) {
    return Add(Verb::Write, name, content);
}

Commit& Commit::Patch(std::string_view name, std::size_t offset, std::string_view bytes) {
    return Add(Verb::Patch, name, bytes, offset);
}

Commit& Commit::Reindex(std::string_view baseName) { return Add(Verb::Reindex, baseName); }

Commit& Commit::Then(const Commit& later) {
    steps_.insert(steps_.end(), later.steps_.begin(), later.steps_.end());
    return *this;
}

Commit& Commit::Add(Verb verb, std::string_view name, std::string_view argument, std::size_t offset) {
    steps_.push_back({verb, std::string{name}, std::string{argument}, offset});
    return *this;
}

std::uint64_t Commit::SizeToBe(const Files& files, std::string_view name) const {
    std::string_view source = name;
    for (const Step& step : steps_) {
        if (step.verb == Verb::Write && step.name == name) return step.argument.size();
        if (step.verb == Verb::Replace && step.argument == name) source = step.name;
    }
    return files.Exists(source) ? files.Open(source, OpenMode::Read).size() : 0;
}

void Commit::Foresee(const Files& files, const Reindexer& reindexer) const {
    for (const Step& step : steps_) {
        if (step.verb == Verb::Reindex)
            reindexer.foresee(files, step.name, SizeToBe(files, step.name + ".DAT"));
        if (step.verb == Verb::Patch && files.Exists(step.name) &&
            !files.Open(step.name, OpenMode::Update).writable())
            throw ProgramError{ErrPermissionDenied, step.name + ": Permission denied"}.About(step.name);
    }
}

std::string Commit::RecordText() const {
    std::string record = Concat(job_, '\n', note_, '\n');
    for (const Step& step : steps_) {
        record += Concat(kVerbWords.at(static_cast<std::size_t>(step.verb)), ' ', step.name, ' ',
                         std::to_string(step.offset), ' ', Escape(step.argument), '\n');
    }
    return Concat(record, kEnd, '\n');
}

void Commit::Begin(const Files& files, const Reindexer& reindexer) const {
    Foresee(files, reindexer);
    for (const Step& step : steps_) {
        if (step.verb == Verb::Replace && files.Exists(step.name)) {
            // Now, for the user who completes the commit may not be the one who owns the working file.
            files.PassOnPermissions(step.argument, step.name);
            files.Open(step.name, OpenMode::Update).Sync();
        }
    }
    // A step whose working file is gone counts as done, so the names must be on the disk before the record.
    files.SyncDirectory();
    files.WriteAtomically(kCommitRecord, RecordText());
    files.SyncDirectory();
}

void Commit::Apply(const Files& files, const Reindexer& reindexer) const {
    for (const Step& step : steps_) Perform(step, files, reindexer);
}

void Commit::Finish(const Files& files, const Reindexer& reindexer) const {
    Apply(files, reindexer);
    files.SyncDirectory();
    files.Remove(kCommitRecord);
    try {
        files.SyncDirectory();
    } catch (const ProgramError&) {
        // The job is about to report a failure. Only its record can keep the operator from doing it again.
        files.WriteAtomically(kCommitRecord, RecordText());
        throw;
    }
}

void Commit::Run(const Files& files, const Reindexer& reindexer) const {
    Begin(files, reindexer);
    Finish(files, reindexer);
}

std::vector<std::string> Commit::LiveFiles() const {
    std::vector<std::string> names;
    for (const Step& step : steps_) {
        if (step.verb == Verb::Replace) names.push_back(step.argument);
        if (step.verb == Verb::Patch) names.push_back(step.name);
    }
    return names;
}

void Commit::Perform(const Step& step, const Files& files, const Reindexer& reindexer) {
    switch (step.verb) {
        case Verb::Replace: RenameWorkFile(files, step.name, step.argument); break;
        case Verb::Remove: files.Remove(step.name); break;
        case Verb::Write: files.WriteAtomically(step.name, step.argument); break;
        case Verb::Patch: PatchFile(files, step.name, step.offset, step.argument); break;
        case Verb::Reindex:
            reindexer.rebuild(files, step.name);
            // A later step may rename the data file, after which this one could not be repeated.
            files.SyncDirectory();
            break;
    }
}

}  // namespace ordax
