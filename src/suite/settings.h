// The settings of an installation, and the CommonBlock that the menu makes of them.
#pragma once

#include "common/common_block.h"
#include "platform/files.h"

namespace ordax {

inline constexpr std::string_view kSettingsFile = "ORDAX.INI";
inline constexpr std::string_view kPrintFolder = "print";

/// ORDAX.INI and SUPERVSR.INI as a new data directory has them.
std::string SettingsText(std::string_view company);
std::string_view SupervisorSettingsText();

/// The block of a station that is starting. An unknown key or a bad value raises an error that names its
/// line.
CommonBlock NewCommonBlock(const Files& files, std::string_view stationCode);

/// Sets afresh all that the menu owns and that a program may have changed.
void ResetCommonBlock(CommonBlock& block);

}  // namespace ordax
