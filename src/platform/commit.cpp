#include "platform/commit.h"

#include <charconv>
#include <future>
#include <map>
#include <ranges>
#include <set>

#include "common/checksum.h"
#include "common/text.h"

namespace ordax {
namespace {

// The record is text: the job, the note, one line of six words a step, and a closing line that holds the
// checksum of all the lines before it. A step is its verb, its name, its offset, what it expects of the file
// it changes before and after it, and its argument.
constexpr std::array<std::string_view, 5> kVerbWords{"replace", "remove", "write", "patch",
                                                     "reindex"};  // By `Verb`.
constexpr std::string_view kEnd = "end ";
constexpr std::string_view kAny = "any";
constexpr std::string_view kAbsent = "absent";
constexpr std::size_t kSealLength = kEnd.size() + 16 + 1;
/// Far longer than the record of any job, which lists a few dozen steps of small files; `Begin` holds to it.
constexpr std::size_t kLargestRecord = std::size_t{64} * 1024;
/// A patch changes a few bytes of a small file, and reaches no further than this into it.
constexpr std::uint64_t kFurthestPatch = std::uint64_t{1024} * 1024;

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

/// "any", "absent", or the size and the checksum: "476:0123456789ABCDEF".
std::string TextOf(const FileExpectation& expected) {
    if (expected.any) return std::string{kAny};
    if (!expected.stamp) return std::string{kAbsent};
    return Concat(std::to_string(expected.stamp->size), ':', ChecksumText(expected.stamp->checksum));
}

/// A number that fits, written as the record writes it; anything else is damage.
std::uint64_t NumberFrom(std::string_view digits) {
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), number);
    if (digits.empty() || error != std::errc{} || end != digits.end() || !IsDigits(digits))
        throw Unreadable();
    return number;
}

FileExpectation ExpectationFrom(std::string_view word) {
    if (word == kAny) return {};
    if (word == kAbsent) return FileExpectation::Absent();
    const std::size_t colon = word.find(':');
    if (colon == std::string_view::npos) throw Unreadable();
    const std::uint64_t size = NumberFrom(word.substr(0, colon));
    const std::optional<std::uint64_t> checksum = ChecksumFromText(word.substr(colon + 1));
    if (!checksum) throw Unreadable();
    return FileExpectation::Of(FileStamp{size, *checksum});
}

/// The lines of a record that its closing line vouches for.
std::string_view Unsealed(std::string_view record) {
    if (record.size() < kSealLength || !record.ends_with('\n')) throw Unreadable();
    const std::string_view body = record.substr(0, record.size() - kSealLength);
    const std::string_view seal = record.substr(body.size());
    const std::optional<std::uint64_t> checksum = ChecksumFromText(seal.substr(kEnd.size(), 16));
    if (!seal.starts_with(kEnd) || !checksum || *checksum != ChecksumOf(body) ||
        (!body.empty() && !body.ends_with('\n')))
        throw Unreadable();
    return body;
}

/// The bytes that a patch leaves in a file that holds `content`. Past the end of a file, a write leaves
/// zeros.
std::string Patched(std::string content, std::size_t offset, std::string_view bytes) {
    if (content.size() < offset + bytes.size()) content.resize(offset + bytes.size(), '\0');
    return content.replace(offset, bytes.size(), bytes);
}

/// The files as they are, each read at most once, and only where its size is the one expected: a file that
/// has grown to terabytes is told from the record at once.
class Survey {
public:
    explicit Survey(const Files& files) : files_{files} {}

    bool Holds(std::string_view name, const FileExpectation& expected) {
        if (expected.any) return true;
        if (!expected.stamp) return !files_.Exists(name);
        Found& found = found_[UpperCase(name)];
        if (!found.size) found.size = files_.SizeOf(name);
        if (*found.size != expected.stamp->size) return false;
        if (!found.stamp) found.stamp = files_.StampOf(name, expected.stamp->size);
        return found.stamp == expected.stamp;
    }

private:
    struct Found {
        std::optional<std::optional<std::uint64_t>> size;  ///< Once asked: nothing for a file that is absent.
        std::optional<std::optional<FileStamp>> stamp;
    };

    const Files& files_;
    std::map<std::string, Found> found_;
};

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
    const std::optional<std::string> record = files.ReadIfThere(kCommitRecord, kLargestRecord);
    if (!record) return std::nullopt;
    if (record->size() > kLargestRecord) throw Unreadable();
    const std::vector<std::string_view> lines = SplitLines(Unsealed(*record));
    if (lines.size() < 2) throw Unreadable();

    Commit commit{Printable(lines[0]), lines[1]};
    for (const std::string_view line : std::span{lines}.subspan(2)) {
        const std::vector<std::string_view> words = Split(line, ' ');
        const auto* const word = std::ranges::find(kVerbWords, words[0]);
        if (words.size() != 6 || word == kVerbWords.end()) throw Unreadable();
        const auto verb = static_cast<Verb>(word - kVerbWords.begin());
        const std::string name = Unescape(words[1]);
        const std::string argument = Unescape(words[5]);
        const std::uint64_t offset = NumberFrom(words[2]);
        if (!IsBareName(name) || (verb == Verb::Replace && !IsBareName(argument)) ||
            (verb != Verb::Patch && offset != 0) ||
            offset > kFurthestPatch - std::min<std::uint64_t>(argument.size(), kFurthestPatch))
            throw Unreadable();
        commit.Add(verb, name, argument, offset);
        Step& step = commit.steps_.back();
        step.before = ExpectationFrom(words[3]);
        step.after = ExpectationFrom(words[4]);
        // The record of an earlier version states more of these files than a power cut leaves true.
        if (verb == Verb::Remove || (verb == Verb::Replace && step.after.any)) step.before = {};
    }
    return commit;
}

Commit& Commit::Replace(std::string_view working, std::string_view live, std::uint64_t most) {
    return Add(Verb::Replace, working, live, 0, most);
}

Commit& Commit::Remove(std::string_view name) { return Add(Verb::Remove, name); }

Commit& Commit::Write(std::string_view name, std::string_view content, std::uint64_t most) {
    return Add(Verb::Write, name, content, 0, most);
}

Commit& Commit::Patch(std::string_view name, std::size_t offset, std::string_view bytes, std::uint64_t most) {
    if (offset + bytes.size() > kFurthestPatch)
        throw ProgramError{ErrIllegalValue, Concat("A patch of ", name, " reaches too far.")};
    return Add(Verb::Patch, name, bytes, offset, most);
}

Commit& Commit::Reindex(std::string_view baseName) { return Add(Verb::Reindex, baseName); }

Commit& Commit::Then(const Commit& later) {
    steps_.insert(steps_.end(), later.steps_.begin(), later.steps_.end());
    return *this;
}

Commit Commit::AfterLastReindex() const {
    const auto reversed = std::views::reverse(steps_);
    const auto last = std::ranges::find(reversed, Verb::Reindex, &Step::verb);
    Commit rest{job_, note_};
    rest.steps_.assign(last.base(), steps_.end());
    return rest;
}

Commit& Commit::Add(Verb verb, std::string_view name, std::string_view argument, std::size_t offset,
                    std::uint64_t most) {
    steps_.push_back({verb, std::string{name}, std::string{argument}, offset, most});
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
    for (const auto& [name, most] : StatedFiles()) {
        if (files.SizeOf(name).value_or(0) > most) throw FileTooLargeError(name);
    }
    for (const Step& step : steps_) {
        if (step.verb == Verb::Reindex)
            reindexer.foresee(files, step.name, SizeToBe(files, step.name + ".DAT"));
        if (step.verb == Verb::Patch && files.Exists(step.name) &&
            !files.Open(step.name, OpenMode::Update).writable())
            throw ProgramError{ErrPermissionDenied, step.name + ": Permission denied"}.About(step.name);
    }
}

std::vector<Files::Bounded> Commit::StatedFiles() const {
    // Only the files of which a step states anything are read: not those that a step only removes, nor an
    // index that a re-index step makes and the index that it replaces.
    std::map<std::string, Files::Bounded> stated;
    const auto state = [&](const std::string& name, std::uint64_t most) {
        const auto file = stated.try_emplace(UpperCase(name), Files::Bounded{name, most}).first;
        file->second.most = std::min(file->second.most, most);
    };
    std::set<std::string> reindexed;
    for (const Step& step : steps_) {
        switch (step.verb) {
            case Verb::Reindex: reindexed.insert(UpperCase(step.name + ".IDX")); break;
            case Verb::Remove: break;
            case Verb::Replace:
                if (reindexed.contains(UpperCase(step.name))) break;
                state(step.argument, step.most);
                [[fallthrough]];
            default: state(step.name, step.most);
        }
    }
    std::vector<Files::Bounded> files;
    for (auto& [upper, file] : stated) files.push_back(std::move(file));
    return files;
}

void Commit::Expect(const Files& files) {
    const std::vector<Files::Bounded> stated = StatedFiles();
    std::map<std::string, FileExpectation> onDisk;
    for (std::size_t i = 0; const std::optional<FileStamp>& stamp : files.StampsOf(stated))
        onDisk[UpperCase(stated[i++].name)] = FileExpectation::Of(stamp);

    // Each file as the steps so far leave it. One that no earlier step changes is as it is on the disk.
    std::map<std::string, FileExpectation> foreseen;
    const auto found = [&](const std::string& name) {
        const auto known = foreseen.find(UpperCase(name));
        return known != foreseen.end() ? known->second : onDisk.at(UpperCase(name));
    };
    for (Step& step : steps_) {
        switch (step.verb) {
            case Verb::Replace: {
                const FileExpectation working = found(step.name);
                // What a working file that may hold anything replaces may do so too. One that is gone
                // counts as renamed, and leaves the live file as it is.
                step.before = working.any ? working : found(step.argument);
                step.after = working.any || working.stamp ? working : step.before;
                foreseen[UpperCase(step.name)] = FileExpectation::Absent();
                break;
            }
            case Verb::Remove:
                // A file that is only removed may be in any state: a job need not flush what it removes.
                step.before = FileExpectation{};
                step.after = FileExpectation::Absent();
                break;
            case Verb::Write:
                step.before = found(step.name);
                step.after = FileExpectation::Of(FileStamp::Of(step.argument));
                break;
            case Verb::Patch:
                step.before = found(step.name);
                step.after = foreseen.contains(UpperCase(step.name))
                                 ? FileExpectation{}
                                 : FileExpectation::Of(FileStamp::Of(Patched(
                                       files.Exists(step.name) ? files.ReadAll(step.name, step.most) : "",
                                       step.offset, step.argument)));
                break;
            case Verb::Reindex:
                // Its index is made from the data file as the steps leave it, and can hold anything now.
                foreseen[UpperCase(step.name + ".IDX")] = FileExpectation{};
                continue;
        }
        foreseen[UpperCase(step.changed())] = step.after;
    }
}

std::string Commit::RecordText() const {
    std::string record = Concat(job_, '\n', note_, '\n');
    for (const Step& step : steps_) {
        record += Concat(kVerbWords.at(static_cast<std::size_t>(step.verb)), ' ', Escape(step.name), ' ',
                         std::to_string(step.offset), ' ', TextOf(step.before), ' ', TextOf(step.after), ' ',
                         Escape(step.argument), '\n');
    }
    return Concat(record, kEnd, ChecksumText(ChecksumOf(record)), '\n');
}

void Commit::Begin(const Files& files, const Reindexer& reindexer) {
    Foresee(files, reindexer);
    std::vector<std::pair<std::string, std::string>> replacements;  // The working name, and the live one.
    for (const Step& step : steps_) {
        if (step.verb == Verb::Replace && files.Exists(step.name))
            replacements.emplace_back(step.name, step.argument);
    }
    // The job has had the files to itself since it read them, so the live ones are as it found them. Their
    // stamps are read while the disk takes the working files, whose bytes these flushes do not change.
    std::future<void> expected = std::async(std::launch::async, [&] { Expect(files); });
    for (const auto& [working, live] : replacements) {
        // Now, for the user who completes the commit may not be the one who owns the working file.
        files.PassOnPermissions(live, working);
        files.Open(working, OpenMode::Update).Sync();
    }
    // A step whose working file is gone counts as done, so the names must be on the disk before the record.
    files.SyncDirectory();
    expected.get();
    const std::string record = RecordText();
    if (record.size() > kLargestRecord)
        throw ProgramError{ErrIllegalValue, Concat("The commit record of the ", job_, " would be too long.")};
    files.WriteAtomically(kCommitRecord, record);
    files.SyncDirectory();
}

std::optional<std::string> Commit::FileOutOfStep(const Files& files) const {
    Survey survey{files};
    for (const Step& step : steps_) {
        const std::string& file = step.changed();
        const bool replaces = step.verb == Verb::Replace;
        const bool before =
            survey.Holds(file, step.before) && (!replaces || survey.Holds(step.name, step.after));
        const bool after = survey.Holds(file, step.after) &&
                           (!replaces || survey.Holds(step.name, FileExpectation::Absent()));
        if (!before && !after) return file;
    }
    return std::nullopt;
}

ProgramError Commit::NotOfTheseBooks(std::string_view file) {
    return ProgramError{
        ErrIllegalValue,
        Concat("The commit record ", kCommitRecord, " does not belong to these books: ", file,
               " is not as its job found or left it.  Once they are checked, it can be deleted.")}
        .About(file);
}

void Commit::Apply(const Files& files, const Reindexer& reindexer) const {
    for (const Step& step : steps_) Perform(step, files, reindexer);
}

void Commit::Finish(const Files& files, const Reindexer& reindexer) const {
    Apply(files, reindexer);
    Conclude(files);
}

void Commit::Conclude(const Files& files) const {
    files.SyncDirectory();
    files.Remove(kCommitRecord);
    try {
        files.SyncDirectory();
    } catch (const ProgramError&) {
        // Every step is on the disk; only the removal of the record may not be. The job is about to report
        // a failure, and only its record can keep the operator from doing it again. Where the disk will not
        // take the record either, the job is done and must be told as done: at worst a power cut brings the
        // record back, and completing it again changes nothing.
        try {
            files.WriteAtomically(kCommitRecord, RecordText());
        } catch (const ProgramError&) {
            return;
        }
        throw;
    }
}

void Commit::Run(const Files& files, const Reindexer& reindexer) {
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
