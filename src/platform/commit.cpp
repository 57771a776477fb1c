#include "platform/commit.h"

#include <charconv>

#include "common/text.h"

namespace ordax {
namespace {

// The record is text: the job, the note, one line of four words a step, and a closing line.
constexpr std::string_view kReplace = "replace", kRemove = "remove", kWrite = "write", kPatch = "patch",
                           kReindex = "reindex", kEnd = "end";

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
    if (!files.exists(working)) return;  // Renamed by an earlier attempt.
    try {
        files.rename(working, live);
    } catch (const ProgramError& error) {
        throw ProgramError{ErrRenameFailed, error.what()}.About(live);
    }
}

}  // namespace

Commit::Commit(std::string_view job, std::string_view note) : job_{job}, note_{note} {}

bool Commit::isPending(const Files& files) { return files.exists(kCommitRecord); }

std::optional<Commit> Commit::pending(const Files& files) {
    if (!isPending(files)) return std::nullopt;
    const std::string record = files.readAll(kCommitRecord);
    const std::vector<std::string_view> lines = SplitLines(record);
    if (lines.size() < 3 || lines.back() != kEnd) throw Unreadable();

    constexpr std::array kVerbs{kReplace, kRemove, kWrite, kPatch, kReindex};
    Commit commit{Printable(lines[0]), lines[1]};
    for (const std::string_view line : std::span{lines}.subspan(2, lines.size() - 3)) {
        const std::vector<std::string_view> words = Split(line, ' ');
        if (words.size() != 4 || std::ranges::count(kVerbs, words[0]) == 0 || !IsDigits(words[2]))
            throw Unreadable();
        const std::string argument = Unescape(words[3]);
        if (!IsBareName(words[1]) || (words[0] == kReplace && !IsBareName(argument))) throw Unreadable();
        commit.add(words[0], words[1], argument, IntegerValue(words[2]));
    }
    return commit;
}

Commit& Commit::replace(std::string_view working, std::string_view live) {
    return add(kReplace, working, live);
}

Commit& Commit::remove(std::string_view name) { return add(kRemove, name); }

Commit& Commit::write(std::string_view name, std::string_view content) { return add(kWrite, name, content); }

Commit& Commit::patch(std::string_view name, std::size_t offset, std::string_view bytes) {
    return add(kPatch, name, bytes, offset);
}

Commit& Commit::reindex(std::string_view baseName) { return add(kReindex, baseName); }

Commit& Commit::then(const Commit& later) {
    steps_.insert(steps_.end(), later.steps_.begin(), later.steps_.end());
    return *this;
}

Commit& Commit::add(std::string_view verb, std::string_view name, std::string_view argument,
                    std::size_t offset) {
    steps_.push_back({std::string{verb}, std::string{name}, std::string{argument}, offset});
    return *this;
}

std::uint64_t Commit::SizeToBe(const Files& files, std::string_view name) const {
    std::string_view source = name;
    for (const Step& step : steps_) {
        if (step.verb == kWrite && step.name == name) return step.argument.size();
        if (step.verb == kReplace && step.argument == name) source = step.name;
    }
    return files.exists(source) ? files.open(source, OpenMode::Read).size() : 0;
}

void Commit::Foresee(const Files& files, const Reindexer& reindexer) const {
    for (const Step& step : steps_) {
        if (step.verb == kReindex) reindexer.foresee(files, step.name, SizeToBe(files, step.name + ".DAT"));
        if (step.verb == kPatch && files.exists(step.name) &&
            !files.open(step.name, OpenMode::Update).writable())
            throw ProgramError{ErrPermissionDenied, step.name + ": Permission denied"}.About(step.name);
    }
}

void Commit::begin(const Files& files, const Reindexer& reindexer) const {
    Foresee(files, reindexer);
    std::string record = Concat(job_, '\n', note_, '\n');
    for (const Step& step : steps_) {
        if (step.verb == kReplace && files.exists(step.name)) {
            // Now, for the user who completes the commit may not be the one who owns the working file.
            files.PassOnPermissions(step.argument, step.name);
            files.open(step.name, OpenMode::Update).sync();
        }
        record += Concat(step.verb, ' ', step.name, ' ', std::to_string(step.offset), ' ',
                         Escape(step.argument), '\n');
    }
    // A step whose working file is gone counts as done, so the names must be on the disk before the record.
    files.syncDirectory();
    files.writeAtomically(kCommitRecord, Concat(record, kEnd, '\n'));
    files.syncDirectory();
}

void Commit::apply(const Files& files, const Reindexer& reindexer) const {
    for (const Step& step : steps_) perform(step, files, reindexer);
}

void Commit::finish(const Files& files, const Reindexer& reindexer) const {
    apply(files, reindexer);
    files.syncDirectory();
    files.remove(kCommitRecord);
    files.syncDirectory();
}

void Commit::run(const Files& files, const Reindexer& reindexer) const {
    begin(files, reindexer);
    finish(files, reindexer);
}

std::vector<std::string> Commit::liveFiles() const {
    std::vector<std::string> names;
    for (const Step& step : steps_) {
        if (step.verb == kReplace) names.push_back(step.argument);
        if (step.verb == kPatch) names.push_back(step.name);
    }
    return names;
}

void Commit::perform(const Step& step, const Files& files, const Reindexer& reindexer) {
    if (step.verb == kReplace) {
        RenameWorkFile(files, step.name, step.argument);
    } else if (step.verb == kRemove) {
        files.remove(step.name);
    } else if (step.verb == kWrite) {
        files.writeAtomically(step.name, step.argument);
    } else if (step.verb == kPatch) {
        File file = files.open(step.name, OpenMode::UpdateOrCreate);
        file.write(step.offset, step.argument);
        file.sync();
    } else {
        reindexer.rebuild(files, step.name);
        // A later step may rename the data file, after which this one could not be repeated.
        files.syncDirectory();
    }
}

}  // namespace ordax
