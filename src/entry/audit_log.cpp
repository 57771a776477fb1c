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

std::vector<std::string> AuditLog::EntriesFor(RecordOp op, const BillingRecord& before,
                                              BillingRecord charge) {
    const auto entry = [](const BillingRecord& image, std::string_view action) {
        return std::string{ImageOf(AuditRecord{image, Text<7>{action}, {}})};
    };
    switch (op) {
        case RecordOp::AddRecord: return {entry(charge, AuditAction::Added)};
        case RecordOp::RewriteRecord:
            return {entry(before, AuditAction::Changed), entry(charge, AuditAction::ChangedTo)};
        case RecordOp::DeleteRecord:
            charge.SetStamp(station_.clock.now());
            return {entry(charge, AuditAction::Deleted)};
        default: return {};
    }
}

}  // namespace ordax
