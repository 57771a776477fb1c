#include "store/invoice_run.h"

#include "platform/record_file.h"
#include "records/posting_records.h"
#include "records/sibling_records.h"

namespace ordax {
namespace {

/// The first and the last invoice number of a run, in the order in which they were handed out.
struct InvoiceNumbers {
    int first = 0;
    int last = 0;
};

int StoredNextNumber(const Files& files) {
    RecordFile<SuiteParameterRecord> parameters{files, kSuiteParameterFile, OpenMode::Read};
    return parameters.Read(1).nextInvoiceNumber.integer();
}

/// Those of MBINKEYS.DAT; nothing when it holds none.
std::optional<InvoiceNumbers> InvoiceNumbersOf(const Files& files) {
    RecordFile<InvoiceKeyRecord> keys{files, kInvoiceKeyFile, OpenMode::Read};
    // As the invoices are printed: up to the first key that has no client.
    std::optional<InvoiceNumbers> numbers;
    for (int number = 1; number <= keys.count(); ++number) {
        const InvoiceKeyRecord key = keys.Read(number);
        if (key.clientCode.letter() == '\0') break;
        const int invoice = key.invoiceNumber.integer();
        if (!numbers) numbers = InvoiceNumbers{invoice, invoice};
        numbers->last = invoice;
    }
    return numbers;
}

/// Whether a counter that stands at `storedNext` has handed out all of `numbers`. Inside a run it counts to
/// 99999 and goes on from 1001. A run that ends at 99999 stores 00000, and a stored number of 1 or less
/// starts the next run again at 1000: such a counter has handed out the numbers of a run that ended at
/// 99999 without going round, and hands out those of any other again.
bool HandedOut(const InvoiceNumbers& numbers, int storedNext) {
    constexpr int kLastNumber = 99999;
    const bool wentRound = numbers.first > numbers.last;
    if (storedNext <= 1) return !wentRound && numbers.last == kLastNumber;
    // A run that went past 99999 went on from the bottom: the counter stands between its two ends.
    if (wentRound) return numbers.last < storedNext && storedNext < numbers.first;
    return numbers.last < storedNext;
}

}  // namespace

std::optional<std::string> InvoicesOfOtherBooks(const Files& files) {
    if (!files.Exists(kInvoiceKeyFile)) return std::nullopt;
    const std::optional<InvoiceNumbers> numbers = InvoiceNumbersOf(files);
    const int next = StoredNextNumber(files);
    if (!numbers || HandedOut(*numbers, next)) return std::nullopt;
    return Concat(kInvoiceKeyFile, ": invoices ", std::to_string(numbers->first), " to ",
                  std::to_string(numbers->last), " are of a billing run that these books do not hold (",
                  kSuiteParameterFile, ": next number ", std::to_string(FirstInvoiceNumber(next)),
                  ").  The next billing run replaces them.");
}

bool InvoicesWaiting(const Files& files) {
    if (!files.Exists(kUnprintedInvoicesMarker)) return false;
    if (!files.Exists(kInvoiceKeyFile)) return true;
    const std::optional<InvoiceNumbers> numbers = InvoiceNumbersOf(files);
    return !numbers || HandedOut(*numbers, StoredNextNumber(files));
}

}  // namespace ordax
