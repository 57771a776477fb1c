/*
 * Replays a system-call trace of a program run and works out directory contents that a power cut
 * could leave after the calls that touched the directory. `Traced` builds the strace command whose
 * output format the parser relies on; `Lines` and `Parse` turn that text into calls, and the
 * `PowerCuts` constructor reduces them to events, throwing on what it does not model. `Disk` then
 * applies the events in order, keeping flushed contents and names apart from pending ones, and
 * builds a state from a choice of which pending changes survive. `Killed` keeps them all, while
 * `States` tries many choices after each event and drops repeats.
 */
#include "support/power_cut.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unordered_set>

#include "common/text.h"
#include "support/terminal_driver.h"

namespace ordax::test {
namespace {

// Tears fall only on multiples of this many bytes, counted from the start of the file, so a sector
// is either wholly old or wholly new.
constexpr std::uint64_t kSector = 512;
/// Of a write over many sectors, the boundaries at which it is torn.
constexpr std::size_t kMostTears = 8;

// Throws instead of skipping the call, since a change left out would make the later states wrong
// without notice. The line is cut to 300 characters because a traced write carries all its data in
// hex.
[[noreturn]] void Unknown(std::string_view why, std::string_view line) {
    throw std::runtime_error{Concat("The power-cut model does not know ", why, ": ", line.substr(0, 300))};
}

std::string Hex(std::string_view bytes) {
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '\\' && at + 3 < bytes.size() && bytes[at + 1] == 'x') {
            // Two hex digits make one byte, so `\x41` becomes `A`. The step of 3 and the loop's
            // own increment together pass the four characters of the escape.
            text += static_cast<char>(std::stoi(std::string{bytes.substr(at + 2, 2)}, nullptr, 16));
            at += 3;
        } else if (bytes[at] == '\\' && at + 1 < bytes.size()) {
            // Only the tracer's escapes for the few bytes that it does not give in hex.
            const char escaped = bytes[++at];
            text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == '0' ? '\0' : escaped;
        } else {
            text += bytes[at];
        }
    }
    return text;
}

/// One argument or the result of a traced call: a number or word, a string, or a descriptor with its path.
struct Word {
    std::string text;                 ///< As traced, but for a string: its bytes.
    std::optional<std::string> path;  ///< Of a descriptor, what it stands for.
    // Tells an empty string argument from no argument at all, and marks text that may be a path.
    bool quoted = false;

    std::uint64_t number() const { return std::stoull(text); }
};

/// The arguments of a call, from just after its opening parenthesis; `end` is left past the closing one.
std::vector<Word> Arguments(std::string_view line, std::size_t& end) {
    std::vector<Word> words(1);
    std::size_t at = end;
    // Commas count as separators only at depth 0, so a structure or vector stays one word:
    // `f(3</d/a>, [{a, b}], 7)` gives three words, the first with text `3` and path `/d/a`.
    int depth = 0;
    for (; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"') {
            const std::size_t close = line.find('"', at + 1);
            // With every byte in hex, a quote inside a string is "\x22"; only the closing one is bare.
            if (close == std::string_view::npos) Unknown("an unended string", line);
            // The tracer puts dots after a string longer than its limit. The model needs each
            // written byte, so a shortened string cannot be replayed.
            if (line.substr(close + 1).starts_with("...")) Unknown("a string cut short", line);
            words.back().text = Hex(line.substr(at + 1, close - at - 1));
            words.back().quoted = true;
            at = close;
        } else if (c == '<' && depth == 0) {
            const std::size_t close = line.find('>', at + 1);
            if (close == std::string_view::npos) Unknown("an unended path", line);
            words.back().path = Hex(line.substr(at + 1, close - at - 1));
            at = close;
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
            words.back().text += c;
        } else if ((c == ')' || c == ']' || c == '}') && depth > 0) {
            --depth;
            words.back().text += c;
        } else if (c == ')') {
            break;
        } else if (c == ',' && depth == 0) {
            words.emplace_back();
        } else if (c != ' ' || !words.back().text.empty()) {
            words.back().text += c;
        }
    }
    // If the call's parenthesis never closes, this lies past the end of the text; the search for
    // the result in `Parse` then finds nothing and the call is dropped.
    end = at + 1;
    // The vector starts with one blank word, which a call without arguments, such as `sync()`,
    // leaves untouched. A quoted empty string is a real argument and stays.
    if (words.size() == 1 && words[0].text.empty() && !words[0].quoted) words.clear();
    return words;
}

/// A call as the tracer wrote it, its parts unfolded.
struct Line {
    std::string call;
    std::vector<Word> arguments;
    Word result;
    // Set for a result of -1 and for `?`, which the tracer prints when there is no result to show.
    // Most branches of the constructor skip such a call, as it changed nothing.
    bool failed = false;
    std::string text;
};

std::optional<Line> Parse(std::string_view text) {
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos || text.starts_with("---") || text.starts_with("+++")) return {};
    Line line{.call = std::string{text.substr(0, open)}, .text = std::string{text}};
    std::size_t end = open + 1;
    line.arguments = Arguments(text, end);
    // The search begins behind the arguments, so an equals sign inside them is not taken for the
    // result.
    const std::size_t equals = text.find("= ", end);
    if (equals == std::string_view::npos) return {};  // A call that never returned, such as an exit.
    std::size_t resultEnd = equals + 2;
    std::string_view rest = text.substr(resultEnd);
    line.failed = rest.starts_with("-1") || rest.starts_with("?");
    const std::size_t space = rest.find(' ');
    const std::size_t angle = rest.find('<');
    line.result.text = std::string{rest.substr(0, std::min(space, angle))};
    // `3</d/a.dat>` gives the text `3` and the path `/d/a.dat`. In an error such as `-1 ENOENT
    // (...)` the space comes first, so an angle bracket in the explanation is not read as a path.
    if (angle != std::string_view::npos && angle < space) {
        const std::size_t close = rest.find('>', angle);
        line.result.path = Hex(rest.substr(angle + 1, close - angle - 1));
    }
    return line;
}

/// The calls of the trace in the order in which they ended, each whole even where the tracer split it.
std::vector<Line> Lines(std::string_view trace) {
    std::vector<Line> lines;
    // Keyed by process id, since calls of several threads interleave in the trace while each
    // thread has at most one call open.
    std::map<std::string, std::string> unfinished;
    for (const std::string_view raw : SplitLines(trace)) {
        const std::size_t space = raw.find(' ');
        if (space == std::string_view::npos) continue;
        const std::string pid{raw.substr(0, space)};
        std::string_view rest = raw.substr(space + 1);
        while (rest.starts_with(' ')) rest.remove_prefix(1);
        std::string whole;
        constexpr std::string_view kUnfinished = " <unfinished ...>";
        if (rest.ends_with(kUnfinished)) {
            // Only the beginning is stored here. The call enters the list at its resumed line,
            // which is what puts the list in order of ending.
            unfinished[pid] = std::string{rest.substr(0, rest.size() - kUnfinished.size())};
            continue;
        }
        if (rest.starts_with("<... ")) {
            const std::size_t resumed = rest.find("resumed>");
            if (resumed == std::string_view::npos) Unknown("a resumed call", raw);
            // The 8 skips `resumed>` itself. The stored beginning and this remainder together read
            // like a call the tracer never split, so `Parse` needs no special case.
            whole = unfinished[pid] + std::string{rest.substr(resumed + 8)};
            unfinished.erase(pid);
        } else {
            whole = rest;
        }
        if (std::optional<Line> line = Parse(whole)) lines.push_back(std::move(*line));
    }
    return lines;
}

std::string Joined(const std::string& folder, const std::string& path) {
    if (path.starts_with('/')) return path;
    return Concat(folder, "/", path);
}

// Compares whole parts between the bars, so a flag whose name merely contains the wanted one does
// not match.
bool HasFlag(const Word& flags, std::string_view flag) {
    for (const std::string_view one : Split(flags.text, '|')) {
        if (one == flag) return true;
    }
    return false;
}

/// A call on the directory as the model replays it.
struct Event {
    TracedCall call;
    std::string bytes;     ///< Of a write.
    bool deleted = false;  ///< Of a write or flush: made through a descriptor of a file already removed.
};

}  // namespace

// This wording also opens the description of each cut state, and it is the line that `Disk` quotes
// when an event names a file it cannot find.
std::string TracedCall::text() const {
    switch (kind) {
        case Kind::Create: return Concat("create ", name);
        case Kind::Write:
            return Concat("write ", name, " ", std::to_string(offset), "+", std::to_string(length));
        case Kind::Truncate: return Concat("truncate ", name, " to ", std::to_string(length));
        case Kind::Flush: return Concat("flush ", name);
        case Kind::FlushDirectory: return "flush the directory";
        case Kind::Rename: return Concat("rename ", from, " to ", name);
        case Kind::Remove: return Concat("remove ", name);
    }
    return "";
}

DirectoryState StateOf(const std::string& folder) {
    DirectoryState state;
    for (const auto& entry : std::filesystem::directory_iterator{folder}) {
        // Subfolders are not part of a state; `WriteState` takes them from its `like` folder
        // instead.
        if (!entry.is_regular_file()) continue;
        std::ifstream file{entry.path(), std::ios::binary};
        std::ostringstream content;
        // Inserting an empty file's buffer sets the stream's fail bit, but `str()` still returns
        // the empty string, so an empty file is recorded correctly.
        content << file.rdbuf();
        state[entry.path().filename()] = std::make_shared<const std::string>(content.str());
    }
    return state;
}

// Makes the regular files of `folder` match `state`, deleting those it does not name. Top-level
// folders found in `like` are created but not filled, and files take their permissions from the
// same name in `like`.
void WriteState(const std::string& folder, const DirectoryState& state, const std::string& like) {
    for (const auto& entry : std::filesystem::directory_iterator{folder}) {
        if (entry.is_regular_file() && !state.contains(entry.path().filename()))
            std::filesystem::remove(entry.path());
    }
    for (const auto& entry : std::filesystem::directory_iterator{like}) {
        if (entry.is_directory())
            std::filesystem::create_directories(Concat(folder, "/", entry.path().filename().string()));
    }
    for (const auto& [name, content] : state) {
        const std::string path = Concat(folder, "/", name);
        {
            std::ofstream file{path, std::ios::binary | std::ios::trunc};
            file.write(content->data(), static_cast<std::streamsize>(content->size()));
            if (!file) throw std::runtime_error{Concat("cannot write ", path)};
        }
        std::error_code missing;
        const auto rights = std::filesystem::status(Concat(like, "/", name), missing).permissions();
        // A name that `like` does not have, such as a temporary file caught by the cut, keeps the
        // rights it was created with.
        if (!missing) std::filesystem::permissions(path, rights);
    }
}

std::vector<std::string> Traced(const std::string& dataPath, const std::string& traceFile,
                                const std::vector<std::string>& arguments) {
    // The parser depends on these options: `-f` covers child threads and processes and puts the
    // process id first, `-y` gives descriptors their paths, `-xx` writes strings in hex so that a
    // bare quote ends one, and `-s` allows 64 MiB per string before it is cut. The traced calls
    // include many that the model refuses, so that their use is noticed and not silently missed.
    std::vector<std::string> command{
        "/usr/bin/strace",
        "-f",
        "-qq",
        "-y",
        "-xx",
        "-s",
        "67108864",
        "-o",
        traceFile,
        "-E",
        "ASAN_OPTIONS=detect_leaks=0",  // The leak check cannot work under a tracer.
        "-e",
        "signal=none",
        "-e",
        "trace=open,openat,openat2,creat,write,writev,pwrite64,pwritev,pwritev2,ftruncate,truncate,"
        "fallocate,fdatasync,fsync,sync,syncfs,sync_file_range,rename,renameat,renameat2,unlink,"
        "unlinkat,rmdir,link,linkat,symlink,symlinkat,mknod,mknodat,mmap,copy_file_range,sendfile,splice,"
        "io_uring_setup",
        ProgramFolderOfBuild() + "ordax"};
    // What follows the program's path belongs to the program, so the caller's arguments and the
    // data path must come after the tracer's options.
    command.insert(command.end(), arguments.begin(), arguments.end());
    command.insert(command.end(), {"--data", dataPath});
    return command;
}

struct PowerCuts::Model {
    DirectoryState before;
    std::vector<Event> events;
};

PowerCuts::PowerCuts(DirectoryState before, std::string_view trace, const std::string& dataPath) {
    // The tracer shows descriptors with resolved paths and `nameOf` compares plain text, so links
    // in the given path are resolved first. The folder must exist, or this throws.
    const std::string folder = std::filesystem::canonical(dataPath).string();
    // The name in the directory of a path, empty for the directory itself; nothing for a path outside it.
    const auto nameOf = [&](const std::string& path) -> std::optional<std::string> {
        if (path == folder) return "";
        if (!path.starts_with(folder + "/")) return std::nullopt;
        std::string name = path.substr(folder.size() + 1);
        // A path deeper than one level lies in a subfolder, which the model does not follow. With
        // folder `/d`, `/d/a.dat` gives `a.dat`, while `/d/jobs/1` gives nothing.
        if (name.find('/') != std::string::npos) return std::nullopt;
        return name;
    };
    auto model = std::make_shared<Model>();
    model->before = std::move(before);
    // The names that exist at the current point of the trace. An open with `O_CREAT` looks the
    // same whether or not the file was there, and this set tells the two apart.
    std::set<std::string> names;
    for (const auto& [name, content] : model->before) names.insert(name);
    // The file that a descriptor stands for: its name, and whether it has been removed since it was opened.
    const auto fileOf = [&](const Word& descriptor,
                            const Line& line) -> std::optional<std::pair<std::string, bool>> {
        if (!descriptor.path) Unknown("a descriptor without its path", line.text);
        std::string path = *descriptor.path;
        // Linux adds this suffix to the path of a descriptor whose name is gone. `/d/a.dat
        // (deleted)` becomes `a.dat` with the flag set, so that `Disk` looks for the removed file
        // and not for a new one of the same name.
        constexpr std::string_view kDeleted = " (deleted)";
        const bool deleted = path.ends_with(kDeleted);
        if (deleted) path.resize(path.size() - kDeleted.size());
        std::optional<std::string> name = nameOf(path);
        if (!name) return std::nullopt;
        return std::pair{*name, deleted};
    };
    const auto pathOf = [&](const Word& directory, const Word& path, const Line& line) {
        if (path.text.starts_with('/')) return path.text;
        if (!directory.path) Unknown("a relative path without its folder", line.text);
        return Joined(*directory.path, path.text);
    };
    // Keeps `calls_` and the model's events parallel: the same index means the same call in both,
    // and the counts taken by `Killed` and given by `States` refer to this order.
    const auto add = [&](Event event) {
        calls_.push_back(event.call);
        model->events.push_back(std::move(event));
    };
    using Kind = TracedCall::Kind;

    for (const Line& line : Lines(trace)) {
        const std::vector<Word>& words = line.arguments;
        const std::string& call = line.call;
        if (call == "open" || call == "openat" || call == "creat" || call == "openat2") {
            if (line.failed) continue;
            const bool at = call == "openat" || call == "openat2";
            if (call == "openat2") Unknown("openat2", line.text);
            const std::string path = at ? pathOf(words.at(0), words.at(1), line) : words.at(0).text;
            const std::optional<std::string> name = nameOf(path);
            if (!name || name->empty()) continue;
            // `creat` has no flags argument and behaves as an open with these two flags; the
            // third, for writing only, does not matter here.
            const Word flags = call == "creat" ? Word{"O_CREAT|O_TRUNC"} : words.at(at ? 2 : 1);
            // With `a.dat` present, opening it with `O_CREAT` adds no creation. Opening an absent
            // `b.tmp` adds one and records the name, so a second open adds none.
            const bool creates = HasFlag(flags, "O_CREAT") && !names.contains(*name);
            if (creates) {
                names.insert(*name);
                add({{Kind::Create, *name}});
            }
            if (HasFlag(flags, "O_TRUNC")) add({{Kind::Truncate, *name}});
        } else if (call == "pwrite64") {
            if (line.failed) continue;
            const auto file = fileOf(words.at(0), line);
            if (!file) continue;
            Event event{{Kind::Write, file->first}};
            event.call.offset = words.at(3).number();
            // The result, not the requested count, says how much was written. If 4096 bytes were
            // asked for and 1000 is returned, only the first 1000 become part of the event.
            event.call.length = line.result.number();
            event.bytes = words.at(1).text.substr(0, event.call.length);
            event.deleted = file->second;
            add(std::move(event));
        } else if (call == "write" || call == "writev" || call == "pwritev" || call == "pwritev2" ||
                   call == "copy_file_range" || call == "sendfile" || call == "splice") {
            for (const Word& word : words) {
                // Any descriptor within the directory is refused, even as the source of a copy,
                // and so is a failed call, because the result is not looked at.
                if (word.path && fileOf(word, line)) Unknown("a write other than pwrite64", line.text);
            }
        } else if (call == "ftruncate") {
            if (line.failed) continue;
            const auto file = fileOf(words.at(0), line);
            if (!file) continue;
            Event event{{Kind::Truncate, file->first}};
            event.call.length = words.at(1).number();
            event.deleted = file->second;
            add(std::move(event));
        } else if (call == "fallocate") {
            if (line.failed || !fileOf(words.at(0), line)) continue;
            // It claims space, and changes no byte that can be read.
            if (words.at(1).text != "FALLOC_FL_KEEP_SIZE")
                Unknown("an allocation that changes the size", line.text);
        } else if (call == "fdatasync" || call == "fsync") {
            if (line.failed) continue;
            const auto file = fileOf(words.at(0), line);
            // A folder in the directory, such as the one for print jobs, is none of its files.
            if (!file || (!file->first.empty() && !file->second && !names.contains(file->first))) continue;
            // An empty name is the directory itself. Flushing it settles names, while flushing a
            // file settles contents, so they become different events.
            Event event{{file->first.empty() ? Kind::FlushDirectory : Kind::Flush, file->first}};
            event.deleted = file->second;
            add(std::move(event));
        } else if (call == "rename" || call == "renameat" || call == "renameat2") {
            if (line.failed) continue;
            const bool at = call != "rename";
            const std::string from = at ? pathOf(words.at(0), words.at(1), line) : words.at(0).text;
            const std::string to = at ? pathOf(words.at(2), words.at(3), line) : words.at(1).text;
            const auto fromName = nameOf(from);
            const auto toName = nameOf(to);
            if (!fromName && !toName) continue;
            // A file crossing the border would bring in or take away contents that the trace does
            // not show. `renameat2` is refused even between two names inside, since its flags can
            // give it another meaning, such as an exchange.
            if (!fromName || !toName || call == "renameat2")
                Unknown("a rename into or out of the directory", line.text);
            names.erase(*fromName);
            names.insert(*toName);
            Event event{{Kind::Rename, *toName}};
            event.call.from = *fromName;
            add(std::move(event));
        } else if (call == "unlink" || call == "unlinkat") {
            if (line.failed) continue;
            const bool at = call == "unlinkat";
            const auto name = nameOf(at ? pathOf(words.at(0), words.at(1), line) : words.at(0).text);
            if (!name) continue;
            // The only flag value accepted is 0, a plain file removal.
            if (at && words.at(2).text != "0") Unknown("the removal of a folder", line.text);
            names.erase(*name);
            add({{Kind::Remove, *name}});
        } else if (call == "mmap") {
            // The fifth argument is the mapped descriptor. A shared writable mapping changes the
            // file through memory, with no call in the trace to replay; a private one never
            // reaches the file.
            if (line.failed || words.size() < 5 || !words.at(4).path || !fileOf(words.at(4), line)) continue;
            if (HasFlag(words.at(2), "PROT_WRITE") && HasFlag(words.at(3), "MAP_SHARED"))
                Unknown("a writable shared mapping", line.text);
        } else if (call == "sync" || call == "syncfs" || call == "io_uring_setup") {
            // A global sync or a ring set up for queued operations would flush or write outside
            // the calls that the model follows, so a successful one ends the replay.
            if (!line.failed) Unknown(call, line.text);
        } else if (call != "sync_file_range") {
            // Of the rest, only those that touch the directory matter, and the model makes none of them.
            for (const Word& word : words) {
                // Truncation by path, links, node creation and folder removal arrive here, as does
                // any other unhandled call. `sync_file_range` is let through without an event, so
                // the writes it covers stay pending and can still be lost.
                if ((word.path && fileOf(word, line)) || (word.quoted && nameOf(word.text)))
                    Unknown(call, line.text);
            }
        }
    }
    model_ = std::move(model);
}

namespace {

/// What a cut does with one write or truncation made since its file's last flush.
struct Fate {
    enum Kind { Kept, Lost, FirstPartKept, LastPartKept } kind = Kept;
    std::uint64_t boundary = 0;  ///< Of a torn write, the offset in the file at which it is torn.
};

/// Follows the files and names call by call, and builds the states that a cut leaves.
class Disk {
public:
    explicit Disk(const DirectoryState& before) {
        for (const auto& [name, content] : before) {
            // What was there before the trace counts as flushed, both content and name, so no cut
            // can take it back.
            names_[name] = NewFile(content);
        }
        flushedNames_ = names_;
    }

    void Apply(const Event& event, const std::string& line) {
        using Kind = TracedCall::Kind;
        const TracedCall& call = event.call;
        switch (call.kind) {
            case Kind::Create: {
                // The flushed content of a new file is empty. If its creation survives but its
                // writes do not, the state has an empty file.
                const int file = NewFile(std::make_shared<const std::string>());
                names_[call.name] = file;
                pendingNames_.push_back({Kind::Create, call.name, "", file});
                return;
            }
            case Kind::Write:
            case Kind::Truncate: {
                const int file = FileOf(call.name, event.deleted, line);
                // Contents are not changed yet. The write is only recorded, and `Content` applies
                // it, drops it or tears it later for each choice.
                writes_.push_back({file, call.kind == Kind::Truncate, call.offset,
                                   call.kind == Kind::Truncate ? std::string{} : event.bytes, call.length,
                                   line});
                files_[file].pending.push_back(static_cast<int>(writes_.size()) - 1);
                return;
            }
            case Kind::Flush: {
                File& file = files_[FileOf(call.name, event.deleted, line)];
                // Folds the pending writes, all kept, into the flushed content. The names are left
                // alone: a newly created file that was flushed can still vanish until the
                // directory is flushed too.
                file.flushed = std::make_shared<const std::string>(Content(file, {}, Fate::Kept));
                file.pending.clear();
                return;
            }
            case Kind::FlushDirectory:
                // Settles the names only; writes pending in the files stay at risk.
                flushedNames_ = names_;
                pendingNames_.clear();
                return;
            case Kind::Rename: {
                const int file = FileOf(call.from, false, line);
                // The replaced file is noted before its name is taken over, since a descriptor
                // still open on it may go on writing or flushing.
                if (const auto replaced = names_.find(call.name); replaced != names_.end())
                    removed_[call.name] = replaced->second;
                names_.erase(call.from);
                names_[call.name] = file;
                pendingNames_.push_back({Kind::Rename, call.name, call.from, file});
                return;
            }
            case Kind::Remove: {
                const int file = FileOf(call.name, false, line);
                removed_[call.name] = file;
                names_.erase(call.name);
                pendingNames_.push_back({Kind::Remove, call.name, "", file});
                return;
            }
        }
    }

    /// Hands `take` each state that a cut can now leave: what the cut keeps, loses and tears, in words, and
    /// the choice that builds it.
    template <typename Take>
    void Cuts(const Take& take) const {
        std::vector<int> pending;  // Every write since its file's flush, oldest first.
        std::vector<int> filesWritten;
        for (std::size_t file = 0; file < files_.size(); ++file) {
            if (files_[file].pending.empty()) continue;
            filesWritten.push_back(static_cast<int>(file));
            pending.insert(pending.end(), files_[file].pending.begin(), files_[file].pending.end());
        }
        // The writes were collected file by file. With writes 0 and 3 in one file and 1 and 2 in
        // another, sorting restores 0, 1, 2, 3, the order of the calls, because the numbers are
        // indexes into `writes_`.
        std::ranges::sort(pending);
        const std::size_t changes = pendingNames_.size();
        const auto all = [&](Fate::Kind kind) { return Choice{{}, kind, std::vector<bool>(changes, true)}; };

        take("all kept", all(Fate::Kept));
        // With nothing pending, the flushed state is the only one a cut can leave.
        if (pending.empty() && changes == 0) return;
        Choice lostAll = all(Fate::Lost);
        lostAll.kept.assign(changes, false);
        take("all lost", lostAll);
        // Contents and names reach the disk independently, so the two crosswise cases are tried
        // too. With only one kind pending they would repeat the two states above.
        if (!pending.empty() && changes > 0) {
            take("every write lost, every name kept", all(Fate::Lost));
            Choice namesLost = all(Fate::Kept);
            namesLost.kept.assign(changes, false);
            take("every write kept, every name undone", namesLost);
        }
        for (const int write : pending) {
            Choice choice = all(Fate::Kept);
            // All other writes stay, later ones included, which covers a disk that completes
            // writes out of order.
            choice.fates[write] = {Fate::Lost};
            take(Concat(writes_[write].text(*this), " lost"), choice);
        }
        for (std::size_t change = 0; change < changes; ++change) {
            Choice alone = all(Fate::Kept);
            alone.kept[change] = false;
            take(Concat(pendingNames_[change].text(), " undone"), alone);
            if (!pending.empty()) {
                Choice withoutWrites = alone;
                withoutWrites.rest = Fate::Lost;
                take(Concat(pendingNames_[change].text(), " undone, every write lost"), withoutWrites);
            }
            // For the first change this would undo all names, a case already handed over above.
            if (change == 0) continue;
            Choice later = all(Fate::Kept);
            // Keeps a prefix of the changes. With three of them and `change` at 1, only the first
            // is kept.
            std::fill(later.kept.begin() + static_cast<std::ptrdiff_t>(change), later.kept.end(), false);
            take(Concat("the names from ", pendingNames_[change].text(), " on undone"), later);
        }
        for (const int file : filesWritten) {
            // With a single written file, both cases would repeat ones already tried.
            if (filesWritten.size() < 2) break;
            take(Concat("all written to ", NameOf(file), " lost"), OnlyFile(file, pending, Fate::Lost));
            take(Concat("only what was written to ", NameOf(file), " kept"),
                 OnlyFile(file, pending, Fate::Kept));
        }
        for (const int write : pending) {
            for (const std::uint64_t boundary : Boundaries(writes_[write])) {
                // Either side of the boundary may be the one that reached the disk, so each
                // boundary gives two states.
                for (const Fate::Kind half : {Fate::FirstPartKept, Fate::LastPartKept}) {
                    const std::string torn =
                        Concat(writes_[write].text(*this), " torn at ", std::to_string(boundary), ", its ",
                               half == Fate::FirstPartKept ? "first" : "last", " part kept");
                    Choice choice = all(Fate::Kept);
                    choice.fates[write] = {half, boundary};
                    take(torn, choice);
                    for (const int other : filesWritten) {
                        if (!Companions(NameOf(other), NameOf(writes_[write].file))) continue;
                        // A torn write is also combined with the loss of the companion file's
                        // pending writes, so that a data file and its index are seen out of step
                        // while one of them is half written.
                        Choice without = OnlyFile(other, pending, Fate::Lost);
                        without.fates[write] = {half, boundary};
                        take(Concat(torn, ", all written to ", NameOf(other), " lost"), without);
                    }
                }
            }
        }
    }

    // Valid only for the `Disk` as it was when the choice was made: the keys are indexes into
    // `writes_`, and `kept` needs one entry for each pending change of a name.
    struct Choice {
        std::map<int, Fate> fates;  ///< Of the writes that do not meet the rest's fate.
        Fate::Kind rest = Fate::Kept;
        std::vector<bool> kept;  ///< Of each change of a name since the directory's flush.
    };

    /// What a kill leaves now.
    DirectoryState Killed() const {
        // A kill ends the process but not the system, which still holds what finished calls gave
        // it, so no pending change is lost.
        return Build({{}, Fate::Kept, std::vector<bool>(pendingNames_.size(), true)});
    }

    // Starts from the flushed names, replays the kept changes in order, and only then builds
    // contents for the files that still have a name. Files without pending writes share their
    // stored content instead of copying it.
    DirectoryState Build(const Choice& choice) const {
        std::map<std::string, int> names = flushedNames_;
        for (std::size_t change = 0; change < pendingNames_.size(); ++change) {
            if (choice.kept[change]) pendingNames_[change].Replay(names);
        }
        DirectoryState state;
        for (const auto& [name, file] : names) {
            const File& one = files_[file];
            state[name] = one.pending.empty()
                              ? one.flushed
                              : std::make_shared<const std::string>(Content(one, choice.fates, choice.rest));
        }
        return state;
    }

private:
    struct File {
        std::shared_ptr<const std::string> flushed;
        // Indexes into `writes_` since the last flush, in call order, which `Content` relies on to
        // let later writes overlay earlier ones.
        std::vector<int> pending;
        // The name by which the latest write, flush, rename or removal reached the file. It keeps
        // descriptions readable after the name itself is gone, and is empty until the first such
        // call.
        std::string lastName;
    };

    struct Write {
        int file;
        bool truncates;
        std::uint64_t offset;
        std::string bytes;
        // For a truncation, the new size of the file; for a write, the number of bytes written.
        std::uint64_t length;
        std::string line;

        std::string text(const Disk& disk) const {
            return truncates ? Concat("truncation of ", disk.NameOf(file), " to ", std::to_string(length))
                             : Concat("write of ", disk.NameOf(file), " at ", std::to_string(offset), "+",
                                      std::to_string(length));
        }
    };

    struct NameChange {
        TracedCall::Kind kind;
        std::string name;
        std::string from;
        // The file itself, not its name, decides in `Replay` whether a rename or removal still
        // applies.
        int file;

        std::string text() const {
            switch (kind) {
                case TracedCall::Kind::Create: return Concat("creation of ", name);
                case TracedCall::Kind::Rename: return Concat("rename of ", from, " to ", name);
                default: return Concat("removal of ", name);
            }
        }

        /// A change whose file is not where it found it, since an earlier one was undone, is undone too.
        void Replay(std::map<std::string, int>& names) const {
            // Suppose `t` is created and renamed over `a`. If only the creation is undone, the
            // rename finds no `t`, does nothing, and `a` still stands for its old file.
            switch (kind) {
                case TracedCall::Kind::Create:
                    // The name can already be taken when an earlier removal or rename of the old
                    // file was undone; the old file then stays.
                    if (!names.contains(name)) names[name] = file;
                    return;
                case TracedCall::Kind::Rename:
                    if (const auto found = names.find(from); found != names.end() && found->second == file) {
                        names.erase(found);
                        names[name] = file;
                    }
                    return;
                default:
                    // If a rename over `a` was undone, `a` is the older file again and the later
                    // removal of the newer one must not touch it.
                    if (const auto found = names.find(name); found != names.end() && found->second == file)
                        names.erase(found);
                    return;
            }
        }
    };

    int NewFile(std::shared_ptr<const std::string> content) {
        // Entries are never taken out, so an index stays valid for removed files and for those
        // whose name a cut may bring back.
        files_.push_back({std::move(content), {}, ""});
        return static_cast<int>(files_.size()) - 1;
    }

    int FileOf(const std::string& name, bool deleted, const std::string& line) {
        // A new file may have the same name as a removed one, so the flag picks the map.
        // `removed_` remembers one file for each name, the latest to lose it.
        const std::map<std::string, int>& where = deleted ? removed_ : names_;
        const auto found = where.find(name);
        if (found == where.end()) Unknown("a file that is not there", line);
        files_[found->second].lastName = name;
        return found->second;
    }

    std::string NameOf(int file) const { return files_[file].lastName; }

    /// Two files of one keyed file, or of its working copy: a data file and its index.
    static bool Companions(std::string_view one, std::string_view other) {
        // Compares what stands before the first dot, so `a.dat` and `a.idx` belong together, and a
        // file is never its own companion.
        return one != other && one.substr(0, one.find('.')) == other.substr(0, other.find('.'));
    }

    std::string Content(const File& file, const std::map<int, Fate>& fates, Fate::Kind rest) const {
        std::string content = *file.flushed;
        for (const int number : file.pending) {
            const auto given = fates.find(number);
            // A write without an entry of its own meets the common fate, which lets a choice list
            // only the exceptions.
            const Fate fate = given == fates.end() ? Fate{rest} : given->second;
            const Write& write = writes_[number];
            if (fate.kind == Fate::Lost) continue;
            if (write.truncates) {
                // Works in both directions: a shorter length cuts the content and a longer one
                // fills it with zeros. A truncation is never torn, as `Boundaries` gives none for
                // it.
                content.resize(write.length, '\0');
                continue;
            }
            std::uint64_t from = write.offset;
            std::uint64_t to = write.offset + write.bytes.size();
            if (fate.kind == Fate::FirstPartKept) to = fate.boundary;
            // For 1000 bytes written at 500 and torn at 1024, the first part covers 500 to 1024,
            // or 524 bytes, and the last part covers 1024 to 1500, or 476 bytes taken from index
            // 524 of the data.
            if (fate.kind == Fate::LastPartKept) from = fate.boundary;
            // A kept part may begin beyond the present end when an earlier write was lost or the
            // first half is missing; the gap reads as zeros.
            if (content.size() < to) content.resize(to, '\0');
            content.replace(from, to - from, write.bytes, from - write.offset, to - from);
        }
        return content;
    }

    // The named file's writes get `kind` and all others the opposite: `Lost` loses that file
    // alone, `Kept` keeps nothing but that file. All name changes are kept.
    Choice OnlyFile(int file, const std::vector<int>& pending, Fate::Kind kind) const {
        Choice choice{
            {}, kind == Fate::Kept ? Fate::Lost : Fate::Kept, std::vector<bool>(pendingNames_.size(), true)};
        for (const int write : pending) {
            if (writes_[write].file == file) choice.fates[write] = {kind};
        }
        return choice;
    }

    /// The sector boundaries inside a write, no more than `kMostTears` of them, spread over it.
    static std::vector<std::uint64_t> Boundaries(const Write& write) {
        std::vector<std::uint64_t> all;
        if (write.truncates) return all;
        // The first boundary lies strictly after the start of the write. 1000 bytes at 500 give
        // 512 and 1024, while 512 bytes at 512 fill one sector exactly and give none.
        for (std::uint64_t at = (write.offset / kSector + 1) * kSector;
             at < write.offset + write.bytes.size(); at += kSector)
            all.push_back(at);
        if (all.size() <= kMostTears) return all;
        std::vector<std::uint64_t> some;
        // Both the first and the last boundary are always chosen. Of 16, the indexes 0, 2, 4, 6,
        // 8, 10, 12 and 15 are taken.
        for (std::size_t i = 0; i < kMostTears; ++i)
            some.push_back(all[i * (all.size() - 1) / (kMostTears - 1)]);
        return some;
    }

    std::vector<File> files_;
    std::vector<Write> writes_;
    std::map<std::string, int> names_;
    std::map<std::string, int> flushedNames_;
    std::vector<NameChange> pendingNames_;
    /// The file that each name last stood for before it was removed or renamed over.
    std::map<std::string, int> removed_;
};

// Starting from `also` makes equal directories count as different when that text differs. The
// multiplication wraps, which is well defined for unsigned numbers.
std::uint64_t HashOf(const DirectoryState& state, const std::string& also) {
    std::uint64_t hash = std::hash<std::string>{}(also);
    for (const auto& [name, content] : state) {
        hash = hash * 1000003 ^ std::hash<std::string>{}(name);
        hash = hash * 1000003 ^ std::hash<std::string>{}(*content);
        hash = hash * 1000003 ^ content->size();
    }
    return hash;
}

}  // namespace

// Replays the first `calls` events from the beginning: 0 gives the directory as it was before the
// trace, and a number beyond the events throws from `at`.
DirectoryState PowerCuts::Killed(int calls) const {
    Disk disk{model_->before};
    for (int call = 0; call < calls; ++call)
        disk.Apply(model_->events.at(call), model_->events.at(call).call.text());
    return disk.Killed();
}

// One `Disk` is carried through all events and cut after each. The optional `also` is asked about
// each candidate, including those then dropped as repeats, and its answer becomes part of what
// makes a state distinct.
std::vector<CutState> PowerCuts::States(const std::function<std::string(const CutState&)>& also) const {
    std::vector<CutState> states;
    std::unordered_set<std::uint64_t> seen;
    Disk disk{model_->before};
    for (std::size_t call = 0; call < model_->events.size(); ++call) {
        const Event& event = model_->events[call];
        disk.Apply(event, event.call.text());
        disk.Cuts([&](const std::string& what, const Disk::Choice& choice) {
            // The call number counts from 1, so passing it to `Killed` replays up to and including
            // the call after which the cut came.
            CutState state{static_cast<int>(call) + 1, Concat("after ", event.call.text(), ": ", what),
                           disk.Build(choice)};
            // The first cut that leads to a state gives it its number and description; later ones
            // with the same hash are dropped.
            if (seen.insert(HashOf(state.files, also ? also(state) : "")).second)
                states.push_back(std::move(state));
        });
    }
    return states;
}

}  // namespace ordax::test
