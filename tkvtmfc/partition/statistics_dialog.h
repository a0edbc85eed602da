#pragma once

#include "tkvtmfc/partition/card.h"
#include "win32/handle.h"
#include "winclass/dialog.h"
#include "winclass/list_ctrl.h"

/// "Statistics": the counters of a port's four functions. A thread reads them from the card and sends them to the
/// dialog; it has ended before the dialog does.
class CDialog_EswitchCounters : public CDialog {
public:
    CDialog_EswitchCounters(const CWnd& page, const NparCard& card, uint32_t port);

private:
    MessageMap GetMessageMap() const override;
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnCloseCommand();
    /// Takes a FunctionRole and a pointer to that function's EswitchStats.
    void OnCounters(WPARAM role, LPARAM stats);
    /// Adds the row if it is the next one, and widens a column that would cut the text short.
    void setCell(int row, int column, const std::wstring& text) const;

    static DWORD WINAPI CountersThreadProc(void* dialog);
    void poll(FunctionRole role) const;
    /// Returns once the thread has ended.
    void stopPolling();

    /// A copy, so that the thread shares nothing that changes.
    const NparCard m_card;
    const uint32_t m_port;
    CListCtrl m_list;
    Handle m_stopEvent;
    Handle m_thread;
};
