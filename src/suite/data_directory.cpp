/*
 * Builds a data directory in a fixed order: first the dictionary and the control file with their
 * records, then empty keyed files for the rest, then the parameter, journal, lock and settings
 * files. Keyed files go through `WriteKeyedFile`, which stores the records and then has them
 * indexed. An `Agency` supplies what differs from one directory to another.
 */
#include "suite/data_directory.h"

#include "platform/files.h"
#include "platform/locks.h"
#include "store/reindex.h"
#include "store/settings_file.h"
#include "suite/settings.h"

namespace ordax {
namespace {

std::string Dictionary() {
    std::vector<FileDefinition> described = PermanentFiles();
    described.insert(described.end(), {NewMasterFile(), AuditLogPattern()});
    std::string records;
    for (const FileDefinition& file : described) records += ImageOf(FileDictionary::Describing(file));
    return records;
}

}  // namespace

Agency Agency::Unnamed() {
    Agency agency{"Your Agency", {}, {}};
    InvoiceFormat& format = agency.format;
    format.recordKey = InvoiceFormat::kRecordKey;
    format.linesPerPage = "66";
    format.linesToPrint = "60";
    format.titleLine = "08";
    format.clientNameLine = "13";
    format.separatorLine = "20";
    format.columnHeadingLine = "21";
    // Padded to the field's own size, so that the title stays centred if the field's length
    // changes.
    format.invoiceTitle[0] = CentredIn("INVOICE", format.invoiceTitle[0].size());
    format.columnHeading[0] = "         DESCRIPTION                                               AMOUNT";
    format.markupPhrase = "Agency fee";
    format.discountPhrase = "You may deduct $ if you pay by MM-DD-YY.";
    format.totalDuePhrase = RightJustify("TOTAL AMOUNT DUE", format.totalDuePhrase.size());
    format.rebatePhrase = "Less commission rebate";
    return agency;
}

void InitDataDirectory(const Files& files, const Agency& agency) {
    WriteKeyedFile(files, DictionaryFile().name, Dictionary());
    WriteKeyedFile(files, ControlFile().name, Concat(ImageOf(agency.control), ImageOf(agency.format)));
    for (const FileDefinition& file : PermanentFiles()) {
        // A file that was written above with its records is passed over here; without this test it
        // would be replaced by an empty one.
        if (!files.Exists(file.dataFile())) WriteKeyedFile(files, file.name, "");
    }
    files.WriteAtomically(kSuiteParameterFile,
                          ImageOf(SuiteParameterRecord{.nextInvoiceNumber = Text<5>{" 1000"}}));
    files.WriteAtomically(kArControlFile, ImageOf(ArControlRecord{}));
    // Nothing is written to these; they only have to exist.
    for (const std::string_view name : {kJournalFile, kProfitPostingFile, kLockFile})
        files.Open(name, OpenMode::Replace);
    MakeHostFolder(Concat(files.dataPath(), kPrintFolder));
    files.Open(kSupervisorFile, OpenMode::ReplacePrivate).Write(0, SupervisorSettingsText());
    files.WriteAtomically(kSettingsFile, SettingsText(agency.company));
    // Comes last, so that it covers the names of the files made above.
    files.SyncDirectory();
}

void WriteKeyedFile(const Files& files, std::string_view baseName, std::string_view records) {
    files.WriteAtomically(Concat(baseName, ".DAT"), records);
    // The indexer is given only the base name, so the records must already be in the data file.
    IndexNewFile(files, baseName);
}

}  // namespace ordax
