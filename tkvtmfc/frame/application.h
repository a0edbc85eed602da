#pragma once

#include "tkvtapi/records.h"
#include "win32/library.h"

#include <atomic>
#include <memory>
#include <vector>

enum class ConnectionStatus : uint32_t { Connected, MediaDisconnected, Disabled, NotPresent };

/// Whether the adapter runs, with or without a link.
constexpr bool isEnabled(ConnectionStatus status)
{
    return status == ConnectionStatus::Connected || status == ConnectionStatus::MediaDisconnected;
}

/// The states of all network connections at one moment.
struct Connections {
    /// Disabled also stands for an unknown adapter.
    ConnectionStatus statusOf(const GUID& adapter) const;

    std::vector<std::pair<GUID, ConnectionStatus>> states;
};

/// Set during a page's long operation. Written by the sheet's thread; WMI's threads read it.
using BusyFlag = std::atomic<bool>;

/// Holds a busy flag while it lives, unless somebody else already does.
class BusyScope {
public:
    explicit BusyScope(BusyFlag& flag) : m_flag(flag), m_held(!flag.exchange(true)) {}
    ~BusyScope()
    {
        if (m_held)
            m_flag = false;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    /// False when another operation is under way.
    explicit operator bool() const { return m_held; }

private:
    BusyFlag& m_flag;
    bool m_held;
};

/// What the pages, trees and dialogs of the library share, from its load to its unload.
class CWinApp_RvConfigApp {
public:
    /// False makes the library's load fail.
    bool InitInstance();

    /// Slow, so read them once for many adapters. Empty on any failure. The thread must have initialised COM.
    Connections readConnections() const;
    ConnectionStatus GetConnectionStatus(const GUID& adapter) const { return readConnections().statusOf(adapter); }
    void ShowHelpContents() const;

    /// Never null once the library is loaded. Only the teams tree refills them.
    std::unique_ptr<TeamsList> pGlobalTeamsList;
    std::unique_ptr<AdaptersList> pGlobalAdaptersList;
    /// The advanced properties of the team being created. Null unless the Create Team dialog is open.
    std::unique_ptr<PropertyList> pTeamProperties;

    /// The active Team Management pages of the process: they share the lists, so there may be only one.
    std::atomic<uint32_t> nTeamPageInstances = 0;
    BusyFlag dwIsBusy = false;
    BusyFlag dwNparBusy = false;

private:
    Library hNetshellLib;
    Library m_richEdit;
};

extern CWinApp_RvConfigApp g_TheApp;

/// The library's diagnostic hook: a place for a breakpoint. The printf-style texts go nowhere.
inline void TraceOut(const char*, ...) {}
