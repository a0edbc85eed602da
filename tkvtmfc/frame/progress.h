#pragma once

#include "win32/handle.h"
#include "winclass/progress_ctrl.h"
#include "winclass/status_bar.h"

#include <atomic>

/// A page's status bar: a progress control, a message and a state. During a run, a thread steps the control.
/// Everything is harmless on a bar whose Create failed.
class CStatusBar_Progress : public CStatusBar {
public:
    bool Create(const CWnd& page);

    /// Names the step under way; the state becomes "Processing ...".
    void SetStatusText(const std::wstring& text) const;
    void SetStateText(const std::wstring& text) const;
    bool isRunning() const { return dwRunning; }

private:
    friend class ProgressRun;
    friend class ProgressPause;

    void StartProgress();
    /// Returns once the thread has ended.
    void EndProgress();
    static DWORD WINAPI ProgressThreadProc(void* bar);

    /// The pauses in force. It is common to all bars, so that a message box need not know which one runs.
    static inline std::atomic<int> dwPaused = 0;
    bool dwRunning = false;
    Handle pProgressThread;
    Handle hStopEvent;
    CProgressCtrl ctlProgress;
};

/// A progress run, with the wait cursor. It ends with its scope, leaving "Done" and "Ready" on the bar.
class ProgressRun {
public:
    explicit ProgressRun(CStatusBar_Progress& bar) : m_bar(bar) { m_bar.StartProgress(); }
    ~ProgressRun() { end(); }
    ProgressRun(const ProgressRun&) = delete;
    ProgressRun& operator=(const ProgressRun&) = delete;

    void step(const std::wstring& text) const { m_bar.SetStatusText(text); }
    /// Ends the run before its scope does.
    void end();

private:
    CStatusBar_Progress& m_bar;
    CWaitCursor m_cursor;
    bool m_ended = false;
};

/// Holds the progress still while the user is asked something, then brings back the cursor that was showing.
class ProgressPause {
public:
    ProgressPause() { ++CStatusBar_Progress::dwPaused; }
    ~ProgressPause()
    {
        --CStatusBar_Progress::dwPaused;
        SetCursor(m_cursor);
    }
    ProgressPause(const ProgressPause&) = delete;
    ProgressPause& operator=(const ProgressPause&) = delete;

private:
    HCURSOR m_cursor = GetCursor();
};
