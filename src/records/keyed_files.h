// The keyed files: for each, the base name of its .DAT and .IDX, its record length and its key.
// The file dictionary of a new data directory is written from these.
#pragma once

#include <string>
#include <vector>

#include "records/billing_record.h"
#include "records/control_records.h"
#include "records/posting_records.h"
#include "records/sibling_records.h"

namespace ordax {

struct KeySegment {
    int start = 0;  ///< From 1.
    int length = 0;
};

struct FileDefinition {
    std::string name;
    std::string description;
    int recordLength = 0;
    std::string keyNumber;  ///< The digit that stands before every key of some files.
    std::vector<KeySegment> segments;
    bool uniqueKeys = true;

    std::string dataFile() const { return name + ".DAT"; }
    std::string indexFile() const { return name + ".IDX"; }
    int keyLength() const;
    std::string KeyOf(std::string_view image) const;
    /// Whether an index may list the record under `key`: that is its own key, or the same in capitals.
    bool IsListedAs(std::string_view image, std::string_view key) const;
    /// There is a key, it lies inside the record, and an index can hold it.
    bool usable() const;
};

/// A definition that knows the type of its records.
template <RecordLayout Record>
struct KeyedFileOf : FileDefinition {
    std::string Key(const Record& record) const { return KeyOf(ImageOf(record)); }
};

const KeyedFileOf<BillingRecord>& MasterFile();
const KeyedFileOf<BillingRecord>& NewMasterFile();
const KeyedFileOf<MediaTypeRecord>& MediaTypeFile();
const KeyedFileOf<ApprovalRecord>& ApprovalFile();
const KeyedFileOf<ControlRecord>& ControlFile();
const KeyedFileOf<GlSummaryRecord>& GlSummaryFile();
const KeyedFileOf<ArChargeRecord>& ArChargeFile();
const KeyedFileOf<ApCrossRefRecord>& ApCrossRefFile();
const KeyedFileOf<ClientRecord>& ClientFile();
const KeyedFileOf<EmployeeRecord>& EmployeeFile();
const KeyedFileOf<GlAccountRecord>& GlAccountFile();
const KeyedFileOf<ProfCategoryRecord>& ProfCategoryFile();
const FileDefinition& DictionaryFile();
/// "MBLOG?", which describes the audit log of every station.
const FileDefinition& AuditLogPattern();

/// The files that every data directory has: all of the above but the new master and the audit logs.
std::vector<FileDefinition> PermanentFiles();

std::string AuditLogName(std::string_view stationCode);
bool IsAuditLogName(std::string_view baseName);

/// How the keys of a media type's charges begin.
std::string BillingKeyPrefix(const Text<4>& clientCode, const Text<12>& mediaType);
std::string ClientKey(const Text<4>& clientCode);

}  // namespace ordax
