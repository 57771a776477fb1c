// The time, as the programs see it.
#pragma once

#include <chrono>

#include "common/dates.h"

namespace ordax {

class Clock {
public:
    virtual ~Clock() = default;

    virtual DateTime now() = 0;
    /// Time since some fixed moment; never goes back.
    virtual std::chrono::milliseconds elapsed() = 0;
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

class SystemClock final : public Clock {
public:
    DateTime now() override;
    std::chrono::milliseconds elapsed() override;
    void Sleep(std::chrono::milliseconds duration) override;
};

}  // namespace ordax
