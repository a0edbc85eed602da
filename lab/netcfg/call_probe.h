// Lets a test watch and spoil the calls made to the network configuration's stand-ins, by any process of the machine.
#pragma once

#include "win32/handle.h"

#include <string>
#include <vector>

namespace lab {

/// A call is named as its method is: "RvUiCreateTeam" and the rest of IRvNotify; "AcquireWriteLock",
/// "ReleaseWriteLock", "Initialize", "FindComponent", "Apply" and "Uninitialize"; "EnumConnections". Besides these:
/// - "CreateNotifyObject", "CreateNetCfg" and "CreateConnectionManager" are the CoCreateInstance of each class;
/// - "AdmitMember" is the step of RvUiCreateTeam that takes one member in. The team is made without a member refused.
///
/// One probe exists at a time. Its end puts everything back to normal.
class CallProbe {
public:
    static constexpr unsigned everyCall = 0;

    CallProbe();

    /// The nth call from now, counted from 1, does nothing and answers `result`, even if that is S_OK.
    void answer(const std::string& call, HRESULT result, unsigned nth = everyCall);
    void fail(const std::string& call, unsigned nth = everyCall) { answer(call, E_FAIL, nth); }
    /// The call does its work, and then answers NETCFG_S_REBOOT.
    void askForReboot(const std::string& call, unsigned nth = everyCall);

    /// The calls made since the probe began or was reset, in order.
    std::vector<std::string> calls() const;
    size_t count(const std::string& call) const;
    /// Forgets the calls and the faults.
    void reset();

private:
    Handle m_mapping;
    UniqueResource<void*, UnmapViewOfFile> m_view;
};

} // namespace lab
