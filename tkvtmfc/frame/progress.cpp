#include "tkvtmfc/frame/progress.h"

#include "tkvtmfc/frame/application.h"
#include "tkvtmfc/frame/resource.h"
#include "tkvtmfc/frame/sending_thread.h"
#include "winclass/module.h"

#include <utility>

namespace {

enum Pane { ProgressPane, MessagePane, StatePane, PaneCount };

constexpr int fullPosition = 100;
constexpr int stepSize = 2;
constexpr DWORD stepMilliseconds = 10;

} // namespace

bool CStatusBar_Progress::Create(const CWnd& page)
{
    const bool created = CStatusBar::Create(page);
    const int third = page.GetClientRect().right / PaneCount;
    const int edges[PaneCount] = {third, 2 * third, -1};
    SetParts(edges);
    SetPaneText(ProgressPane, loadString(IDS_PANE_PROGRESS));
    SetPaneText(MessagePane, loadString(IDS_PANE_MESSAGE));
    SetPaneText(StatePane, loadString(IDS_PANE_STATE));
    if (!created || !ctlProgress.Create(GetItemRect(ProgressPane), *this, IDC_PROGRESS)) {
        TraceOut("Creating status bar failed: %d\n", GetLastError());
        return false;
    }

    hStopEvent = Handle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!hStopEvent)
        return false;

    ctlProgress.SetRange(0, fullPosition);
    ctlProgress.SetStep(stepSize);
    SetStatusText(L"");
    SetStateText(L"Ready");
    return true;
}

void CStatusBar_Progress::SetStatusText(const std::wstring& text) const
{
    SetPaneText(MessagePane, text);
    SetStateText(L"Processing ...");
}

void CStatusBar_Progress::SetStateText(const std::wstring& text) const
{
    SetPaneText(StatePane, text);
    // The operation keeps this thread from its message loop, so this is the waiting step's chance.
    if (pProgressThread)
        answerSentMessages();
    RedrawWindow();
}

void CStatusBar_Progress::StartProgress()
{
    if (std::exchange(dwRunning, true))
        return;
    ResetEvent(hStopEvent.get());
    pProgressThread = Handle(CreateThread(nullptr, 0, ProgressThreadProc, this, 0, nullptr));
    if (!pProgressThread)
        TraceOut("Failed to start progress thread");
}

void CStatusBar_Progress::EndProgress()
{
    if (std::exchange(dwRunning, false)) {
        SetEvent(hStopEvent.get());
        if (const Handle thread = std::move(pProgressThread))
            joinSendingThread(thread.get());
        ctlProgress.SetPos(fullPosition);
        ctlProgress.RedrawWindow();
        ctlProgress.SetPos(0);
    }
    SetPaneText(MessagePane, L"Done");
    SetStateText(L"Ready");
}

DWORD CStatusBar_Progress::ProgressThreadProc(void* bar)
{
    const auto& self = *static_cast<CStatusBar_Progress*>(bar);
    do {
        if (dwPaused == 0)
            self.ctlProgress.StepIt();
    } while (WaitForSingleObject(self.hStopEvent.get(), stepMilliseconds) == WAIT_TIMEOUT);
    return 0;
}

void ProgressRun::end()
{
    if (!std::exchange(m_ended, true))
        m_bar.EndProgress();
}
