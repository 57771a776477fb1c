// All that a program can reach: the CommonBlock and the host. A program is a function from a
// Workstation to the HandOver that names the program to run next.
#pragma once

#include <functional>
#include <string>

#include "common/common_block.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/locks.h"

namespace ordax {

struct HandOver {
    std::string program;  ///< Empty: the run ends.
    bool withBlock = true;
    std::string farewell;  ///< For the operator, once the run has ended in failure.

    static HandOver End(std::string_view farewell = "") { return {"", false, std::string{farewell}}; }
};

struct Workstation {
    CommonBlock& block;
    Console& console;
    Clock& clock;
    const Files& files;
    Locks& locks;
    std::function<bool(std::string_view program)> canStart;
    std::string helpFolder = "./";

    /// The hand-over to `program`, or the end of the run if the name is empty. A name with a path in it
    /// and a program that is not installed raise their error here, where the caller's trap sees it.
    HandOver HandOverTo(std::string_view program) const;
    HandOver HandOverToNext() const { return HandOverTo(block.nextProgram); }
    /// Starts the menu afresh, without the block.
    HandOver RunMenuStart() const;
};

using Program = HandOver (*)(Workstation& station);

}  // namespace ordax
