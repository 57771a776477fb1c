// The files of sample/, which the build puts into the program.
#pragma once

#include <string_view>

namespace ordax {

/// The content of sample/`name`.csv.
std::string_view SampleFile(std::string_view name);

}  // namespace ordax
