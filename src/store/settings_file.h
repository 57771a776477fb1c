// Files of "key = value" lines with "#" comments, and the one of them that guards the billing period.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/files.h"

namespace ordax {

/// Takes a value. Returns what is expected instead if the value is bad, and nothing if it is good.
using SettingReader = std::function<std::string_view(std::string_view value)>;

/// An unknown key or a bad value raises an error that names the file and the line, but never the value.
void ReadSettingsFile(const Files& files, std::string_view name,
                      const std::map<std::string_view, SettingReader>& keys);

inline constexpr std::string_view kSupervisorFile = "SUPERVSR.INI";

/// Who may change the billing period by hand. While either is empty nobody may.
struct SupervisorSettings {
    std::string supervisorStationCode;
    std::string periodChangeWord;  ///< In capitals.
};

/// Both are empty when the file is missing, or is not this user's to read.
SupervisorSettings ReadSupervisorSettings(const Files& files);

}  // namespace ordax
