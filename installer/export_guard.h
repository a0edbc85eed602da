#pragma once

/// Runs the body of an export. Our callers expect result codes only, so any exception, be it ours or that of a
/// library that we call, becomes the given result.
template <typename Result, typename Body>
Result guardExport(Result onException, Body body) noexcept
{
    try {
        return body();
    } catch (...) {
        return onException;
    }
}
