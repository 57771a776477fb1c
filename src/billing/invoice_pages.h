// The printed invoice. Charges are fed in key order; a new invoice number begins a new invoice, and a new
// media type a new section. Every position on the page comes from the invoice format.
#pragma once

#include "batch/report_output.h"
#include "billing/invoice_rules.h"
#include "records/control_records.h"
#include "records/sibling_records.h"

namespace ordax {

/// One charge with all that its invoice shows. What is not on file is blank.
struct InvoiceLine {
    InvoiceKeyRecord key;
    BillingRecord charge;
    ClientRecord client;
    MediaTypeRecord type;
    std::optional<MediaTypeRecord> group;  ///< Heads the invoice in the media type's place.
};

class InvoicePages {
public:
    InvoicePages(ReportOutput& output, const InvoiceFormat& format, const StoredDate& invoiceDate,
                 const CommonBlock& block);

    void Print(const InvoiceLine& next);
    // Each ends a pass; another may follow on a new page.
    void Finish();
    void Interrupt();

private:
    struct Section {
        double total = 0;
        int lineCount = 0;
        LineAmounts keptBack;
    };

    struct Invoice {
        int page = 0;
        double total = 0;
        InvoiceDiscount discount;
    };

    void EndPass();
    void PrintInvoicePageHeader();
    void PrintClientBlock();
    void PrintSectionHeading();
    void PrintInvoiceDetailLine();
    void PrintSectionSubtotal();
    void PrintMethodLines();
    void PrintInvoiceTotal();
    void PrintDiscountLine();

    /// Continues on a new page unless `lines` more fit on this one.
    void MakeRoom(int lines);
    void BlankLinesUpTo(int lineNumber);
    void PrintLine(int column = 1, std::string_view text = "");
    void PrintLine(int column, std::string_view left, int rightColumn, std::string_view right);

    ReportOutput& output_;
    const InvoiceFormat format_;
    const StoredDate invoiceDate_;
    const CommonBlock& block_;
    const int linesToPrint_;

    bool firstPageOfRun_ = true;
    int pageLine_ = 0;
    std::optional<InvoiceLine> line_;  ///< The charge being printed; nothing between passes.
    Section section_;
    Invoice invoice_;
};

}  // namespace ordax
