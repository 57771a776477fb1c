#include "store/settings_file.h"

#include "common/code_page.h"
#include "common/station_string.h"
#include "common/text.h"

namespace ordax {
namespace {

/// A settings file is a few dozen lines, and "ordax init" writes about a KiB and a half. One larger than
/// this, with room for a thousand times as much, is not one that anybody wrote.
constexpr std::uint64_t kLargestSettingsFile = std::uint64_t{1024} * 1024;

/// A comment begins at a "#" that starts the line or stands between blanks; "Suite #4" keeps its own.
std::string WithoutComment(std::string_view line) {
    std::string text = Concat(Trim(line), ' ');
    std::ranges::replace(text, '\t', ' ');
    return Trim(text).starts_with('#') ? "" : text.substr(0, text.find(" # "));
}

}  // namespace

void ReadSettingsFile(const Files& files, std::string_view name,
                      const std::map<std::string_view, SettingReader>& keys) {
    const std::string content = files.ReadAll(name, kLargestSettingsFile);
    int lineNumber = 0;
    for (const std::string_view written : SplitLines(WithoutByteOrderMark(content))) {
        ++lineNumber;
        const auto refusal = [&](const std::string& problem) {
            return ProgramError{ErrIllegalValue,
                                Concat(name, ", line ", std::to_string(lineNumber), ": ", problem)};
        };
        const std::string text = WithoutComment(written);
        const std::string_view line = Trim(text);
        if (line.empty()) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) throw refusal("expected \"key = value\"");
        const std::string_view key = Trim(line.substr(0, equals));
        const auto reader = keys.find(key);
        if (reader == keys.end()) throw refusal(Concat("unknown key \"", Printable(key), '"'));
        const std::string_view expected = reader->second(Trim(line.substr(equals + 1)));
        if (!expected.empty()) throw refusal(Concat(key, " must be ", expected));
    }
}

SupervisorSettings ReadSupervisorSettings(const Files& files) {
    SupervisorSettings settings;
    try {
        files.Open(kSupervisorFile, OpenMode::Read);
    } catch (const ProgramError& error) {
        if (error.number() != ErrFileNotFound && error.number() != ErrPermissionDenied) throw;
        return settings;
    }
    const auto station = [&](std::string_view value) {
        settings.supervisorStationCode = UpperCase(value);
        return value.empty() || IsStationCode(value) ? "" : "three letters or digits";
    };
    const auto word = [&](std::string_view value) {
        const std::string& letters = settings.periodChangeWord = UpperCase(value);
        const bool good =
            letters.size() == 2 && std::ranges::all_of(letters, [](char c) { return c >= 'A' && c <= 'Z'; });
        return value.empty() || good ? "" : "two letters";
    };
    ReadSettingsFile(files, kSupervisorFile, {{"supervisor_station", station}, {"period_change_word", word}});
    return settings;
}

}  // namespace ordax
