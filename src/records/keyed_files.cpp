/*
 * Derives the record lengths and key positions of the keyed files from the record structs, so a
 * change to a struct changes the file's definition with it. Each accessor builds its definition on
 * the first call and returns the same object from then on. The methods of `FileDefinition` use the
 * positions to cut keys out of record images, while the functions at the end build names and keys
 * without a record.
 */
#include "records/keyed_files.h"

#include "records/file_dictionary.h"

namespace ordax {
namespace {

constexpr std::string_view kAuditLogStem = "MBLOG";
constexpr int kLongestKey = 100;

// The order of `keyFields` is the order of the pieces in the key, whatever their order in the
// record. Changing it changes every key of the file.
template <RecordLayout Record, typename... Fields>
KeyedFileOf<Record> Define(const char* name, const char* description, const char* keyNumber,
                           Fields Record::*... keyFields) {
    // Needed only to measure offsets, which count from 0; segments count from 1. The client code
    // and media type of `MediaTypeRecord` become start 1, length 4 and start 5, length 12.
    const Record record{};
    return {{name,
             description,
             sizeof(Record),
             keyNumber,
             {KeySegment{static_cast<int>(OffsetIn(record, record.*keyFields)) + 1, sizeof(Fields)}...}}};
}

KeyedFileOf<BillingRecord> DefineMaster(const char* name, const char* description) {
    using R = BillingRecord;
    // With the year before the month, a media type's charges sort by period. Client code and media
    // type have to stay in front, because `BillingKeyPrefix` builds just that beginning.
    return Define(name, description, "1", &R::clientCode, &R::mediaType, &R::billingYear, &R::billingMonth,
                  &R::contractNumber);
}

FileDefinition DefineAuditLog() {
    // The segments are measured in `BillingRecord` but applied to an `AuditRecord`, so both must
    // hold these two fields at the same offsets.
    FileDefinition log =
        Define("MBLOG?", "Data entry log", "0", &BillingRecord::clientCode, &BillingRecord::mediaType);
    log.recordLength = sizeof(AuditRecord);
    log.uniqueKeys = false;  // One charge is logged as often as it is changed.
    return log;
}

}  // namespace

int FileDefinition::keyLength() const {
    // The key number counts too: a client key is 1 + 4 = 5 long.
    int length = Length(keyNumber);
    for (const KeySegment& segment : segments) length += segment.length;
    return length;
}

std::string FileDefinition::KeyOf(std::string_view image) const {
    std::string key;
    key.reserve(keyLength());
    key += keyNumber;
    for (const KeySegment& segment : segments) key += Mid(image, segment.start, segment.length);
    return key;
}

bool FileDefinition::IsListedAs(std::string_view image, std::string_view key) const {
    // Piece by piece, since this is asked of every record of a file.
    std::string_view rest = key;
    const auto matches = [&](const KeySegment& part) {
        return TakePrefix(rest, Mid(image, part.start, part.length));
    };
    // The pieces must be compared in key order, as each match is taken off the front of `rest`.
    // Only when one differs is the whole key built and put in capitals, which finds a record with
    // "abcd" under "ABCD".
    return (TakePrefix(rest, keyNumber) && std::ranges::all_of(segments, matches)) ||
           key == UpperCase(KeyOf(image));
}

bool FileDefinition::usable() const {
    const auto inside = [this](const KeySegment& segment) {
        // The last byte is start + length - 1: in a record of 207, start 180 with length 28 just
        // fits.
        return segment.start >= 1 && segment.length >= 1 &&
               segment.start + segment.length - 1 <= recordLength;
    };
    // The test for no segments is needed because `all_of` is true of an empty list.
    return !segments.empty() && std::ranges::all_of(segments, inside) && keyLength() <= kLongestKey;
}

const KeyedFileOf<BillingRecord>& MasterFile() {
    static const auto file = DefineMaster("MBMASTER", "Media billing master");
    return file;
}

const KeyedFileOf<BillingRecord>& NewMasterFile() {
    static const auto file = DefineMaster("MBMASNEW", "Master of a billing run");
    return file;
}

const KeyedFileOf<MediaTypeRecord>& MediaTypeFile() {
    static const auto file =
        Define("MBTYPE", "Media types", "", &MediaTypeRecord::clientCode, &MediaTypeRecord::mediaType);
    return file;
}

const KeyedFileOf<ApprovalRecord>& ApprovalFile() {
    static const auto file =
        Define("MBAPPRVD", "Approvals", "", &ApprovalRecord::clientCode, &ApprovalRecord::mediaType);
    return file;
}

const KeyedFileOf<ControlRecord>& ControlFile() {
    // The invoice format is found through this definition too, as it has the same length and also
    // begins with its key.
    static const auto file = Define("MBCTL", "Media billing control", "", &ControlRecord::recordKey);
    return file;
}

const KeyedFileOf<GlSummaryRecord>& GlSummaryFile() {
    using R = GlSummaryRecord;
    // The key puts the period before the account, though the account comes first in the record, so
    // the accounts of one month lie together. The segments start at 8, 10 and 1.
    static const auto file =
        Define("MB2GL", "General ledger summary", "", &R::periodYear, &R::periodMonth, &R::glAccount);
    return file;
}

const KeyedFileOf<ArChargeRecord>& ArChargeFile() {
    static const auto file =
        Define("ARCHARG", "Receivables", "0", &ArChargeRecord::clientCode, &ArChargeRecord::invoiceNumber);
    return file;
}

const KeyedFileOf<ApCrossRefRecord>& ApCrossRefFile() {
    using R = ApCrossRefRecord;
    static const auto file = Define("APXREF", "Payables cross reference", "", &R::vendorCode,
                                    &R::vendorInvoice, &R::recordType, &R::invoiceNumber);
    return file;
}

const KeyedFileOf<ClientRecord>& ClientFile() {
    static const auto file = Define("CLIENT", "Clients", "0", &ClientRecord::clientCode);
    return file;
}

const KeyedFileOf<EmployeeRecord>& EmployeeFile() {
    static const auto file = Define("EMPLOYEE", "Employees", "", &EmployeeRecord::employeeCode);
    return file;
}

const KeyedFileOf<GlAccountRecord>& GlAccountFile() {
    static const auto file = Define("GLACCTNN", "General ledger accounts", "", &GlAccountRecord::account);
    return file;
}

const KeyedFileOf<ProfCategoryRecord>& ProfCategoryFile() {
    static const auto file = Define("PRCAT", "Profit categories", "", &ProfCategoryRecord::category);
    return file;
}

const FileDefinition& DictionaryFile() {
    static const auto file = Define("ORIDX", "File dictionary", "", &FileDictionary::fileName);
    return file;
}

const FileDefinition& AuditLogPattern() {
    static const FileDefinition file = DefineAuditLog();
    return file;
}

std::vector<FileDefinition> PermanentFiles() {
    // The list holds copies cut down to plain `FileDefinition`. A new permanent file must be added
    // here as well as given an accessor.
    return {DictionaryFile(), MasterFile(),    MediaTypeFile(), ApprovalFile(),
            ControlFile(),    GlSummaryFile(), ArChargeFile(),  ApCrossRefFile(),
            ClientFile(),     EmployeeFile(),  GlAccountFile(), ProfCategoryFile()};
}

std::string AuditLogName(std::string_view stationCode) { return Concat(kAuditLogStem, stationCode); }

// Tests only the beginning, in either case, so "mblog1" counts, whatever the station code.
bool IsAuditLogName(std::string_view baseName) { return UpperCase(baseName).starts_with(kAuditLogStem); }

std::string BillingKeyPrefix(const Text<4>& clientCode, const Text<12>& mediaType) {
    // The result is 1 + 4 + 12 = 17 characters, blanks in the fields included, so one media type's
    // prefix cannot match a longer name.
    return Concat(MasterFile().keyNumber, clientCode, mediaType);
}

std::string ClientKey(const Text<4>& clientCode) { return Concat(ClientFile().keyNumber, clientCode); }

}  // namespace ordax
