// Loads records from CSV, in the place of the suite's modules that own the files.
#pragma once

#include <functional>

#include "common/csv.h"
#include "engine/field_rules.h"
#include "platform/files.h"
#include "records/keyed_files.h"

namespace ordax {

/// A column of a CSV file, and the field that it fills. Values are checked and shaped as in a form.
struct Column {
    std::string_view name;
    FieldDefinition field;
};

/// The rows below the header, which must name the columns in order, with plain punctuation and without
/// those that a spreadsheet has left empty. Raises `LineError`.
std::vector<CsvRow> RowsOf(std::string_view csv, const std::vector<Column>& columns);
/// Raises `LineError` for a row whose values the fields do not take.
void FillFields(const CsvRow& row, const std::vector<Column>& columns);

/// Adds a record for each row, or changes those columns of the record that has its key. The columns lie over
/// `record`, and the first of them is the key, which no two rows may share. All rows are loaded in one
/// commit, or none. Returns their number, which is that of the records stored, new or changed.
int ImportRows(const Files& files, const FileDefinition& file, std::span<char> record,
               const std::vector<Column>& columns, std::string_view csv);

struct ImportKind {
    std::string_view name;
    std::string_view nameOfOne;
    int (*load)(const Files& files, std::string_view csv);
};

/// Clients, employees, accounts and categories.
std::span<const ImportKind> ImportKinds();

/// The largest CSV file that is read: a row of 2 KiB, over six times the longest record, for each of the
/// 32,767 records that a file can hold.
inline constexpr std::uint64_t kLargestImport = MostBytesOfRecords(2048);

}  // namespace ordax
