// The log of every add, change and delete of a charge at one station, which AUDITPR prints.
#pragma once

#include "engine/access_blocks.h"

namespace ordax {

class AuditLog {
public:
    AuditLog(Workstation& station, RecordCall& call);

    /// A log that does not exist is created from the file dictionary; error 244 if that has no entry for it.
    void OpenAuditFile();
    void Close();

    void LogAdded(const BillingRecord& charge);
    void LogChange(const BillingRecord& before, const BillingRecord& after);
    /// The entry is stamped with the moment of the delete.
    void LogDeleted(BillingRecord charge);

private:
    void CreateFileFromDictionary();
    void WriteAuditRecord(const BillingRecord& image, std::string_view action);

    Workstation& station_;
    std::string name_;
    FileAccessBlock<FileDictionary> dictionary_;
    FileAccessBlock<AuditRecord> log_;
};

}  // namespace ordax
