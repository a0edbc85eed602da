/*
 * Runs an adapter's property sheet on a thread of its own and lets a test work it from outside.
 * The constructor starts the thread and waits until its first dialog is up and idle; the
 * destructor cancels what is still open and joins the thread. In between, open dialogs are looked
 * up afresh by the thread's id, and only the sheet's own window is remembered. The calls that deal
 * with a dialog start from the frontmost one and fail if that is the sheet itself.
 */
#include "tests/pages/harness/sheet.h"

#include "winclass/window.h"

#include <dlgs.h>

#include <algorithm>
#include <iostream>

namespace ui {
namespace {

constexpr int statusBarId = 0xE801;
constexpr int messageTextId = 0xFFFF;

/// The thread's dialogs, its sheet among them.
std::vector<HWND> dialogsOf(DWORD thread)
{
    std::vector<HWND> dialogs;
    HWND window = nullptr;
    // Top-level windows come in Z order, front first, and frontmost relies on that. Pages are
    // child windows and do not turn up here.
    while ((window = FindWindowExW(nullptr, window, WC_DIALOG, nullptr))) {
        if (GetWindowThreadProcessId(window, nullptr) == thread)
            dialogs.push_back(window);
    }
    return dialogs;
}

UINT iconOf(HWND box)
{
    const std::pair<UINT, const wchar_t*> icons[] = {{MB_ICONHAND, IDI_HAND},
                                                     {MB_ICONQUESTION, IDI_QUESTION},
                                                     {MB_ICONEXCLAMATION, IDI_EXCLAMATION},
                                                     {MB_ICONINFORMATION, IDI_INFORMATION}};
    const auto shown = reinterpret_cast<HICON>(SendDlgItemMessageW(box, stc1, STM_GETICON, 0, 0));
    for (const auto& [type, name] : icons) {
        // System icons are shared, so loading one again gives the same handle, and comparing
        // handles is enough.
        if (shown == LoadIconW(nullptr, name))
            return type;
    }
    return 0;
}

} // namespace

std::ostream& operator<<(std::ostream& out, const Message& message)
{
    const std::wstring text = L"[" + message.caption + L"] \"" + message.text + L"\", icon ";
    return out << std::string(text.begin(), text.end()) << message.icon;
}

// The thread refers to the library, which must therefore outlive the sheet. The adapter is copied,
// since the argument may be a temporary that is gone while the sheet still shows.
Sheet::Sheet(const lab::CoInstaller& library, const GUID& adapter)
    : m_thread([this, &library, adapter] {
          m_threadId = GetCurrentThreadId();
          lab::showPropertiesSheet(library, adapter);
      })
{
    // Until the thread has stored its id, m_threadId is 0, which is the thread of no live window.
    // On failure the process ends here with a message, because an exception would destroy a thread
    // that is still joinable, and that terminates without one.
    if (!eventually([this] { return !dialogsOf(m_threadId).empty(); })) {
        std::cerr << "The sheet does not open\n";
        std::abort();
    }
    m_window = Window(GetAncestor(dialogsOf(m_threadId).front(), GA_ROOTOWNER));
    act(m_window.handle(), [] {});
}

Sheet::~Sheet()
{
    // A thread that will not end leaves no way to go on with the other tests.
    try {
        // The condition does the work itself: each poll closes a menu level or answers the front
        // dialog, until the sheet's window is gone. A box with Yes and No has no Cancel button, so
        // IDNO is preferred where it exists.
        const bool closed = eventually([this] {
            if (m_window.isOpen() && Menu::isOpen())
                Menu(m_window).dismiss();
            else if (HWND front = frontmost())
                act(front, [front] { PostMessageW(front, WM_COMMAND, GetDlgItem(front, IDNO) ? IDNO : IDCANCEL, 0); });
            return !m_window.isOpen();
        });
        if (!closed)
            fail(L"the sheet does not close");
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        std::abort();
    }
    m_thread.join();
}

Texts Sheet::pageTitles() const
{
    return read(m_window.handle(), [this] {
        const CWnd tabs(PropSheet_GetTabControl(m_window.handle()));
        Texts titles;
        wchar_t title[MAX_PATH] = L"";
        TCITEMW tab{TCIF_TEXT, 0, 0, title, MAX_PATH, 0, 0};
        // The number of titles so far is the index of the next tab, and the message returns FALSE
        // past the last one.
        while (tabs.SendMessage(TCM_GETITEMW, titles.size(), &tab))
            titles.emplace_back(title);
        return titles;
    });
}

void Sheet::showPage(const std::wstring& title) const
{
    const Texts titles = pageTitles();
    // With the tabs A and B, B gives 1, and an unknown title gives 2, which equals the size.
    const auto index = std::ranges::find(titles, title) - titles.begin();
    if (index == std::ssize(titles))
        fail(L"the sheet has no page " + title);
    act(m_window.handle(), [sheet = m_window.handle(), index] { CWnd(sheet).SendMessage(PSM_SETCURSEL, index); });
}

Window Sheet::page() const
{
    return Window(PropSheet_GetCurrentPageHwnd(m_window.handle()));
}

std::wstring Sheet::statusText() const
{
    return paneText(1);
}

std::wstring Sheet::stateText() const
{
    return paneText(2);
}

bool Sheet::hasDialog() const
{
    return read(m_window.handle(), [this] { return frontmost() != m_window.handle(); });
}

Window Sheet::dialog(const std::wstring& title) const
{
    const Window found = anyDialog();
    // The failure quotes the message text too, so that an unexpected error box explains itself in
    // the test's output.
    if (found.text() != title)
        fail(L"expected \"" + title + L"\" but found \"" + found.text() + L"\": " +
             CWnd(found.handle()).GetDlgItem(messageTextId).GetWindowText());
    return found;
}

Message Sheet::answer(int button) const
{
    const Window box = anyDialog();
    if (!GetDlgItem(box.handle(), stc1) || !GetDlgItem(box.handle(), messageTextId))
        fail(L"expected a message box but found \"" + box.text() + L"\"");
    // Everything is read before the click, which closes the box and destroys its controls.
    Message message{box.control(messageTextId).text(), iconOf(box.handle()), box.text()};
    box.control(button).click();
    return message;
}

void Sheet::chooseFile(const std::wstring& path) const
{
    const Window files = anyDialog();
    // A file dialog has either a plain edit box for the name or an extended combo box, whose inner
    // edit box must be asked for.
    if (GetDlgItem(files.handle(), edt1))
        files.control(edt1).type(path);
    else
        Window(reinterpret_cast<HWND>(SendDlgItemMessageW(files.handle(), cmb13, CBEM_GETEDITCONTROL, 0, 0)))
            .type(path);
    files.control(IDOK).click();
}

/// Each modal dialog disables the one before it. Null once the sheet has closed.
HWND Sheet::frontmost() const
{
    const std::vector<HWND> dialogs = dialogsOf(m_threadId);
    const auto found = std::ranges::find_if(dialogs, IsWindowEnabled);
    return found == dialogs.end() ? nullptr : *found;
}

Window Sheet::anyDialog() const
{
    if (!hasDialog())
        fail(L"no dialog or message box is open");
    return Window(frontmost());
}

std::wstring Sheet::paneText(int pane) const
{
    const Window bar = page().control(statusBarId);
    return read(bar.handle(), [&] {
        wchar_t text[MAX_PATH] = L"";
        // SB_GETTEXTW is not told the buffer's size, so a pane's text must stay below MAX_PATH
        // characters. Panes count from 0.
        CWnd(bar.handle()).SendMessage(SB_GETTEXTW, pane, text);
        return std::wstring(text);
    });
}

} // namespace ui
