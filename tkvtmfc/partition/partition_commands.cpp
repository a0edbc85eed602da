// The partition page's context menu and its commands.
#include "tkvtmfc/frame/message_boxes.h"
#include "tkvtmfc/partition/bandwidth_dialog.h"
#include "tkvtmfc/partition/card_commands.h"
#include "tkvtmfc/partition/device_errors.h"
#include "tkvtmfc/partition/partition_page.h"
#include "tkvtmfc/partition/reboot_marker.h"
#include "tkvtmfc/partition/resource.h"
#include "tkvtmfc/partition/statistics_dialog.h"

LRESULT CPropertyPageNpar::OnNMRclick()
{
    SendMessage(WM_CONTEXTMENU, m_partitions.GetSafeHwnd(), GetMessagePos());
    return TRUE;
}

void CPropertyPageNpar::OnContextMenu(WPARAM source, LPARAM position)
{
    if (reinterpret_cast<HWND>(source) != m_partitions.GetSafeHwnd())
        return;
    const std::optional<CTreeCtrl::MenuTarget> target = m_partitions.GetMenuTarget(position);
    if (!target)
        return;
    m_partitions.SelectItem(target->item);

    const CMenu menu(IDR_PARTITION_MENU);
    UpdateContextMenu(menu);
    menu.TrackPopupMenu(target->at, *this);
}

void CPropertyPageNpar::UpdateContextMenu(const CMenu& menu)
{
    const std::optional<Selection> selected = selection();
    const FunctionCommands commands = selected ? commandsFor(selected->card, selected->function) : FunctionCommands{};
    menu.EnableMenuItem(ID_CONFIGURE_FUNCTION, commands.configure);
    menu.EnableMenuItem(ID_ESWITCH_STATISTICS, commands.statistics);
    menu.EnableMenuItem(ID_CHANGE_FUNCTION_TYPE, commands.change != PersonalityAction::None);
    if (const wchar_t* text = menuTextOf(commands.change))
        menu.SetMenuItemText(ID_CHANGE_FUNCTION_TYPE, text);
}

void CPropertyPageNpar::OnCmdFuncType()
{
    runCommand(&CPropertyPageNpar::changePersonality);
}

void CPropertyPageNpar::OnCmdNparConfig()
{
    runCommand(&CPropertyPageNpar::configureBandwidth);
}

void CPropertyPageNpar::OnCmdEswCounters()
{
    runCommand(&CPropertyPageNpar::showStatistics);
}

void CPropertyPageNpar::runCommand(bool (CPropertyPageNpar::*command)(const Selection&))
{
    const BusyScope busy(g_TheApp.dwNparBusy);
    if (!busy) {
        statusBar().SetStateText(L"Busy processing");
        return;
    }
    // A refresh while the menu was open may have taken the function away.
    const std::optional<Selection> selected = selection();
    if (!selected)
        return;
    const bool flashChanged = (this->*command)(*selected);
    BuildPartitionTree();
    if (flashChanged)
        showRebootNotice();
}

bool CPropertyPageNpar::changePersonality(const Selection& selected)
{
    const ProgressRun progress(statusBar());
    const PersonalityAction action = GetNewPersonalityType(selected.card, selected.function);
    if (action == PersonalityAction::None)
        return false;

    std::optional<PartitionSettings> settings = ReadNparSettings(selected.card);
    if (!settings) {
        showDeviceError(*this, L"Reading current settings from the device failed");
        return false;
    }
    applyAction(action, selected.function.number, *settings);

    if (showMessage(*this, L"This change requires reboot. Proceed?", MB_OKCANCEL | MB_ICONEXCLAMATION,
                    L"Reboot required") != IDOK)
        return false;
    if (!WriteNparSettings(selected.card, *settings)) {
        showDeviceError(*this, applyFailedText);
        return false;
    }
    SetRebootRequired();
    showMessage(*this, L"Please reboot the system now", MB_ICONEXCLAMATION, L"Reboot Required");
    return true;
}

bool CPropertyPageNpar::configureBandwidth(const Selection& selected)
{
    CDialog_NParConfig dialog(*this, selected.card, selected.function);
    runDialog(dialog);
    if (dialog.changedFlash())
        SetRebootRequired();
    return dialog.changedFlash();
}

bool CPropertyPageNpar::showStatistics(const Selection& selected)
{
    CDialog_EswitchCounters dialog(*this, selected.card, selected.function.port);
    runDialog(dialog);
    return false;
}

void CPropertyPageNpar::runDialog(CDialog& dialog)
{
    if (dialog.DoModal() == -1)
        statusBar().SetStateText(L"Memory allocation failed");
}
