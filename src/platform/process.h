// A program as a process of the host.
//
// Handing over is an exec of a program from our own folder. The block, the screen, the terminal's first
// settings and the locks travel in inherited descriptors, so the screen stays as it is, the locks are
// never let go, and nothing is left on the disk.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host_terminal.h"
#include "platform/workstation.h"

namespace ordax {

/// What one program leaves to the next. All of it is empty in a program that was started alone.
struct Inheritance {
    CommonBlock block;
    Screen screen;
    HostTerminal::State terminal;
    int lockDescriptor = -1;
    Access access = Access::None;
};

/// Takes over what the previous program left. Call it once.
Inheritance ReceiveInheritance();

/// The bytes in which an inheritance travels to the next program, and the inheritance that they hold. Bytes
/// that do not hold exactly one inheritance give nothing, and the program starts as if alone.
std::string PackInheritance(const Inheritance& inheritance);
std::optional<Inheritance> UnpackInheritance(std::string_view bytes);

/// Runs `program` on the host and hands over. Returns, with the exit status, only when the run ends.
/// An exception that reaches it ends the run with one line on standard error.
int RunProcess(Inheritance inheritance, const std::function<HandOver(Workstation&)>& program);

/// The folder that holds the programs and their help files, with its closing slash.
std::string ProgramFolder();

}  // namespace ordax
