// The stand-in's own life, the driver's registration as a layered miniport, its memory and its event log.
#include "lab/ndis/state.h"

using namespace lab;

// The driver calls plain C functions, which find this state through the global library pointer. It
// must be set before DriverEntry runs.
NdisLibrary::NdisLibrary(Host& host, Scheduler& scheduler, Checking checking)
    : m_state(new State{host, scheduler, Checker(host, checking == Checking::On)})
{
    library = m_state.get();
}

NdisLibrary::~NdisLibrary()
{
    // Cleared before m_state is destroyed, which happens after this body.
    library = nullptr;
}

void NdisLibrary::unload()
{
    State& state = *m_state;
    // A driver that has called NdisTerminateWrapper, as after a failed DriverEntry, is not asked
    // to unload. Clearing hasWrapper afterwards keeps a second unload from calling the handler
    // again.
    if (state.hasWrapper && state.unloadHandler != nullptr) {
        const DriverCall call;
        state.unloadHandler(state.driverObject);
        state.hasWrapper = false;
    }
    state.checker.require(!state.hasWrapper && !state.miniport && !state.protocol, "registration",
                          "alive after the unload");
    state.checker.reportLeftovers();
    // A thread that has called the driver may still be on its way out.
    state.scheduler.waitUntil([&] { return state.tasks == 0; }, Scheduler::forever);
}

VirtualAdapter& NdisLibrary::virtualAdapter(const Text& name)
{
    return m_state->virtualAdapter(name);
}

VirtualAdapter& NdisLibrary::State::virtualAdapter(const Text& name)
{
    const std::lock_guard guard(devicesMutex);
    // An adapter is built in place, and only if the name is new. The reference is used after the
    // mutex is released.
    return virtualAdapters.try_emplace(name, scheduler, name).first->second;
}

size_t NdisLibrary::allocationCount() const
{
    return m_state->allocations;
}

void NdisLibrary::failAllocation(size_t n)
{
    // With 5 allocations counted so far, an n of 1 picks the sixth.
    m_state->failingAllocation = m_state->allocations + n;
}

void NTAPI NdisInitializeWrapper(PNDIS_HANDLE wrapper, PVOID driverObject, PVOID, PVOID)
{
    library->hasWrapper = true;
    library->driverObject = static_cast<PDRIVER_OBJECT>(driverObject);
    *wrapper = library;
}

void NTAPI NdisTerminateWrapper(NDIS_HANDLE, PVOID)
{
    library->hasWrapper = false;
}

void NTAPI NdisMRegisterUnloadHandler(NDIS_HANDLE, PDRIVER_UNLOAD handler)
{
    library->unloadHandler = handler;
}

NDIS_STATUS NTAPI NdisIMRegisterLayeredMiniport(NDIS_HANDLE, PNDIS_MINIPORT_CHARACTERISTICS characteristics,
                                                UINT length, PNDIS_HANDLE driver)
{
    library->checker.requirePassive(__func__);
    // A shorter structure is refused, because emplace copies the full size and would read past its
    // end.
    if (length < sizeof *characteristics)
        return NDIS_STATUS_BAD_CHARACTERISTICS;
    if (!library->mayAllocate())
        return NDIS_STATUS_RESOURCES;
    *driver = &library->miniport.emplace(*characteristics);
    return NDIS_STATUS_SUCCESS;
}

void NTAPI NdisIMDeregisterLayeredMiniport(NDIS_HANDLE)
{
    // Keeps virtualAdapter from adding to the map during the walk. The handlers go last, as a
    // running adapter would still call them.
    const std::lock_guard guard(library->devicesMutex);
    for (const auto& [name, adapter] : library->virtualAdapters)
        library->checker.require(!adapter.isRunning(), __func__, "a virtual adapter still runs");
    library->miniport.reset();
}

void NTAPI NdisIMAssociateMiniport(NDIS_HANDLE, NDIS_HANDLE)
{
    library->checker.require(library->miniport && library->protocol, __func__, "an edge is not registered");
}

NDIS_STATUS NTAPI NdisAllocateMemoryWithTag(PVOID* address, UINT length, ULONG)
{
    constexpr int junk = 0xCD;
    *address = library->mayAllocate() ? std::malloc(length) : nullptr;
    if (*address == nullptr)
        return NDIS_STATUS_FAILURE;
    // Fresh memory is filled, so that a driver that forgets to initialise it does not happen to
    // find zeros.
    std::memset(*address, junk, length);
    library->checker.acquired(Resource::Memory, *address, length);
    return NDIS_STATUS_SUCCESS;
}

void NTAPI NdisFreeMemory(PVOID address, UINT, UINT)
{
    // Signed off before the free, since another thread could be given the same address at once and
    // book it as acquired.
    library->checker.released(Resource::Memory, address);
    std::free(address);
}

NDIS_STATUS NTAPI NdisWriteEventLogEntry(PVOID, NDIS_STATUS code, ULONG, USHORT stringCount, PVOID strings,
                                         ULONG dataSize, PVOID data)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Only the first string is passed on, and the pointer is not read when the count is 0.
    library->host.log({static_cast<uint32_t>(code), stringCount > 0 ? *static_cast<const char16_t**>(strings) : u"",
                       Bytes(bytes, bytes + dataSize)});
    return NDIS_STATUS_SUCCESS;
}

void NdisWriteErrorLogEntry(NDIS_HANDLE adapter, NDIS_ERROR_CODE code, ULONG, ...)
{
    // The adapter's name takes the place of the string, and the further arguments are ignored.
    library->host.log({static_cast<uint32_t>(code), virtualAdapterOf(adapter).name(), {}});
}
