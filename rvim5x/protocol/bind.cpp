// Bind and unbind only mark the binding; the reconfiguration worker moves it into and out of its team.
// An open adapter holds one reference on its binding.
#include "rvim5x/protocol/bind.h"

#include "rvim5x/kernel/config_key.h"
#include "rvim5x/kernel/event_log.h"
#include "rvim5x/protocol/capabilities.h"
#include "rvim5x/protocol/protocol.h"
#include "rvim5x/team/reconfigure.h"

namespace {

constexpr UINT ownFrameBuffers = 64;
constexpr size_t maxGuidNameLength = 127;

Text guidNameIn(Text deviceName)
{
    if (const size_t brace = deviceName.find(u'{'); brace != Text::npos)
        deviceName.remove_prefix(brace);
    return {deviceName.data(), std::min(deviceName.size(), maxGuidNameLength)};
}

/// Null when memory is short.
Ref<RvBind> rvProtBindAlloc(Text deviceName)
{
    auto binding = Ref<RvBind>::adopt(allocate<RvBind>().release());
    if (!binding || !binding->deviceName.assign(deviceName))
        return {};
    binding->guidName = guidNameIn(binding->deviceName.text());
    binding->traceName.assign(binding->guidName);

    NDIS_STATUS status;
    NDIS_HANDLE pool = nullptr;
    NdisAllocateBufferPool(&status, &pool, ownFrameBuffers);
    if (failed(status))
        return {};
    binding->bufferPool = pool;
    return binding;
}

NDIS_STATUS rvProtBindOpen(RvBind& binding)
{
    NDIS_STATUS status;
    NDIS_STATUS openError;
    NDIS_MEDIUM medium = NdisMedium802_3;
    UINT selectedMedium;
    NDIS_STRING name = ndisString(binding.deviceName.text());
    NdisOpenAdapter(&status, &openError, &binding.handle, &selectedMedium, &medium, 1, rvProtHandle(), &binding, &name,
                    0, nullptr);

    status = binding.opened.finish(status);
    if (failed(status)) {
        if (status != NDIS_STATUS_RESOURCES)
            rvLog(LogEvent::AdapterUnavailable);
        return status;
    }
    addReference(binding);
    binding.membership = Membership::Open;
    return NDIS_STATUS_SUCCESS;
}

void rvProtOpenComplete(RvBind& binding, NDIS_STATUS status)
{
    binding.opened.complete(status);
}

void rvProtCloseComplete(RvBind& binding)
{
    binding.closed.complete(NDIS_STATUS_SUCCESS);
}

void rvProtBindClose(RvBind& binding)
{
    binding.membership = Membership::Closing;
    rvProtBindDrain(binding);

    NDIS_STATUS status;
    NdisCloseAdapter(&status, binding.handle);
    binding.closed.finish(status);
    binding.membership = Membership::Closed;
    dropReference(binding);
}

NDIS_STATUS logIfUnreadable(NDIS_STATUS status)
{
    if (failed(status))
        rvLog(LogEvent::ConfigurationUnreadable);
    return status;
}

NDIS_STATUS rvProtBindRegistry(RvBind& binding, Text protocolSection)
{
    ConfigKey key;
    if (const NDIS_STATUS status = logIfUnreadable(key.openProtocolSection(protocolSection)); failed(status))
        return status;

    // An adapter that belongs to no team is not worth an event.
    Text teamGuid;
    if (const NDIS_STATUS status = key.readStrings(u"TeamGuid", teamGuid); failed(status))
        return status;
    if (!binding.teamGuid.assign(firstString(teamGuid)))
        return NDIS_STATUS_RESOURCES;

    uint32_t directBind = 0;
    const NDIS_STATUS status = logIfUnreadable(key.readInteger(u"DirectBind", directBind));
    binding.directBind = directBind == 1;
    return status;
}

void openDataPath(RvBind& binding, bool open)
{
    binding.transmitOpen = open;
    binding.receiveOpen = open;
}

/// A member that cannot join its team stays bound, so that its join status can be read.
NDIS_STATUS rvProtBind(Text deviceName, Text protocolSection)
{
    const Ref<RvBind> binding = rvProtBindAlloc(deviceName);
    if (!binding)
        return NDIS_STATUS_RESOURCES;
    if (const NDIS_STATUS status = rvProtBindOpen(*binding); failed(status))
        return status;
    if (const NDIS_STATUS status = rvProtBindRegistry(*binding, protocolSection); failed(status)) {
        rvProtBindClose(*binding);
        return status;
    }
    rvProtBindQuery(*binding);

    RV_TRACE(Information, RVDBG_TEAM, "%s is bound", binding->traceName.text());
    openDataPath(*binding, true);
    binding->ndisState = NdisState::Running;
    binding->membership = Membership::Member;
    rvProtBindPublish(*binding);
    rvTeamReconfigRequest();
    return NDIS_STATUS_SUCCESS;
}

void rvProtUnbind(RvBind& binding)
{
    RV_TRACE(Information, RVDBG_TEAM, "%s is being unbound", binding.traceName.text());
    binding.membership = Membership::Leaving;
    rvTeamReconfigRequest();

    binding.ndisState = NdisState::Draining;
    openDataPath(binding, false);
    waitUntil([&] { return binding.sendsPending == 0; });

    binding.ndisState = NdisState::Stopped;
    binding.membership = Membership::Unbinding;
    rvTeamReconfigRequest();
    rvProtBindClose(binding);
}

} // namespace

void NTAPI rvProtBindAdapter5x(NDIS_STATUS* status, NDIS_HANDLE, NDIS_STRING* deviceName, void* protocolSection, void*)
{
    *status = rvProtBind(textOf(*deviceName), textOf(*static_cast<NDIS_STRING*>(protocolSection)));
    if (failed(*status))
        RV_TRACE(Error, RVDBG_TEAM, "failed: %#x", *status);
    if (*status == NDIS_STATUS_RESOURCES)
        rvLog(LogEvent::LowMemory);
}

void NTAPI rvProtUnbindAdapter5x(NDIS_STATUS* status, NDIS_HANDLE binding, NDIS_HANDLE)
{
    rvProtUnbind(*static_cast<RvBind*>(binding));
    *status = NDIS_STATUS_SUCCESS;
}

void NTAPI rvProtOpenComplete5x(NDIS_HANDLE binding, NDIS_STATUS status, NDIS_STATUS)
{
    rvProtOpenComplete(*static_cast<RvBind*>(binding), status);
}

void NTAPI rvProtCloseComplete5x(NDIS_HANDLE binding, NDIS_STATUS)
{
    rvProtCloseComplete(*static_cast<RvBind*>(binding));
}
