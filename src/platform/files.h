// The data directory. Files are named by bare names, which match without regard to case, and a call
// that fails raises the error number that the programs know (53, 57, 61, 67 or 70). A symbolic link is
// never followed: to open one is an error, and to replace or remove one leaves what it points to alone.
//
// Whoever reads or walks a whole file says the most that its format allows, and a larger file is damage
// (`FileTooLargeError`), named before any of it is read: never an allocation failure, nor a walk of a
// terabyte.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.h"

namespace ordax {

enum class Change {
    Create,
    Write,
    Flush,
    Rename,
    Remove,
    Check,  ///< Asks whether the directory and some files may be written; a gate that throws says no.
};

/// Is told of every change just before it is made, and may stop it by throwing. This is the seam
/// through which tests fill the disk or end the process at a chosen moment.
using ChangeGate = std::function<void(Change change, std::string_view name)>;

enum class OpenMode {
    Read,            ///< The file must exist.
    Update,          ///< The file must exist. If it is write-protected, the first write is what fails.
    UpdateOrCreate,  ///< As `Update`, but a missing file is created empty.
    Replace,         ///< A new, empty file takes the place of any old one.
    ReplacePrivate,  ///< As `Replace`, and only its owner may read it.
};

class Files;

/// What a file holds, in brief: enough to tell whether it still holds, or already holds, a content.
struct FileStamp {
    std::uint64_t size = 0;
    std::uint64_t checksum = 0;

    static FileStamp Of(std::string_view content);
    bool operator==(const FileStamp&) const = default;
};

/// Which file a name stands for, and when it last changed in any way: what no copy of the file keeps, for a
/// copy is another file, and copying into this one changes it.
struct FileIdentity {
    std::uint64_t inode = 0;
    std::uint64_t changed = 0;  ///< The time of its last change of status, in nanoseconds.

    bool operator==(const FileIdentity&) const = default;
};

/// An open file. Nothing is buffered.
class File {
public:
    const std::string& name() const { return name_; }
    std::uint64_t size() const;
    /// What lies past the end of the file reads as zeros.
    void Read(std::uint64_t offset, std::span<char> bytes) const;
    void Write(std::uint64_t offset, std::string_view bytes);
    /// Claims the disk space for a file of `length` bytes, so that writes within it cannot fill the disk.
    void Reserve(std::uint64_t length);
    /// As `Reserve`, but the file keeps its size. Where the host cannot claim space, nothing is claimed.
    void Claim(std::uint64_t length);
    void Truncate(std::uint64_t length);
    /// Returns when all that was written is on the disk.
    void Sync();
    /// Of a file of at most `most` bytes.
    FileStamp Stamp(std::uint64_t most) const;
    FileIdentity identity() const;
    /// Has the disk begin on a part of the file, so that `Sync()` will have less to wait for.
    void StartWriteBack(std::uint64_t offset, std::uint64_t length) const;
    /// All of a file that is not empty, as it is from moment to moment; null where the host cannot do that.
    /// The caller has held its size to the bound of its format.
    std::shared_ptr<const char> Map() const;
    /// True when its name has come to stand for another file, or for none, since it was opened.
    bool IsSuperseded() const;
    /// False for a file that is write-protected, or was opened only to be read.
    bool writable() const;

    int descriptor() const { return descriptor_.get(); }
    Descriptor TakeDescriptor() && { return std::move(descriptor_); }

private:
    friend class Files;
    File(const Files& files, std::string_view name, Descriptor descriptor);

    const Files* files_;
    std::string name_;
    Descriptor descriptor_;
};

class Files {
public:
    /// `dataPath` ends in a slash. With an empty one every call fails, so nothing is ever touched.
    explicit Files(std::string dataPath, ChangeGate gate = {});
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    const std::string& dataPath() const { return dataPath_; }

    File Open(std::string_view name, OpenMode mode) const;
    bool Exists(std::string_view name) const;
    /// Whether the name stands, at this moment, for the file that is open under `descriptor`.
    bool StandsFor(std::string_view name, int descriptor) const;
    /// The names in the directory, sorted.
    std::vector<std::string> List() const;

    /// All of a file that its format holds to `most` bytes. A longer one is damage, and none of it is read.
    std::string ReadAll(std::string_view name, std::uint64_t most) const;
    /// Nothing when there is no such file. Of a file that no writer makes longer than `most` bytes, it reads
    /// only the first `most + 1`, which tells the caller of a longer one without reading what may be
    /// terabytes: for a caller that names such a file in words of its own.
    std::optional<std::string> ReadIfThere(std::string_view name, std::uint64_t most) const;
    /// Nothing when there is no such file.
    std::optional<std::uint64_t> SizeOf(std::string_view name) const;
    /// Nothing when there is no such file. One longer than `most` bytes is damage, and none of it is read.
    std::optional<FileStamp> StampOf(std::string_view name, std::uint64_t most) const;
    /// A file's name, and the most bytes that its format allows.
    struct Bounded {
        std::string name;
        std::uint64_t most = 0;
    };
    /// `StampOf` each of the files, side by side: reading the large files is what takes the time.
    std::vector<std::optional<FileStamp>> StampsOf(std::span<const Bounded> files) const;
    /// For working files: a crash may leave the file incomplete.
    void WriteAll(std::string_view name, std::string_view content) const;
    /// For live files: whatever happens, the file has its old content or all of the new one.
    void WriteAtomically(std::string_view name, std::string_view content) const;
    /// Likewise, for a file that `fill` writes under the draft name it is given.
    void BuildAtomically(std::string_view name,
                         const std::function<void(const std::string& draft)>& fill) const;
    /// Of a source that its format holds to `most` bytes; a longer one is damage, and nothing is copied.
    void Copy(std::string_view source, std::string_view target, std::uint64_t most) const;

    /// Gives `heir` the permissions, group and owner of `name`, as far as this user may and both exist.
    void PassOnPermissions(std::string_view name, std::string_view heir) const;
    /// Takes the place of any file named `to` in one step, and keeps that file's permissions.
    void Rename(std::string_view from, std::string_view to) const;
    /// A file that does not exist is no error.
    void Remove(std::string_view name) const;
    /// Ignores every failure.
    void RemoveQuietly(std::string_view name) const;
    /// Returns when all renames and removals are on the disk.
    void SyncDirectory() const;

    /// Raises error 70 unless this user may write in the directory and write each of `names` that exists.
    /// It asks the host, as a write would, after the gate has heard of it as one `Change::Check`.
    void RequireWritable(std::span<const std::string> names) const;

    /// Passes a change through the gate.
    void Announce(Change change, std::string_view name) const;

private:
    /// The host's path for `name`, spelt as the file is if it exists.
    std::string PathOf(std::string_view name) const;

    std::string dataPath_;
    ChangeGate gate_;
};

/// True for a name that cannot lead out of its directory.
bool IsBareName(std::string_view name);

enum class Sharing {
    Group,    ///< Open to the group of a directory that its group may write, whatever the umask.
    Private,  ///< Only its owner may read it.
};

/// Opens a file by a path of the host, creating it if it is missing; `flags` are those of `open`.
/// Every file that the programs make is made here, so that the books stay open to the group that
/// shares them even when one member's umask would close them.
Descriptor CreateHostFile(const std::string& path, int flags, Sharing sharing = Sharing::Group);
/// Makes a folder by a path of the host, open to the group as a file is. A folder that is already
/// there is left as it is.
void MakeHostFolder(const std::string& path);

/// Opens a file of records. Unless the mode makes one, a missing file is lost records.
File OpenRecords(const Files& files, std::string_view name, OpenMode mode);

/// The number of records in a file of `size` bytes. One of more than 32,767 records, or that ends inside a
/// record, is lost records. (To write record 32,768 is error 61: the file is full.)
int CountRecords(const std::string& name, std::uint64_t size, std::size_t recordLength);

/// Calls `visit` with each record of the file and its number, reading in large blocks.
void ScanRecords(const File& file, std::size_t recordLength,
                 const std::function<void(int number, std::string_view image)>& visit);

}  // namespace ordax
