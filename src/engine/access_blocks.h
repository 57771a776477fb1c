// How the data-entry programs and the lists reach keyed files: one access block a file, which holds the
// file open and has the record that is read and written. The block of a module that is not installed
// touches no file and reports success.
#pragma once

#include "screen/lookup_window.h"
#include "store/record_manager.h"

namespace ordax {

/// The part of an access block that does not depend on the record's type.
class RecordAccess {
public:
    RecordAccess(Workstation& station, RecordCall& call, std::string_view fileName, bool installed);

    bool installed() const { return installed_; }

protected:
    /// Notes the operation in the program's `RecordCall` and performs it. Raises any error it meets.
    RecordStatus CallRecordManager(RecordOp op, std::span<char> record);
    /// As `RecordManager::PerformWithEntries`, with the entries for the file of `log`.
    RecordStatus CallRecordManager(RecordOp op, std::span<char> record, RecordAccess& log,
                                   std::vector<std::string> entries, std::string_view job);
    /// As `RecordManager::ForEach`, noted as reading on.
    void ReadEach(std::string_view prefix, const std::function<void(std::string_view image)>& visit);
    void Freeze();

private:
    template <typename Operation>
    void Noting(RecordOp op, Operation operation);
    void RequireAccessFor(RecordOp op);
    /// The file must be open.
    RecordManager& manager() { return manager_.value(); }

    Workstation& station_;
    RecordCall& call_;
    std::string fileName_;
    bool installed_;
    std::optional<RecordManager> manager_;
};

template <RecordLayout Record>
class FileAccessBlock : public RecordAccess {
public:
    using RecordAccess::RecordAccess;

    Record record;

    RecordStatus Perform(RecordOp op) { return CallRecordManager(op, BytesOf(record)); }
    /// An add, rewrite or delete that `log` takes the entries of, as one unit.
    RecordStatus Perform(RecordOp op, RecordAccess& log, std::vector<std::string> entries,
                         std::string_view job) {
        return CallRecordManager(op, BytesOf(record), log, std::move(entries), job);
    }
    bool Succeeds(RecordOp op) { return Perform(op) == RecordStatus::StatusOk; }
    void Open() { Perform(RecordOp::OpenFile); }
    /// For a report, which then shows the file as it was at one moment, however long the printing takes.
    void OpenFrozen() {
        Open();
        Freeze();
    }
    void Close() { Perform(RecordOp::CloseFile); }

protected:
    /// `code` and `name` point to members of the record.
    template <typename Code, typename Name>
    std::optional<LookupList> ListOf(const char* title, Code code, Name name, std::string_view prefix = "") {
        if (!installed()) return std::nullopt;
        LookupList list{title, {}};
        ReadEach(prefix, [&](std::string_view image) {
            const auto listed = RecordFrom<Record>(image);
            list.entries.push_back({(listed.*code).str(), (listed.*name).str()});
        });
        return list;
    }
};

/// The answer to a look-up by key: the name to show, or the text that says why there is none.
struct Lookup {
    bool found;
    std::string text;
};

class ClientFileAccess : public FileAccessBlock<ClientRecord> {
public:
    ClientFileAccess(Workstation& station, RecordCall& call);
    Lookup Find(std::string_view clientCode);
    std::optional<LookupList> List();
};

class EmployeeFileAccess : public FileAccessBlock<EmployeeRecord> {
public:
    EmployeeFileAccess(Workstation& station, RecordCall& call);
    Lookup Find(std::string_view employeeCode);
    std::optional<LookupList> List();
};

class GlAccountFileAccess : public FileAccessBlock<GlAccountRecord> {
public:
    GlAccountFileAccess(Workstation& station, RecordCall& call);
    /// A memo account counts as not found.
    Lookup LookupGlAccount(std::string_view account);
    std::optional<LookupList> List();
};

class ProfCategoryFileAccess : public FileAccessBlock<ProfCategoryRecord> {
public:
    ProfCategoryFileAccess(Workstation& station, RecordCall& call);
    Lookup Find(std::string_view category);
    std::optional<LookupList> List();
};

class MediaTypeFileAccess : public FileAccessBlock<MediaTypeRecord> {
public:
    MediaTypeFileAccess(Workstation& station, RecordCall& call);
    Lookup Find(const Text<4>& clientCode, std::string_view mediaType);
    std::optional<LookupList> List(const Text<4>& clientCode);
};

/// The block of one of media billing's own files.
template <RecordLayout Record>
FileAccessBlock<Record> BillingAccess(Workstation& station, RecordCall& call, std::string_view fileName) {
    return {station, call, fileName, station.block.billingInstalled != 0};
}

}  // namespace ordax
