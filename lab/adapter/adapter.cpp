// The adapter's cable and its dealings with NDIS. Its OIDs are in adapter_oids.cpp.
#include "lab/adapter/adapter.h"

#include "lab/adapter/tagging.h"

#include <algorithm>

#include <ndis.h>

namespace lab {

Adapter::Adapter(Scheduler& scheduler, Text name, const AdapterTraits& traits)
    : Miniport(scheduler, std::move(name)), m_traits(traits), m_settings{traits.permanentAddress}
{
}

bool Adapter::receive(std::span<const uint8_t> frame)
{
    MacAddress destination = {};
    std::copy_n(frame.begin(), std::min(frame.size(), destination.size()), destination.begin());
    const Gate::Pass pass(gate());
    if (!pass || !m_link || !accepts(destination))
        return false;

    Bytes bytes(frame.begin(), frame.end());
    if (onAccept)
        onAccept(bytes);
    const VlanTag tag = stripTag(bytes);
    const AdapterHabits now = habits();
    auto packet = std::make_unique<Packet>(bytes, tag, now.receiveShape);
    NdisPacket& descriptor = packet->descriptor();
    if (now.receiveForm == ReceiveForm::Lookahead || now.receiveForm == ReceiveForm::LookaheadWithoutPacket) {
        indicateLookahead(descriptor, now.receiveForm == ReceiveForm::Lookahead);
        return true;
    }
    if (now.receiveForm == ReceiveForm::PacketLowOnResources)
        NDIS_SET_PACKET_STATUS(&descriptor, NDIS_STATUS_RESOURCES);
    m_packetsOut.fetch_add(1, std::memory_order_relaxed);
    indicatePacket(Packet::handOver(std::move(packet)));
    return true;
}

bool Adapter::accepts(const MacAddress& destination) const
{
    const std::lock_guard guard(m_mutex);
    const auto& list = m_settings.multicastList;
    ULONG wanted = NDIS_PACKET_TYPE_PROMISCUOUS;
    if (destination == broadcastAddress)
        wanted |= NDIS_PACKET_TYPE_BROADCAST;
    else if (std::find(list.begin(), list.end(), destination) != list.end())
        wanted |= NDIS_PACKET_TYPE_ALL_MULTICAST | NDIS_PACKET_TYPE_MULTICAST;
    else if (isGroupAddress(destination))
        wanted |= NDIS_PACKET_TYPE_ALL_MULTICAST;
    else if (destination == m_settings.currentAddress)
        wanted |= NDIS_PACKET_TYPE_DIRECTED;
    return (m_settings.packetFilter & wanted) != 0;
}

void Adapter::returnPacket(NdisPacket& packet)
{
    delete &Packet::of(packet);
    m_packetsOut.fetch_sub(1, std::memory_order_relaxed);
}

void Adapter::send(NdisPacket& packet)
{
    const AdapterHabits now = habits();
    if (onTransmit && m_link && now.sendStatus == NDIS_STATUS_SUCCESS) {
        Bytes frame = frameOf(packet);
        insertTag(frame, tagOf(packet));
        onTransmit(frame);
    }
    complete(now.sends, [this, &packet, status = now.sendStatus] { completeSend(packet, status); });
}

void Adapter::setLink(bool up)
{
    m_link = up;
    if (const Gate::Pass pass{gate()})
        indicateStatus(up ? NDIS_STATUS_MEDIA_CONNECT : NDIS_STATUS_MEDIA_DISCONNECT);
}

Status Adapter::open()
{
    const AdapterHabits now = habits();
    if (now.openAndClose == Completion::AtOnce)
        return now.openStatus;
    complete(now.openAndClose, [this, status = now.openStatus] { completeOpen(status); });
    return NDIS_STATUS_PENDING;
}

Status Adapter::close()
{
    {
        // NDIS takes a binding's filters away with it. The address stays whatever it was left as.
        const std::lock_guard guard(m_mutex);
        m_settings = {m_settings.currentAddress};
    }
    const Completion when = habits().openAndClose;
    if (when == Completion::AtOnce)
        return NDIS_STATUS_SUCCESS;
    complete(when, [this] { completeClose(); });
    return NDIS_STATUS_PENDING;
}

Status Adapter::request(Request& request)
{
    const Completion when = habits().requests;
    if (when == Completion::AtOnce)
        return answer(request);
    complete(when, [this, &request] { completeRequest(request, answer(request)); });
    return NDIS_STATUS_PENDING;
}

void Adapter::complete(Completion when, std::function<void()> completion)
{
    if (when == Completion::Later) {
        completeLater(std::move(completion));
    } else if (when == Completion::Held) {
        const std::lock_guard guard(m_mutex);
        m_held.push_back(std::move(completion));
    } else {
        completion();
    }
}

size_t Adapter::heldCount() const
{
    const std::lock_guard guard(m_mutex);
    return m_held.size();
}

void Adapter::release(size_t index)
{
    std::unique_lock lock(m_mutex);
    const auto completion = std::move(m_held.at(index));
    m_held.erase(m_held.begin() + static_cast<ptrdiff_t>(index));
    lock.unlock();
    completion();
}

AdapterSettings Adapter::settings() const
{
    const std::lock_guard guard(m_mutex);
    return m_settings;
}

AdapterHabits Adapter::habits() const
{
    const std::lock_guard guard(m_mutex);
    return m_habits;
}

void Adapter::setHabits(const AdapterHabits& habits)
{
    const std::lock_guard guard(m_mutex);
    m_habits = habits;
}

} // namespace lab
