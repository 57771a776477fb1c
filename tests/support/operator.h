// Someone at a workstation: types keys, and looks at the screen.
//
// The programs run in this process, handing over from one to the next as they do on the host, on a screen in
// memory and a fixed clock. The block and the screen pass from one to the next through the same bytes as
// between processes. They run only inside `Type()`, until they wait for a key that has not been typed,
// so any number of operators can take turns in one test.
#pragma once

#include <memory>
#include <ostream>

#include "platform/workstation.h"
#include "support/office.h"

namespace ordax::test {

struct Launch {
    std::string program = "ORDMENU";
    std::string station = "A01";
    /// Changes the block that the menu would have handed to the program.
    std::function<void(CommonBlock&)> prepare;
    /// Sees every change from the first one on; see `Operator::SetGate`.
    ChangeGate gate;
    /// Runs in the place of the first program.
    std::function<HandOver(Workstation&)> instead;
    /// Programs that cannot be started.
    std::vector<std::string> missingPrograms;
};

/// A gate that lets `nth` - 1 changes through and then fails every write and creation, as a full disk does.
ChangeGate DiskFullFrom(int nth);
/// A gate that fails the `nth` change only, whatever its kind.
ChangeGate FailureAt(int nth);
/// A gate that ends the process just before its `nth` change.
ChangeGate DeathAt(int nth);

class Operator {
public:
    explicit Operator(const Office& office, Launch launch = {});
    ~Operator();

    /// Types characters, and keys named as in "<Enter>", "<Esc>", "<F9>", "<Up>" or "<ShiftTab>". "<Wait>"
    /// lets a timeout pass. A key is given only to a program that is waiting for one.
    Operator& Type(std::string_view keys);
    /// Has the keys arrive while the program is at work: after it has looked for a key `polls` times.
    Operator& InterruptAfter(int polls, std::string_view keys);
    /// From now on `gate` is told of every change to a file. The printer's changes are named "LPT1:".
    Operator& SetGate(ChangeGate gate);

    /// In UTF-8, without trailing blanks.
    std::string row(int number) const;
    std::string screenText() const;
    const Screen& screen() const;
    /// The cursor's row and column.
    std::pair<int, int> cursor() const { return {screen().row, screen().column}; }
    /// Since the last call.
    int TakeBeeps();

    /// The program that is waiting; empty once the run has ended.
    std::string program() const;
    /// Every program that has been started, in order.
    const std::vector<std::string>& trail() const;
    bool died() const;
    /// What the last program said as it ended the run.
    const std::string& farewell() const;
    CommonBlock& block();
    DateTime& now();
    /// The clock moves on to `later` as soon as a program has read it.
    void TickAfterNextReading(const DateTime& later);

private:
    class Desk;
    std::unique_ptr<Desk> desk_;
};

inline void PrintTo(const Operator& someone, std::ostream* stream) {
    *stream << '\n' << someone.screenText();
}

/// EXPECT_THAT(someone, Shows("text")): the text is somewhere on the screen.
MATCHER_P(Shows, text, "") { return arg.screenText().find(text) != std::string::npos; }

/// EXPECT_THAT(someone, IsIn("ORDMENU")).
MATCHER_P(IsIn, name, "") {
    *result_listener << "is in " << arg.program();
    return arg.program() == name;
}

}  // namespace ordax::test
