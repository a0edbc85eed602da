#pragma once

#include <windows.h>

/// While it lives, this thread sees the real System32 of a 64-bit Windows. Does nothing on a system without WOW64,
/// whose Kernel32 may lack the functions altogether: hence they are looked up by name.
class RedirectionOff {
public:
    RedirectionOff()
    {
        const auto disable = find<decltype(Wow64DisableWow64FsRedirection)>("Wow64DisableWow64FsRedirection");
        m_disabled = disable && disable(&m_oldValue);
    }

    RedirectionOff(const RedirectionOff&) = delete;
    RedirectionOff& operator=(const RedirectionOff&) = delete;

    ~RedirectionOff()
    {
        const auto revert = find<decltype(Wow64RevertWow64FsRedirection)>("Wow64RevertWow64FsRedirection");
        if (m_disabled && revert)
            revert(m_oldValue);
    }

private:
    template <typename Function>
    static Function* find(const char* name)
    {
        HMODULE kernel = nullptr;
        if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN, "Kernel32.dll", &kernel))
            return nullptr;
        return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(kernel, name)));
    }

    void* m_oldValue = nullptr;
    bool m_disabled = false;
};
