// An input is a team's registry values, then a series of things that reach the driver from outside.
// The checker and the sanitizers judge what follows.
#include "common/vendor_oids.h"
#include "tests/driver/rig/rig.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <ndis.h>

namespace {

using namespace std::chrono_literals;

// Bounds the length of a run, whatever the size of the input.
constexpr size_t maxSteps = 64;
constexpr size_t maxBufferSize = 400;

// Picking from known names spends the input on the values and not on finding names that the driver
// reads.
constexpr const char16_t* teamValueNames[] = {u"TeamType",       u"NicCount",     u"Distribution",  u"LacpMode",
                                              u"PrimaryGuid",    u"Failback",     u"FailbackDelay", u"LinkUpDelay",
                                              u"NetworkAddress", u"UpperBindings"};
constexpr const char16_t* propertyNames[] = {u"*JumboPacket", u"*LsoV1IPv4",     u"LsoMaxOffloadSize",
                                             u"*RSS",         u"MaxStatusRings", u"*TCPConnectionOffloadIPv4"};
// oid() either picks one of these or takes any 32-bit number, so known and unknown requests are
// both tried.
constexpr uint32_t parsedOids[] = {OID_GEN_CURRENT_PACKET_FILTER,
                                   OID_802_3_MULTICAST_LIST,
                                   OID_GEN_NETWORK_LAYER_ADDRESSES,
                                   OID_GEN_RECEIVE_SCALE_PARAMETERS,
                                   OID_TCP_TASK_OFFLOAD,
                                   OID_GEN_SUPPORTED_LIST,
                                   OID_GEN_LINK_SPEED,
                                   VendorOid::Command};

class Scenario {
public:
    // The type runs from 1 to 5. The team starts with its untagged stack and one for VLAN 10.
    explicit Scenario(FuzzedDataProvider& input)
        : m_input(input),
          m_team(m_rig.newTeam(TeamType{upTo(4u) + 1})), m_stacks{&m_team.untagged, &m_team.addVirtual(vlanId)}
    {
        // The registry has to be filled before newMember, which binds each member to the team.
        m_rig.host.writeTeam(m_team.guid, registryValues(teamValueNames), properties());
        for (Member*& member : m_members)
            member = &newMember();
        // In promiscuous mode frames are passed up whatever their destination, so random addresses
        // do not end a frame's way early.
        m_team.untagged.setFilter(NDIS_PACKET_TYPE_PROMISCUOUS);
    }

    void step()
    {
        // Both are picked before the action, even though an action uses at most one of them.
        Member& member = *m_input.PickValueInArray(m_members);
        Stack& stack = *m_input.PickValueInArray(m_stacks);
        const std::function<void()> steps[] = {
            [&] { receive(member); },
            [&] { stack.send(frame(), tag(), shape()); },
            [&] { stack.set(oid(), buffer()); },
            [&] { stack.query(oid(), buffer()); },
            [&] { stack.query(VendorOid::Command, command()); },
            [&] { member.setLink(!member.hasLink()); },
            [&] { m_rig.advance(100ms * upTo(40)); },
            [&] { member.isOpen() ? m_rig.unbind(member) : void(m_team.bind(member)); },
        };
        m_input.PickValueInArray(steps)();
    }

private:
    static constexpr uint16_t vlanId = 10;

    // The limit is included: upTo(7) gives 0 to 7. Once the input is used up the result is 0.
    template <typename Number>
    Number upTo(Number highest)
    {
        return m_input.ConsumeIntegralInRange<Number>(0, highest);
    }

    bool maybe() { return m_input.ConsumeBool(); }
    // May come out shorter than the chosen size when the input is running out.
    Bytes buffer() { return m_input.ConsumeBytes<uint8_t>(upTo(maxBufferSize)); }
    uint32_t oid() { return maybe() ? m_input.ConsumeIntegral<uint32_t>() : m_input.PickValueInArray(parsedOids); }
    // Either the team's own VLAN or any id; 4095 and 7 are the largest values that the id and
    // priority of an 802.1Q tag can hold.
    lab::VlanTag tag() { return {maybe() ? upTo<uint16_t>(4095) : vlanId, upTo<uint8_t>(7)}; }

    lab::PacketShape shape()
    {
        // The two numbers of the list ascend: a split of 30 and then 20 more gives {30, 50}. The
        // last flag is false for one value in sixteen, and true when the input has run out.
        const size_t split = upTo<size_t>(80);
        return {maybe(), maybe() ? std::vector{split, split + upTo<size_t>(80)} : std::vector<size_t>{}, upTo(15) != 1};
    }

    /// A sound record with a few bytes changed, and perhaps another length.
    Bytes damaged(Bytes bytes)
    {
        // Makes up to six changes, perhaps to the same byte. The record must not be empty, since
        // size() - 1 would wrap around. A new length can be anything from 0 to 8 bytes more.
        for (int count = upTo(6); count > 0; --count)
            bytes[upTo(bytes.size() - 1)] = m_input.ConsumeIntegral<uint8_t>();
        return maybe() ? resized(bytes, upTo(bytes.size() + 8)) : bytes;
    }

    Bytes frame()
    {
        if (maybe())
            return buffer();
        // The LACPDU repeats the actor that the driver sent last, as a real partner would, which
        // lets the negotiation get beyond its first exchange.
        const LacpParty partner = {1, peerAddress, upTo<uint16_t>(2), 1, 1, m_input.ConsumeIntegral<uint8_t>()};
        return damaged(maybe() ? tcpFrame() : lacpdu(peerAddress, partner, m_lastActor));
    }

    Bytes command()
    {
        return damaged(maybe() ? commandRecord(Command::TeamInfo, Bytes(sizeof(TeamInfoReply)))
                               : commandRecord(Command::MemberInfo, Bytes(sizeof(MemberBindInfo))));
    }

    lab::RegistryValue registryValue()
    {
        // A number is either arbitrary or from 0 to 6, where small settings are likely to be
        // valid. Text takes one character from each byte.
        if (maybe())
            return maybe() ? m_input.ConsumeIntegral<uint32_t>() : upTo(6u);
        const Bytes characters = m_input.ConsumeBytes<uint8_t>(upTo<size_t>(160));
        return lab::Text(characters.begin(), characters.end());
    }

    lab::RegistryValues registryValues(const auto& names)
    {
        lab::RegistryValues values;
        // Up to four draws. A name drawn twice keeps the later value.
        for (int count = upTo(4); count > 0; --count)
            values[m_input.PickValueInArray(names)] = registryValue();
        return values;
    }

    lab::RegistryValues properties()
    {
        lab::RegistryValues values = registryValues(propertyNames);
        // emplace leaves a value that the input has chosen and adds 1 only when there is none.
        values.emplace(u"*RSS", 1u);
        return values;
    }

    Member& newMember()
    {
        Member& member = m_rig.newAdapter({.directBind = !maybe()});
        // The callback and the intercepted query are in place before the bind, so they also take
        // part in what the driver sends and asks while binding.
        member.onSent = [this](const Bytes& frame) {
            if (isLacpdu(frame))
                m_lastActor = actorOf(frame);
        };
        if (maybe())
            member.intercept(lab::Request::Kind::Query, oid(),
                             [answer = buffer()](lab::Request& request) { return lab::answerWith(request, answer); });
        m_team.bind(member);
        return member;
    }

    void receive(Member& member)
    {
        const auto form =
            static_cast<lab::ReceiveForm>(upTo(static_cast<int>(lab::ReceiveForm::LookaheadWithoutPacket)));
        // The form and shape are set anew for each frame, so one member receives in different ways
        // during a run.
        member.setHabits({.receiveForm = form, .receiveShape = shape()});
        const Bytes bytes = frame();
        // A tag goes behind the two addresses, so a frame of fewer than 12 bytes is received as it
        // is.
        member.receive(maybe() && bytes.size() >= 2 * sizeof(MacAddress) ? tagged(bytes, tag()) : bytes);
    }

    FuzzedDataProvider& m_input;
    // Declared before the rig and so destroyed after it: members may still send, and so write
    // here, while the rig is taken down.
    LacpParty m_lastActor;
    Rig m_rig;
    Team& m_team;
    Stack* m_stacks[2];
    Member* m_members[2] = {};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each input gets its own scenario, so no state passes from one to the next. Input left after
    // the last step is ignored.
    FuzzedDataProvider input(data, size);
    Scenario scenario(input);
    for (size_t step = 0; step < maxSteps && input.remaining_bytes() > 0; ++step)
        scenario.step();
    return 0;
}
