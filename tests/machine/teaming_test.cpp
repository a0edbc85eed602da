// The shipped driver, on teams that are written straight into the registry.
#include "common/team_status.h"
#include "lab/machine/control.h"
#include "lab/machine/registry_layout.h"
#include "tests/eventually.h"
#include "tests/machine/device_query.h"
#include "win32/registry_key.h"

#include <gmock/gmock.h>

namespace {

using namespace lab;
using testing::Contains;
using testing::Field;
using testing::IsEmpty;
using testing::SizeIs;

constexpr GUID team{0x7EA30000, 0, 0, {}};
constexpr GUID untagged{0x7EA30001, 0, 0, {}};
constexpr GUID tagged{0x7EA30002, 0, 0, {}};
constexpr uint32_t vlanId = 20;
constexpr uint32_t failedOverEvent = 0x8001100E;

/// Counts what a step adds to the test frames of an adapter.
class Tally {
public:
    explicit Tally(const GUID& adapter) : m_adapter(adapter), m_before(frameCounts(adapter)) {}
    uint32_t sent() const { return frameCounts(m_adapter).sent - m_before.sent; }
    uint32_t received() const { return frameCounts(m_adapter).received - m_before.received; }

private:
    GUID m_adapter;
    FrameCounts m_before;
};

class Team : public testing::Test {
protected:
    static void SetUpTestSuite() { powerCycleCards(); }

    void TearDown() override
    {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, teamsKey.c_str());
        for (const PciDevice& member : {first, second})
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, bindingKey(guidToText(member.guid)).c_str());
        powerCycleCards();
        EXPECT_THAT(virtualAdapters(), IsEmpty());
        EXPECT_EQ(driverFaults(), 0u);
    }

    void configure(TeamType type)
    {
        std::wstring upperBindings;
        for (const GUID& adapter : {untagged, tagged}) {
            const auto key = RegistryKey::create(HKEY_LOCAL_MACHINE, parametersKey(guidToText(adapter)));
            key.writeNumber(L"VlanType", adapter == tagged);
            key.writeNumber(L"VlanId", adapter == tagged ? vlanId : 0);
            upperBindings += L"\\Device\\" + guidToText(adapter) + L'\0';
        }
        const auto teamKey = RegistryKey::create(HKEY_LOCAL_MACHINE, teamsKey + L"\\" + guidToText(team));
        RegistryKey::create(teamKey.get(), L"Properties");
        teamKey.writeNumber(L"TeamType", static_cast<DWORD>(type));
        teamKey.write(L"UpperBindings", REG_MULTI_SZ, upperBindings.c_str(),
                      (upperBindings.size() + 1) * sizeof(wchar_t));

        for (const PciDevice& member : {first, second}) {
            const auto key = RegistryKey::create(HKEY_LOCAL_MACHINE, bindingKey(guidToText(member.guid)));
            key.writeText(L"TeamGuid", guidToText(team));
            key.writeNumber(L"DirectBind", 1);
        }
    }

    void form(TeamType type)
    {
        configure(type);
        ASSERT_TRUE(bindAdapter(first.guid));
        ASSERT_TRUE(bindAdapter(second.guid));
        ASSERT_THAT(virtualAdapters(), SizeIs(2));
    }

    static TeamInfoReply teamInfo() { return sendCommand<TeamInfoReply>(untagged, Command::TeamInfo).value(); }

    const PciDevice first = adaptersOf(CardKind::Plain).at(0);
    const PciDevice second = adaptersOf(CardKind::Plain).at(1);
};

TEST_F(Team, CarriesEachVlanBothWays)
{
    ASSERT_NO_FATAL_FAILURE(form(TeamType::Failsafe));
    const Tally cable(first.guid), plain(untagged), vlan(tagged);

    sendFrames(tagged, 5);
    EXPECT_EQ(frameCounts(first.guid).lastVlanId, vlanId);
    sendFrames(untagged, 3);
    EXPECT_EQ(frameCounts(first.guid).lastVlanId, 0u);
    EXPECT_EQ(cable.sent(), 8u);
    EXPECT_EQ(vlan.sent(), 5u);

    const MacAddress address = teamInfo().currentAddress;
    injectFrames(first.guid, address, vlanId, 4);
    injectFrames(first.guid, address, 0, 2);
    injectFrames(first.guid, address, vlanId + 1, 1);
    EXPECT_EQ(vlan.received(), 4u);
    EXPECT_EQ(plain.received(), 2u);
}

TEST_F(Team, FailsOverAndLosesItsLinkWithTheLastCable)
{
    ASSERT_NO_FATAL_FAILURE(form(TeamType::Failsafe));
    EXPECT_EQ(teamInfo().activeMemberIndex, 0u);
    const Tally standby(second.guid), upper(untagged);

    pullCable(first.guid);
    sendFrames(untagged, 10);
    injectFrames(second.guid, teamInfo().currentAddress, 0, 7);
    EXPECT_EQ(teamInfo().activeMemberIndex, 1u);
    EXPECT_EQ(standby.sent(), 10u);
    EXPECT_EQ(upper.received(), 7u);
    EXPECT_THAT(driverEvents(), Contains(Field(&DriverEvent::id, failedOverEvent)));

    EXPECT_TRUE(virtualAdapters().at(0).linkUp);
    pullCable(second.guid);
    EXPECT_FALSE(virtualAdapters().at(0).linkUp);
}

TEST_F(Team, AggregatesWithTheSwitch)
{
    ASSERT_NO_FATAL_FAILURE(form(TeamType::Dynamic8023ad));
    ASSERT_TRUE(eventually([] { return teamInfo().distributions[0].memberCount == 2; }));

    const Tally one(first.guid), other(second.guid);
    sendFrames(untagged, 64);
    EXPECT_EQ(one.sent() + other.sent(), 64u);
    EXPECT_GT(one.sent(), 0u);
    EXPECT_GT(other.sent(), 0u);
}

TEST_F(Team, FormsWhenTheHardwareStartsAndFollowsItsDevices)
{
    configure(TeamType::Failsafe);
    powerCycleCards();
    EXPECT_EQ(teamInfo().memberCount, 2u);
    EXPECT_TRUE(eventually([] { return query<uint64_t>(tagged, OID_GEN_BYTES_RCV).value() > 0; })) << "no trickle";

    disableAdapter(first.guid);
    EXPECT_EQ(teamInfo().memberCount, 1u);
    enableAdapter(first.guid);
    EXPECT_EQ(teamInfo().memberCount, 2u);

    removeVirtualAdapter(tagged);
    EXPECT_FALSE(openDevice(tagged));
    reconfigure();
    EXPECT_TRUE(openDevice(tagged));
}

// The last of the program's tests that needs the driver.
TEST_F(Team, UnloadLeavesNothingBehind)
{
    ASSERT_NO_FATAL_FAILURE(form(TeamType::Failsafe));
    sendFrames(untagged, 1);

    unloadDriver();
    EXPECT_THAT(virtualAdapters(), IsEmpty());
    EXPECT_FALSE(adaptersOf(CardKind::Plain).at(0).bound);
}

} // namespace
