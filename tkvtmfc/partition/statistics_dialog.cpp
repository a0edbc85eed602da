#include "tkvtmfc/partition/statistics_dialog.h"

#include "tkvtapi/tkvtapi.h"
#include "tkvtmfc/frame/resource.h"
#include "tkvtmfc/frame/sending_thread.h"
#include "tkvtmfc/frame/texts.h"
#include "tkvtmfc/partition/counter_format.h"
#include "tkvtmfc/partition/resource.h"

namespace {

constexpr UINT countersMessage = WM_APP + 1;
constexpr DWORD pollMilliseconds = 2000;

constexpr int nameColumn = 0;
constexpr int nameColumnWidth = 115;
constexpr int counterColumnWidth = 85;

struct CounterRow {
    const wchar_t* name;
    uint64_t EswitchStats::*counter;
};

constexpr CounterRow counterRows[] = {
    {L"TX eSwitch Local Frames", &EswitchStats::txSwitchLocalFrames},
    {L"TX eSwitch Total Frames", &EswitchStats::txSwitchFrames},
    {L"TX Total Frames", &EswitchStats::txFrames},
    {L"TX Ucast Frames", &EswitchStats::txUnicastFrames},
    {L"TX Mcast Frames", &EswitchStats::txMulticastFrames},
    {L"TX Bcast Frames", &EswitchStats::txBroadcastFrames},
    {L"TX Bytes", &EswitchStats::txBytes},
    {L"TX Ucast Bytes", &EswitchStats::txUnicastBytes},
    {L"TX Mcast Bytes", &EswitchStats::txMulticastBytes},
    {L"TX Bcast Bytes", &EswitchStats::txBroadcastBytes},
    {L"RX eSwitch Local Frames", &EswitchStats::rxSwitchLocalFrames},
    {L"RX eSwitch Total Frames", &EswitchStats::rxSwitchFrames},
    {L"RX Total Frames", &EswitchStats::rxFrames},
    {L"RX Ucast Frames", &EswitchStats::rxUnicastFrames},
    {L"RX Mcast Frames", &EswitchStats::rxMulticastFrames},
    {L"RX Bcast Frames", &EswitchStats::rxBroadcastFrames},
    {L"RX Bytes", &EswitchStats::rxBytes},
    {L"RX Ucast Bytes", &EswitchStats::rxUnicastBytes},
    {L"RX Mcast Bytes", &EswitchStats::rxMulticastBytes},
    {L"RX Bcast Bytes", &EswitchStats::rxBroadcastBytes},
};

constexpr int columnOf(FunctionRole role)
{
    return nameColumn + 1 + static_cast<int>(role);
}

} // namespace

CDialog_EswitchCounters::CDialog_EswitchCounters(const CWnd& page, const NparCard& card, uint32_t port)
    : CDialog(IDD_ESWITCH_STATISTICS, &page), m_card(card), m_port(port)
{
}

MessageMap CDialog_EswitchCounters::GetMessageMap() const
{
    static constexpr MessageMapEntry entries[] = {
        onCommand<&CDialog_EswitchCounters::OnCloseCommand>(IDOK),
        onCommand<&CDialog_EswitchCounters::OnCloseCommand>(IDCANCEL),
        onMessage<&CDialog_EswitchCounters::OnCounters>(countersMessage),
        // The dialog can also go with its owner.
        onMessage<&CDialog_EswitchCounters::stopPolling>(WM_DESTROY),
    };
    return entries;
}

void CDialog_EswitchCounters::DoDataExchange()
{
    DDX_Control(IDC_LIST, m_list);
}

bool CDialog_EswitchCounters::OnInitDialog()
{
    SetDlgItemText(IDC_GROUP_STATISTICS, formatText(L"eSwitch %d Statistics", m_port));
    m_list.AddExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    m_list.InsertColumn(nameColumn, L"", LVCFMT_LEFT, nameColumnWidth);
    for (const FunctionRole role : functionRoles) {
        m_list.InsertColumn(columnOf(role), formatText(L"Port %d", functionOf(m_port, role)), LVCFMT_LEFT,
                            counterColumnWidth);
    }
    for (int row = 0; row < std::ssize(counterRows); ++row)
        setCell(row, nameColumn, counterRows[row].name);

    m_stopEvent = Handle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (m_stopEvent)
        m_thread = Handle(CreateThread(nullptr, 0, CountersThreadProc, this, 0, nullptr));
    return true;
}

void CDialog_EswitchCounters::OnCloseCommand()
{
    stopPolling();
    EndDialog(0);
}

void CDialog_EswitchCounters::OnCounters(WPARAM role, LPARAM stats)
{
    const auto& counters = *reinterpret_cast<const EswitchStats*>(stats);
    for (int row = 0; row < std::ssize(counterRows); ++row)
        setCell(row, columnOf(static_cast<FunctionRole>(role)), FormatCounter(counters.*counterRows[row].counter));
}

void CDialog_EswitchCounters::setCell(int row, int column, const std::wstring& text) const
{
    if (row == m_list.GetItemCount())
        m_list.InsertItem(row, text);
    else
        m_list.SetItemText(row, column, text);

    constexpr int cellPadding = 12;
    const int width = m_list.GetStringWidth(text) + cellPadding;
    if (width > m_list.GetColumnWidth(column))
        m_list.SetColumnWidth(column, width);
}

DWORD CDialog_EswitchCounters::CountersThreadProc(void* dialog)
{
    const auto& self = *static_cast<const CDialog_EswitchCounters*>(dialog);
    do {
        for (const FunctionRole role : functionRoles)
            self.poll(role);
    } while (WaitForSingleObject(self.m_stopEvent.get(), pollMilliseconds) == WAIT_TIMEOUT);
    return 0;
}

void CDialog_EswitchCounters::poll(FunctionRole role) const
{
    const NparFunction& function = m_card.function(m_port, role);
    EswitchStats stats{};
    if (function.guid != GUID{} &&
        tkvt_get_eswitch_stats(&function.guid, functionNibble(function.number), &stats) == tkvt_result_t::Success)
        SendMessage(countersMessage, role, &stats);
}

void CDialog_EswitchCounters::stopPolling()
{
    if (const Handle thread = std::move(m_thread)) {
        SetEvent(m_stopEvent.get());
        joinSendingThread(thread.get());
    }
}
