// The test's thread works the windows that a sheet's thread shows. It does so only at the moments when that thread
// has nothing left to do, so a test never sees half of an operation and needs no pauses.
// Whatever cannot be found or does not happen in time is thrown as std::runtime_error, which fails the test.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace ui {

/// Whether the condition comes true before a generous time-out.
bool eventually(const std::function<bool()>& condition);

/// Runs the job on the window's thread as soon as that is idle, and waits for it. The job must open no dialog.
void whenIdle(HWND window, const std::function<void()>& job);

template <typename Reader>
auto read(HWND window, Reader reader)
{
    decltype(reader()) result{};
    whenIdle(window, [&] { result = reader(); });
    return result;
}

/// Does something on the window's thread, and returns when that waits for the user again, or its sheet has closed.
/// The action may outlive the call inside a dialog that it opens, so it captures by value.
void act(HWND window, std::function<void()> action);

[[noreturn]] void fail(const std::wstring& reason);

} // namespace ui
