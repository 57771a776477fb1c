// INVPRINT: the dialogue with the operator before, during and after the printing of the invoices.
#include "batch/batch_frame.h"
#include "billing/billing_period.h"
#include "billing/invoice_pages.h"
#include "billing/number_entry.h"
#include "billing/programs.h"
#include "billing/run_files.h"
#include "store/invoice_run.h"
#include "store/keyed_file.h"
#include "store/program.h"

namespace ordax {
namespace {

constexpr BatchWording kWording{.printerMessage = kPrinterMessage, .supportLine = kSupportLine};
constexpr std::string_view kEscForMenu = "Press <Esc> to return to the menu.";

void ShowInvoicePrintTitle(BatchFrame& frame) {
    const auto centred = [](std::string_view text) {
        return TitleLine{HalfToEven(kScreenColumns - Length(text)), text};
    };
    ShowTitleBox(frame.console, centred(frame.block.screenTitle), centred("Print Media Invoices"));
}

/// Shows a message on rows 23 and 24. True when the operator answers with Enter, false with Esc.
bool Tell(Console& console, std::string_view message, std::string_view prompt) {
    ClearRows(console, kStatusRow - 1, kStatusRow);
    ShowCentredMessage(console, kStatusRow - 1, message);
    ShowCentredMessage(console, kStatusRow, prompt);
    const KeyCode answer = console.WaitEnterOrEsc(OtherKeys::Beep);
    ClearRows(console, kStatusRow - 1, kScreenRows);
    return answer == key::Enter;
}

bool AskYesNo(Console& console) {
    const KeyCode answer = console.WaitFor(
        {CharacterKey('Y'), CharacterKey('y'), CharacterKey('N'), CharacterKey('n')}, OtherKeys::Beep);
    return UpperCase(answer.character()) == 'Y';
}

// These rows hold the key help, the questions asked while printing and the start dialogue, which
// take turns here.
void ClearDialogueRows(Console& console) { ClearRows(console, 9, 14); }

bool CheckKeyFileOpened(BatchFrame& frame, const FileDefinition& file) {
    // Only a missing index counts as a failure here; any other state lets the program go on.
    if (CheckRecords(frame.station.files, file) != IndexState::Missing) return true;
    const auto message = [&](std::string_view path) {
        return Concat("*** Cannot find the following key file: ", path, file.indexFile(), " ***");
    };
    const std::string inFull = message(frame.block.dataPath);
    // The data path is left out when the full message would not fit on one row.
    Tell(frame.console, Length(inFull) < kScreenColumns ? inFull : message(""), kEscForMenu);
    return false;
}

// Left at its defaults it means stop. With keepPrinting alone set it means print from the first
// invoice, since the search then takes the first key whose number is not below 0.
struct StartChoice {
    bool keepPrinting = false;
    double startInvoiceNumber = 0;  ///< 0 for the first invoice.
};

StartChoice AskStartInvoice(Workstation& station) {
    constexpr int kRow = 13;
    Console& console = station.console;
    ClearRows(console, kRow - 1, kRow + 1);
    ShowCentredMessage(console, kRow, "Start printing with the first invoice? (Y/N) ");
    const bool fromFirst = AskYesNo(console);
    ClearRow(console, kRow);
    if (fromFirst) return {true};

    ShowCentredMessage(console, kRow, "Enter the number of the first invoice to be printed ");
    std::optional<std::string> typed;
    // Asks again for any number below 1. When the operator gives up the edit, typed is empty and
    // the loop ends too.
    do {
        typed = EditScreenField(station, sizeof(InvoiceKeyRecord::invoiceNumber));
    } while (typed && NumberValue(*typed) < 1);
    ClearRow(console, kRow);
    return {typed.has_value(), NumberValue(typed.value_or(""))};
}

/// The invoices of the last run, charge by charge.
class InvoiceFiles {
public:
    explicit InvoiceFiles(const Files& files) : files_{files} {
        // A run writes one key for each charge, so each of the two files vouches for the other.
        const auto lost = [](const std::string& name) {
            return ProgramError::RecordsLost(ErrPastEndOfFile, name, "is cut short");
        };
        // A key file of 10 records against 12 charges has lost its end. More records than charges
        // pass, for Has takes a client code that begins with NUL as the end of the keys. The loop
        // below finds the opposite loss, a key that points to charge 12 when there are 10. Both
        // are tested on construction, before anything is printed.
        if (keys_.count() < charges_.count()) throw lost(keys_.name());
        for (int number = 1; Has(number); ++number) {
            if (keys_.Read(number).chargeRecordNumber.integer() > charges_.count())
                throw lost(charges_.name());
        }
    }

    /// Whether there is a key of this number.
    bool Has(int number) { return number <= keys_.count() && keys_.Read(number).clientCode.letter() != '\0'; }

    /// The number of the first key of an invoice that is not below `start`.
    std::optional<int> FindStartInvoice(double start) {
        // Relies on the keys standing in rising order of invoice number. With invoices 101, 102
        // and 105 a start of 103 finds the first key of 105.
        for (int number = 1; Has(number); ++number) {
            if (keys_.Read(number).invoiceNumber.number() >= start) return number;
        }
        return std::nullopt;
    }

    // The number must be one for which Has is true. A client or media type that is not on file
    // gives a blank record; a group that is not on file gives none, so the media type heads the
    // invoice instead.
    InvoiceLine LoadInvoiceLine(int number) {
        const InvoiceKeyRecord key = keys_.Read(number);
        const auto findType = [&](const Text<12>& mediaType) {
            return types_.Find(UpperCase(MediaTypeKey(key.clientCode, mediaType)));
        };
        return {key, charges_.Read(key.chargeRecordNumber.integer()),
                clients_.Find(ClientKey(key.clientCode)).value_or(ClientRecord{}),
                findType(key.mediaType).value_or(MediaTypeRecord{}),
                key.groupCode.blank() ? std::nullopt : findType(GroupMediaType(key.groupCode))};
    }

private:
    const Files& files_;
    KeyedFile<ClientRecord> clients_{files_, ClientFile()};
    /// Either may be made empty only if the other is missing too.
    const OpenMode mode_ = files_.Exists(kInvoiceKeyFile) || files_.Exists(kInvoiceChargeFile)
                               ? OpenMode::Read
                               : OpenMode::UpdateOrCreate;
    // Both files are opened in the mode worked out above, once and before either is touched. If it
    // were tested again for the charges, a key file just created would count as present.
    RecordFile<InvoiceKeyRecord> keys_{files_, kInvoiceKeyFile, mode_};
    RecordFile<BillingRecord> charges_{files_, kInvoiceChargeFile, mode_};
    KeyedFile<MediaTypeRecord> types_{files_, MediaTypeFile()};
};

/// The keys that the operator may press between two charges.
class PrintKeys {
public:
    enum class Wish { GoOn, Restart, Stop };

    explicit PrintKeys(Console& console) : console_{console} {}

    // Looks at the keyboard once without waiting, so printing goes on when no key was pressed. F9
    // and Esc take effect only when the question is answered with Y; a suspension is dealt with
    // inside and comes back as GoOn.
    Wish PollPrintKeys() {
        if (showKeyHelp_) ShowPrintKeyHelp();
        const std::optional<KeyCode> pressed = console_.PollKey();
        if (pressed == key::F9)
            return Ask(10, "Do you want to restart printing with a particular invoice? (Y/N) ",
                       Wish::Restart);
        if (pressed == key::Esc)
            return Ask(15, "Do you want to stop printing these invoices? (Y/N) ", Wish::Stop);
        if (pressed == key::F10) {
            SuspendInvoicePrinting();
        } else if (pressed) {
            console_.Beep();
        }
        return Wish::GoOn;
    }

private:
    void ShowPrintKeyHelp() {
        ClearDialogueRows(console_);
        console_.PrintAt(10, 10, "Press <F10> to temporarily suspend printing");
        console_.PrintAt(11, 10, "      <F9>  to restart printing with a particular invoice");
        console_.PrintAt(12, 10, "      <Esc> to stop printing these invoices");
        showKeyHelp_ = false;
    }

    void SuspendInvoicePrinting() {
        ClearDialogueRows(console_);
        console_.PrintAt(10, 28, "Press <F10> to continue...");
        console_.WaitFor({key::F10});
        ShowPrintKeyHelp();
    }

    Wish Ask(int column, std::string_view question, Wish wish) {
        ClearDialogueRows(console_);
        console_.PrintAt(10, column, question);
        // The question has overwritten the help, so the next poll draws it again.
        showKeyHelp_ = true;
        return AskYesNo(console_) ? wish : Wish::GoOn;
    }

    Console& console_;
    bool showKeyHelp_ = true;
};

/// Prints from the start that the operator chooses, and again from each restart. False when the operator
/// broke off, so that there is no point in asking whether all went well.
bool PrintInvoices(BatchFrame& frame, InvoiceFiles& invoices, InvoicePages& pages) {
    PrintKeys keys{frame.console};
    bool brokenOff = false;
    // New invoices are printed from the first without asking; otherwise the operator picks the
    // start.
    StartChoice start = frame.block.invoicePrintMode == InvoicePrintMode::NewInvoices
                            ? StartChoice{true}
                            : AskStartInvoice(frame.station);
    while (start.keepPrinting) {
        const std::optional<int> first = invoices.FindStartInvoice(start.startInvoiceNumber);
        if (!first) {
            Tell(frame.console, "*** Could not find the starting invoice number you gave me. ***",
                 kEscForMenu);
            return !brokenOff;
        }
        PrintKeys::Wish wish = PrintKeys::Wish::GoOn;
        // The keys are polled in the step of the loop, so after a whole charge and never in the
        // middle of one. After the last charge the function returns first, without another poll.
        for (int number = *first; wish == PrintKeys::Wish::GoOn; wish = keys.PollPrintKeys()) {
            pages.Print(invoices.LoadInvoiceLine(number));
            if (!invoices.Has(++number)) {
                pages.Finish();
                // Reaching the last key counts as complete even after a restart, so brokenOff
                // plays no part.
                return true;
            }
        }
        brokenOff = true;
        // Asked before Interrupt closes the page. Stop gives a StartChoice that ends the loop, and
        // so does giving up the edit of a new number.
        start = wish == PrintKeys::Wish::Restart ? AskStartInvoice(frame.station) : StartChoice{};
        // Clears what pages holds of the invoice broken off, so that its partial totals do not run
        // into the next pass.
        pages.Interrupt();
    }
    return false;
}

/// Flushed, for the menu then says that all invoices have been printed, and a billing run may start.
void RemoveUnprintedInvoicesMarker(const Files& files) {
    if (!files.Exists(kUnprintedInvoicesMarker)) return;
    files.Remove(kUnprintedInvoicesMarker);
    files.SyncDirectory();
}

void ConfirmInvoicesPrinted(BatchFrame& frame) {
    const Files& files = frame.station.files;
    ClearDialogueRows(frame.console);
    if (!InvoicesWaiting(files)) return;
    frame.console.Beep();
    // Esc leaves the marker in place, so the invoices still count as unprinted.
    if (Tell(frame.console, "Press <ENTER> if all of these invoices printed ok.",
             "Press <Esc> if you must reprint some of these invoices")) {
        RemoveUnprintedInvoicesMarker(files);
    }
}

void InvoicePrintMain(BatchFrame& frame) {
    const Files& files = frame.station.files;
    Console& console = frame.console;
    ShowInvoicePrintTitle(frame);
    // Before the other files, which may be missing as the commit of that run left them.
    if (const std::optional<std::string> refusal = InvoicesOfOtherBooks(files)) {
        frame.block.suite.menuMessage = *refusal;
        console.Beep();
        return;
    }
    const InvoiceFormat format = ReadInvoiceFormat(files);
    const std::optional<StoredDate> invoiceDate = ReadInvoiceDate(files);
    frame.block.clientRecordLength = sizeof(ClientRecord);
    if (!invoiceDate) {
        console.PrintAt(12, 28, frame.block.suite.menuMessage = "No invoices to reprint...");
        // Without an invoice date there are no invoices to print, so none can be left unprinted.
        RemoveUnprintedInvoicesMarker(files);
        return;
    }

    // Each check tells the operator itself, and the first that fails ends the dialogue before
    // InvoiceFiles opens the same files.
    if (!CheckKeyFileOpened(frame, ClientFile()) || !CheckKeyFileOpened(frame, MediaTypeFile())) return;
    InvoiceFiles invoices{files};
    ReportOutput output = frame.OpenOutput(OutputDevice::Printer, ReportOutput::kUnlimitedWidth);
    output.Print(frame.block.printerResetString);

    console.Beep();
    bool printed = false;
    if (!invoices.Has(1)) {
        Tell(console, "*** There are no invoices ready to print. ***", kEscForMenu);
    } else if (Tell(console, "*** Ready the printer to print invoices and press <ENTER> to continue ***",
                    "*** Press <Esc> to return to the menu ***")) {
        // Holds references to output and to the common block, so it is kept to this scope and is
        // gone before the output is closed.
        InvoicePages pages{output, format, *invoiceDate, frame.block};
        printed = PrintInvoices(frame, invoices, pages);
    }
    output.Close();
    if (printed) ConfirmInvoicesPrinted(frame);
}

}  // namespace

HandOver InvoicePrint(Workstation& station) {
    // Built outside the try because the handler still needs it to show the error.
    BatchFrame frame{station, "INVPRINT", kWording, FunctionKeys::Plain};
    try {
        // Both checks stand inside the try, so a ProgramError from them is shown and leads back to
        // the menu like one from the printing.
        station.block.RequireSuite();
        // Confirming that the invoices printed is a change to the books.
        RequireWritableBooks(station.files, Access::Shared);
        InvoicePrintMain(frame);
        return station.HandOverTo(kMenuProgram);
    } catch (const ProgramError& error) {
        frame.ErrorTrap(error);
        if (!ShowUnfinishedJob(station.console, station.files, error.what())) frame.PrintingNotSuccessful();
        return station.HandOverTo(kMenuProgram);
    }
}

}  // namespace ordax
