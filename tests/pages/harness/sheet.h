#pragma once

#include "lab/device_installer/device_installer.h"
#include "tests/pages/harness/tree.h"

#include <atomic>
#include <iosfwd>
#include <thread>

namespace ui {

/// What a message box said.
struct Message {
    std::wstring text;
    UINT icon = MB_ICONHAND; ///< 0 for none.
    std::wstring caption = L"rvCoTeam";

    bool operator==(const Message&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Message& message);

/// An adapter's Properties sheet with the shipped library's pages, shown by a thread of its own.
class Sheet {
public:
    /// Returns when the sheet waits for the user.
    explicit Sheet(const lab::CoInstaller& library, const GUID& adapter = lab::privilegedAdapter());
    /// Cancels whatever is still open.
    ~Sheet();

    const Window& window() const { return m_window; }
    Texts pageTitles() const;
    void showPage(const std::wstring& title) const;
    /// The page that is shown.
    Window page() const;
    /// The status bar's second and third pane.
    std::wstring statusText() const;
    std::wstring stateText() const;

    /// Whether a dialog or message box is open over the sheet.
    bool hasDialog() const;
    /// The frontmost dialog, which must have this title.
    Window dialog(const std::wstring& title) const;
    /// Reads the frontmost message box, and presses a button of it.
    Message answer(int button = IDOK) const;
    /// Types a path into the open file dialog, and accepts it.
    void chooseFile(const std::wstring& path) const;

private:
    HWND frontmost() const;
    Window anyDialog() const;
    std::wstring paneText(int pane) const;

    std::atomic<DWORD> m_threadId = 0;
    std::thread m_thread;
    Window m_window{nullptr};
};

} // namespace ui
