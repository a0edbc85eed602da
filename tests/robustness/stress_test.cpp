// Everything at once, on real threads, under TSan and the checker.
#include "common/vendor_oids.h"
#include "lab/adapter/adapter.h"
#include "lab/ndis/native/native_host.h"
#include "lab/ndis/thread_scheduler.h"
#include "tests/driver/rig/member.h"
#include "tests/driver/rig/stack.h"

#include <gtest/gtest.h>

#include <list>
#include <ndis.h>
#include <random>

namespace {

using namespace std::chrono_literals;
using Kind = lab::Request::Kind;

// Every team gets one virtual adapter for each id, and received frames are tagged with the same
// ids.
constexpr uint16_t vlanIds[] = {0, 10};
constexpr int membersPerTeam = 3;

// Each thread has its own generator, so the threads share neither state nor a lock that would
// order them. The result is 0 to limit - 1, and the limit must not be 0.
unsigned randomBelow(unsigned limit)
{
    thread_local std::minstd_rand generator(std::random_device{}());
    return generator() % limit;
}

// Walks with std::next, so it works for lists and arrays alike. The list must not be empty, nor
// change while the threads use it.
template <typename List>
auto& anyOf(List& list)
{
    return *std::next(std::begin(list), randomBelow(std::size(list)));
}

/// Relaxed, so that counting does not order the driver's threads.
struct Tally {
    std::atomic<int> value = 0;

    void operator++() { value.fetch_add(1, std::memory_order_relaxed); }
    // The number may lag behind other threads. That is enough for the progress checks; exact
    // comparisons are made after the threads have ended.
    operator int() const { return value.load(std::memory_order_relaxed); }
};

/// Returns some packets at once, and others from another thread.
class BusyStack : public lab::Protocol {
public:
    BusyStack(lab::Scheduler& scheduler, lab::VirtualAdapter& adapter) : adapter(adapter), m_scheduler(scheduler) {}

    lab::VirtualAdapter& adapter;
    Tally starts, sent, completed, received;

    void send()
    {
        // The pass is held until send returns. Without one there is nothing to send on, as may
        // happen while the adapter is being restarted.
        const lab::Gate::Pass pass(adapter.gate());
        if (!pass)
            return;
        const Flow flow = {.sourcePort = static_cast<uint16_t>(1 + randomBelow(1000))};
        const lab::PacketShape shape = {.stackRoom = randomBelow(2) == 0};
        // Ownership leaves the unique_ptr here and comes back in sendComplete, which deletes the
        // packet.
        lab::NdisPacket* packet =
            &lab::Packet::handOver(std::make_unique<lab::Packet>(tcpFrame(flow), lab::VlanTag{}, shape));
        // Counted before the send, because the packet may be completed before send returns.
        ++sent;
        adapter.send({&packet, 1});
    }

    void request(Kind kind, uint32_t oid, Bytes buffer)
    {
        lab::Request request{kind, oid, buffer};
        adapter.request(request);
    }

    // Called at every start, also after restartVirtualAdapter. The filter has to be set each time,
    // as a fresh adapter passes up no frames without one.
    void started() override
    {
        ++starts;
        request(Kind::Set, OID_GEN_CURRENT_PACKET_FILTER, words({Stack::usualFilter}));
    }

    // False gives the packet back at once. True keeps it, and returnPacket must then follow
    // exactly once.
    bool receive(lab::NdisPacket& packet) override
    {
        ++received;
        // NDIS does not let a protocol keep a packet marked with NDIS_STATUS_RESOURCES. Of the
        // others about one in eight is kept.
        if (NDIS_GET_PACKET_STATUS(&packet) == NDIS_STATUS_RESOURCES || randomBelow(8) != 0)
            return false;
        m_scheduler.spawn([this, &packet] { adapter.returnPacket(packet); });
        return true;
    }

    void sendComplete(lab::NdisPacket& packet, lab::Status) override
    {
        ++completed;
        delete &lab::Packet::of(packet);
    }

private:
    lab::Scheduler& m_scheduler;
};

/// Its switch port agrees with every LACPDU.
struct BusyMember {
    // The number goes into the device name and the last byte of the address, so it must stay below
    // 256 to keep the addresses distinct. Three teams of six numbers each use 1 to 18.
    BusyMember(lab::Scheduler& scheduler, uint16_t number)
        : adapter(scheduler, u"\\Device\\" + numberedGuid(number),
                  {.permanentAddress = {2, 0, 0, 0, 0, uint8_t(number)}})
    {
        adapter.onTransmit = [this, number](const Bytes& frame) {
            constexpr uint8_t inService = LacpState::Activity | LacpState::ShortTimeout | LacpState::Aggregation |
                                          LacpState::Synchronization | LacpState::Collecting;
            // Counts LACPDUs as well as ordinary frames.
            ++transmitted;
            // The answer repeats the actor from the frame, which tells the driver that its partner
            // has seen its present state.
            if (isLacpdu(frame))
                adapter.receive(lacpdu(peerAddress, {1, peerAddress, 1, 1, number, inService}, actorOf(frame)));
        };
    }

    lab::Adapter adapter;
    Tally transmitted;
};

// The lists never move their elements, which matters because the adapters' callbacks and the
// threads hold references to them.
struct BusyTeam {
    lab::Text guid;
    std::list<BusyStack> stacks;
    std::list<BusyMember> members;
    Tally rebinds;
};

class Stress : public testing::Test {
protected:
    Stress()
    {
        // Set before the load, so that faults during loading are reported too.
        host.onFault = [](const std::string& description) { ADD_FAILURE() << description; };
        EXPECT_EQ(host.load(), NDIS_STATUS_SUCCESS);
        // The failsafe team has to come first: the test tells it from the others by its place at
        // the front.
        for (const TeamType type : {TeamType::Failsafe, TeamType::Dynamic8023ad, TeamType::SwitchIndependent})
            addTeam(type);
    }

    void addTeam(TeamType type)
    {
        BusyTeam& team = teams.emplace_back();
        team.guid = numberedGuid(++lastNumber);
        // The settings are written before any virtual adapter or member is added.
        host.writeTeam(team.guid,
                       {{u"TeamType", static_cast<uint32_t>(type)}, {u"Distribution", 1u}, {u"Failback", 1u}});
        for (const uint16_t vlanId : vlanIds) {
            const lab::Text name = numberedGuid(++lastNumber);
            host.listVirtual(team.guid, name);
            host.installVirtual(name, vlanId, team.stacks.emplace_back(scheduler, host.ndis().virtualAdapter(name)));
        }
        for (int count = 0; count < membersPerTeam; ++count)
            host.bind(team.members.emplace_back(scheduler, ++lastNumber).adapter, team.guid, true);
    }

    /// Repeats the action on a thread of its own.
    void keepDoing(std::chrono::microseconds pause, const std::function<void()>& action)
    {
        // The thread keeps its own copy of the action, but what the action refers to must outlive
        // the thread. Destroying the jthread asks it to stop and waits for the action in progress.
        threads.emplace_back([=](const std::stop_token& stop) {
            for (; !stop.stop_requested(); std::this_thread::sleep_for(pause))
                action();
        });
    }

    static void receiveSomething(BusyTeam& team)
    {
        constexpr lab::Completion timings[] = {lab::Completion::AtOnce, lab::Completion::Early, lab::Completion::Later};
        constexpr lab::ReceiveForm forms[] = {lab::ReceiveForm::Packet, lab::ReceiveForm::PacketLowOnResources,
                                              lab::ReceiveForm::Lookahead};
        lab::Adapter& adapter = anyOf(team.members).adapter;
        // Changes how the adapter completes and receives while other threads are using it, so the
        // ways mix at random.
        adapter.setHabits({.openAndClose = anyOf(timings),
                           .requests = anyOf(timings),
                           .sends = anyOf(timings),
                           .receiveForm = anyOf(forms),
                           .receiveShape = {.stackRoom = randomBelow(2) == 0}});
        adapter.receive(tagged(frameTo(broadcastAddress), {anyOf(vlanIds)}));
    }

    void askSomething(BusyTeam& team) const
    {
        MemberBindInfo wanted = {};
        // Any number given out so far, so the name may belong to a member of this team, of another
        // team, or to no member at all.
        const lab::Text member = numberedGuid(1 + randomBelow(lastNumber));
        // copy writes no terminator, so the record has to be zeroed beforehand.
        member.copy(wanted.guidName, member.size());

        BusyStack& stack = anyOf(team.stacks);
        stack.request(Kind::Query, VendorOid::Command, commandRecord(Command::TeamInfo, Bytes(sizeof(TeamInfoReply))));
        stack.request(Kind::Query, VendorOid::Command, commandRecord(Command::MemberInfo, lab::bytesOf(wanted)));
        stack.request(Kind::Query, OID_GEN_CURRENT_LOOKAHEAD, words({0}));
        stack.request(Kind::Query, OID_GEN_XMIT_OK, words({0, 0}));
        stack.request(Kind::Set, OID_802_3_MULTICAST_LIST, lab::bytesOf(groupAddress(randomBelow(4))));
        stack.request(Kind::Set, OID_GEN_NETWORK_LAYER_ADDRESSES, ipAddressList({1 + randomBelow(4)}));
    }

    static void flapLink(BusyTeam& team)
    {
        lab::Adapter& adapter = anyOf(team.members).adapter;
        adapter.setLink(false);
        // The link is down for 0 to 19 ms.
        std::this_thread::sleep_for(randomBelow(20) * 1ms);
        adapter.setLink(true);
    }

    // One thread for each team runs this, so nobody else unbinds the adapter between the two
    // calls.
    void rebind(BusyTeam& team)
    {
        lab::Adapter& adapter = anyOf(team.members).adapter;
        host.ndis().unbind(adapter);
        EXPECT_EQ(host.bind(adapter, team.guid, true), NDIS_STATUS_SUCCESS);
        ++team.rebinds;
    }

    void restartVirtualAdapter(BusyTeam& team)
    {
        // The halted adapter comes back with reconfigure and starts its stack again, which is how
        // starts grows.
        anyOf(team.stacks).adapter.halt();
        host.ndis().reconfigure();
    }

    void startTraffic(BusyTeam& team)
    {
        // Two senders and two receivers for each team, so that each kind also runs against itself.
        for (int count = 0; count < 2; ++count) {
            keepDoing(100us, [&] { anyOf(team.stacks).send(); });
            keepDoing(100us, [&] { receiveSomething(team); });
        }
        keepDoing(2ms, [&] { askSomething(team); });
    }

    void startUpheaval(BusyTeam& team)
    {
        keepDoing(30ms, [&] { flapLink(team); });
        keepDoing(100ms, [&] { rebind(team); });
        keepDoing(50ms, [&] { restartVirtualAdapter(team); });
    }

    /// By progress and not by time, so that a loaded machine tests no less. A deadlock runs into the deadline.
    void runUntil(const std::function<bool(BusyTeam&)>& reached)
    {
        const auto deadline = std::chrono::steady_clock::now() + 4min;
        while (!std::all_of(teams.begin(), teams.end(), reached)) {
            // Leaves only this function when the deadline has passed.
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            std::this_thread::sleep_for(10ms);
        }
    }

    // Declared first and so destroyed last, since the host and all adapters use it.
    lab::ThreadScheduler scheduler;
    lab::NativeHost host{scheduler, lab::Checking::On};
    std::list<BusyTeam> teams;
    uint16_t lastNumber = 0;
    // Declared last and so destroyed first: the threads are joined before the teams and the host
    // they use go away.
    std::vector<std::jthread> threads;
};

TEST_F(Stress, NothingRacesLeaksOrHangs)
{
    for (BusyTeam& team : teams)
        startTraffic(team);
    // The upheaval is to meet an 802.3ad team that has negotiated and spreads its traffic.
    runUntil([&](BusyTeam& team) { return &team == &teams.front() || team.members.back().transmitted > 200; });
    // Three teams with five threads each make 15. The nine threads of the upheaval are added
    // behind them.
    const size_t trafficThreads = threads.size();

    for (BusyTeam& team : teams)
        startUpheaval(team);
    // Each team has to meet all these counts, and within it each stack on its own.
    runUntil([](BusyTeam& team) {
        return team.rebinds >= 30 && std::all_of(team.stacks.begin(), team.stacks.end(), [](BusyStack& stack) {
                   return stack.starts >= 20 && stack.sent >= 2000 && stack.received >= 1000;
               });
    });

    // Stops and joins only the upheaval, so that no rebind or restart meets the unload below.
    threads.resize(trafficThreads);
    // Unloads while the traffic threads are still sending and receiving; they end only afterwards.
    host.ndis().unload();
    threads.clear();

    // With the threads gone the counts are final: each packet sent must have been completed, and
    // no adapter may still have one out.
    for (const BusyTeam& team : teams) {
        for (const BusyStack& stack : team.stacks)
            EXPECT_EQ(int{stack.completed}, int{stack.sent});
        for (const BusyMember& member : team.members)
            EXPECT_EQ(member.adapter.packetsOut(), 0);
    }
}

} // namespace
