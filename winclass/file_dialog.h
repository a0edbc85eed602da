#pragma once

#include "winclass/window.h"

#include <commdlg.h>

#include <optional>
#include <string_view>

/// The system's dialog for choosing one file. It leaves the process's current folder alone.
class CFileDialog {
public:
    enum class Purpose { Open, Save };

    /// The filter lists descriptions and patterns, each ended by "|", with a last "|" after them. Blanks around
    /// them do not count, and a description without a pattern shows every file. The flags are OFN_ values.
    CFileDialog(Purpose purpose, std::wstring defaultExtension, DWORD flags, std::wstring_view filter,
                const CWnd& parent);

    /// The chosen path; nothing when the user cancels.
    std::optional<std::wstring> DoModal() const;

private:
    Purpose m_purpose;
    std::wstring m_defaultExtension;
    DWORD m_flags;
    std::wstring m_filter;
    HWND m_owner;
};
