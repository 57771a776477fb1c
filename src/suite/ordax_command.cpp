/*
 * Starts ordax either as a program that inherits a block from another one or as a command typed by
 * the user. The inherited block is looked at first, and the arguments are parsed if nothing was
 * handed over. They become a Request, which Perform checks and passes to the menu, to init or to
 * an import. The menu and the import open an existing data directory through BlockFor and work
 * inside RunProcess, while init makes the directory and writes to it directly. Bad arguments
 * travel up as UsageError to RunOrdax, which turns them into a message and exit code 2.
 */
#include "suite/ordax_command.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/process.h"
#include "store/program.h"
#include "suite/data_directory.h"
#include "suite/import.h"
#include "suite/programs.h"
#include "suite/settings.h"

namespace ordax {
namespace {

namespace fs = std::filesystem;

constexpr int kExitBadUsage = 2;

constexpr const char* kUsage = R"(Ordax Media Billing

  ordax [--data DIR] [--station CODE]       start the menu
  ordax init [--sample] [--data DIR]        make a new data directory, empty or with a sample agency
  ordax import KIND FILE.csv [--data DIR]   add or replace records from a UTF-8 CSV file
  ordax --help | --version

DIR defaults to $ORDAX_DATA, then ./data. CODE is three letters or digits, and defaults to A01.

  KIND         header row
  clients      code,name,address1,address2,city_line,contact,total_due_phrase
  employees    code,name
  accounts     account,name,type
  categories   code,name
)";

// Derives from std::runtime_error, so its handler has to stand before the general one; otherwise
// bad usage would exit with 1.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Request {
    std::vector<std::string> words;  ///< The command and its arguments.
    std::optional<std::string> data;
    std::optional<std::string> station;
    bool sample = false;
    bool help = false;
    bool version = false;

    /// Absolute, with its closing slash.
    std::string DataPath() const {
        // --data wins over ORDAX_DATA, and a variable that is set but empty counts as not set.
        // weakly_canonical accepts a path that does not exist yet, as init needs, and the final
        // division by "" adds the slash: `books` under /srv becomes /srv/books/.
        const char* const variable = std::getenv("ORDAX_DATA");
        return fs::weakly_canonical(fs::absolute(
                   data.value_or(variable != nullptr && *variable != '\0' ? variable : "data"))) /
               "";
    }
};

Request ParseArguments(std::span<char*> arguments) {
    Request request;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string argument = arguments[i];
        if (argument == "--data" || argument == "--station") {
            // Steps on to the value, which is taken as it stands: `--data --sample` names a
            // directory called --sample. A repeated option keeps its last value.
            if (++i == arguments.size() || *arguments[i] == '\0')
                throw UsageError{argument + " needs a value"};
            (argument == "--data" ? request.data : request.station) = arguments[i];
        } else if (argument == "--sample") {
            request.sample = true;
        } else if (argument == "--help" || argument == "-h") {
            request.help = true;
        } else if (argument == "--version") {
            request.version = true;
        } else if (argument.starts_with('-')) {
            throw UsageError{"unknown option " + argument};
        } else {
            request.words.push_back(argument);
        }
    }
    return request;
}

CommonBlock BlockFor(const Request& request) {
    const std::string station = request.station.value_or("A01");
    if (!IsStationCode(station)) throw UsageError{"a station code is three letters or digits"};
    const Files files{request.DataPath()};
    if (!fs::is_directory(files.dataPath()) || !files.Exists(kSettingsFile)) {
        throw std::runtime_error{
            Concat(files.dataPath(), " is not a data directory; \"ordax init\" makes one")};
    }
    return NewCommonBlock(files, station);
}

int StartMenu(const Request& request) {
    // Must come before the change of folder, because a relative data path is resolved against the
    // current one.
    CommonBlock block = BlockFor(request);
    fs::current_path(ProgramFolder());  // Where the help files are.
    return RunProcess({std::move(block)}, [](Workstation& station) {
        station.locks.ClaimStation();
        return Menu(station);
    });
}

int Init(const Request& request) {
    const Files files{request.DataPath()};
    fs::create_directories(files.dataPath());
    // create_directories accepts a directory that is already there, so this check is what keeps
    // init from writing over existing files.
    if (!files.List().empty()) throw std::runtime_error{Concat(files.dataPath(), " is not empty")};
    if (request.sample) {
        InitSampleAgency(files, SystemClock{}.now());
    } else {
        InitDataDirectory(files, Agency::Unnamed());
    }
    std::printf("Made the data directory %s\n", files.dataPath().c_str());
    return EXIT_SUCCESS;
}

int Import(const Request& request) {
    const std::string& path = request.words[2];
    const auto kind = std::ranges::find(ImportKinds(), request.words[1], &ImportKind::name);
    if (kind == ImportKinds().end()) throw UsageError{"KIND is clients, employees, accounts or categories"};
    return RunProcess({BlockFor(request)}, [&](Workstation& station) {
        // Read before the lock is asked for, so that the books are not held while the CSV file is
        // read.
        const std::string csv = ReadHostFile(path, kLargestImport);
        RequireWritableBooks(station.files, Access::Exclusive);
        if (!station.locks.Take(Access::Exclusive)) throw std::runtime_error{std::string{kFilesInUse}};
        // Runs under the exclusive lock and before the load, so that the new records come after
        // whatever the interrupted job still had to do.
        if (const std::optional<std::string> news = FinishInterruptedJob(station)) std::puts(news->c_str());
        try {
            const int count = kind->load(station.files, csv);
            std::puts(
                Concat("Loaded ", std::to_string(count), ' ', count == 1 ? kind->nameOfOne : kind->name, '.')
                    .c_str());
        } catch (const LineError& error) {
            throw std::runtime_error{Concat(path, ", ", error.what())};
        } catch (const ProgramError& error) {
            // Only an error inside an index gets the advice to rebuild; the others go up
            // unchanged.
            if (!error.insideIndex()) throw;
            throw std::runtime_error{Concat(error.what(), "  Choose Rebuild Indexes in the menu.")};
        }
        return HandOver::End();
    });
}

int Perform(const Request& request) {
    if (request.help || request.version) {
        std::fputs(request.help ? kUsage : "ordax " ORDAX_VERSION "\n", stdout);
        return EXIT_SUCCESS;
    }
    const std::string command = request.words.empty() ? "" : request.words[0];
    // With no command at all, `command` is empty, so `ordax --sample` is refused here instead of
    // starting the menu.
    if (request.sample && command != "init") throw UsageError{"--sample goes with init"};
    if (request.words.empty()) return StartMenu(request);
    if (command != "init" && command != "import") throw UsageError{"unknown command " + command};
    // Only init and import get this far. An import therefore works with the default station A01
    // from BlockFor.
    if (request.station) throw UsageError{"--station does not go with " + command};
    if (command == "init" && request.words.size() == 1) return Init(request);
    if (command == "import" && request.words.size() == 3) return Import(request);
    throw UsageError{command == "init" ? "init takes no further arguments"
                                       : "import needs a KIND and a FILE"};
}

}  // namespace

int RunOrdax(std::span<char*> arguments) {
    Inheritance inheritance = ReceiveInheritance();
    if (!inheritance.block.dataPath.empty()) return RunProcess(std::move(inheritance), Menu);
    if (!inheritance.terminal.firstSettings.empty()) {
        // A program that was started alone has handed over its empty block.
        return RunProcess(std::move(inheritance),
                          [](Workstation& station) { return station.RunMenuStart(); });
    }
    try {
        return Perform(ParseArguments(arguments));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "ordax: %s (see ordax --help)\n", error.what());
        return kExitBadUsage;
    } catch (const fs::filesystem_error& error) {
        // A filesystem_error is also a runtime_error, so it is caught first, to print the path and
        // the system's message. Both handlers fall through to exit code 1.
        std::fprintf(stderr, "ordax: %s: %s\n", error.path1().c_str(), error.code().message().c_str());
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "ordax: %s\n", error.what());
    }
    return EXIT_FAILURE;
}

}  // namespace ordax
