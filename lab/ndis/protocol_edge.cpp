// Between the driver's protocol side and the miniports below it. A binding handle is the Miniport itself.
#include "lab/ndis/descriptor.h"
#include "lab/ndis/packet.h"

#include <algorithm>

namespace lab {
namespace {

// Lets completeRequest() find the way from the Request a miniport has answered back to the
// driver's own request. ProtocolEdge::request() makes it on the heap, since the answer may come
// after that call has returned, and retire() frees it.
struct MemberRequest : Request {
    PNDIS_REQUEST original;
};

const NDIS40_PROTOCOL_CHARACTERISTICS& handlers()
{
    return *library->protocol; // NOLINT(bugprone-unchecked-optional-access): there are bindings only while it is set.
}

/// A query and a set have the same layout.
void copyCountsBack(const MemberRequest& request)
{
    request.original->DATA.QUERY_INFORMATION.BytesWritten = request.bytesDone;
    request.original->DATA.QUERY_INFORMATION.BytesNeeded = request.bytesNeeded;
}

// The event lives on this stack frame and is zero but for its code, so the handler must be done
// with it when it returns. A null context, as in reconfigure(), stands for no binding in
// particular.
Status callPnpHandler(NDIS_HANDLE context, int code)
{
    NET_PNP_EVENT event = {};
    event.NetEvent = static_cast<NET_PNP_EVENT_CODE>(code);
    const DriverCall call;
    return handlers().PnPEventHandler(context, &event);
}

} // namespace

// The bind mutex of a miniport keeps bind, unbind and PnP events apart, and stays held while the
// driver's handler runs. open() and close() must not take it, because the driver calls them from
// inside its bind and unbind handlers.
struct ProtocolEdge {
    static Status bind(Miniport& miniport, Text section)
    {
        const std::lock_guard turn(miniport.m_bindMutex);
        if (!library->protocol || miniport.m_open)
            return NDIS_STATUS_FAILURE;
        {
            // The offer has to stand before the handler runs, since NdisOpenAdapter looks the name
            // up in this list. The guard ends first because that lookup locks the same mutex.
            const std::lock_guard guard(library->devicesMutex);
            library->offered.push_back(&miniport);
        }
        // The driver has to copy what it wants to keep of the two names.
        Text name = miniport.name();
        NDIS_STRING nameString = ndisStringOf(name);
        NDIS_STRING sectionString = ndisStringOf(section);
        Status status = NDIS_STATUS_FAILURE;
        const DriverCall call;
        handlers().BindAdapterHandler(&status, &miniport, &nameString, &sectionString, nullptr);
        // Anything but success ends the offer, NDIS_STATUS_PENDING included. A handler that writes
        // no status has failed too, as the status starts out as a failure.
        if (status != NDIS_STATUS_SUCCESS)
            withdraw(miniport);
        return status;
    }

    static void unbind(Miniport& miniport)
    {
        const std::lock_guard turn(miniport.m_bindMutex);
        if (!miniport.m_open)
            return;
        Status status = NDIS_STATUS_FAILURE;
        const DriverCall call;
        handlers().UnbindAdapterHandler(&status, miniport.m_context, &miniport);
        library->checker.require(status == NDIS_STATUS_SUCCESS, "UnbindAdapter", "failed");
        withdraw(miniport);
    }

    static void withdraw(Miniport& miniport)
    {
        library->checker.require(!miniport.m_open, "adapter", "left open without a binding");
        const std::lock_guard guard(library->devicesMutex);
        std::erase(library->offered, &miniport);
    }

    /// The first adapter on offer that has this name, or any name.
    static Miniport* findOffered(const std::optional<Text>& name)
    {
        const std::lock_guard guard(library->devicesMutex);
        const auto found = std::find_if(library->offered.begin(), library->offered.end(),
                                        [&](const Miniport* miniport) { return !name || miniport->name() == *name; });
        return found != library->offered.end() ? *found : nullptr;
    }

    // Holding the bind mutex through the handler keeps unbind() from taking the binding away under
    // it.
    static Status sendPnpEvent(Miniport& miniport, int code)
    {
        const std::lock_guard turn(miniport.m_bindMutex);
        return miniport.m_open ? callPnpHandler(miniport.m_context, code) : NDIS_STATUS_FAILURE;
    }

    static Status open(Miniport& miniport, NDIS_HANDLE context)
    {
        // Set before the miniport is asked, because completeOpen() hands this context to the
        // driver and may run before open() returns. A pending open is marked open there and not
        // here.
        miniport.m_context = context;
        const Status status = miniport.open();
        if (status == NDIS_STATUS_SUCCESS)
            opened(miniport);
        return status;
    }

    static void opened(Miniport& miniport)
    {
        // The flag goes first: a call that the gate lets through may make the driver send or
        // request at once, and both check the flag.
        miniport.m_open = true;
        miniport.m_gate.open();
    }

    static Status close(Miniport& miniport)
    {
        // The exchange lets just one of two closes through; the second finds false and fails.
        if (!library->checker.require(miniport.m_open.exchange(false), "NdisCloseAdapter", "not open"))
            return NDIS_STATUS_FAILURE;
        // As on Windows, a close outlasts the indications and requests that are under way.
        miniport.m_gate.close();
        library->scheduler.waitUntil([&] { return miniport.m_requests == 0; }, Scheduler::forever);
        // Both counts move only while the checker is on and otherwise stay at 0. The request count
        // is kept in any case, since the wait above depends on it.
        library->checker.require(miniport.m_sends == 0 && miniport.m_receives == 0, "NdisCloseAdapter",
                                 "packets are still out");
        return miniport.close();
    }

    static Status request(Miniport& miniport, NDIS_REQUEST& original)
    {
        if (!library->checker.require(miniport.m_open, "NdisRequest", "the binding is closed"))
            return NDIS_STATUS_FAILURE;
        const auto& data = original.DATA.QUERY_INFORMATION;
        // Every type other than a set is passed on as a query.
        const auto kind = original.RequestType == NdisRequestSetInformation ? Request::Kind::Set : Request::Kind::Query;
        auto* request = new MemberRequest{
            {kind, data.Oid, {static_cast<uint8_t*>(data.InformationBuffer), data.InformationBufferLength}}, &original};
        // Counted before the miniport sees the request, since it may complete on another thread
        // before the call returns, and a close must not find 0 meanwhile.
        ++miniport.m_requests;
        const Status status = miniport.request(*request);
        // After NDIS_STATUS_PENDING the request belongs to completeRequest() and may already be
        // freed, so it is not touched again. With any other status the return value is the answer,
        // and the driver's completion handler is not called.
        if (status != NDIS_STATUS_PENDING) {
            copyCountsBack(*request);
            retire(miniport, request);
        }
        return status;
    }

    static void retire(Miniport& miniport, MemberRequest* request)
    {
        // Fetched first, because a waiting close may go on as soon as the count drops to 0, and
        // the library and the miniport may then be gone. The scheduler outlives them.
        Scheduler& scheduler = library->scheduler;
        delete request;
        --miniport.m_requests;
        scheduler.wake();
    }

    static void send(Miniport& miniport, NDIS_PACKET& packet)
    {
        // Relaxed, so that the check does not put the sending threads in an order they would not
        // have without it.
        library->checker.require(miniport.m_open.load(std::memory_order_relaxed), "NdisSendPackets",
                                 "the binding is closed");
        if (!library->checker.require(!headerOf(packet).sentThrough, "NdisSendPackets", "the packet is already out"))
            return;
        // Marked and counted before the miniport gets the packet, as completeSend() may undo both
        // before send() returns.
        headerOf(packet).sentThrough = &miniport;
        countForChecker(miniport.m_sends, 1);
        scribble(packet.MiniportReservedEx, sizeof packet.MiniportReservedEx);
        miniport.send(packet);
    }

    static void returnPacket(NDIS_PACKET& packet)
    {
        DescriptorHeader& header = headerOf(packet);
        if (!library->checker.require(header.receivedFrom && !header.returnedInHandler && !header.indicatedOn,
                                      "NdisReturnPackets", "the packet is not the driver's to return"))
            return;
        // Inside the handler on this thread the return is only noted, and indicatePacket() gives
        // the packet back afterwards. Otherwise the handler's answer adds 1 and the return takes
        // 1, and whichever reaches 0 gives back. Answer first: 0, 1, 0, so it happens here. Return
        // first, from another thread: 0, -1, 0, so it happens in indicatePacket().
        if (thisThread.indicating == &packet)
            header.returnedInHandler = true;
        else if (--header.references == 0)
            giveBack(packet);
    }

    static void giveBack(NDIS_PACKET& packet)
    {
        // Cleared before the miniport gets the packet, which it may reuse at once. A second return
        // then finds no owner and fails the check.
        Miniport& miniport = *std::exchange(headerOf(packet).receivedFrom, nullptr);
        countForChecker(miniport.m_receives, -1);
        miniport.returnPacket(packet);
    }
};

Status NdisLibrary::bind(Miniport& miniport, const Text& section)
{
    return ProtocolEdge::bind(miniport, section);
}

void NdisLibrary::unbind(Miniport& miniport)
{
    ProtocolEdge::unbind(miniport);
}

void NdisLibrary::reconfigure()
{
    if (m_state->protocol)
        callPnpHandler(nullptr, NetEventReconfigure);
}

Status NdisLibrary::sendPnpEvent(Miniport& miniport, int code)
{
    return ProtocolEdge::sendPnpEvent(miniport, code);
}

void Miniport::indicatePacket(NdisPacket& packet)
{
    DescriptorHeader& header = headerOf(packet);
    header.receivedFrom = this;
    header.returnedInHandler = false;
    countForChecker(m_receives, 1);
    // A packet with NDIS_STATUS_RESOURCES has to be free again when the handler returns, so an
    // answer of 1 does not fit it.
    const bool mayKeep = NDIS_GET_PACKET_STATUS(&packet) != NDIS_STATUS_RESOURCES;

    const DriverCall call(DISPATCH_LEVEL);
    // Indications can nest on one thread, so the outer packet is put back after the call.
    const NdisPacket* outer = std::exchange(thisThread.indicating, &packet);
    const int kept = handlers().ReceivePacketHandler(m_context, &packet);
    thisThread.indicating = outer;

    // An answer of 0 means the driver is through with the packet and has neither returned it nor
    // passed it up. An answer of 1 promises exactly one return.
    library->checker.require(kept == 0 ? !header.returnedInHandler && !header.indicatedOn : kept == 1 && mayKeep,
                             "ReceivePacket", "its answer does not fit what became of the packet");
    // The increment comes last: if it does not reach 0, another thread may give the packet back
    // from then on, so nothing here may touch it afterwards.
    if (kept == 0 || header.returnedInHandler || ++header.references == 0)
        ProtocolEdge::giveBack(packet);
}

void Miniport::indicateLookahead(NdisPacket& packet, bool offerPacket)
{
    // A flat copy that ends with this call, so the driver must copy what it keeps. The lookahead
    // is all the data: 60 bytes with a header of 14 give 46 as both lookahead and packet size. A
    // frame of 10 bytes cuts the header to 10 and leaves no data.
    Bytes frame = frameOf(packet);
    const UINT headerSize = std::min<UINT>(NDIS_GET_PACKET_HEADER_SIZE(&packet), frame.size());
    const UINT dataSize = frame.size() - headerSize;
    const DriverCall call(DISPATCH_LEVEL);
    handlers().ReceiveHandler(m_context, offerPacket ? &packet : nullptr, frame.data(), headerSize,
                              frame.data() + headerSize, dataSize, dataSize);
    handlers().ReceiveCompleteHandler(m_context);
}

void Miniport::indicateStatus(Status status)
{
    const DriverCall call(DISPATCH_LEVEL);
    handlers().StatusHandler(m_context, status, nullptr, 0);
    handlers().StatusCompleteHandler(m_context);
}

void Miniport::completeLater(std::function<void()> completion)
{
    library->spawn(std::move(completion));
}

void Miniport::completeOpen(Status status)
{
    // Opened before the driver hears of it, since its handler may send or make requests straight
    // away.
    if (status == NDIS_STATUS_SUCCESS)
        ProtocolEdge::opened(*this);
    const DriverCall call(DISPATCH_LEVEL);
    handlers().OpenAdapterCompleteHandler(m_context, status, status);
}

void Miniport::completeClose()
{
    const DriverCall call(DISPATCH_LEVEL);
    handlers().CloseAdapterCompleteHandler(m_context, NDIS_STATUS_SUCCESS);
}

void Miniport::completeRequest(Request& request, Status status)
{
    // Valid only for requests that came from ProtocolEdge::request(), which are all
    // MemberRequests.
    auto& memberRequest = static_cast<MemberRequest&>(request);
    copyCountsBack(memberRequest);
    {
        // The block ends the DriverCall before retire(), because its destructor still uses the
        // library, which may go once a waiting close gets on.
        const DriverCall call(DISPATCH_LEVEL);
        handlers().RequestCompleteHandler(m_context, memberRequest.original, status);
    }
    ProtocolEdge::retire(*this, &memberRequest);
}

void Miniport::completeSend(NdisPacket& packet, Status status)
{
    // Mark and count are undone before the handler runs, as the driver may send the packet again
    // or free it in there.
    headerOf(packet).sentThrough = nullptr;
    countForChecker(m_sends, -1);
    const DriverCall call(DISPATCH_LEVEL);
    handlers().SendCompleteHandler(m_context, &packet, status);
}

} // namespace lab

using namespace lab;

void NTAPI NdisRegisterProtocol(PNDIS_STATUS status, PNDIS_HANDLE handle,
                                PNDIS_PROTOCOL_CHARACTERISTICS characteristics, UINT length)
{
    library->checker.requirePassive(__func__);
    // The handle points to the library's own copy of the NDIS 4.0 part, and is written only on
    // success. A refused length does not count as an allocation.
    if (length < sizeof *characteristics) {
        *status = NDIS_STATUS_BAD_CHARACTERISTICS;
    } else if (!library->mayAllocate()) {
        *status = NDIS_STATUS_RESOURCES;
    } else {
        *handle = &library->protocol.emplace(characteristics->Ndis40Chars);
        *status = NDIS_STATUS_SUCCESS;
    }
}

void NTAPI NdisDeregisterProtocol(PNDIS_STATUS status, NDIS_HANDLE)
{
    library->checker.requirePassive(__func__);
    while (Miniport* miniport = ProtocolEdge::findOffered(std::nullopt))
        ProtocolEdge::unbind(*miniport);
    // The handlers must stay until here, since the unbinds above call the driver through them.
    library->protocol.reset();
    *status = NDIS_STATUS_SUCCESS;
}

// The binding is written before the open starts, because the completion may reach the driver
// before this returns. The selected medium is an index: 802.3 in second place gives 1, and an
// index equal to the count means that it is not among the media.
void NTAPI NdisOpenAdapter(PNDIS_STATUS status, PNDIS_STATUS, PNDIS_HANDLE binding, PUINT selectedMedium,
                           PNDIS_MEDIUM media, UINT mediumCount, NDIS_HANDLE, NDIS_HANDLE context, PNDIS_STRING name,
                           UINT, PSTRING)
{
    library->checker.requirePassive(__func__);
    Miniport* miniport = ProtocolEdge::findOffered(textOf(*name));
    *selectedMedium = std::find(media, media + mediumCount, NdisMedium802_3) - media;
    if (miniport == nullptr) {
        *status = NDIS_STATUS_ADAPTER_NOT_FOUND;
    } else if (*selectedMedium == mediumCount) {
        *status = NDIS_STATUS_UNSUPPORTED_MEDIA;
    } else if (!library->mayAllocate()) {
        *status = NDIS_STATUS_RESOURCES;
    } else {
        *binding = miniport;
        *status = ProtocolEdge::open(*miniport, context);
    }
}

void NTAPI NdisCloseAdapter(PNDIS_STATUS status, NDIS_HANDLE binding)
{
    library->checker.requirePassive(__func__);
    *status = ProtocolEdge::close(*static_cast<Miniport*>(binding));
}

void NTAPI NdisRequest(PNDIS_STATUS status, NDIS_HANDLE binding, PNDIS_REQUEST request)
{
    library->checker.requireNoLock(__func__);
    *status = ProtocolEdge::request(*static_cast<Miniport*>(binding), *request);
}

void NTAPI NdisSendPackets(NDIS_HANDLE binding, PPNDIS_PACKET packets, UINT count)
{
    library->checker.requireNoLock(__func__);
    for (PNDIS_PACKET packet : std::span(packets, count))
        ProtocolEdge::send(*static_cast<Miniport*>(binding), *packet);
}

void NTAPI NdisReturnPackets(PNDIS_PACKET* packets, UINT count)
{
    for (PNDIS_PACKET packet : std::span(packets, count))
        ProtocolEdge::returnPacket(*packet);
}

PNDIS_PACKET NTAPI NdisGetReceivedPacket(PNDIS_HANDLE, PNDIS_HANDLE receiveContext)
{
    // The receive context is the packet itself, as indicateLookahead() passed it, or null when
    // none was offered.
    return reinterpret_cast<PNDIS_PACKET>(receiveContext);
}
