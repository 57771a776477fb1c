#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "platform/host_terminal.h"
#include "platform/process.h"

namespace ordax {
namespace {

constexpr std::size_t kJobFileBlock = 65536;
constexpr int kJobNumberDigits = 6;
constexpr int kDeviceTimeoutMs = 30000;
// Of what a command writes to its standard error, the end that can hold the line it ended with.
constexpr std::size_t kComplaintTail = 512;

ProgramError PrinterError(std::string_view name, int place = __builtin_LINE()) {
    const int hostError = errno;
    return {hostError == ENOSPC ? ErrOutOfPaper : ErrDeviceFault,
            Concat(name, ": ", std::strerror(hostError)), place};
}

/// A printer that is named by a full path is the host's business, and may well be a link.
void RefuseLinks(const CommonBlock& block) {
    const std::filesystem::path printer = block.suite.printer;
    if (printer.is_absolute()) return;
    std::filesystem::path inside;
    for (const std::filesystem::path& part : printer) {
        inside /= part;
        std::error_code missing;
        if (std::filesystem::is_symlink(block.dataPath / inside, missing))
            throw LinkError(ErrDeviceFault, inside.string());
    }
}

int LastJobNumber(const std::string& folder) {
    int last = 0;
    std::error_code unreadable;
    for (const auto& entry : std::filesystem::directory_iterator{folder, unreadable}) {
        const std::string name = entry.path().filename();
        const std::string number = name.substr(0, name.find('-'));
        if (IsDigits(number)) last = std::max(last, IntegerValue(number));
    }
    return last;
}

/// A command, run without a shell and away from the terminal, in a process group of its own so that
/// all that it starts can be ended with it. What is left of it when the object dies is ended. Its
/// standard error is kept in memory, where it can never fill a pipe and stall the command.
class Command {
public:
    explicit Command(std::vector<std::string> words)
        : complaints_{::memfd_create("print-command", MFD_CLOEXEC)} {
        // Our own commands, such as ordax-lp, need not be on the PATH.
        if (const std::string own = ProgramFolder() + words[0]; ::access(own.c_str(), X_OK) == 0)
            words[0] = own;
        std::vector<char*> arguments(words.size() + 1, nullptr);
        std::ranges::transform(words, arguments.begin(), [](std::string& word) { return word.data(); });

        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
            ::posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_RDWR, 0);
        }
        if (complaints_) ::posix_spawn_file_actions_adddup2(&actions, complaints_.get(), STDERR_FILENO);
        // The signals that we hold back, it need not.
        posix_spawnattr_t attributes;
        ::posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        ::posix_spawnattr_setsigmask(&attributes, &none);
        ::posix_spawnattr_setpgroup(&attributes, 0);
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
        if (::posix_spawnp(&child_, arguments[0], &actions, &attributes, arguments.data(), environ) != 0)
            child_ = 0;
        ::posix_spawnattr_destroy(&attributes);
        ::posix_spawn_file_actions_destroy(&actions);
        if (child_ == 0) return;
        EndGroupWithProgram(child_);
        exited_ = Descriptor{static_cast<int>(::syscall(SYS_pidfd_open, child_, 0))};
        if (!exited_) End();
    }
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    ~Command() { End(); }

    /// False for one that could not be started or watched.
    bool running() const { return child_ != 0; }
    /// Can be read once the command has ended.
    int exitNotice() const { return exited_.get(); }

    /// Waits for the command to end. True when it succeeded.
    bool Succeeded() {
        int status = 0;
        const bool reaped = Reap(status);
        return reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    /// The last line that the command wrote to its standard error, in printable characters; empty if none.
    std::string complaint() const {
        struct stat status = {};
        if (!complaints_ || ::fstat(complaints_.get(), &status) != 0) return "";
        const auto size = static_cast<std::size_t>(status.st_size);
        std::string tail(std::min(size, kComplaintTail), '\0');
        const ssize_t taken = ::pread(complaints_.get(), tail.data(), tail.size(), size - tail.size());
        tail.resize(std::max<ssize_t>(taken, 0));
        const auto visible = [](char byte) { return static_cast<unsigned char>(byte) > ' '; };
        tail.erase(std::ranges::find_if(tail.rbegin(), tail.rend(), visible).base(), tail.end());
        tail.erase(0, tail.find_last_of('\n') + 1);
        std::ranges::replace_if(
            tail, [](char byte) { return byte < ' ' || byte > '~'; }, '?');
        return tail;
    }

    /// Ends the command and everything in its group at once.
    void End() {
        if (child_ == 0) return;
        // Until it is reaped the command's number, and so its group's, can belong to no one else.
        ::kill(-child_, SIGKILL);
        int status = 0;
        Reap(status);
    }

private:
    bool Reap(int& status) {
        if (child_ == 0) return false;
        EndGroupWithProgram(0);
        pid_t reaped = 0;
        while ((reaped = ::waitpid(child_, &status, 0)) < 0 && errno == EINTR) {
        }
        child_ = 0;
        return reaped > 0;
    }

    Descriptor complaints_;
    pid_t child_ = 0;
    Descriptor exited_;
};

}  // namespace

PrintJob::PrintJob(Workstation& station)
    : station_{station}, path_{std::filesystem::path{station.block.dataPath} / station.block.suite.printer} {}

void PrintJob::Open() {
    station_.block.suite.lastPrintJob.clear();  // An earlier job's file would be taken for this one's.
    RefuseLinks(station_.block);
    struct stat status = {};
    if (::stat(path_.c_str(), &status) != 0 || ::access(path_.c_str(), W_OK) != 0) throw PrinterError(path_);
    toFolder_ = S_ISDIR(status.st_mode);
    if (toFolder_) return;
    output_ = Descriptor{::open(path_.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (!output_) throw PrinterError(path_);
}

bool PrintJob::due() const {
    // The first piece goes at once, so that a job file which cannot be made is noticed at the start.
    return !waiting_.empty() && (!toFolder_ || !output_ || waiting_.size() >= kJobFileBlock);
}

void PrintJob::Send() {
    while (!waiting_.empty()) {
        station_.files.Announce(Change::Write, kPrinterName);
        if (toFolder_ && !output_) CreateJobFile();
        const ssize_t taken = ::write(output_.get(), waiting_.data(), waiting_.size());
        if (taken >= 0) {
            waiting_.erase(0, taken);
        } else if (errno == EAGAIN) {
            AwaitDevice();
        } else {
            throw PrinterError(path_);
        }
    }
}

void PrintJob::Close() {
    Send();
    if (output_) {
        // The operator is about to delete a journal or a log on the strength of this print.
        if (toFolder_ && (::fdatasync(output_.get()) != 0 || !SyncFolder(path_)))
            throw PrinterError(jobFile_);
        if (::close(output_.Release()) != 0) throw PrinterError(path_);
    }
    if (jobFile_.empty()) return;
    RunPrintCommand();
    SuiteMembers& suite = station_.block.suite;
    suite.lastPrintJob = suite.printer / std::filesystem::path{std::exchange(jobFile_, "")}.filename();
}

void PrintJob::CreateJobFile() {
    for (int number = LastJobNumber(path_) + 1; !output_; ++number) {
        const std::string name =
            Concat(ZeroFilled(number, kJobNumberDigits), '-', station_.block.programName, ".txt");
        const std::string path = std::filesystem::path{path_} / name;
        output_ = CreateHostFile(path, O_WRONLY | O_EXCL | O_CLOEXEC);
        if (!output_ && errno != EEXIST) throw PrinterError(path_);
        if (output_) jobFile_ = path;
    }
}

void PrintJob::AwaitDevice() {
    station_.console.Flush();
    pollfd device{output_.get(), POLLOUT, 0};
    if (::poll(&device, 1, kDeviceTimeoutMs) == 0) {
        throw ProgramError{ErrDeviceTimeout, Concat(path_, " takes nothing more.")};
    }
}

void PrintJob::RunPrintCommand() {
    std::vector<std::string> words;
    for (const std::string_view word : Split(station_.block.suite.printCommand, ' ')) {
        if (!word.empty()) words.emplace_back(word);
    }
    if (words.empty()) return;
    words.push_back(jobFile_);
    Command command{words};
    // The operator may give up on a command that hangs, as on a printer that takes nothing more.
    if (command.running() && station_.console.AwaitUnlessEscape(command.exitNotice())) {
        command.End();
        throw ProgramError{ErrDeviceFault, Concat("The print command ", words[0], " was ended with <Esc>.")};
    }
    // What the command says of its failure is the operator's one clue, such as a program it lacks.
    if (!command.Succeeded()) {
        const std::string complaint = command.complaint();
        throw ProgramError{ErrDeviceFault,
                           complaint.empty()
                               ? Concat("The print command ", words[0], " failed.")
                               : Concat("The print command ", words[0], " failed: ", complaint)};
    }
}

}  // namespace ordax
