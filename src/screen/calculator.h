// The pop-up utility: a plain calculator.
#pragma once

#include <optional>
#include <string>

#include "platform/workstation.h"

namespace ordax {

/// Works out + - * / with brackets; "%" divides what stands before it by 100. Returns the result rounded to
/// cents, without decimals when it is whole; nothing for a sum that is not complete or divides by zero.
std::optional<std::string> Calculate(std::string_view sum);

/// Returns the result if the operator takes it, and nothing after Esc.
std::optional<std::string> RunPopupUtility(Workstation& station, std::string_view start);

}  // namespace ordax
