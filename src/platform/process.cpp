#include "platform/process.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace ordax {
namespace {

constexpr const char* kInheritanceVariable = "ORDAX_HANDOVER";
constexpr std::size_t kLargestInheritance = 65536;  // About eight times the usual size.

class Packer {
public:
    template <typename... Members>
    void operator()(const Members&... members) {
        (Pack(members), ...);
    }

    const std::string& bytes() const { return bytes_; }

private:
    template <typename Member>
    void Pack(const Member& member) {
        static_assert(std::is_trivially_copyable_v<Member>);
        bytes_.append(reinterpret_cast<const char*>(&member), sizeof member);
    }

    void Pack(const std::string& text) {
        Pack(text.size());
        bytes_ += text;
    }

    std::string bytes_;
};

class Unpacker {
public:
    explicit Unpacker(std::string_view bytes) : rest_{bytes} {}

    template <typename... Members>
    void operator()(Members&... members) {
        (Unpack(members), ...);
    }

    bool fitted() const { return !overrun_ && rest_.empty(); }

private:
    template <typename Member>
    void Unpack(Member& member) {
        Take(sizeof member).copy(reinterpret_cast<char*>(&member), sizeof member);
    }

    void Unpack(std::string& text) {
        std::size_t length = 0;
        Unpack(length);
        text = Take(length);
    }

    std::string_view Take(std::size_t length) {
        const std::string_view taken = rest_.substr(0, length);
        overrun_ = overrun_ || taken.size() < length;
        rest_.remove_prefix(taken.size());
        return taken;
    }

    std::string_view rest_;
    bool overrun_ = false;
};

template <typename Archive>
void Transfer(Archive& archive, Inheritance& inheritance) {
    inheritance.block.Transfer(archive);
    HostTerminal::State& terminal = inheritance.terminal;
    archive(inheritance.screen, terminal.firstSettings, terminal.unreadInput, terminal.rows, terminal.columns,
            inheritance.lockDescriptor, inheritance.access);
}

/// Leaves the inheritance as one message in a socket, and names its descriptor to the next program. Unlike a
/// file, a socket still takes it when files may grow no further.
void Bequeath(const Inheritance& inheritance) {
    const std::string bytes = PackInheritance(inheritance);
    std::array<int, 2> ends{};
    if (::socketpair(AF_UNIX, SOCK_DGRAM, 0, ends.data()) != 0) throw LastHostError("hand-over");
    const Descriptor sender{ends[0]};
    if (::send(sender.get(), bytes.data(), bytes.size(), MSG_DONTWAIT) < 0) throw LastHostError("hand-over");
    ::setenv(kInheritanceVariable, std::to_string(ends[1]).c_str(), 1);
    if (inheritance.lockDescriptor >= 0) ::fcntl(inheritance.lockDescriptor, F_SETFD, 0);
    if (!inheritance.terminal.firstSettings.empty()) HoldTerminalSignals();
}

/// A job reads whole files into a fresh process, and faulting that memory in 4 KB at a time would take longer
/// than all its other work. So the heap is grown once and given large pages, where the host has them.
void PreferLargePages() {
    constexpr std::size_t kLargePage = std::size_t{2} << 20;
    constexpr int kHeapSize = 64 << 20;
    if (::mallopt(M_TOP_PAD, kHeapSize) == 0) return;
    ::mallopt(M_MMAP_MAX, 0);
    ::mallopt(M_TRIM_THRESHOLD, 2 * kHeapSize);
    // Never used, and never freed: the first makes the heap grow, and the second takes what is allocated
    // next beyond the small pages that have been touched already.
    static std::array<void* volatile, 2> spacers;
    spacers[0] = std::malloc(kLargePage);
    ::madvise(static_cast<char*>(::sbrk(0)) - kHeapSize, kHeapSize, MADV_HUGEPAGE);
    spacers[1] = std::malloc(kLargePage);
}

[[noreturn]] void Execute(const std::string& program) {
    const std::string path = ProgramFolder() + program;
    ::execl(path.c_str(), path.c_str(), nullptr);
    throw LastHostError(path);
}

/// Returns what the operator is to be told, if anything, when the run ends.
std::string RunAndHandOver(Inheritance& inheritance, const std::function<HandOver(Workstation&)>& program) {
    SystemClock clock;
    HostTerminal terminal{inheritance.terminal, inheritance.screen};
    Console console{terminal, clock, inheritance.screen};
    const Files files{inheritance.block.dataPath};
    Locks locks{files, inheritance.block.station.stationCode(), Descriptor{inheritance.lockDescriptor},
                inheritance.access};
    const auto canStart = [](std::string_view name) {
        return ::access(Concat(ProgramFolder(), name).c_str(), X_OK) == 0;
    };
    Workstation station{inheritance.block, console, clock, files, locks, canStart};

    const HandOver next = program(station);
    if (next.program.empty()) return next.farewell;
    if (next.withBlock) {
        console.Flush();
        inheritance.screen = console.screen();
        inheritance.terminal = terminal.state();
        inheritance.lockDescriptor = locks.descriptor();
        inheritance.access = locks.held();
        Bequeath(inheritance);
    } else {
        terminal.Close();
    }
    Execute(next.program);
}

}  // namespace

Inheritance ReceiveInheritance() {
    const char* const variable = std::getenv(kInheritanceVariable);
    if (variable == nullptr) return {};
    const Descriptor receiver{IntegerValue(variable)};
    ::unsetenv(kInheritanceVariable);

    std::string bytes(kLargestInheritance, '\0');
    bytes.resize(std::max<ssize_t>(::recv(receiver.get(), bytes.data(), bytes.size(), MSG_DONTWAIT), 0));
    std::optional<Inheritance> inheritance = UnpackInheritance(bytes);
    if (!inheritance) return {};
    // A print command must not inherit the locks.
    if (inheritance->lockDescriptor >= 0) ::fcntl(inheritance->lockDescriptor, F_SETFD, FD_CLOEXEC);
    return *std::move(inheritance);
}

std::string PackInheritance(const Inheritance& inheritance) {
    // Packing only reads, but one list of the members serves both ways.
    Inheritance packed = inheritance;
    Packer packer;
    Transfer(packer, packed);
    return packer.bytes();
}

std::optional<Inheritance> UnpackInheritance(std::string_view bytes) {
    Inheritance inheritance;
    Unpacker unpacker{bytes};
    Transfer(unpacker, inheritance);
    if (!unpacker.fitted()) return std::nullopt;
    return inheritance;
}

int RunProcess(Inheritance inheritance, const std::function<HandOver(Workstation&)>& program) {
    // A printer that has gone away and a file that may grow no further are errors, not the end.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    PreferLargePages();
    std::string farewell;
    try {
        farewell = RunAndHandOver(inheritance, program);
    } catch (const std::exception& error) {
        farewell = Concat("ordax: ", error.what());
    }
    if (farewell.empty()) return EXIT_SUCCESS;
    std::fprintf(stderr, "%s\n", farewell.c_str());
    return EXIT_FAILURE;
}

std::string ProgramFolder() { return std::filesystem::read_symlink("/proc/self/exe").remove_filename(); }

}  // namespace ordax
