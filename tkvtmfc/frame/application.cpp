#include "tkvtmfc/frame/application.h"

#include "tkvtapi/network_connections.h"

#include <commctrl.h>
#include <htmlhelp.h>

#include <new>

CWinApp_RvConfigApp g_TheApp;

namespace {

ConnectionStatus fromShellStatus(NETCON_STATUS status)
{
    switch (status) {
    case NCS_CONNECTED:
        return ConnectionStatus::Connected;
    case NCS_MEDIA_DISCONNECTED:
        return ConnectionStatus::MediaDisconnected;
    case NCS_HARDWARE_NOT_PRESENT:
        return ConnectionStatus::NotPresent;
    default:
        return ConnectionStatus::Disabled;
    }
}

} // namespace

ConnectionStatus Connections::statusOf(const GUID& adapter) const
{
    for (const auto& [guid, status] : states) {
        if (guid == adapter)
            return status;
    }
    return ConnectionStatus::Disabled;
}

bool CWinApp_RvConfigApp::InitInstance()
{
    hNetshellLib = Library(netshellLibraryName);
    if (!hNetshellLib)
        TraceOut("Failed to load netshell.dll library\n");
    m_richEdit = Library(L"RICHED20.DLL");
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    pGlobalTeamsList.reset(new (std::nothrow) TeamsList());
    pGlobalAdaptersList.reset(new (std::nothrow) AdaptersList());
    return pGlobalTeamsList && pGlobalAdaptersList;
}

Connections CWinApp_RvConfigApp::readConnections() const
{
    Connections connections;
    forEachConnection(hNetshellLib, [&](const NETCON_PROPERTIES& connection) {
        connections.states.emplace_back(connection.guidId, fromShellStatus(connection.Status));
    });
    return connections;
}

void CWinApp_RvConfigApp::ShowHelpContents() const
{
    Library helpControl(L"hhctrl.ocx");
    if (const auto htmlHelp = helpControl.find<decltype(HtmlHelpW)>("HtmlHelpW"))
        htmlHelp(GetDesktopWindow(), L"\\windows\\system32\\RvTeamingUiCHM.chm", HH_DISPLAY_TOC, 0);
    // The help window belongs to the desktop and may outlive this library, so its code stays loaded.
    helpControl.release();
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*)
{
    return reason != DLL_PROCESS_ATTACH || g_TheApp.InitInstance();
}
