// "LPT1:": a folder that gets one numbered file for each job, or a device.
//
// Every failure is a printer error (24, 25 or 27). A call that failed can be made again: the job
// remembers what the printer has taken, so nothing is lost or printed twice.
#pragma once

#include <string>
#include <string_view>

#include "platform/workstation.h"

namespace ordax {

inline constexpr std::string_view kPrinterName = "LPT1:";

class PrintJob {
public:
    explicit PrintJob(Workstation& station);
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    /// Checks that the printer is there. A job file is created only when something is printed.
    void Open();
    /// Adds to what is waiting for the printer. Never fails.
    void Queue(std::string_view bytes) { waiting_ += bytes; }
    /// A device gets each piece as it comes; a job file is written in large blocks.
    bool due() const;
    /// Sends all that is waiting.
    void Send();
    /// Sends the rest and ends the job, which releases it to the print command.
    void Close();

private:
    void CreateJobFile();
    void AwaitDevice();
    void RunPrintCommand();

    Workstation& station_;
    std::string path_;
    bool toFolder_ = false;
    Descriptor output_;
    std::string jobFile_;
    std::string waiting_;
};

}  // namespace ordax
