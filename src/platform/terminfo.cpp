#include "platform/terminfo.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "common/text.h"

// Last, because it defines a macro for every capability's long name.
#include <term.h>

namespace ordax {
namespace {

// Left to itself xterm sends Alt-1 as a character that keyboards have a key for too. Terminfo has no names
// for these: the first saves the mode before it sets it.
constexpr std::string_view kAltSendsEscape = "\x1b[?1036s\x1b[?1036h";
constexpr std::string_view kAltAsItWas = "\x1b[?1036r";

std::string TerminalName() {
    const char* const name = std::getenv("TERM");
    return name != nullptr ? name : "";
}

bool IsXterm() { return TerminalName().starts_with("xterm"); }

/// Empty when the terminal lacks it. Padding ("$<5>") is for printing terminals, and is dropped.
std::string Capability(const char* name) {
    const char* const value = ::tigetstr(name);
    std::string sequence = value != nullptr ? value : "";
    for (std::size_t at = sequence.find("$<"); at != std::string::npos; at = sequence.find("$<")) {
        const std::size_t end = sequence.find('>', at);
        sequence.erase(at, end == std::string::npos ? end : end - at + 1);
    }
    return sequence;
}

template <typename... Numbers>
std::string WithNumbers(const std::string& sequence, Numbers... numbers) {
    const char* const filled = ::tiparm(sequence.c_str(), numbers...);
    return filled != nullptr ? filled : "";
}

/// The PC counts blue, green, red; terminals count red, green, blue.
int TerminalColour(int pcColour) { return (pcColour & 0b1010) | (pcColour & 1) << 2 | (pcColour & 4) >> 2; }

}  // namespace

Terminfo::Terminfo() {
    int status = 0;
    if (::setupterm(nullptr, STDOUT_FILENO, &status) != 0 || Capability("cup").empty()) {
        throw std::runtime_error{
            Concat("cannot draw on a terminal of type \"", TerminalName(), "\"; try TERM=xterm-256color")};
    }
    colourCount_ = ::tigetnum("colors");
    moveTo_ = Capability("cup");
    plain_ = Capability("sgr0");
    bold_ = Capability("bold");
    blink_ = Capability("blink");
    reverse_ = Capability("rev");
    foreground_ = Capability("setaf");
    background_ = Capability("setab");
    showCursor_ = Capability("cnorm");
    hideCursor_ = Capability("civis");
}

Terminfo::~Terminfo() { ::del_curterm(cur_term); }

std::string Terminfo::Enter() const {
    return Concat(Capability("smcup"), Capability("rmam"), hideCursor_, IsXterm() ? kAltSendsEscape : "");
}

std::string Terminfo::Leave() const {
    return Concat(IsXterm() ? kAltAsItWas : "", Clear(), Capability("smam"), showCursor_,
                  Capability("rmcup"));
}

std::string Terminfo::Clear() const { return Concat(plain_, MoveTo(0, 0), Capability("ed")); }

std::string Terminfo::Cursor(bool shown) const { return shown ? showCursor_ : hideCursor_; }

std::string Terminfo::MoveTo(int row, int column) const { return WithNumbers(moveTo_, row, column); }

std::string Terminfo::Colours(Colour colour) const {
    const bool sixteen = colourCount_ >= 16;
    const int mask = sixteen ? 15 : 7;
    std::string sequence = plain_;
    if ((colour.fore & kBlink) != 0) sequence += blink_;
    if (!sixteen && (colour.fore & 8) != 0) sequence += bold_;
    if (colourCount_ < 8) return colour.back != 0 ? sequence + reverse_ : sequence;
    return Concat(sequence, WithNumbers(foreground_, TerminalColour(colour.fore & mask)),
                  WithNumbers(background_, TerminalColour(colour.back & mask)));
}

}  // namespace ordax
