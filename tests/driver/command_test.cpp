// The two private commands through which user mode reads the state of a team.
#include "tests/driver/driver_test.h"

namespace {

/// What the caller left in the bytes that the driver must not write.
constexpr uint8_t untouched = 0xEE;

template <typename Record>
Record untouchedRecord()
{
    Record record;
    std::memset(&record, untouched, sizeof record);
    return record;
}

Bytes withStatus(const Bytes& record, uint32_t status)
{
    return patched(record, offsetof(CommandHeader, status), words({status}));
}

void setName(MemberBindInfo& info, const lab::Text& name)
{
    std::copy_n(name.c_str(), name.size() + 1, info.guidName);
}

class Commands : public DriverTest {
protected:
    /// The entry of a member that is up and has seen no traffic.
    MemberBindInfo idleEntry(const Member& member)
    {
        auto info = untouchedRecord<MemberBindInfo>();
        info.ndisState = NdisState::Running;
        info.membership = Membership::Member;
        info.status = info.lacpActive = info.lacpdusReceived = 0;
        info.sendsPending = info.receivesHeld = info.oidCount = 0;
        info.isDirect = info.isTxOpen = info.isRxOpen = info.linkUp = 1;
        info.linkSpeed = member.traits().linkSpeed;
        info.packetsSent = info.packetsReceived = 0;
        info.reserved = {};
        info.currentAddress = configuredAddress;
        info.permanentAddress = member.ownAddress();
        info.joinStatus = JoinStatus::Operational;
        setName(info, member.guid());
        return info;
    }

    Answer ask(const Bytes& record) { return stack.query(VendorOid::Command, record); }

    Member& preferred = newAdapter({.linkSpeed = 10 * gigabit});
    Team& team = newTeam(TeamType::Failsafe, {withOwnAddress, {u"PrimaryGuid", preferred.guid()}});
    Stack& stack = team.untagged;
    Member& first = team.add();
    lab::Status bound = team.bind(preferred);
};

TEST_F(Commands, TeamInfoDescribesTheTeamAndTouchesNothingElse)
{
    team.addVirtual(5).setMulticastList({groupAddress(1), groupAddress(2), groupAddress(3)});
    auto expected = untouchedRecord<TeamInfoReply>();
    const Bytes question = commandRecord(Command::TeamInfo, bytesOf(expected));

    expected.lifecycle = TeamLifecycle::Initialised;
    expected.virtualCount = expected.memberCount = 2;
    expected.distributionCount = expected.forcedPacketFilter = expected.reserved2 = 0;
    expected.reserved1 = {};
    expected.reserved3 = {};
    expected.packetFilter = Stack::usualFilter;
    expected.multicastCount = 3;
    expected.linkUp = 1;
    expected.preferredPrimaryIndex = 1;
    expected.activeMemberIndex = 0;
    expected.linkSpeed = expected.maxLinkSpeed = gigabit;
    expected.currentAddress = configuredAddress;
    expected.permanentAddress = first.ownAddress();
    for (const uint32_t slot : {0, 1}) {
        expected.members[slot] = idleEntry(slot == 0 ? first : preferred);
        expected.members[slot].bindingIndex = slot;
    }
    EXPECT_EQ(ask(question), answered(withStatus(commandRecord(Command::TeamInfo, bytesOf(expected)), 0)));
}

TEST_F(Commands, TeamInfoShowsTheDistributionOfASwitchIndependentTeam)
{
    Team& spreading = newTeam(TeamType::SwitchIndependent);
    spreading.add();
    spreading.add().pullCable();
    spreading.add();

    const TeamInfoReply info = spreading.untagged.teamInfo();
    EXPECT_EQ(info.distributionCount, 1u);
    EXPECT_EQ(info.distributions[0].aggregatorId, 26u);
    EXPECT_EQ(info.distributions[0].memberCount, 2u);
    EXPECT_EQ(info.members[1].linkUp, 0u);
}

TEST_F(Commands, MemberInfoCountsTheTrafficOfTheMemberThatIsNamed)
{
    stack.sendTogether({anyFrame, anyFrame, anyFrame});
    first.receive(frameTo(broadcastAddress));
    first.setHabits({.sends = Completion::Held});
    stack.keepsPackets = true;
    stack.sendTogether({anyFrame, anyFrame});
    first.receive(frameTo(broadcastAddress));

    auto question = untouchedRecord<MemberBindInfo>();
    setName(question, first.guid());
    MemberBindInfo expected = idleEntry(first);
    expected.packetsSent = 5;
    expected.sendsPending = 2;
    expected.packetsReceived = 2;
    expected.receivesHeld = 1;
    EXPECT_EQ(ask(commandRecord(Command::MemberInfo, bytesOf(question))),
              answered(withStatus(commandRecord(Command::MemberInfo, bytesOf(expected)), 0)));
}

TEST_F(Commands, MemberInfoForAnUnknownNameFailsInTheRecordAlone)
{
    const Bytes question = commandRecord(Command::MemberInfo, bytesOf(untouchedRecord<MemberBindInfo>()));
    EXPECT_EQ(ask(question), answered(withStatus(question, commandFailed)));
}

TEST_F(Commands, FailWhenAPayloadIsShortOrItsLengthLies)
{
    for (const auto& [command, size] :
         {std::pair{Command::TeamInfo, sizeof(TeamInfoReply)}, {Command::MemberInfo, sizeof(MemberBindInfo)}}) {
        const auto claiming = [empty = commandRecord(command, {})](uint32_t length) {
            return patched(empty, offsetof(CommandHeader, payloadLength), words({length}));
        };
        for (const Bytes& question : {claiming(0), commandRecord(command, Bytes(size - 1)),
                                      claiming(size) + Bytes(size - 1), claiming(0u - 40), claiming(0u - 1)})
            EXPECT_EQ(ask(question),
                      (Answer{NDIS_STATUS_FAILURE, uint32_t(question.size()), 0, withStatus(question, commandFailed)}));
    }
}

TEST_F(Commands, NeedNoMemory)
{
    const size_t allocations = ndis.allocationCount();
    EXPECT_EQ(stack.teamInfo().memberCount, 2u);
    EXPECT_EQ(stack.memberInfo(first.guid()).permanentAddress, first.ownAddress());
    EXPECT_EQ(ndis.allocationCount(), allocations);
}

TEST_F(Commands, LeaveABadHeaderAlone)
{
    const Bytes good = commandRecord(Command::MemberInfo, Bytes(sizeof(MemberBindInfo)));
    const Bytes withoutSignature = patched(good, offsetof(CommandHeader, signature), {0});
    EXPECT_EQ(ask(withoutSignature), (Answer{NDIS_STATUS_FAILURE, uint32_t(good.size()), 0, withoutSignature}));
    EXPECT_EQ(ask(resized(good, 39)), (Answer{NDIS_STATUS_BUFFER_TOO_SHORT, 0, 40, resized(good, 39)}));
}

TEST_F(Commands, OfAnyOtherKindGoToThePreferredPrimaryUnchanged)
{
    const Bytes question = commandRecord(Command::Capabilities, Bytes(48, untouched));
    preferred.intercept(Request::Kind::Query, VendorOid::Command, [&](Request& request) {
        EXPECT_EQ(Bytes(request.buffer.begin(), request.buffer.end()), question);
        return lab::answerWith(request, withStatus(question, 7));
    });
    EXPECT_EQ(ask(question), answered(withStatus(question, 7)));
}

} // namespace
