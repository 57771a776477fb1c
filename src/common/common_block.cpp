/*
 * Checks how a program was started and finds the operator's message for an error number among the
 * texts that the block carries.
 */
#include "common/common_block.h"

namespace ordax {

void CommonBlock::RequireSuite() const {
    if (!startedBySuite()) {
        throw ProgramError{ErrNotStartedByMenu, "This program must be started from the menu: run ordax."};
    }
}

std::optional<std::string> CommonBlock::fileErrorText(ErrorNumber number) const {
    switch (number) {
        case ErrFileNotFound: return fileNotFoundText;
        case ErrDeviceIo: return deviceIoErrorText;
        case ErrDiskFull: return diskFullText;
        case ErrPastEndOfFile: return "Part of a file has been lost.  Press <Esc>.";
        case ErrTooManyFiles: return tooManyFilesText;
        case ErrPermissionDenied: return permissionDeniedText;
        case ErrDiskNotReady: return diskNotReadyText;
        case ErrDiskMedia: return diskMediaErrorText;
        // No value differs from an empty text, which is what a message that was never filled in
        // would give.
        default: return std::nullopt;
    }
}

}  // namespace ordax
