#include "batch/report_output.h"

#include "records/selections.h"

namespace ordax {

ReportOutput::ReportOutput(Workstation& station, OutputDevice device, int width, RetryQuestion retry)
    : width_{width}, retry_{std::move(retry)} {
    if (device == OutputDevice::ReportFile) {
        const std::string name = ReportFileName(station.block.station.stationCode());
        reportFile_.emplace(station.files.open(name, OpenMode::Replace), Buffering::Stream);
    } else {
        printer_.emplace(station);
        onPrinter(&PrintJob::open);
    }
}

ReportOutput::~ReportOutput() {
    try {
        if (printer_) printer_->send();
        if (reportFile_) reportFile_->flush();
    } catch (const std::exception&) {
        // The operator is being told of the first error, which is the one that matters.
    }
}

void ReportOutput::print(std::string_view text) {
    while (used_ + Length(text) > width_) {
        const std::size_t fits = width_ - used_;
        put(text.substr(0, fits));
        put("\r\n");
        text.remove_prefix(fits);
        used_ = 0;
    }
    put(text);
    used_ += Length(text);
}

void ReportOutput::printLine(std::string_view text) {
    print(text);
    put("\r\n");
    used_ = 0;
}

void ReportOutput::printLines(std::initializer_list<std::string_view> lines) {
    for (const std::string_view line : lines) printLine(line);
}

void ReportOutput::tab(int column) {
    if (used_ >= column) printLine();
    print(Blanks(column - 1 - used_));
}

void ReportOutput::printLineAt(int column, std::string_view text) {
    tab(column);
    printLine(text);
}

void ReportOutput::eject(std::string_view formFeed) {
    put(formFeed);
    used_ = 0;
}

void ReportOutput::flush() {
    if (printer_) onPrinter(&PrintJob::send);
    if (reportFile_) reportFile_->flush();
}

void ReportOutput::close() {
    flush();
    if (printer_) onPrinter(&PrintJob::close);
}

void ReportOutput::put(std::string_view bytes) {
    if (reportFile_) reportFile_->write(reportFile_->size(), bytes);
    if (!printer_) return;
    printer_->queue(bytes);
    if (printer_->due()) onPrinter(&PrintJob::send);
}

void ReportOutput::onPrinter(void (PrintJob::*step)()) {
    for (;;) {
        try {
            std::invoke(step, *printer_);
            return;
        } catch (const ProgramError& error) {
            if (error.isPrinterError() && retry_(error)) continue;
            printer_.reset();
            throw;
        }
    }
}

}  // namespace ordax
