// Builds a key file from its data file while the operator watches the count.
#pragma once

#include "batch/batch_frame.h"

namespace ordax {

struct KeyFileRebuild {
    std::string dataFile;
    std::size_t recordLength;
    std::string keyFile;
    std::function<std::string(std::string_view image)> keyOf;
    std::string_view caption;  ///< Stands before the count.
};

/// Lists each record that is not empty under its key, and frees the numbers of those that are. Writers
/// wait meanwhile, and the old key file stays until the new one is complete. False when the clean-up
/// failed, which the operator has been told.
bool RebuildKeyFile(BatchFrame& frame, const KeyFileRebuild& rebuild);

}  // namespace ordax
