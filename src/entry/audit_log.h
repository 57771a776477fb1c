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

    /// The entries of an add, a rewrite from `before`, or a delete of `charge`, to be saved with it as one
    /// unit; none for any other operation. A delete is stamped with its moment.
    std::vector<std::string> EntriesFor(RecordOp op, const BillingRecord& before, BillingRecord charge);
    RecordAccess& file() { return log_; }

private:
    void CreateFileFromDictionary();

    Workstation& station_;
    std::string name_;
    FileAccessBlock<FileDictionary> dictionary_;
    FileAccessBlock<AuditRecord> log_;
};

}  // namespace ordax
