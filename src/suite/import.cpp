/*
 * Merges CSV rows into a keyed file. Each loader lays its columns over a record of its own and
 * passes both to `ImportRows`, so filling the fields of a row builds the record image from which
 * the key is then taken. Stored records and rows are merged in memory, and a single commit puts
 * the result in place. A row that is refused raises `LineError` with its line in the CSV, before
 * the working file is written.
 */
#include "suite/import.h"

#include <cstdio>
#include <map>

#include "common/code_page.h"
#include "platform/commit.h"
#include "store/keyed_file.h"
#include "store/reindex.h"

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

void RequireUtf8(std::string_view csv) {
    for (int line = 1; !csv.empty();) {
        // A zero byte is UTF-8, but in a text it is the sign of UTF-16.
        const char32_t point = CodePointOf(TakeCharacter(csv)).value_or(0);
        if (point == 0) throw LineError{line, "the file is not UTF-8; save it as \"CSV UTF-8\""};
        if (point == '\n') ++line;
    }
}

/// In words that are safe to print, and that help when the character cannot be seen.
std::string Described(std::string_view character) {
    const char32_t point = CodePointOf(character).value_or(0);
    if (point == '\n' || point == '\r') return "a line break";
    // Holds "U+", the eight hex digits that 32 bits can need, and the closing zero.
    std::array<char, 16> number{};
    std::snprintf(number.data(), number.size(), "U+%04X", static_cast<unsigned>(point));
    // These are the ranges below U+0020 and from U+007F to U+009F. A tab is thus named only by its
    // number, U+0009, while a visible character is quoted with its number after it.
    const bool control = point < ' ' || (point >= 0x7F && point < 0xA0);
    return control ? Concat("the control character ", number.data())
                   : Concat('"', character, "\" (", number.data(), ')');
}

std::string Shaped(const Column& column, std::string_view item, int line) {
    const FieldDefinition& field = column.field;
    const auto refusal = [&](const std::string& problem) {
        return LineError{line, Concat(column.name, ' ', problem)};
    };
    std::string text;
    // Converts one character at a time, so that a refusal can name the one at fault. Trailing
    // blanks are dropped first and do not count against the length of the field.
    for (std::string_view rest = TrimRight(item); !rest.empty();) {
        const std::string_view character = TakeCharacter(rest);
        const std::optional<std::string> stored = FromUtf8(character);
        // A code that cannot be typed into a form could never be used.
        if (!stored || (field.has(kUpperCase) && Printable(*stored) != *stored))
            throw refusal(Concat("holds ", Described(character), ", which cannot be stored"));
        text += *stored;
    }
    if (field.has(kUpperCase)) text = UpperCase(Trim(text));
    if (IsBlank(text)) {
        if (field.has(kRequired)) throw refusal("is missing");
        // An empty optional item skips the validation, and so clears that field in a record that
        // is already stored.
        return "";
    }

    const CheckedInput checked = ValidateFormattedValue(field, text);
    if (checked.accepted) return checked.value;
    const int room = field.value.length();
    // Only text that is too long gets the message about length: 12 characters for a field of 10
    // give "is longer than 10 characters". Other refusals quote the item as it came.
    if (field.type != FieldType::TextField || Length(text) <= room)
        throw refusal(Concat('"', item, "\" is not valid"));
    throw refusal(Concat("is longer than ", std::to_string(room), room == 1 ? " character" : " characters"));
}

}  // namespace

std::vector<CsvRow> RowsOf(std::string_view csv, const std::vector<Column>& columns) {
    RequireUtf8(csv);
    std::vector<CsvRow> rows = ParseCsv(csv);
    // Done after the parsing, so that a changed character cannot alter how the rows are split.
    for (CsvRow& row : rows) std::ranges::transform(row.items, row.items.begin(), WithPlainPunctuation);
    // Blank rows go before the header is looked for, so empty lines above it do no harm. Each row
    // keeps its own line number, and errors still point into the file as the owner sees it.
    std::erase_if(rows, [](const CsvRow& row) { return std::ranges::all_of(row.items, IsBlank); });
    // The comparison covers the number of names too, so a missing or an extra column is refused
    // here.
    if (rows.empty() || !std::ranges::equal(rows.front().items, columns, {}, {}, &Column::name)) {
        std::string header;
        for (const Column& column : columns) header += Concat(header.empty() ? "" : ",", column.name);
        throw LineError{rows.empty() ? 1 : rows.front().line, Concat("the header row must be ", header)};
    }
    rows.erase(rows.begin());
    return rows;
}

void FillFields(const CsvRow& row, const std::vector<Column>& columns) {
    // The loop below takes items by column number, so a short row would be read past its end. If a
    // later item is refused, the fields before it are already set; `ImportRows` then gives up the
    // whole import.
    if (row.items.size() != columns.size()) {
        throw LineError{row.line, Concat("expected ", std::to_string(columns.size()), " columns, found ",
                                         std::to_string(row.items.size()))};
    }
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i].field.value.Set(Shaped(columns[i], row.items[i], row.line));
}

int ImportRows(const Files& files, const FileDefinition& file, std::span<char> record,
               const std::vector<Column>& columns, std::string_view csv) {
    CheckKeyedFile(files, file);
    std::string content;
    std::map<std::string, std::size_t> offsets;
    ScanRecords(files.Open(file.dataFile(), OpenMode::Read), record.size(), [&](int, std::string_view image) {
        // Maps each key to the byte offset at which its record starts in `content`.
        offsets[file.KeyOf(image)] = content.size();
        content += image;
    });

    const std::vector<CsvRow> rows = RowsOf(csv, columns);
    std::map<std::string, int> lineOfKey;
    for (const CsvRow& row : rows) {
        // The buffer may still hold a stored record from the row before, whose bytes outside the
        // columns would otherwise pass into a new record.
        Store(record, "");
        FillFields(row, columns);
        // Taken from the filled record and not from the CSV text, so that two spellings which are
        // shaped into the same value count as one key.
        const std::string key = file.KeyOf(ViewOf(record));
        // Which of the two the owner meant cannot be known, and the one left out would be lost unseen.
        if (const auto [first, isFirst] = lineOfKey.try_emplace(key, row.line); !isFirst) {
            throw LineError{row.line,
                            Concat(columns.front().name, ' ', Trim(columns.front().field.value.text()),
                                   " is on line ", std::to_string(first->second), " too")};
        }
        // A new key gets the end of `content` as its offset. With three records of 100 bytes that
        // is 300, where the replacement below finds nothing to overwrite and appends; a known key
        // has its 100 bytes exchanged.
        const auto [entry, isNew] = offsets.try_emplace(key, content.size());
        if (!isNew) {
            // The bytes that no column covers are the owning module's, and stay.
            Store(record, std::string_view{content}.substr(entry->second));
            // The first filling only served to find the key, and the stored image has just
            // overwritten it.
            FillFields(row, columns);
        }
        content.replace(entry->second, record.size(), ViewOf(record));
        // Checked after each row, so that the error names the row that no longer fits.
        if (content.size() / record.size() > kMaxRecords)
            throw LineError{row.line, FileFullError(file.dataFile()).what()};
    }

    const std::string working = file.name + ".NEW";
    files.WriteAll(working, content);
    // The data file has only been read until now. Replacing it and rebuilding its index belong to
    // one commit, because records may have been added.
    Commit{"import"}
        .Replace(working, file.dataFile(), MostBytesOfRecords(record.size()))
        .Reindex(file.name)
        .Run(files, CommitReindexer());
    return static_cast<int>(rows.size());
}

std::span<const ImportKind> ImportKinds() {
    // Static, because the span that is returned refers to this array after the call.
    static constexpr std::array<ImportKind, 4> kKinds{{{"clients", "client", ImportClients},
                                                       {"employees", "employee", ImportEmployees},
                                                       {"accounts", "account", ImportAccounts},
                                                       {"categories", "category", ImportCategories}}};
    return kKinds;
}

}  // namespace ordax
