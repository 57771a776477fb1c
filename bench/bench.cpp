// Times the real programs through a pseudo-terminal, from the key that starts a job to the screen that ends
// it. Each figure is the median of several runs, each on a fresh copy of the agency.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "common/text.h"
#include "large_agency.h"
#include "platform/record_file.h"
#include "records/keyed_files.h"
#include "store/keyed_file.h"
#include "support/temporary_folder.h"
#include "support/terminal_driver.h"

namespace ordax::bench {
namespace {

using test::TemporaryFolder;
using test::TerminalDriver;

// An odd count leaves one middle run: after sorting, index 9 / 2 = 4 has four runs before it and
// four behind.
constexpr int kRuns = 9;
// Run creates its folders one by one, so a third size needs a third folder there. The larger size
// stays last because printRow takes its ratio from the last agency.
constexpr std::array kSizes{4000, 32000};

struct Step {
    std::string_view keys;
    std::string_view until;
};

// The untimed steps bring the program to the screen from which the timed ones start. Without timed
// steps the figure is the time of the start itself.
struct Job {
    std::string_view name;
    std::string_view target;
    std::vector<Step> untimed;
    std::vector<Step> timed;
    bool fullJournal = false;  ///< As many lines as there are charges.
};

std::vector<Job> Jobs() {
    const Step options{"B", "<F9>=Start"};
    const Step billing{"<F9>", "Ready the printer"};
    const Step entry{"1", "<F4>=Search"};
    const Step search{"<F4>", "Enter search info"};
    const auto report = [](std::string_view name, std::string_view key) {
        return Job{name, "500 ms", {{key, "<F9>=Start"}}, {{"<F9>", "<Esc>=Close"}}};
    };
    // The keys rely on the numbers that MakeLargeAgency gives out. Charge 3199 belongs to media
    // type 3199 / 32 = 99, which is TV (99 % 5 = 4) of client 1 + 99 / 5 = 20, hence the search
    // for 20, K03199 and TV. It exists at both sizes, as the smaller has charges 0 to 3999.
    return {
        {"Start the menu", "20 ms", {}, {}},
        {"One hand-over", "2.5 ms", {}, {options}},
        {"Rebuild all indexes", "150 ms", {}, {{"I", "Indexes rebuilt."}}},
        {"Answer a key", "10 ms", {entry, {"<F1>", "<F9>=Completed"}}, {{"12<Enter>", "Client 0012"}}},
        {"Save a charge",
         "",
         {entry,
          {"<F1>12<Enter>NEW<Enter>TV<Enter><Enter><Enter>C<Enter><Enter>Spot<Enter><Enter><Enter><Enter><Enter><Enter>100<Enter>",
           "85.00"}},
         {{"<F9>", "The client to be billed"}}},
        {"Search by key", "20 ms", {entry, search}, {{"20<Enter>K03199<Enter>TV<F9>", "<F2>=Chg"}}},
        {"Search every description",
         "3 copies",
         {entry, search},
         {{"<Enter><Enter><Enter><Enter><Enter><Enter><Enter>needle<F9>", "<F2>=Chg"}}},
        {"Billing run", "6.5 copies", {options}, {billing}},
        {"Print its invoices", "200 ms", {options, billing}, {{"<Enter>", "printed ok"}}},
        {"Month end",
         "500 ms",
         {{"E", "Press ENTER to continue"}},
         {{"<Enter>", "print ok?"}, {"Y<Enter>", "successfully closed.  Printed"}},
         true},
        report("Worksheets", "W"),
        report("Reconciliation report", "C"),
        report("Verification list", "V"),
        report("Master file list", "M"),
        report("Media type list", "T"),
        {"Verify and re-index the master",
         "500 ms",
         {{"F", "First options"}, {"2<Enter>1<Enter>", "key to begin"}, {"<Enter>", "Press any key"}},
         {{" ", "were removed"}, {" ", "to reindex"}, {" ", "print your master"}}},
    };
}

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>{std::chrono::steady_clock::now() - start}.count();
}

// A peak of 0 means that the work ran in this process and no peak was taken; printRow then leaves
// the column blank.
struct Figures {
    double milliseconds = 0;
    long peakKilobytes = 0;
};

Figures Median(const std::string& agency, const std::string& place,
               const std::function<Figures(const std::string& data)>& measure) {
    std::vector<Figures> runs;
    for (int run = 0; run < kRuns; ++run) {
        const TemporaryFolder data{place};
        // A job may change its data, so each run gets its own copy. The sync writes that copy out
        // before the clock starts, or its pending writes would compete with those of the job.
        std::filesystem::copy(agency, data.path(), std::filesystem::copy_options::recursive);
        ::sync();
        runs.push_back(measure(data.path()));
    }
    // Whole runs are sorted by time, so the peak returned is that of the middle run and not a
    // median of its own.
    std::ranges::sort(runs, {}, &Figures::milliseconds);
    return runs[kRuns / 2];
}

Figures Measure(const Job& job, const std::string& data) {
    // Empty at first, so that the program can be started inside the timing below and still live on
    // for the steps.
    std::optional<TerminalDriver> terminal;
    const auto take = [&](const std::vector<Step>& steps) {
        for (const Step& step : steps) terminal->Step(step.keys, step.until);
    };
    const std::vector<std::string> command{"ordax", "--data", data};
    const double start = Milliseconds([&] { terminal.emplace(command).Await("<Esc>=Leave"); });
    take(job.untimed);
    const double time = job.timed.empty() ? start : Milliseconds([&] { take(job.timed); });
    // The peak is read after the program has ended, so it covers the untimed steps too.
    terminal->Signal(SIGTERM);
    terminal->AwaitExit();
    return {time, terminal->peakKilobytes()};
}

Figures CopyAndFlushMaster(const std::string& data) {
    const Files files{data};
    return {Milliseconds([&] {
        files.Copy(MasterFile().dataFile(), "COPY.DAT", kLargestFileOf<BillingRecord>);
        files.Open("COPY.DAT", OpenMode::Update).Sync();
    })};
}

Figures CheckMaster(const std::string& data) {
    const Files files{data};
    return {Milliseconds([&] { CheckKeyedFile(files, MasterFile()); })};
}

/// In a process of its own, or its memory would count as that of every program we start afterwards.
void MakeAgency(const std::string& path, int charges) {
    // The parent waits here until the agency is complete. The child, when done, leaves through
    // _exit, which skips the destructors of the temporary folders it inherited from Run, so those
    // stay for the parent.
    if (const pid_t child = ::fork(); child != 0) {
        ::waitpid(child, nullptr, 0);
        return;
    }
    const Files files{path};
    MakeLargeAgency(files, charges);
    MakeJournal(files, charges / 8);
    ::_exit(0);
}

void Run(const std::string& place) {
    const std::array<TemporaryFolder, kSizes.size()> agencies{TemporaryFolder{place}, TemporaryFolder{place}};
    for (std::size_t i = 0; i < kSizes.size(); ++i) MakeAgency(agencies[i].path(), kSizes[i]);

    // The yardstick is the copy of the larger master, which is the first row.
    std::optional<double> oneCopy;
    // The loop leaves the figures of the last and larger agency in `figures`, and the ratio is
    // worked out from those. The first row sets the yardstick from its own time and so shows 1.0;
    // 300 ms against a copy of 120 ms shows 2.5.
    const auto printRow = [&](std::string_view name, std::string_view target, const auto& measure) {
        std::printf("%s", LeftJustify(name, 32).c_str());
        Figures figures;
        for (const TemporaryFolder& agency : agencies) {
            figures = Median(agency.path(), place, measure);
            std::printf("%8.1f ms", figures.milliseconds);
            // The blank format takes no argument, and printf ignores the surplus one.
            std::printf(figures.peakKilobytes > 0 ? "%5ld MB" : "        ", figures.peakKilobytes / 1024);
        }
        if (!oneCopy) oneCopy = figures.milliseconds;
        std::printf("%8.1f%s\n", figures.milliseconds / *oneCopy, RightJustify(target, 12).c_str());
        std::fflush(stdout);
    };
    std::printf("%32s%11d charges%11d charges%8s%12s\n", "", kSizes[0], kSizes[1], "copies", "target");
    printRow("Copy and flush the master", "", CopyAndFlushMaster);
    for (const Job& job : Jobs()) {
        printRow(job.name, job.target, [&](const std::string& data) {
            const Files files{data};
            // This changes the fresh copy before Measure starts its clock, so writing the journal
            // is not timed.
            if (job.fullJournal)
                MakeJournal(files, RecordFile<BillingRecord>{files, MasterFile().dataFile()}.count());
            return Measure(job, data);
        });
    }
    // Last, or the memory that it takes here would count as that of the programs.
    printRow("Check the master in full", "10 ms", CheckMaster);
}

}  // namespace
}  // namespace ordax::bench

int main(int count, char** arguments) {
    try {
        ordax::bench::Run(count > 1 ? arguments[1] : ".");
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench: %s\n", error.what());
        return 1;
    }
}
