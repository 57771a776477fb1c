/*
 * Checks the next program's name before the run is handed over, so that a bad one raises its error
 * in the program that asked.
 */
#include "platform/workstation.h"

namespace ordax {

HandOver Workstation::HandOverTo(std::string_view program) const {
    if (program.empty()) return HandOver::End();
    if (!IsBareName(program))
        throw ProgramError{ErrBadFileName, Concat('"', program, "\" is not a program name.")};
    if (!canStart(program))
        throw ProgramError{ErrFileNotFound, Concat("The program ", program, " is not installed.")};
    return {std::string{program}, true, ""};
}

HandOver Workstation::RunMenuStart() const {
    block.nextProgram = kMenuProgram;
    // Sees the name with '$' added, while the block keeps it without.
    HandOver start = HandOverTo(block.nextProgram + '$');
    start.withBlock = false;
    return start;
}

}  // namespace ordax
