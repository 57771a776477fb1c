#include "suite/import.h"

#include <map>

#include "common/code_page.h"
#include "extension/keyed_file.h"
#include "extension/reindex.h"
#include "platform/commit.h"

namespace ordax {
namespace {

FieldDefinition Code(FieldValue value) { return {.value = value, .flags = kRequired | kCode}; }

FieldDefinition Number(FieldValue value, int decimals, const char* least, const char* most) {
    return {value, FieldType::NumericField, 0, 0, kRequired | kZeroFill, decimals, "", least, most};
}

int ImportClients(const Files& files, std::string_view csv) {
    ClientRecord client;
    return ImportRows(files, ClientFile(), BytesOf(client),
                      {{"code", Code(client.clientCode)},
                       {"name", {client.name}},
                       {"address1", {client.address1}},
                       {"address2", {client.address2}},
                       {"city_line", {client.cityLine}},
                       {"contact", {client.contact}},
                       {"total_due_phrase", {client.totalDuePhrase}}},
                      csv);
}

int ImportEmployees(const Files& files, std::string_view csv) {
    EmployeeRecord employee;
    return ImportRows(files, EmployeeFile(), BytesOf(employee),
                      {{"code", Code(employee.employeeCode)}, {"name", {employee.name}}}, csv);
}

int ImportAccounts(const Files& files, std::string_view csv) {
    GlAccountRecord account;
    return ImportRows(files, GlAccountFile(), BytesOf(account),
                      {{"account", Number(account.account, 2, "0", "9999.99")},
                       {"name", {account.name}},
                       {"type", {.value = account.accountType, .flags = kUpperCase}}},
                      csv);
}

int ImportCategories(const Files& files, std::string_view csv) {
    ProfCategoryRecord category;
    return ImportRows(files, ProfCategoryFile(), BytesOf(category),
                      {{"code", Number(category.category, 0, "1", "999")}, {"name", {category.name}}}, csv);
}

std::string Shaped(const Column& column, std::string_view item, int line) {
    const FieldDefinition& field = column.field;
    const auto refusal = [&](const std::string& problem) {
        return LineError{line, Concat(column.name, ' ', problem)};
    };
    std::optional<std::string> text = FromUtf8(TrimRight(item));
    if (!text) throw refusal("holds a character that cannot be stored");
    if (field.has(kUpperCase)) text = UpperCase(Trim(*text));
    if (IsBlank(*text)) {
        if (field.has(kRequired)) throw refusal("is missing");
        return "";
    }
    // A code that cannot be typed into a form could never be used.
    const auto typable = [](char character) { return CharacterKey(character).printable(); };
    const CheckedInput checked = ValidateFormattedValue(field, *text);
    if (checked.accepted && (!field.has(kUpperCase) || std::ranges::all_of(*text, typable)))
        return checked.value;
    const bool tooLong = field.type == FieldType::TextField && Length(*text) > field.value.length();
    throw refusal(tooLong ? Concat("is longer than ", std::to_string(field.value.length()), " characters")
                          : Concat('"', item, "\" is not valid"));
}

}  // namespace

std::vector<CsvRow> RowsOf(std::string_view csv, const std::vector<Column>& columns) {
    std::vector<CsvRow> rows = ParseCsv(csv);
    if (rows.empty() || !std::ranges::equal(rows.front().items, columns, {}, {}, &Column::name)) {
        std::string header;
        for (const Column& column : columns) header += Concat(header.empty() ? "" : ",", column.name);
        throw LineError{rows.empty() ? 1 : rows.front().line, Concat("the header row must be ", header)};
    }
    rows.erase(rows.begin());
    return rows;
}

void FillFields(const CsvRow& row, const std::vector<Column>& columns) {
    if (row.items.size() != columns.size()) {
        throw LineError{row.line, Concat("expected ", std::to_string(columns.size()), " columns, found ",
                                         std::to_string(row.items.size()))};
    }
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i].field.value.set(Shaped(columns[i], row.items[i], row.line));
}

int ImportRows(const Files& files, const FileDefinition& file, std::span<char> record,
               const std::vector<Column>& columns, std::string_view csv) {
    CheckKeyedFile(files, file);
    std::string content;
    std::map<std::string, std::size_t> offsets;
    ScanRecords(files.open(file.dataFile(), OpenMode::Read), record.size(), [&](int, std::string_view image) {
        offsets[file.keyOf(image)] = content.size();
        content += image;
    });

    const std::vector<CsvRow> rows = RowsOf(csv, columns);
    for (const CsvRow& row : rows) {
        Store(record, "");
        FillFields(row, columns);
        const auto [entry, isNew] = offsets.try_emplace(file.keyOf(ViewOf(record)), content.size());
        if (!isNew) {
            // The bytes that no column covers are the owning module's, and stay.
            Store(record, std::string_view{content}.substr(entry->second));
            FillFields(row, columns);
        }
        content.replace(entry->second, record.size(), ViewOf(record));
        if (content.size() / record.size() > kMaxRecords)
            throw LineError{row.line, FileFullError(file.dataFile()).what()};
    }

    const std::string working = file.name + ".NEW";
    files.writeAll(working, content);
    Commit{"import"}.replace(working, file.dataFile()).reindex(file.name).run(files, CommitReindexer());
    return static_cast<int>(rows.size());
}

std::span<const ImportKind> ImportKinds() {
    static constexpr std::array<ImportKind, 4> kKinds{{{"clients", ImportClients},
                                                       {"employees", ImportEmployees},
                                                       {"accounts", ImportAccounts},
                                                       {"categories", ImportCategories}}};
    return kKinds;
}

}  // namespace ordax
