#include "engine/access_blocks.h"

namespace ordax {
namespace {

using enum RecordOp;

constexpr std::string_view kNotInFile = "*** Not in file ***";

/// Reads by the key that is in the record. When there is no such record, `name` gets `notFoundText`.
template <RecordLayout Record, std::size_t Width>
Lookup ReadName(FileAccessBlock<Record>& file, Text<Width>& name, std::string_view notFoundText) {
    const bool found = file.Succeeds(ReadByKey);
    if (!found) name = notFoundText;
    return {found, name.str()};
}

}  // namespace

RecordAccess::RecordAccess(Workstation& station, RecordCall& call, std::string_view fileName, bool installed)
    : station_{station}, call_{call}, fileName_{fileName}, installed_{installed} {}

template <typename Operation>
void RecordAccess::Noting(RecordOp op, Operation operation) {
    call_.recordStatus = RecordStatus::StatusOk;
    if (!installed_) return;
    call_.fileName = fileName_;
    call_.recordOp = op;
    try {
        operation();
    } catch (const ProgramError& error) {
        call_.ioStatus = error.number();
        throw;
    }
}

void RecordAccess::ReadEach(std::string_view prefix,
                            const std::function<void(std::string_view image)>& visit) {
    Noting(ReadNext, [&] { manager().ForEach(prefix, visit); });
}

void RecordAccess::Freeze() {
    Noting(OpenFile, [&] { manager().Freeze(); });
}

void RecordAccess::RequireAccessFor(RecordOp op) {
    // Taken afresh for each change: had the lock file been replaced, a job could be at work unseen.
    if (IsChange(op) && !station_.locks.Take(station_.locks.held()))
        throw ProgramError{ErrLockFailed, Concat(kFilesInUse, "  Nothing was written.")};
}

RecordStatus RecordAccess::CallRecordManager(RecordOp op, std::span<char> record, RecordAccess& log,
                                             std::vector<std::string> entries, std::string_view job) {
    Noting(op, [&] {
        RequireAccessFor(op);
        call_.recordStatus = manager().PerformWithEntries(
            call_, record, Entries{log.manager(), std::move(entries), std::string{job}});
    });
    return call_.recordStatus;
}

RecordStatus RecordAccess::CallRecordManager(RecordOp op, std::span<char> record) {
    Noting(op, [&] {
        RequireAccessFor(op);
        if (op == CreateFile) {
            RecordManager::Create(station_.files, fileName_,
                                  RecordFrom<ManagerHeader>(station_.block.newFileHeader));
        }
        if (op == OpenFile || op == CreateFile) {
            manager_.emplace(station_.files, fileName_, record.size());
        } else if (op == CloseFile) {
            manager_.reset();
        } else {
            call_.recordStatus = manager().PerformRecordOp(call_, record);
        }
    });
    return call_.recordStatus;
}

ClientFileAccess::ClientFileAccess(Workstation& station, RecordCall& call)
    : FileAccessBlock{station, call, ClientFile().name, true} {}

Lookup ClientFileAccess::Find(std::string_view clientCode) {
    record.clientCode = clientCode;
    return ReadName(*this, record.name, kNotInFile);
}

std::optional<LookupList> ClientFileAccess::List() {
    return ListOf("Clients", &ClientRecord::clientCode, &ClientRecord::name);
}

EmployeeFileAccess::EmployeeFileAccess(Workstation& station, RecordCall& call)
    : FileAccessBlock{station, call, EmployeeFile().name, true} {}

Lookup EmployeeFileAccess::Find(std::string_view employeeCode) {
    record.employeeCode = employeeCode;
    return ReadName(*this, record.name,
                    employeeCode == "000" ? "* Not Assigned  *" : "* Not in Employee file *");
}

std::optional<LookupList> EmployeeFileAccess::List() {
    return ListOf("Employees", &EmployeeRecord::employeeCode, &EmployeeRecord::name);
}

GlAccountFileAccess::GlAccountFileAccess(Workstation& station, RecordCall& call)
    : FileAccessBlock{station, call, GlAccountFile().name, station.block.glInstalled != 0} {}

Lookup GlAccountFileAccess::LookupGlAccount(std::string_view account) {
    if (!installed()) return {true, "*** G/L NOT INSTALLED"};
    record.account = account;
    const Lookup lookup = ReadName(*this, record.name, kNotInFile);
    return lookup.found && record.isMemo() ? Lookup{false, "*** MEMO account not allowed"} : lookup;
}

std::optional<LookupList> GlAccountFileAccess::List() {
    return ListOf("General ledger accounts", &GlAccountRecord::account, &GlAccountRecord::name);
}

ProfCategoryFileAccess::ProfCategoryFileAccess(Workstation& station, RecordCall& call)
    : FileAccessBlock{station, call, ProfCategoryFile().name, station.block.prInstalled != 0} {}

Lookup ProfCategoryFileAccess::Find(std::string_view category) {
    if (!installed()) return {true, "PROF. REPORTING NOT INSTALLED "};
    record.category = category;
    return ReadName(*this, record.name, kNotInFile);
}

std::optional<LookupList> ProfCategoryFileAccess::List() {
    return ListOf("Profit reporting categories", &ProfCategoryRecord::category, &ProfCategoryRecord::name);
}

MediaTypeFileAccess::MediaTypeFileAccess(Workstation& station, RecordCall& call)
    : FileAccessBlock{station, call, MediaTypeFile().name, station.block.billingInstalled != 0} {}

Lookup MediaTypeFileAccess::Find(const Text<4>& clientCode, std::string_view mediaType) {
    record.clientCode = clientCode;
    record.mediaType = mediaType;
    return ReadName(*this, record.description, "*** Not in media type file ***");
}

std::optional<LookupList> MediaTypeFileAccess::List(const Text<4>& clientCode) {
    return ListOf("Media types", &MediaTypeRecord::mediaType, &MediaTypeRecord::description, clientCode);
}

}  // namespace ordax
