#pragma once

#include <objbase.h>

/// Initialises COM on this thread for as long as it lives.
class ComInitialization {
public:
    explicit ComInitialization(DWORD model) : m_result(CoInitializeEx(nullptr, model)) {}
    ComInitialization(const ComInitialization&) = delete;
    ComInitialization& operator=(const ComInitialization&) = delete;

    ~ComInitialization()
    {
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }

    /// Whether COM can be used: also true on a thread that already had the other threading model.
    explicit operator bool() const { return SUCCEEDED(m_result) || m_result == RPC_E_CHANGED_MODE; }
    HRESULT result() const { return m_result; }

private:
    HRESULT m_result;
};
