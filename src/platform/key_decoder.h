// From the bytes that terminals send to key presses. Knows the sequences of xterm and its relatives,
// of tmux and screen, of rxvt and of the Linux console, whichever of them TERM claims to be.
#pragma once

#include <optional>
#include <string>

#include "common/keys.h"

namespace ordax {

/// Takes the first key off `input`. While `moreMayFollow`, the beginning of a sequence is left where it
/// is and nothing is returned; once the terminal has fallen silent a lone escape byte is the Esc key.
std::optional<KeyCode> TakeKey(std::string& input, bool moreMayFollow);

}  // namespace ordax
