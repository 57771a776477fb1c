#include "entry/audit_log.h"

#include "platform/host_services.h"

namespace ordax {

AuditLog::AuditLog(Workstation& station, RecordCall& call)
    : station_{station},
      name_{AuditLogName(station.block.station.stationCode())},
      dictionary_{station, call, DictionaryFile().name, true},
      log_{BillingAccess<AuditRecord>(station, call, name_)} {}

void AuditLog::OpenAuditFile() {
    dictionary_.Open();
    if (FileOpenTest(station_.files, name_ + ".DAT") == OpenTestResult::FileNotFound) {
        CreateFileFromDictionary();
    } else {
        log_.Open();
    }
}

void AuditLog::Close() {
    dictionary_.Close();
    log_.Close();
}

void AuditLog::CreateFileFromDictionary() {
    const std::string& pattern = AuditLogPattern().name;
    dictionary_.record.fileName = pattern;
    const std::optional<ManagerHeader> header = dictionary_.Succeeds(RecordOp::ReadByKey)
                                                    ? ManagerHeader::ForNewFile(dictionary_.record)
                                                    : std::nullopt;
    if (!header)
        throw ProgramError{ErrDictionaryEntry,
                           Concat("The file dictionary has no usable entry for ", pattern, '.')};
    station_.block.newFileHeader = ImageOf(*header);
    log_.Perform(RecordOp::CreateFile);
}

void AuditLog::LogAdded(const BillingRecord& charge) { WriteAuditRecord(charge, AuditAction::Added); }

void AuditLog::LogChange(const BillingRecord& before, const BillingRecord& after) {
    WriteAuditRecord(before, AuditAction::Changed);
    WriteAuditRecord(after, AuditAction::ChangedTo);
}

void AuditLog::LogDeleted(BillingRecord charge) {
    charge.SetStamp(station_.clock.now());
    WriteAuditRecord(charge, AuditAction::Deleted);
}

void AuditLog::WriteAuditRecord(const BillingRecord& image, std::string_view action) {
    log_.record = {image, Text<7>{action}, {}};
    try {
        // A log takes the same key any number of times, unless the header of its index says otherwise.
        if (!log_.Succeeds(RecordOp::AddRecord))
            throw ProgramError{ErrIndexDamaged, Concat("The index ", name_, ".IDX refuses the entry.")};
    } catch (const ProgramError& error) {
        // Or the operator would take the charge itself for lost, and enter it again.
        throw ProgramError{error.number(),
                           Concat("The master file was updated, but the log was not. ", error.what()),
                           error.place()}
            .About(error.file());
    }
}

}  // namespace ordax
