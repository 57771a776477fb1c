/*
 * Breaks report text into lines of limited width and passes the bytes to a print job or to a
 * report file that starts out empty. Every printing method ends in Put, and used_ tells the next
 * one where the line stands. Except in the destructor, opening, sending and closing the job go
 * through OnPrinter, which puts a printer error to the retry question.
 */
#include "batch/report_output.h"

#include "records/selections.h"

namespace ordax {

ReportOutput::ReportOutput(Workstation& station, OutputDevice device, int width, RetryQuestion retry)
    : width_{width}, retry_{std::move(retry)} {
    if (device == OutputDevice::ReportFile) {
        const std::string name = ReportFileName(station.block.station.stationCode());
        reportFile_.emplace(station.files.Open(name, OpenMode::Replace), Buffering::Stream);
    } else {
        printer_.emplace(station);
        OnPrinter(&PrintJob::Open);
    }
}

ReportOutput::~ReportOutput() {
    try {
        if (printer_) printer_->Send();
        if (reportFile_) reportFile_->Flush();
    } catch (const std::exception&) {
        // The operator is being told of the first error, which is the one that matters.
    }
}

void ReportOutput::Print(std::string_view text) {
    // With a width of 80 and 70 used, a text of 25 puts 10 characters here and 15 on the next
    // line. A text that just fills the line breaks nothing yet, so PrintLine then adds a single
    // line end.
    while (used_ + Length(text) > width_) {
        const std::size_t fits = width_ - used_;
        Put(text.substr(0, fits));
        Put("\r\n");
        text.remove_prefix(fits);
        used_ = 0;
    }
    Put(text);
    used_ += Length(text);
}

void ReportOutput::PrintLine(std::string_view text) {
    Print(text);
    Put("\r\n");
    used_ = 0;
}

void ReportOutput::PrintLines(std::initializer_list<std::string_view> lines) {
    for (const std::string_view line : lines) PrintLine(line);
}

void ReportOutput::Tab(int column) {
    if (used_ >= column) PrintLine();
    // With 4 characters used, column 10 takes 5 blanks, and the next character is the tenth.
    Print(Blanks(column - 1 - used_));
}

void ReportOutput::PrintLineAt(int column, std::string_view text) {
    Tab(column);
    PrintLine(text);
}

void ReportOutput::Eject(std::string_view formFeed) {
    Put(formFeed);
    used_ = 0;
}

void ReportOutput::Flush() {
    if (printer_) OnPrinter(&PrintJob::Send);
    if (reportFile_) reportFile_->Flush();
}

void ReportOutput::Close() {
    Flush();
    if (printer_) OnPrinter(&PrintJob::Close);
}

void ReportOutput::Put(std::string_view bytes) {
    if (reportFile_) reportFile_->Write(reportFile_->size(), bytes);
    if (!printer_) return;
    // Queued outside OnPrinter, so that a retry repeats the sending without queueing the bytes
    // twice.
    printer_->Queue(bytes);
    if (printer_->due()) OnPrinter(&PrintJob::Send);
}

void ReportOutput::OnPrinter(void (PrintJob::*step)()) {
    for (;;) {
        try {
            std::invoke(step, *printer_);
            return;
        } catch (const ProgramError& error) {
            if (error.isPrinterError() && retry_(error)) continue;
            // With the job gone, later calls of Put and the destructor leave the printer alone.
            printer_.reset();
            throw;
        }
    }
}

}  // namespace ordax
