// Between the driver's miniport side and the protocols above it.
#include "lab/ndis/descriptor.h"

namespace lab {

// The driver's handle for an adapter is the address of its Block. NDIS's macros treat that handle
// as an NDIS_MINIPORT_BLOCK, so ndis has to stay the first member; adapter leads back from it to
// the object.
struct VirtualAdapter::Block {
    NDIS_MINIPORT_BLOCK ndis;
    VirtualAdapter* adapter;
};

namespace {

// The reference points into library->miniport, so it must not be kept past
// NdisIMDeregisterLayeredMiniport, which resets that.
const NDIS40_MINIPORT_CHARACTERISTICS& handlers()
{
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): adapters run only while it is set.
    return library->miniport->Ndis50Chars.Ndis40Chars;
}

} // namespace

struct MiniportEdge {
    using State = VirtualAdapter::State;

    static VirtualAdapter& adapterOf(NDIS_HANDLE handle)
    {
        return *static_cast<VirtualAdapter::Block*>(handle)->adapter;
    }

    // For calls that the driver makes on an adapter. The test relies on the order of State's
    // enumerators, so a new state must be placed with it in mind. The adapter is returned even
    // when the check has reported.
    static VirtualAdapter& liveAdapterOf(NDIS_HANDLE handle, const char* call)
    {
        VirtualAdapter& adapter = adapterOf(handle);
        library->checker.require(adapter.m_state.load(std::memory_order_relaxed) >= State::Initialising, call,
                                 "the adapter has been halted");
        return adapter;
    }

    // Takes the device from Absent to Awaited and, if the host knows it already, straight on into
    // initialise.
    static Status add(VirtualAdapter& adapter, NDIS_HANDLE deviceContext)
    {
        const std::lock_guard turn(adapter.m_pnpMutex);
        if (adapter.m_state != State::Absent)
            return NDIS_STATUS_NOT_ACCEPTED;
        adapter.m_deviceContext = deviceContext;
        adapter.m_state = State::Awaited;
        // A device without a key stays Awaited, and the driver still gets success.
        // VirtualAdapter::start initialises it later.
        return library->host.deviceKey(adapter.m_name) ? initialise(adapter) : NDIS_STATUS_SUCCESS;
    }

    // Does not take the PnP mutex, so it can meet initialise on another thread. Both compare and
    // exchange from Awaited, so exactly one of them wins.
    static Status cancel(VirtualAdapter& adapter)
    {
        State expected = State::Awaited;
        return adapter.m_state.compare_exchange_strong(expected, State::Absent) ? NDIS_STATUS_SUCCESS
                                                                                : NDIS_STATUS_FAILURE;
    }

    /// The adapter's PnP mutex is held.
    static Status initialise(VirtualAdapter& adapter)
    {
        State expected = State::Awaited;
        if (!adapter.m_state.compare_exchange_strong(expected, State::Initialising))
            return NDIS_STATUS_FAILURE;
        // Set before the driver is called, because it may indicate a status from within its
        // InitializeHandler, and that goes to m_protocol.
        adapter.m_protocol = &library->host.protocolAbove(adapter);
        // Cleared so that the check below sees whether this run has called NdisMSetAttributesEx,
        // and not an earlier one.
        adapter.m_context = nullptr;

        // Ethernet comes second on purpose of the check below: a driver that leaves the index at 0
        // has chosen 802.5 and is reported, while index 1 passes. An index of 2 or more makes at()
        // throw.
        std::array media = {NdisMedium802_5, NdisMedium802_3};
        UINT selected = 0;
        Status openError = NDIS_STATUS_SUCCESS;
        const DriverCall call;
        // The block is passed twice, as the adapter's handle and as the configuration context.
        const Status status = handlers().Ndis30Chars.InitializeHandler(
            &openError, &selected, media.data(), media.size(), adapter.m_block.get(), adapter.m_block.get());
        if (status != NDIS_STATUS_SUCCESS) {
            // Back to Absent rather than Awaited: start fails from now on until the driver has
            // added the device again.
            adapter.m_state = State::Absent;
            return status;
        }
        library->checker.require(media.at(selected) == NdisMedium802_3 && adapter.m_context != nullptr, "Initialize",
                                 "chose no Ethernet, or set no attributes");
        adapter.m_state = State::Running;
        // The gate opens before the protocol hears of the start, so that a request made from
        // within started() gets its pass in submit.
        adapter.m_gate.open();
        adapter.m_protocol->started();
        return status;
    }

    // Undoes initialise in the reverse order, and fails unless the adapter is Running, so a second
    // halt does nothing.
    static Status halt(VirtualAdapter& adapter)
    {
        const std::lock_guard turn(adapter.m_pnpMutex);
        if (adapter.m_state != State::Running)
            return NDIS_STATUS_FAILURE;
        // The protocol is told while the gate is still open, so it can still make requests from
        // here. Once the gate is closed, submit ends them with NDIS_STATUS_ADAPTER_NOT_READY.
        adapter.m_protocol->stopping();
        adapter.m_state = State::Halting;
        adapter.m_gate.close();
        const DriverCall call;
        handlers().Ndis30Chars.HaltHandler(adapter.m_context);
        adapter.m_state = State::Absent;
        // Guards m_requests, which completeRequest and submit change under the same mutex.
        const std::lock_guard guard(adapter.m_requestsMutex);
        // All that went out must have come back by now: send and indicatePackets count up,
        // completeSend and returnPacket count down, and finish empties the list.
        library->checker.require(adapter.m_sends == 0 && adapter.m_indications == 0 && adapter.m_requests.empty(),
                                 "Halt", "returned while packets or requests were out");
        return NDIS_STATUS_SUCCESS;
    }

    static NDIS_HANDLE deviceContext(NDIS_HANDLE handle) { return adapterOf(handle).m_deviceContext; }
    // The context is what the driver's handlers get as their first argument from then on, or as
    // their last in ResetHandler.
    static void setContext(NDIS_HANDLE handle, NDIS_HANDLE context) { adapterOf(handle).m_context = context; }

    static void NTAPI indicatePackets(NDIS_HANDLE handle, PPNDIS_PACKET packets, UINT count)
    {
        constexpr auto call = "NdisMIndicateReceivePacket";
        library->checker.requireNoLock(call);
        VirtualAdapter& adapter = liveAdapterOf(handle, call);
        for (PNDIS_PACKET packet : std::span(packets, count)) {
            // A set indicatedOn means that the protocol has not returned the packet yet. Such a
            // packet is skipped, and the rest of the array is still delivered.
            if (!library->checker.require(!headerOf(*packet).indicatedOn, call, "the packet is already out"))
                continue;
            // In NDIS a receiving protocol may use this area, so the driver cannot keep anything
            // of its own there across an indication.
            scribble(packet->ProtocolReserved, protocolReservedOnReceive);
            // With this status the driver keeps the packet, and has it back as soon as this call
            // returns. So it is neither marked nor counted, the protocol's answer is ignored, and
            // ReturnPacketHandler is not called for it.
            if (NDIS_GET_PACKET_STATUS(packet) == NDIS_STATUS_RESOURCES) {
                adapter.m_protocol->receive(*packet);
                continue;
            }
            // Marked and counted before the protocol sees the packet, since returnPacket, which
            // undoes both, may run before receive has returned.
            headerOf(*packet).indicatedOn = &adapter;
            countForChecker(adapter.m_indications, 1);
            // False means that the protocol is done with the packet, which then goes back at once.
            // After true the packet must not be touched here, as it may have been returned
            // already.
            if (!adapter.m_protocol->receive(*packet))
                adapter.returnPacket(*packet);
        }
    }

    static void NTAPI completeSend(NDIS_HANDLE handle, PNDIS_PACKET packet, NDIS_STATUS status)
    {
        constexpr auto call = "NdisMSendComplete";
        library->checker.requireNoLock(call);
        VirtualAdapter& adapter = liveAdapterOf(handle, call);
        DescriptorHeader& header = headerOf(*packet);
        // send has set sentOn, so a packet completed twice or on the wrong adapter fails here, and
        // its state and the count stay as they are.
        if (!library->checker.require(header.sentOn == &adapter && !header.sentThrough, call,
                                      "the packet is not the driver's to complete"))
            return;
        // Cleared before the protocol is told, because it may send the packet again or free it
        // from within sendComplete.
        header.sentOn = nullptr;
        countForChecker(adapter.m_sends, -1);
        adapter.m_protocol->sendComplete(*packet, status);
    }

    static void NTAPI indicateStatus(NDIS_HANDLE handle, NDIS_STATUS status, PVOID, UINT)
    {
        liveAdapterOf(handle, "NdisMIndicateStatus").m_protocol->status(status);
    }

    static void NTAPI indicateStatusComplete(NDIS_HANDLE handle)
    {
        liveAdapterOf(handle, "NdisMIndicateStatusComplete").m_protocol->statusComplete();
    }

    // NDIS's completion calls name no request, only its kind through the function used. So the
    // oldest pending request is taken, and it must be of that kind: a set completed while a query
    // is at the front is reported and finishes nothing.
    template <Request::Kind kind>
    static void NTAPI completeRequest(NDIS_HANDLE handle, NDIS_STATUS status)
    {
        constexpr auto call = "completing a request";
        VirtualAdapter& adapter = liveAdapterOf(handle, call);
        const std::lock_guard guard(adapter.m_requestsMutex);
        auto& requests = adapter.m_requests;
        if (!library->checker.require(!requests.empty() && requests.front()->kind == kind, call, "none is pending"))
            return;
        finish(adapter, *requests.front(), status);
    }

    /// The adapter's requests mutex is held.
    static void finish(VirtualAdapter& adapter, VirtualAdapter::PendingRequest& request, Status status)
    {
        // Searches the whole list, and does nothing for a request that submit turned away at the
        // gate and so did not list.
        std::erase(adapter.m_requests, &request);
        request.status = status;
        // Must come after the status and be the last use of the request: the waiter in
        // VirtualAdapter::request polls done without the mutex, and the request lies on its stack.
        request.done = true;
        adapter.m_scheduler.wake();
    }
};

VirtualAdapter& virtualAdapterOf(NDIS_HANDLE handle)
{
    return MiniportEdge::adapterOf(handle);
}

// The Block keeps this, so the adapter must stay at its address for life.
VirtualAdapter::VirtualAdapter(Scheduler& scheduler, Text name)
    : m_scheduler(scheduler), m_name(std::move(name)), m_block(new Block{{}, this}), m_pnpMutex(scheduler),
      m_requestTurn(scheduler), m_gate(scheduler)
{
    // The driver's NdisM calls for these events are macros that jump through the block's pointers,
    // so they have to be set before the driver gets the handle.
    NDIS_MINIPORT_BLOCK& block = m_block->ndis;
    block.PacketIndicateHandler = MiniportEdge::indicatePackets;
    block.SendCompleteHandler = MiniportEdge::completeSend;
    block.StatusHandler = MiniportEdge::indicateStatus;
    block.StatusCompleteHandler = MiniportEdge::indicateStatusComplete;
    block.QueryCompleteHandler = MiniportEdge::completeRequest<Request::Kind::Query>;
    block.SetCompleteHandler = MiniportEdge::completeRequest<Request::Kind::Set>;
}

// Defined here because Block is a complete type in this file alone.
VirtualAdapter::~VirtualAdapter() = default;

// Works for an adapter that is Awaited, that is, one the driver added before the host knew its
// device. Otherwise it fails.
Status VirtualAdapter::start()
{
    const std::lock_guard turn(m_pnpMutex);
    return MiniportEdge::initialise(*this);
}

void VirtualAdapter::halt()
{
    MiniportEdge::halt(*this);
}

// Blocks until the driver has completed the request. The turn lets one caller through at a time.
Status VirtualAdapter::request(Request& request)
{
    const std::lock_guard turn(m_requestTurn);
    PendingRequest pending{request};
    submit(pending);
    // The wait has no time limit, since pending is a local that the driver's completion writes to.
    m_scheduler.waitUntil([&] { return pending.done.load(); }, Scheduler::forever);
    request = pending;
    return pending.status;
}

void VirtualAdapter::submit(PendingRequest& request)
{
    const Gate::Pass pass(m_gate);
    // The answer if the gate gives no pass. The driver is not called then.
    Status status = NDIS_STATUS_ADAPTER_NOT_READY;
    if (pass) {
        {
            const std::lock_guard guard(m_requestsMutex);
            // Listed before the driver is called, because it may complete the request from another
            // thread before its handler returns.
            m_requests.push_back(&request);
        }
        const auto& all = handlers().Ndis30Chars;
        const auto handler =
            request.kind == Request::Kind::Set ? all.SetInformationHandler : all.QueryInformationHandler;
        const DriverCall call(DISPATCH_LEVEL);
        status = handler(m_context, request.oid, request.buffer.data(), request.buffer.size(),
                         reinterpret_cast<PULONG>(&request.bytesDone), reinterpret_cast<PULONG>(&request.bytesNeeded));
    }
    // After NDIS_STATUS_PENDING the request belongs to completeRequest and may be gone already, so
    // it must not be touched here.
    if (status != NDIS_STATUS_PENDING) {
        const std::lock_guard guard(m_requestsMutex);
        MiniportEdge::finish(*this, request, status);
    }
}

void VirtualAdapter::send(std::span<NdisPacket*> packets)
{
    // Every packet is marked and counted before the driver gets the first, as it may complete some
    // while its handler still runs. Three packets add 3 to m_sends, and each completion takes 1
    // off.
    for (NdisPacket* packet : packets)
        headerOf(*packet).sentOn = this;
    countForChecker(m_sends, static_cast<int>(packets.size()));
    const DriverCall call;
    handlers().SendPacketsHandler(m_context, packets.data(), packets.size());
}

Status VirtualAdapter::reset(bool& addressingReset)
{
    // Preset, so that a driver that leaves it alone has answered no.
    BOOLEAN answer = FALSE;
    const DriverCall call(DISPATCH_LEVEL);
    const Status status = handlers().Ndis30Chars.ResetHandler(&answer, m_context);
    addressingReset = answer != FALSE;
    return status;
}

void VirtualAdapter::returnPacket(NdisPacket& packet)
{
    // Cleared before the call, because the driver may indicate the same packet again from its
    // handler, and indicatePackets would report it as still out.
    headerOf(packet).indicatedOn = nullptr;
    countForChecker(m_indications, -1);
    const DriverCall call(DISPATCH_LEVEL);
    handlers().ReturnPacketHandler(m_context, &packet);
}

} // namespace lab

using namespace lab;

NDIS_STATUS NTAPI NdisIMInitializeDeviceInstanceEx(NDIS_HANDLE, PNDIS_STRING name, NDIS_HANDLE deviceContext)
{
    library->checker.requirePassive(__func__);
    if (!library->mayAllocate())
        return NDIS_STATUS_RESOURCES;
    return MiniportEdge::add(library->virtualAdapter(textOf(*name)), deviceContext);
}

NDIS_STATUS NTAPI NdisIMCancelInitializeDeviceInstance(NDIS_HANDLE, PNDIS_STRING name)
{
    library->checker.requirePassive(__func__);
    return MiniportEdge::cancel(library->virtualAdapter(textOf(*name)));
}

NDIS_STATUS NTAPI NdisIMDeInitializeDeviceInstance(NDIS_HANDLE adapter)
{
    library->checker.requirePassive(__func__);
    return MiniportEdge::halt(virtualAdapterOf(adapter));
}

NDIS_HANDLE NTAPI NdisIMGetDeviceContext(NDIS_HANDLE adapter)
{
    return MiniportEdge::deviceContext(adapter);
}

void NTAPI NdisMSetAttributesEx(NDIS_HANDLE adapter, NDIS_HANDLE context, UINT, ULONG flags, NDIS_INTERFACE_TYPE)
{
    constexpr ULONG required = NDIS_ATTRIBUTE_INTERMEDIATE_DRIVER | NDIS_ATTRIBUTE_DESERIALIZE;
    library->checker.requirePassive(__func__);
    // Both flags are needed and others are ignored: either one alone is reported.
    library->checker.require((flags & required) == required, __func__, "not a deserialised intermediate driver");
    MiniportEdge::setContext(adapter, context);
}
