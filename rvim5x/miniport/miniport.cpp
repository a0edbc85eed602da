#include "rvim5x/miniport/miniport.h"

#include "rvim5x/datapath/receive.h"
#include "rvim5x/datapath/send.h"
#include "rvim5x/driver.h"
#include "rvim5x/kernel/event_log.h"
#include "rvim5x/team/team_start.h"

namespace {

constexpr ULONG adapterAttributes = NDIS_ATTRIBUTE_IGNORE_PACKET_TIMEOUT | NDIS_ATTRIBUTE_IGNORE_REQUEST_TIMEOUT |
                                    NDIS_ATTRIBUTE_INTERMEDIATE_DRIVER | NDIS_ATTRIBUTE_DESERIALIZE |
                                    NDIS_ATTRIBUTE_NO_HALT_ON_SUSPEND;

/// NDIS 5.2 adds entries that the headers do not know and the driver leaves empty.
struct Ndis52Characteristics {
    NDIS_MINIPORT_CHARACTERISTICS known;
    void* offloadHandlers[14];
};
#ifdef _WIN64
static_assert(sizeof(Ndis52Characteristics) == 352 && sizeof(NDIS_PROTOCOL_CHARACTERISTICS) == 208);
#endif

/// The value of "VlanType" for an adapter that tags its traffic; any other value leaves it untagged.
constexpr uint32_t vlanTypeTagged = 1;

NDIS_HANDLE driverHandle;

/// False when the adapter is not in the expected state.
bool changeState(RvVirt& virt, VirtState from, VirtState to)
{
    SpinGuard guard(virt.team->lock);
    const bool changed = virt.state.compare_exchange_strong(from, to);
    virt.team->virtuals.reindex();
    return changed;
}

NDIS_STATUS rvVirtReadReg(RvVirt& virt, NDIS_HANDLE configurationContext)
{
    ConfigKey key;
    if (const NDIS_STATUS status = key.openAdapterKey(configurationContext); failed(status)) {
        rvLogForAdapter(LogEvent::ConfigurationUnreadable, virt.handle);
        return status;
    }

    const bool tagged = key.integer(u"VlanType") == vlanTypeTagged;
    const uint32_t id = key.integer(u"VlanId").value_or(0);
    if (!tagged)
        virt.vlan = untaggedVlan;
    else if (id != untaggedVlan && id < vlanIdCount)
        virt.vlan = id;
    return NDIS_STATUS_SUCCESS;
}

NDIS_STATUS initialize(RvVirt& virt, NDIS_HANDLE handle, NDIS_HANDLE configurationContext)
{
    if (!changeState(virt, VirtState::Created, VirtState::Initialising))
        return NDIS_STATUS_FAILURE;
    virt.handle = handle;

    if (const NDIS_STATUS status = rvVirtReadReg(virt, configurationContext); failed(status)) {
        if (status == NDIS_STATUS_RESOURCES)
            rvLogForAdapter(LogEvent::LowMemory, handle);
        changeState(virt, VirtState::Initialising, VirtState::Failed);
        return status;
    }

    NdisMSetAttributesEx(handle, &virt, 0, adapterAttributes, NdisInterfaceInternal);
    addReference(virt);
    changeState(virt, VirtState::Initialising, VirtState::Initialised);
    return NDIS_STATUS_SUCCESS;
}

NDIS_STATUS NTAPI rvVirtInitialize5x(NDIS_STATUS*, UINT* selectedMedium, NDIS_MEDIUM* media, UINT mediumCount,
                                     NDIS_HANDLE handle, NDIS_HANDLE configurationContext)
{
    const NDIS_MEDIUM* ethernet = std::find(media, media + mediumCount, NdisMedium802_3);
    if (ethernet == media + mediumCount)
        return NDIS_STATUS_UNSUPPORTED_MEDIA;
    *selectedMedium = ethernet - media;

    // A cancellation may come too late to stop this call, so the context may name an adapter that is gone.
    const Ref<RvVirt> virt = findVirtualAdapter(NdisIMGetDeviceContext(handle));
    return virt ? initialize(*virt, handle, configurationContext) : NDIS_STATUS_FAILURE;
}

/// Afterwards no send passes and no indication begins.
void rvVirtPause5x(RvVirt& virt)
{
    SpinGuard guard(virt.team->lock);
    virt.state = VirtState::Halting;
    virt.running = false;
    virt.team->virtuals.reindex();
}

void NTAPI rvVirtHalt(NDIS_HANDLE context)
{
    const auto virt = Ref<RvVirt>::adopt(static_cast<RvVirt*>(context));
    RV_TRACE(Information, RVDBG_TEAM, "%s", virt->traceName.text());

    rvVirtPause5x(*virt);
    waitUntil([&] {
        return virt->sendsOutstanding == 0 && virt->indicationsOutstanding == 0 && virt->requestsOutstanding == 0;
    });
    rvTeamRemoveVirt(*virt);
}

NDIS_STATUS NTAPI rvVirtReset5x(BOOLEAN* addressingReset, NDIS_HANDLE)
{
    *addressingReset = TRUE;
    return NDIS_STATUS_SUCCESS;
}

/// Every packet is indicated whole, so nothing is ever left to transfer.
NDIS_STATUS NTAPI rvVirtTransferData5x(NDIS_PACKET*, UINT* bytesTransferred, NDIS_HANDLE, NDIS_HANDLE, UINT, UINT)
{
    *bytesTransferred = 0;
    return NDIS_STATUS_SUCCESS;
}

void rvVirtPnPEventNotify(const RvVirt& virt, NDIS_DEVICE_PNP_EVENT event)
{
    RV_TRACE(Information, RVDBG_TEAM, "%s: device event %d", virt.traceName.text(), static_cast<int>(event));
}

void NTAPI rvVirtPnPEventNotify5x(NDIS_HANDLE context, NDIS_DEVICE_PNP_EVENT event, void*, ULONG)
{
    rvVirtPnPEventNotify(*static_cast<RvVirt*>(context), event);
}

} // namespace

NDIS_STATUS rvVirtRegister(NDIS_HANDLE wrapper)
{
    Ndis52Characteristics characteristics = {};
    auto& ndis51 = characteristics.known;
    auto& ndis40 = ndis51.Ndis50Chars.Ndis40Chars;
    auto& ndis30 = ndis40.Ndis30Chars;
    ndis30.MajorNdisVersion = ndisMajorVersion;
    ndis30.MinorNdisVersion = ndisMinorVersion;
    ndis30.HaltHandler = rvVirtHalt;
    ndis30.InitializeHandler = rvVirtInitialize5x;
    ndis30.QueryInformationHandler = rvVirtQueryInformation5x;
    ndis30.ResetHandler = rvVirtReset5x;
    ndis30.SetInformationHandler = rvVirtSetInformation5x;
    ndis30.TransferDataHandler = rvVirtTransferData5x;
    ndis40.ReturnPacketHandler = rvVirtReturnPacket5x;
    ndis40.SendPacketsHandler = rvVirtSendPackets5x;
    ndis51.PnPEventNotifyHandler = rvVirtPnPEventNotify5x;
    ndis51.AdapterShutdownHandler = rvNoOp;

    NDIS_HANDLE handle = nullptr;
    const NDIS_STATUS status = NdisIMRegisterLayeredMiniport(wrapper, &ndis51, sizeof(characteristics), &handle);
    if (failed(status))
        return status;
    driverHandle = handle;
    NdisMRegisterUnloadHandler(wrapper, rvVirtUnload);
    return NDIS_STATUS_SUCCESS;
}

void rvVirtDeregister()
{
    if (driverHandle)
        NdisIMDeregisterLayeredMiniport(std::exchange(driverHandle, nullptr));
}

NDIS_HANDLE rvVirtDriverHandle()
{
    return driverHandle;
}

void rvVirtCancelIfNotStarted(RvVirt& virt)
{
    if (!changeState(virt, VirtState::Created, VirtState::Failed))
        return;
    NDIS_STRING instance = ndisString(virt.instanceName.text());
    NdisIMCancelInitializeDeviceInstance(driverHandle, &instance);
}
