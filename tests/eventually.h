#pragma once

#include <chrono>
#include <functional>
#include <thread>

/// Whether the condition comes true before the time-out, asking it again after each interval. The default time-out
/// is generous enough for a fully loaded machine.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds patience = std::chrono::seconds(60),
                       std::chrono::milliseconds interval = std::chrono::milliseconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}
