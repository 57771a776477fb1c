// A program's help file, and the window that shows it.
//
// The file is UTF-8 text in sections. "[general]" begins the one about the program; "[4 5]" begins one
// about the fields with those numbers, whose first line is also the hint that is shown under the form.
// A line that begins with a blank is shown as it stands; other lines are joined into paragraphs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/workstation.h"

namespace ordax {

class HelpFile {
public:
    /// The number that stands for the program as a whole.
    static constexpr int kGeneral = 0;

    /// Reads `programName` + ".HLP". Without such a file there is simply no help.
    explicit HelpFile(Workstation& station);

    void ShowFieldHint(int field) const;
    void RunHelpWindow(int field) const;

private:
    Workstation& station_;
    std::map<int, std::vector<std::string>> sections_;
};

}  // namespace ordax
