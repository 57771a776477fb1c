// A new data directory: every file that the programs expect.
#pragma once

#include "common/dates.h"
#include "platform/files.h"
#include "records/control_records.h"

namespace ordax {

/// What a new data directory's control file and settings say about the agency.
struct Agency {
    std::string company;
    ControlRecord control;
    InvoiceFormat format;

    /// A usable invoice format, with the account and the period left blank.
    static Agency Unnamed();
};

/// Fills an empty directory.
void InitDataDirectory(const Files& files, const Agency& agency);

/// Fills an empty directory with an invented agency whose charges are dated from `today`.
void InitSampleAgency(const Files& files, const DateTime& today);

/// Gives a keyed file these records, and its index. Only for a directory that nobody is using yet.
void WriteKeyedFile(const Files& files, std::string_view baseName, std::string_view records);

}  // namespace ordax
