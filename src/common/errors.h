// The one exception that programs raise and that their error traps catch.
#pragma once

#include <stdexcept>
#include <string>

#include "common/text.h"

namespace ordax {

/// The numbers that error reports show and that support staff know.
enum ErrorNumber : int {
    ErrIllegalValue = 5,
    ErrOverflow = 6,
    ErrDeviceTimeout = 24,
    ErrDeviceFault = 25,
    ErrOutOfPaper = 27,
    ErrFileNotFound = 53,
    ErrDeviceIo = 57,
    ErrDiskFull = 61,
    ErrPastEndOfFile = 62,
    ErrBadFileName = 64,
    ErrTooManyFiles = 67,
    ErrPermissionDenied = 70,
    ErrDiskNotReady = 71,
    ErrDiskMedia = 72,
    ErrHandleTable = 111,
    ErrDictionaryEntry = 244,
    ErrNotStartedByMenu = 245,
    ErrNoFileNumber = 246,
    ErrIndexDamaged = 247,
    ErrNetworkCommit = 248,
    ErrLockFailed = 249,
    ErrFilesMustBeReindexed = 250,
    ErrRenameFailed = 251,
    ErrFileOperation = 252,  ///< The record manager was asked for an operation that it does not perform.
};

/// An error with its number, its place (the source line that raised it) and, as `what()`, one line of
/// plain words that names the file or the value concerned.
class ProgramError : public std::runtime_error {
public:
    ProgramError(ErrorNumber number, const std::string& detail, int place = __builtin_LINE())
        : std::runtime_error{detail}, number_{number}, place_{place} {}

    ErrorNumber number() const { return number_; }
    int place() const { return place_; }

    bool isPrinterError() const {
        return number_ == ErrDeviceTimeout || number_ == ErrDeviceFault || number_ == ErrOutOfPaper;
    }

    /// Errors of the index engine are reported as a damaged index, whatever their number.
    bool insideIndex() const { return insideIndex_ || number_ == ErrIndexDamaged; }
    void MarkInsideIndex() { insideIndex_ = true; }

    /// The file at fault; empty when the error is not about one.
    const std::string& file() const { return file_; }
    ProgramError About(std::string_view file) && {
        file_ = file;
        return std::move(*this);
    }

    /// Only a backup can mend the file.
    bool recordsLost() const { return recordsLost_; }
    /// A job that has passed its point of no return is left, to be completed once the fault is put right.
    bool jobLeft() const { return jobLeft_; }
    ProgramError LeavesJob() && {
        jobLeft_ = true;
        return std::move(*this);
    }
    /// `finding` goes on from the file's name: "is missing".
    static ProgramError RecordsLost(ErrorNumber number, std::string_view file, std::string_view finding,
                                    int place = __builtin_LINE()) {
        ProgramError error{number, Concat(file, ' ', finding, ": records are lost.  Restore a backup."),
                           place};
        error.recordsLost_ = true;
        return std::move(error).About(file);
    }

private:
    ErrorNumber number_;
    int place_;
    std::string file_;
    bool insideIndex_ = false;
    bool recordsLost_ = false;
    bool jobLeft_ = false;
};

/// A link in the data directory could lead the next user's writes to any file of theirs.
inline ProgramError LinkError(ErrorNumber number, std::string_view name, int place = __builtin_LINE()) {
    return ProgramError{
        number, Concat(name, " is a symbolic link, which is not allowed in the data directory."), place}
        .About(name);
}

/// A file larger than its format allows. No writer makes one, and to read it all could take the memory or the
/// hours that a terabyte needs, so it is damage, named before any of it is read.
inline ProgramError FileTooLargeError(std::string_view fileName, int place = __builtin_LINE()) {
    return ProgramError::RecordsLost(ErrPastEndOfFile, fileName, "is larger than its format allows", place);
}

/// The error of an operation that would need record 32,768 of a file.
inline ProgramError FileFullError(const std::string& fileName, int place = __builtin_LINE()) {
    return ProgramError{ErrDiskFull, fileName + " is full: a file holds at most 32,767 records.", place}
        .About(fileName);
}

}  // namespace ordax
