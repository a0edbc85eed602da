#pragma once

#include <chrono>
#include <functional>
#include <thread>

/// Whether the condition comes true before a time-out that is generous enough for a fully loaded machine.
inline bool eventually(const std::function<bool()>& condition)
{
    constexpr std::chrono::seconds patience(60);
    constexpr std::chrono::milliseconds interval(10);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}
