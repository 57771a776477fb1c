// The check of every record of the master. The good ones are written to a copy, which takes the master's
// place only when the whole file has been examined.
#pragma once

#include "reports/report_frame.h"

namespace ordax {

inline constexpr int kVerificationLineWidth = 132;
inline constexpr std::string_view kResumeProcessingPrompt = "Press <F10> to continue processing.";

struct VerificationOptions {
    bool printBadRecords = false;
    bool verifyAllFields = false;  ///< The client as well as the media type.
};

/// Removes the records that are not printable text, and those whose media type or client is not on file.
/// False when the operator stopped it, which leaves the master as it was.
bool ValidateMasterFile(ReportFrame& frame, const VerificationOptions& options);

}  // namespace ordax
