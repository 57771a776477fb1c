/*
 * Turns bare names into paths of one directory and works on them by direct calls of the host.
 * `Files` resolves a name through `PathOf`, and `Open` checks what it found and hands out a
 * `File`, which owns its descriptor but only points back to its `Files`, and so must not outlive
 * it. Writes, flushes, renames and removals tell the gate first, so a gate that throws leaves that
 * step undone. Live content goes through a draft that is filled, flushed and renamed;
 * `SyncDirectory` is a separate last step for the caller.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <thread>

#include "common/checksum.h"
#include "common/text.h"

namespace ordax {
namespace {

constexpr std::size_t kChunkSize = std::size_t{256} * 1024;

struct stat StatusOf(const File& file) {
    struct stat status = {};
    if (::fstat(file.descriptor(), &status) != 0) throw LastHostError(file.name());
    return status;
}

// A link counts as there even when it points to nothing. Only ENOENT means absence: a folder that
// may not be searched throws, rather than pass for a missing file.
bool PathExists(const std::string& path) {
    struct stat status = {};
    if (::lstat(path.c_str(), &status) == 0) return true;
    if (errno != ENOENT) throw LastHostError(path);
    return false;
}

// Without O_NONBLOCK a pipe that has a data file's name would make us wait for ever.
constexpr int kPathFlags = O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;

int OpenPath(const std::string& path, int flags) { return ::open(path.c_str(), flags | kPathFlags); }

/// The directory in which a path of the host names a file or a folder.
std::string DirectoryOf(std::string_view path) {
    while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    return std::string{path.substr(0, std::max<std::size_t>(slash, 1))};
}

/// A directory that its group may write is that group's books, whatever the umask of one of its members.
/// `made` is what has just been made in it, and `rights` are those that the group then gets to it.
void ShareWithGroup(int made, const std::string& path, mode_t rights) {
    constexpr mode_t kGroupWrites = S_IRGRP | S_IWGRP;
    struct stat folder = {};
    struct stat status = {};
    if (::stat(DirectoryOf(path).c_str(), &folder) != 0 || (folder.st_mode & kGroupWrites) != kGroupWrites ||
        ::fstat(made, &status) != 0 || status.st_gid != folder.st_gid)
        return;
    // `fchmod` sets the whole mode, so the old bits go in again: 0600, made under umask 077,
    // becomes 0660. A setgid bit on a folder is kept the same way.
    if ((status.st_mode & rights) != rights)
        ::fchmod(made, (status.st_mode & (ACCESSPERMS | S_ISGID)) | rights);
}

}  // namespace

FileStamp FileStamp::Of(std::string_view content) { return {content.size(), ChecksumOf(content)}; }

File::File(const Files& files, std::string_view name, Descriptor descriptor)
    : files_{&files}, name_{name}, descriptor_{std::move(descriptor)} {}

std::uint64_t File::size() const { return StatusOf(*this).st_size; }

bool File::IsSuperseded() const { return !files_->StandsFor(name_, descriptor()); }

bool File::writable() const { return (::fcntl(descriptor(), F_GETFL) & O_ACCMODE) == O_RDWR; }

// `pread` may return less than was asked for, so this goes on until the span is full or the file
// ends. Ten bytes from offset 95 of a file of 100 are five bytes and five zeros.
void File::Read(std::uint64_t offset, std::span<char> bytes) const {
    while (!bytes.empty()) {
        const ssize_t got = ::pread(descriptor(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (got < 0) throw LastHostError(name_);
        if (got == 0) break;
        bytes = bytes.subspan(got);
        offset += got;
    }
    std::ranges::fill(bytes, '\0');
}

void File::Write(std::uint64_t offset, std::string_view bytes) {
    files_->Announce(Change::Write, name_);
    while (!bytes.empty()) {
        const ssize_t put = ::pwrite(descriptor(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (put < 0) throw LastHostError(name_);
        bytes.remove_prefix(put);
        offset += put;
    }
}

void File::Reserve(std::uint64_t length) {
    // Zeros are really written, since a length set by `ftruncate` may leave a hole that still
    // needs disk space later. A file already long enough is left alone.
    if (const std::uint64_t end = size(); end < length) Write(end, std::string(length - end, '\0'));
}

void File::Claim(std::uint64_t length) {
    const std::uint64_t end = size();
    if (end >= length) return;
    files_->Announce(Change::Write, name_);
    const int failure = ::fallocate(descriptor(), FALLOC_FL_KEEP_SIZE, static_cast<off_t>(end),
                                    static_cast<off_t>(length - end));
    if (failure != 0 && errno != EOPNOTSUPP && errno != ENOSYS) throw LastHostError(name_);
}

void File::Truncate(std::uint64_t length) {
    files_->Announce(Change::Write, name_);
    if (::ftruncate(descriptor(), static_cast<off_t>(length)) != 0) throw LastHostError(name_);
}

void File::Sync() {
    files_->Announce(Change::Flush, name_);
    if (::fdatasync(descriptor()) != 0) throw LastHostError(name_);
}

FileStamp File::Stamp(std::uint64_t most) const {
    const std::uint64_t size = this->size();
    if (size > most) throw FileTooLargeError(name_);
    Checksum checksum;
    std::string chunk;
    // The step is the chunk just read: 600,000 bytes go as 262,144, 262,144 and 75,712. The size
    // is taken once, so a file that grows meanwhile does not prolong the walk.
    for (std::uint64_t offset = 0; offset < size; offset += chunk.size()) {
        chunk.resize(std::min<std::uint64_t>(kChunkSize, size - offset));
        Read(offset, chunk);
        checksum.Add(chunk);
    }
    return {size, checksum.value()};
}

FileIdentity File::identity() const {
    const struct stat status = StatusOf(*this);
    constexpr std::uint64_t kPerSecond = 1'000'000'000;
    return {status.st_ino, static_cast<std::uint64_t>(status.st_ctim.tv_sec) * kPerSecond +
                               static_cast<std::uint64_t>(status.st_ctim.tv_nsec)};
}

void File::StartWriteBack(std::uint64_t offset, std::uint64_t length) const {
    ::sync_file_range(descriptor(), static_cast<off_t>(offset), static_cast<off_t>(length),
                      SYNC_FILE_RANGE_WRITE);
}

std::shared_ptr<const char> File::Map() const {
    const std::size_t length = size();
    // The mapping outlives the descriptor and lasts until the last copy of the pointer goes.
    // Nobody may shorten the file meanwhile: touching a page past the new end raises SIGBUS.
    void* const bytes = ::mmap(nullptr, length, PROT_READ, MAP_SHARED | MAP_POPULATE, descriptor(), 0);
    if (bytes == MAP_FAILED) return nullptr;
    return {static_cast<const char*>(bytes), [bytes, length](const char*) { ::munmap(bytes, length); }};
}

Files::Files(std::string dataPath, ChangeGate gate)
    : dataPath_{std::move(dataPath)}, gate_{std::move(gate)} {}

File Files::Open(std::string_view name, OpenMode mode) const {
    const bool replace = mode == OpenMode::Replace || mode == OpenMode::ReplacePrivate;
    const std::string path = PathOf(name);
    const bool create = replace || (mode == OpenMode::UpdateOrCreate && !PathExists(path));
    int number = -1;
    if (create) {
        Announce(Change::Create, name);
        // Removing the old file instead of emptying it lets whoever has it open or mapped keep its
        // content, and takes away a link rather than its target.
        if (replace && ::unlink(path.c_str()) != 0 && errno != ENOENT) throw LastHostError(name);
        const Sharing sharing = mode == OpenMode::ReplacePrivate ? Sharing::Private : Sharing::Group;
        number = CreateHostFile(path, O_RDWR | kPathFlags, sharing).Release();
    } else {
        number = OpenPath(path, mode == OpenMode::Read ? O_RDONLY : O_RDWR);
        // A write-protected file is opened for reading instead, so it can still be read, and a
        // later write fails on the descriptor.
        if (number < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
            number = OpenPath(path, O_RDONLY);
    }
    if (number < 0 && errno == ELOOP) throw LinkError(ErrDeviceIo, name);
    if (number < 0) throw LastHostError(name);
    // Owned from here, so that the check below closes the descriptor when it throws. A folder or a
    // pipe can be opened for reading, and is refused only there.
    File file{*this, name, Descriptor{number}};
    if (!S_ISREG(StatusOf(file).st_mode))
        throw ProgramError{ErrDeviceIo, Concat(name, " is not a plain file.")}.About(name);
    return file;
}

bool Files::Exists(std::string_view name) const { return PathExists(PathOf(name)); }

bool Files::StandsFor(std::string_view name, int descriptor) const {
    struct stat named = {};
    struct stat opened = {};
    // Device and inode together tell one file from another. The open descriptor keeps its inode in
    // use, so a new file of that name cannot have been given the same number. A call that fails
    // counts as no.
    return ::lstat(PathOf(name).c_str(), &named) == 0 && ::fstat(descriptor, &opened) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

std::vector<std::string> Files::List() const {
    const auto close = [](DIR* opened) { ::closedir(opened); };
    const std::unique_ptr<DIR, decltype(close)> directory{::opendir(dataPath_.c_str())};
    if (!directory) throw LastHostError(dataPath_);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    std::ranges::sort(names);
    return names;
}

std::string Files::ReadAll(std::string_view name, std::uint64_t most) const {
    const File file = Open(name, OpenMode::Read);
    const std::uint64_t size = file.size();
    if (size > most) throw FileTooLargeError(name);
    std::string content(size, '\0');
    file.Read(0, content);
    return content;
}

namespace {

/// What `read` makes of the file; nothing when there is no such file, or it has just gone.
template <typename Read>
auto IfThere(const Files& files, std::string_view name, Read read) -> std::optional<decltype(read())> {
    try {
        return read();
    } catch (const ProgramError& error) {
        // The error number alone is not enough: the name must also be gone when asked for again.
        // Without a data path `Exists` throws in its turn, so that case never passes for a missing
        // file.
        if (error.number() == ErrFileNotFound && !files.Exists(name)) return std::nullopt;
        throw;
    }
}

}  // namespace

std::optional<std::string> Files::ReadIfThere(std::string_view name, std::uint64_t most) const {
    return IfThere(*this, name, [&] {
        const File file = Open(name, OpenMode::Read);
        // With `most` at 100, a file of 5,000 bytes gives 101 bytes, one too many, which the
        // caller can see.
        std::string content(std::min(file.size(), most + 1), '\0');
        file.Read(0, content);
        return content;
    });
}

std::optional<std::uint64_t> Files::SizeOf(std::string_view name) const {
    return IfThere(*this, name, [&] { return Open(name, OpenMode::Read).size(); });
}

std::optional<FileStamp> Files::StampOf(std::string_view name, std::uint64_t most) const {
    return IfThere(*this, name, [&] { return Open(name, OpenMode::Read).Stamp(most); });
}

std::vector<std::optional<FileStamp>> Files::StampsOf(std::span<const Bounded> files) const {
    constexpr std::size_t kMostAtOnce = 4;
    std::vector<std::optional<FileStamp>> stamps(files.size());
    std::vector<std::exception_ptr> failures(files.size());
    std::atomic<std::size_t> next = 0;
    // The shared counter hands each index to one thread, which alone writes the slots of that
    // index, so the vectors need no lock. A `ProgramError` is stored, since an exception that left
    // a thread's function would end the process.
    const auto stampSome = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            try {
                stamps[i] = StampOf(files[i].name, files[i].most);
            } catch (const ProgramError&) {
                failures[i] = std::current_exception();
            }
        }
    };
    {
        // Ten files on eight cores get four threads, three of them new. `hardware_concurrency` may
        // be 0; then none is started and this thread does all the work. Leaving the block joins
        // the others, so the results are complete before the failures are looked at.
        const std::size_t atOnce =
            std::min({kMostAtOnce, files.size(), std::size_t{std::thread::hardware_concurrency()}});
        std::vector<std::jthread> others;
        for (std::size_t i = 1; i < atOnce; ++i) others.emplace_back(stampSome);
        stampSome();
    }
    // Goes by the order of the files, not of time, so the threads do not decide which of several
    // errors is raised.
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
    return stamps;
}

void Files::WriteAll(std::string_view name, std::string_view content) const {
    Open(name, OpenMode::Replace).Write(0, content);
}

void Files::WriteAtomically(std::string_view name, std::string_view content) const {
    BuildAtomically(name, [&](const std::string& draft) { WriteAll(draft, content); });
}

void Files::BuildAtomically(std::string_view name,
                            const std::function<void(const std::string& draft)>& fill) const {
    // The draft's name is fixed, so two builds of one file must not run at once.
    const std::string draft = Concat(name, ".TMP");
    try {
        fill(draft);
        // `fill` must have made the draft by now. The flush has to come before the rename, or a
        // crash could leave the live name on content that never reached the disk.
        Open(draft, OpenMode::Update).Sync();
        Rename(draft, name);
    } catch (const ProgramError&) {
        RemoveQuietly(draft);
        throw;
    }
}

void Files::Copy(std::string_view source, std::string_view target, std::uint64_t most) const {
    // The source is opened and measured before the target is replaced, so a missing or overlong
    // source leaves the target as it was.
    const File from = Open(source, OpenMode::Read);
    const std::uint64_t size = from.size();
    if (size > most) throw FileTooLargeError(source);
    File to = Open(target, OpenMode::Replace);
    std::string chunk;
    for (std::uint64_t offset = 0; offset < size; offset += chunk.size()) {
        chunk.resize(std::min<std::uint64_t>(kChunkSize, size - offset));
        from.Read(offset, chunk);
        to.Write(offset, chunk);
    }
}

void Files::PassOnPermissions(std::string_view name, std::string_view heir) const {
    struct stat old = {};
    if (::lstat(PathOf(name).c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
    const Descriptor file{OpenPath(PathOf(heir), O_RDONLY)};
    if (!file) return;
    // Only root may give a file away, but every member of a group may give it that group.
    for (const uid_t owner : {old.st_uid, static_cast<uid_t>(-1)}) {
        // An owner of -1 leaves the owner as it is, so the second try hands over the group alone.
        if (::fchown(file.get(), owner, old.st_gid) == 0) break;
    }
    ::fchmod(file.get(), old.st_mode & ACCESSPERMS);
}

void Files::Rename(std::string_view from, std::string_view to) const {
    // Done first, so that the rights are settled before the file appears under the live name.
    PassOnPermissions(to, from);
    const std::string source = PathOf(from);
    const std::string target = PathOf(to);
    Announce(Change::Rename, to);
    if (std::rename(source.c_str(), target.c_str()) != 0) throw LastHostError(to);
}

void Files::Remove(std::string_view name) const {
    const std::string path = PathOf(name);
    if (!PathExists(path)) return;
    Announce(Change::Remove, name);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw LastHostError(name);
}

void Files::RemoveQuietly(std::string_view name) const {
    try {
        Remove(name);
    } catch (const ProgramError&) {
        // The caller has said that a file left behind does no harm.
    }
}

void Files::SyncDirectory() const {
    Announce(Change::Flush, "");
    if (!SyncFolder(dataPath_)) throw LastHostError(dataPath_);
}

void Files::RequireWritable(std::span<const std::string> names) const {
    Announce(Change::Check, "");
    // As the kernel would judge a write by this process: root passes, and a read-only mount does not.
    if (::faccessat(AT_FDCWD, dataPath_.c_str(), W_OK, AT_EACCESS) != 0) throw LastHostError(dataPath_);
    for (const std::string& name : names) {
        // `Update` falls back to reading, so a successful open proves nothing and `writable()`
        // must be asked. A missing file needs only the directory's permission, checked above.
        if (Exists(name) && !Open(name, OpenMode::Update).writable())
            throw ProgramError{ErrPermissionDenied, name + ": Permission denied"}.About(name);
    }
}

void Files::Announce(Change change, std::string_view name) const {
    if (gate_) gate_(change, name);
}

std::string Files::PathOf(std::string_view name) const {
    if (dataPath_.empty()) throw ProgramError{ErrFileNotFound, "There is no data directory."};
    if (!IsBareName(name))
        throw ProgramError{ErrBadFileName, Concat('"', name, "\" is not a bare file name.")};
    std::string path = Concat(dataPath_, name);
    // The exact spelling wins and costs one call; otherwise the whole directory is read. With
    // `Ledger.dat` on the disk, `LEDGER.DAT` gives the path of `Ledger.dat`. A name that matches
    // nothing comes back as it was given, ready to be created.
    if (PathExists(path)) return path;
    const std::string wanted = UpperCase(name);
    for (const std::string& spelling : List()) {
        if (spelling.size() == wanted.size() && UpperCase(spelling) == wanted) return dataPath_ + spelling;
    }
    return path;
}

Descriptor CreateHostFile(const std::string& path, int flags, Sharing sharing) {
    Descriptor file{::open(path.c_str(), flags | O_CREAT, sharing == Sharing::Private ? 0600 : 0666)};
    struct stat status = {};
    if (file && sharing == Sharing::Group && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode))
        ShareWithGroup(file.get(), path, S_IRGRP | S_IWGRP);
    return file;
}

void MakeHostFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) != 0) {
        if (errno == EEXIST) return;
        throw LastHostError(path);
    }
    const Descriptor folder{::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    if (folder) ShareWithGroup(folder.get(), path, S_IRWXG);
}

bool IsBareName(std::string_view name) {
    const auto allowed = [](char c) { return c > ' ' && c <= '~' && c != '/' && c != '\\' && c != ':'; };
    // Refusing a leading dot rules out `.` and `..`, and `allowed` rules out the separators:
    // `A.DAT` passes, `../A` and `A B` do not.
    return !name.empty() && !name.starts_with('.') && std::ranges::all_of(name, allowed);
}

File OpenRecords(const Files& files, std::string_view name, OpenMode mode) {
    const bool mustExist = mode == OpenMode::Read || mode == OpenMode::Update;
    if (mustExist && !files.Exists(name))
        throw ProgramError::RecordsLost(ErrFileNotFound, name, "is missing");
    return files.Open(name, mode);
}

int CountRecords(const std::string& name, std::uint64_t size, std::size_t recordLength) {
    // No writer gets so far: it is refused record 32,768 as the file is full.
    if (size > MostBytesOfRecords(recordLength)) throw FileTooLargeError(name);
    // `recordLength` must not be 0. With records of 128 bytes, 1,024 bytes are 8 records, while
    // 1,000 leave a rest of 104 and are refused.
    if (size % recordLength != 0)
        throw ProgramError::RecordsLost(ErrPastEndOfFile, name, "ends in the middle of a record");
    return static_cast<int>(size / recordLength);
}

void ScanRecords(const File& file, std::size_t recordLength,
                 const std::function<void(int number, std::string_view image)>& visit) {
    const std::uint64_t count = CountRecords(file.name(), file.size(), recordLength);
    std::string chunk;
    for (std::uint64_t done = 0; done < count;) {
        // Whole records only, and at least one however long it is: records of 100 bytes are read
        // up to 2,622 at a time, or 262,200 bytes.
        chunk.resize(std::min<std::uint64_t>(kChunkSize / recordLength + 1, count - done) * recordLength);
        file.Read(done * recordLength, chunk);
        for (std::size_t offset = 0; offset < chunk.size(); offset += recordLength) {
            // Numbers start at 1. The image points into `chunk`, which the next block overwrites,
            // so `visit` must copy what it wants to keep.
            visit(static_cast<int>(++done), std::string_view{chunk}.substr(offset, recordLength));
        }
    }
}

}  // namespace ordax
