#include "store/invoice_run.h"

#include <algorithm>

#include "platform/record_file.h"
#include "records/posting_records.h"
#include "records/sibling_records.h"

namespace ordax {
namespace {

constexpr std::string_view kNumbersWord = "\r\nINVOICES ";
constexpr std::string_view kToWord = " TO ";

/// The numbers that a marker names; nothing for one of an earlier version, which names none.
std::optional<InvoiceNumbers> NumbersNamedBy(std::string_view marker) {
    const std::size_t words = marker.find(kNumbersWord);
    if (words == std::string_view::npos) return std::nullopt;
    const std::string_view numbers = marker.substr(words + kNumbersWord.size());
    const std::size_t to = numbers.find(kToWord);
    if (to == std::string_view::npos) return std::nullopt;
    const std::string_view last = numbers.substr(to + kToWord.size());
    return InvoiceNumbers{IntegerValue(numbers.substr(0, to)),
                          IntegerValue(last.substr(0, last.find_first_of("\r\n")))};
}

int StoredNextNumber(const Files& files) {
    RecordFile<SuiteParameterRecord> parameters{files, kSuiteParameterFile, OpenMode::Read};
    return parameters.Read(1).nextInvoiceNumber.integer();
}

}  // namespace

std::optional<InvoiceNumbers> InvoiceNumbersOf(const Files& files, std::string_view keyFile) {
    RecordFile<InvoiceKeyRecord> keys{files, keyFile, OpenMode::Read};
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

bool HandedOut(const InvoiceNumbers& numbers, int storedNext) {
    constexpr int kPastEveryNumber = 100000;
    const int next = storedNext <= 1 ? kPastEveryNumber : storedNext;
    // A run that went past 99999 went on from the bottom: the counter stands between its two ends.
    if (numbers.first > numbers.last) return numbers.last < next && next < numbers.first;
    return numbers.last < next;
}

std::string UnprintedInvoicesMarker(const DateTime& now, const InvoiceNumbers& numbers) {
    return Concat(now.dateText(), " AT ", now.timeText(), kNumbersWord, std::to_string(numbers.first),
                  kToWord, std::to_string(numbers.last), "\r\n");
}

std::optional<std::string> InvoicesOfOtherBooks(const Files& files) {
    if (!files.Exists(kInvoiceKeyFile)) return std::nullopt;
    const std::optional<InvoiceNumbers> numbers = InvoiceNumbersOf(files, kInvoiceKeyFile);
    const int next = StoredNextNumber(files);
    if (!numbers || HandedOut(*numbers, next)) return std::nullopt;
    return Concat(kInvoiceKeyFile, ": invoices ", std::to_string(numbers->first), " to ",
                  std::to_string(numbers->last), " are of a billing run that these books do not hold (",
                  kSuiteParameterFile, ": next number ", std::to_string(std::max(next, 1000)),
                  ").  The next billing run replaces them.");
}

bool InvoicesWaiting(const Files& files) {
    const std::optional<std::string> marker = files.ReadIfThere(kUnprintedInvoicesMarker);
    if (!marker) return false;
    if (!files.Exists(kInvoiceKeyFile)) return true;
    const std::optional<InvoiceNumbers> numbers = InvoiceNumbersOf(files, kInvoiceKeyFile);
    if (!numbers) return true;
    if (!HandedOut(*numbers, StoredNextNumber(files))) return false;
    const std::optional<InvoiceNumbers> named = NumbersNamedBy(*marker);
    return !named || named == numbers;
}

}  // namespace ordax
