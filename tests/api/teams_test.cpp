// Creating, changing, reloading and deleting teams, down to the driver.

#include "common/team_status.h"
#include "tests/api/api_test.h"
#include "tkvtapi/device.h"
#include "tkvtapi/mac_text.h"

namespace {

using Teams = ApiTest;

/// What the driver says of the team; all zero while it does not answer.
TeamInfoReply driverView(const TeamRecord& team)
{
    CommandRecord<TeamInfoReply> record{};
    Device device;
    // The driver is reached through the first virtual adapter, so the record must have one. Only
    // its GUID is used, which lets a record from before later changes serve as well.
    if (tkvt_open_device(team.virtuals.items[0].guid, device) == ERROR_SUCCESS)
        sendCommand(device.get(), Command::TeamInfo, record);
    return record.payload;
}

// The driver follows a change with some delay, so the state is polled. A reply of zeros has no
// link and counts as not there yet.
bool driverHas(const TeamRecord& team, uint32_t members)
{
    return eventually([&] {
        const TeamInfoReply reply = driverView(team);
        return reply.linkUp && reply.memberCount == members;
    });
}

/// How many of ten frames sent down the virtual adapter leave on the member's cable.
uint32_t framesThrough(const GUID& virtualAdapter, const GUID& member)
{
    // The counter runs on from earlier traffic, so only the difference belongs to these ten
    // frames.
    const uint32_t before = lab::frameCounts(member).sent;
    lab::sendFrames(virtualAdapter, 10);
    return lab::frameCounts(member).sent - before;
}

TEST_F(Teams, EveryChangeReachesTheDriverAndItsTraffic)
{
    CreateTeamRequest request = teamRequest(L"Uplink", {plain[0], plain[1]});
    // With a preferred primary the traffic has one known way out: all ten frames on plain[1] leave
    // none for plain[0].
    request.primary = plain[1];
    request.failback = FailbackType::PreferredPrimary;
    // Colons and mixed case are accepted, and the address arrives as the bytes 02 00 00 AB CD 01.
    copyText(request.macText, L"02:00:00:ab:CD:01");
    const TeamRecord team = createTeam(request);
    ASSERT_TRUE(driverHas(team, 2));
    EXPECT_EQ(driverView(team).currentAddress, (MacAddress{0x02, 0, 0, 0xAB, 0xCD, 0x01}));
    EXPECT_EQ(framesThrough(team.virtuals.items[0].guid, plain[1]), 10u);

    require(tkvt_add_vlan(&team.guid, false, 12, nullptr, false));
    ASSERT_TRUE(driverRuns(2));
    // The first record was read before this VLAN existed, so the list is read again. The new
    // adapter stands behind the untagged one.
    const GUID vlan = teamNamed(L"Uplink").virtuals.items[1].guid;
    EXPECT_EQ(framesThrough(vlan, plain[1]), 10u);
    EXPECT_EQ(lab::frameCounts(plain[1]).lastVlanId, 12u);

    // The new member must join before the modification below can name it as the primary.
    require(tkvt_add_adapter_to_team(&team.guid, &plain[2]));
    ASSERT_TRUE(driverHas(team, 3));
    ModifyTeamRequest modification = modifyRequest(team.guid);
    modification.primary = plain[2];
    modification.failback = FailbackType::PreferredPrimary;
    require(tkvt_modify_team(&modification));
    // A null name keeps the old one, so only the id changes, from 12 to 13.
    require(tkvt_modify_vlan(&team.guid, &vlan, nullptr, true, 13));
    require(tkvt_remove_adapter_from_team(&team.guid, &plain[0]));
    require(tkvt_reload_team(&team.guid));
    // Three members less the removed plain[0] make two, and both virtual adapters must be back
    // after the reload before frames are sent.
    ASSERT_TRUE(driverHas(team, 2) && driverRuns(2));
    EXPECT_EQ(framesThrough(vlan, plain[2]), 10u);
    EXPECT_EQ(lab::frameCounts(plain[2]).lastVlanId, 13u);

    require(tkvt_remove_virtual(&team.guid, &vlan));
    EXPECT_TRUE(driverRuns(1));
    require(tkvt_delete_team(&team.guid, 1));
    EXPECT_TRUE(driverRuns(0));
}

TEST_F(Teams, CreationRefusesWhatCannotBeATeam)
{
    // Takes both a name and an adapter, for the cases that need one in use.
    createTeam(teamRequest(L"Taken", {plain[1]}));
    // Starts from a request that would be accepted and spoils one field, so the result can only
    // come from that field.
    const auto with = [&](TeamType type, const std::function<void(CreateTeamRequest&)>& change) {
        CreateTeamRequest request = teamRequest(L"New", {plain[0], foreign}, type);
        change(request);
        return request;
    };
    using enum TeamType;
    // The foreign adapter is a member but cannot be the primary, and plain[2] could be but is no
    // member. The address 03-... has the lowest bit of its first byte set, which marks a group
    // address. An unknown adapter and a teamed one leave no member to build a team from, while a
    // foreign one alone lacks an adapter of the own kind.
    const std::vector<std::pair<CreateTeamRequest, tkvt_result_t>> cases = {
        {teamRequest(L"New", {plain[0]}, None), InvalidTeamType},
        {teamRequest(L"New", {plain[0]}, TeamType{6}), InvalidTeamType},
        {teamRequest(L"New", {plain[0]}, TeamType{7}), InvalidTeamType},
        {with(Failsafe, [](auto& r) { r.failback = FailbackType::NotApplicable; }), InvalidFailbackType},
        {with(Failsafe, [](auto& r) { r.failbackDelay = 300; }), InvalidFailbackDelay},
        {with(Static8023ad, [](auto& r) { r.distribution = DistributionType{3}; }), InvalidDistributionType},
        {with(SwitchIndependent, [](auto& r) { r.distribution = DistributionType::None; }), InvalidDistributionType},
        {with(Dynamic8023ad, [](auto& r) { r.lacpMode = LacpMode{2}; }), InvalidLacpMode},
        {with(Failsafe, [&](auto& r) { r.primary = foreign; }), InvalidPrimary},
        {with(Failsafe, [&](auto& r) { r.primary = plain[2]; }), InvalidPrimary},
        {with(Failsafe, [](auto& r) { copyText(r.macText, L"03-00-00-00-00-01"); }), InvalidMacAddress},
        {with(Failsafe, [](auto& r) { r.memberCount = 17; }), CreateTeamFailed},
        {teamRequest(L"New", {unknownGuid, plain[1]}), CreateTeamFailed},
        {teamRequest(L"New", {foreign}), NoOwnAdapter},
        {teamRequest(L"Taken", {plain[0]}), TeamNameExists},
        {teamRequest(L"New", {plain[0], cna}, Dynamic8023ad), CnaMember},
        {teamRequest(L"New", {plain[0], partition}, Static8023ad), PartitionMember},
        {teamRequest(L"New", {partition, plain[0], siblingPartition}), PartitionMember},
    };
    // Forgets the creation of "Taken", so the count at the end covers the refused requests only
    // and shows that they were stopped before the notify object was asked.
    probe.reset();
    for (const auto& entry : cases)
        EXPECT_EQ(tkvt_create_team(&entry.first), entry.second) << "case " << &entry - cases.data();
    EXPECT_EQ(probe.count("RvUiCreateTeam"), 0u);
}

TEST(MacText, IsTwelveDigitsOfAnIndividualAddress)
{
    // The dotless i is a character beyond ASCII that must not pass as a digit. The broadcast
    // address also has the group bit set, but is reported as broadcast, the more exact fault.
    const std::pair<const wchar_t*, MacFault> cases[] = {
        {L"0a:1B:2c:3D:4e:5F", MacFault::None},      {L"0A-1B-2C-3D-4E-5F", MacFault::None},
        {L"0a1b2c3d4e5f", MacFault::None},           {L"0a1b2c3d4e", MacFault::WrongLength},
        {L"0a1b2c3d4e5f6", MacFault::WrongLength},   {L"0a1b2c3d4e5\u0131", MacFault::BadDigit},
        {L"ff-ff-ff-ff-ff-ff", MacFault::Broadcast}, {L"000000000000", MacFault::Zero},
        {L"0B-00-00-00-00-00", MacFault::Multicast},
    };
    for (const auto& [text, fault] : cases) {
        EXPECT_EQ(parseMacText(text).fault, fault) << text;
        if (fault == MacFault::None) {
            EXPECT_EQ(parseMacText(text).address, (MacAddress{0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}));
        }
    }
    // The digit is reported in upper case. Its position counts digits from zero without the
    // separators: in 00-1g the g is at 3, though it is the fifth character.
    EXPECT_EQ(parseMacText(L"00-1g-00-00-00-00").badDigit, L'G');
    EXPECT_EQ(parseMacText(L"00-1g-00-00-00-00").badPosition, 3);
}

TEST_F(Teams, CreationCompletesTheRecord)
{
    // The name is cut to 259 characters. The unknown adapter is dropped and the doubled one
    // counted once, so four entries make two members.
    CreateTeamRequest request =
        teamRequest(std::wstring(260, L'x'), {unknownGuid, plain[0], plain[0], plain[1]}, TeamType::Static8023ad);
    // This type has no failback, so a delay that would be refused for a failsafe team is ignored
    // and stored as 0. The unknown primary is dropped likewise.
    request.failbackDelay = 1000;
    request.primary = unknownGuid;
    require(tkvt_create_team(&request));
    const TeamRecord team = teamNamed(std::wstring(259, L'x'));
    EXPECT_EQ(team.members.count, 2u);
    EXPECT_TRUE(tkvt_is_team_member(&team, &plain[1]) && !tkvt_is_team_member(&team, &plain[2]));
    EXPECT_EQ(team.failback, FailbackType::NotApplicable);
    EXPECT_EQ(team.failbackDelay, 0u);
    EXPECT_FALSE(team.primarySet || team.macSet);
    // teamRequest asks for AutoSelect, which a failsafe team has no use for, so the record says
    // NotApplicable.
    EXPECT_EQ(createTeam(teamRequest(L"Failsafe", {plain[2]})).distribution, DistributionType::NotApplicable);
}

// The numbers 1 and 2 are free, yet the third team becomes "Team - 5": the search does not begin
// at 1, and it passes over 3 and 4 because they are in use.
TEST_F(Teams, AGeneratedNameSkipsThoseInUse)
{
    createTeam(teamRequest(L"Team - 3", {plain[0]}));
    createTeam(teamRequest(L"Team - 4", {plain[1]}));
    const CreateTeamRequest request = teamRequest(L"", {plain[2]});
    // Called directly, because createTeam would look for a team with an empty name.
    require(tkvt_create_team(&request));
    EXPECT_STREQ(currentTeams()->items[2].name, L"Team - 5");
}

TEST_F(Teams, ATeamThatWasLeftWithoutMembersIsRemoved)
{
    // The team itself is created, but its only member is turned away. The API must then delete the
    // empty team and report the creation as failed.
    probe.fail("AdmitMember");
    const CreateTeamRequest request = teamRequest(L"Empty", {plain[0]});
    EXPECT_EQ(tkvt_create_team(&request), CreateTeamFailed);
    EXPECT_EQ(describeTeams(), "");
}

TEST_F(Teams, TheOlderFamilyNeedsARecentDriver)
{
    for (const wchar_t* version : {L"1.0.1.0", L"1.0.10.0", L"2.0"}) {
        lab::setOlderDriverVersion(version);
        EXPECT_TRUE(tkvt_check_driver_version()) << version;
    }
    lab::setOlderDriverVersion(L"1.0.0.99");
    const TeamRecord team = createTeam(teamRequest(L"Own", {plain[0]}));
    const CreateTeamRequest request = teamRequest(L"Older", {plain[1], older});
    EXPECT_EQ(tkvt_create_team(&request), OlderDriverNotSupported);
    EXPECT_EQ(tkvt_add_adapter_to_team(&team.guid, &older), OlderDriverNotSupported);
    // With a lone adapter the old driver shows as a missing VLAN ability, not as the code that
    // teams give.
    EXPECT_EQ(tkvt_add_vlan(&older, true, 5, nullptr, false), VlanNotSupported);
}

TEST_F(Teams, ListsCarryTheCnaAndPartitionFlags)
{
    const TeamRecord team = createTeam(teamRequest(L"Mixed", {partition, cna}));
    EXPECT_TRUE(team.members.items[0].partition && !team.members.items[0].cna);
    EXPECT_TRUE(team.members.items[1].cna && !team.members.items[1].partition);

    const auto adapters = std::make_unique<AdaptersList>();
    require(tkvt_get_adapters(adapters.get()));
    // The list holds adapters that are free to join, so the teamed partition is gone from it while
    // its sibling remains.
    EXPECT_FALSE(findByGuid(*adapters, partition));
    EXPECT_TRUE(findByGuid(*adapters, siblingPartition)->partition);
    // Listing tolerates an adapter that does not answer and just leaves its flag unset. Creation
    // below cannot, as the type depends on the answer, and so it reports the failed query.
    lab::failCommand(siblingPartition, Command::Capabilities);
    require(tkvt_get_adapters(adapters.get()));
    EXPECT_FALSE(findByGuid(*adapters, siblingPartition)->partition);
    const CreateTeamRequest unprobed = teamRequest(L"Lacp", {plain[0], siblingPartition}, TeamType::Dynamic8023ad);
    EXPECT_EQ(tkvt_create_team(&unprobed), OidQueryFailed);
}

TEST_F(Teams, ModifyingRefusesWhatCreatingRefuses)
{
    const GUID team = createTeam(teamRequest(L"Team", {plain[0], foreign})).guid;
    // The name has the greatest length that fits, so the case with 260 characters below is cut to
    // the same text and clashes with it.
    const GUID withCna = createTeam(teamRequest(std::wstring(259, L'x'), {cna})).guid;
    const GUID withPartition = createTeam(teamRequest(L"Taken", {partition})).guid;
    const auto with = [&](TeamType type, const std::function<void(ModifyTeamRequest&)>& change) {
        ModifyTeamRequest request = modifyRequest(team, type);
        // The address text is read only when this is set. Without it the malformed address below
        // would go unnoticed.
        request.macGiven = true;
        change(request);
        return request;
    };
    using enum TeamType;
    // Unlike creation, a modification refuses a bad delay for a static team too. As there, a
    // foreign member cannot be the primary, and neither can plain[1], which is not in the team.
    const std::vector<std::pair<ModifyTeamRequest, tkvt_result_t>> cases = {
        {modifyRequest(team, None), InvalidTeamType},
        {modifyRequest(team, TeamType{6}), InvalidTeamType},
        {modifyRequest(withCna, Static8023ad), CnaMember},
        {modifyRequest(withPartition, Dynamic8023ad), PartitionMember},
        {with(Failsafe, [](auto& r) { copyText(r.name, L"Taken"); }), TeamNameExists},
        {with(Failsafe, [](auto& r) { copyText(r.name, std::wstring(260, L'x')); }), TeamNameExists},
        {with(Static8023ad, [](auto& r) { r.failbackDelay = 300; }), InvalidFailbackDelay},
        {with(Failsafe, [&](auto& r) { r.primary = foreign; }), InvalidPrimary},
        {with(Failsafe, [&](auto& r) { r.primary = plain[1]; }), InvalidPrimary},
        {with(Failsafe, [](auto& r) { copyText(r.macText, L"02-00"); }), InvalidMacAddress},
        {with(Failsafe, [](auto& r) { r.failback = FailbackType{4}; }), InvalidFailbackType},
        {with(Dynamic8023ad, [](auto& r) { r.lacpMode = LacpMode{2}; }), InvalidLacpMode},
        {with(Vlan, [](auto& r) { r.distribution = DistributionType{3}; }), InvalidDistributionType},
        {with(SwitchIndependent, [](auto& r) { r.distribution = DistributionType::None; }), InvalidDistributionType},
    };
    probe.reset();
    for (const auto& entry : cases)
        EXPECT_EQ(tkvt_modify_team(&entry.first), entry.second) << "case " << &entry - cases.data();
    EXPECT_EQ(probe.count("RvUiModifyTeam"), 0u);
}

TEST_F(Teams, ModifyingSetsAndClearsNamePrimaryAndAddress)
{
    ModifyTeamRequest request = modifyRequest(createTeam(teamRequest(L"Old", {plain[0]})).guid);
    copyText(request.name, L"New");
    request.primary = plain[0];
    request.macGiven = true;
    copyText(request.macText, L"020000000007");
    require(tkvt_modify_team(&request));
    // The same request a second time: the check for a name in use must leave out the team that is
    // being changed.
    EXPECT_EQ(tkvt_modify_team(&request), Success) << "a team may keep its own name";
    EXPECT_TRUE(teamNamed(L"New").primarySet && teamNamed(L"New").mac.back() == 7);

    // An empty name means no change, so the team is still found as "New", while an empty primary
    // removes the one that was set.
    copyText(request.name, L"");
    request.primary = {};
    // The text of the address stays in the request and is ignored, which clears the address of the
    // team.
    request.macGiven = false;
    require(tkvt_modify_team(&request));
    EXPECT_FALSE(teamNamed(L"New").primarySet || teamNamed(L"New").macSet);
}

TEST_F(Teams, MembershipChangesAreChecked)
{
    // The full team takes the first maxTeamMembers plain adapters, so plain[16] must lie beyond
    // them for the next team to have it.
    const GUID full = createTeam(teamRequest(L"Full", {plain.begin(), plain.begin() + maxTeamMembers})).guid;
    const GUID lacp = createTeam(teamRequest(L"Lacp", {plain[16]}, TeamType::Dynamic8023ad)).guid;
    const GUID mixed = createTeam(teamRequest(L"Mixed", {partition, foreign})).guid;
    // The adapter is unknown as well, but the size of the team is checked first.
    EXPECT_EQ(tkvt_add_adapter_to_team(&full, &unknownGuid), TooManyMembers);
    EXPECT_EQ(tkvt_add_adapter_to_team(&lacp, &plain[0]), AdapterAlreadyTeamed);
    EXPECT_EQ(tkvt_add_adapter_to_team(&lacp, &unknownGuid), AdapterNotPresent);
    EXPECT_EQ(tkvt_add_adapter_to_team(&lacp, &cna), CnaMember);
    EXPECT_EQ(tkvt_add_adapter_to_team(&mixed, &siblingPartition), PartitionMember);
    EXPECT_EQ(tkvt_remove_adapter_from_team(&lacp, &plain[0]), AdapterNotPresent);
    // Only the foreign adapter would remain, and a team that has members needs one of the own
    // kind. Taking the foreign one out instead is allowed.
    EXPECT_EQ(tkvt_remove_adapter_from_team(&mixed, &partition), NoOwnAdapter);
    EXPECT_EQ(tkvt_remove_adapter_from_team(&mixed, &foreign), Success);
    // The last member may go, which leaves an empty team. The foreign adapter cannot then be its
    // first member, but plain[16] can return.
    EXPECT_EQ(tkvt_remove_adapter_from_team(&lacp, &plain[16]), Success);
    EXPECT_EQ(tkvt_add_adapter_to_team(&lacp, &foreign), NoOwnAdapter);
    EXPECT_EQ(tkvt_add_adapter_to_team(&lacp, &plain[16]), Success);
}

TEST_F(Teams, DeletingReportsAFailureAmongSuccesses)
{
    const GUID teams[] = {createTeam(teamRequest(L"A", {plain[0]})).guid, unknownGuid,
                          createTeam(teamRequest(L"B", {plain[1]})).guid};
    EXPECT_EQ(tkvt_delete_team(nullptr, 0), Success);
    // Only the first destruction fails, so A stays while B, behind the unknown id, is still
    // deleted. One failure does not stop the rest, but it decides the result.
    probe.fail("RvUiDestroyTeam", 1);
    EXPECT_EQ(tkvt_delete_team(teams, std::size(teams)), DeleteTeamFailed);
    EXPECT_EQ(currentTeams()->count, 1u);
    // B is gone by now, so two of the three ids are unknown. Beside a team that exists they are
    // passed over, whereas an unknown id on its own is refused.
    EXPECT_EQ(tkvt_delete_team(teams, std::size(teams)), Success);
    EXPECT_EQ(currentTeams()->count, 0u);
}

TEST_F(Teams, AReloadMarksADisabledMemberAsDownButNotAnUnpluggedOne)
{
    const GUID team = createTeam(teamRequest(L"Team", {plain[0], plain[1], plain[2]})).guid;
    // Two kinds of being offline: a disabled adapter has to be marked as down for the reload, but
    // one that merely lost its cable must not be.
    lab::disableAdapter(plain[1]);
    lab::pullCable(plain[2]);
    EXPECT_EQ(tkvt_reload_team(&team), Success) << "the notify object refuses wrong marks";
    // EXPECT does not end the test, so the adapter and the cable are put back even when the reload
    // gave another result.
    lab::enableAdapter(plain[1]);
    lab::plugCable(plain[2]);
}

TEST_F(Teams, AReloadFinishesAfterAFailedFirstPhase)
{
    const GUID team = createTeam(teamRequest(L"Team", {plain[0]})).guid;
    // The second phase asks for a restart, but the failure of the first outranks it. The second
    // must run all the same, so that the reload is not left half done.
    probe.fail("RvUiReloadPhase1");
    probe.askForReboot("RvUiReloadPhase2");
    EXPECT_EQ(tkvt_reload_team(&team), ReloadFailed);
    EXPECT_EQ(probe.count("RvUiReloadPhase2"), 1u);
}

using Vlans = ApiTest;

TEST_F(Vlans, AddingAndModifyingRefuseTheSameClashes)
{
    const GUID team = createTeam(teamRequest(L"Team", {plain[0]})).guid;
    // The empty name is replaced by one made from the id, "Vlan12", which a case below relies on.
    require(tkvt_add_vlan(&team, false, 12, L"", false));
    require(tkvt_add_vlan(&team, false, 20, L"Subject", false));
    // Behind the untagged adapter and "Vlan12", the subject is the third.
    const GUID subject = teamNamed(L"Team").virtuals.items[2].guid;
    // 4095 is one above the highest id. Id 0 is held by the untagged adapter, which is also why a
    // second untagged one is refused. Each case has just one clash, with an otherwise free name or
    // id.
    const std::tuple<uint32_t, const wchar_t*, bool, tkvt_result_t> cases[] = {
        {4095, L"New", true, InvalidVlanId},   {12, L"New", true, VlanIdExists},        {0, L"New", true, VlanIdExists},
        {30, L"Vlan12", true, VlanNameExists}, {30, L"New", false, UntaggedVlanExists},
    };
    for (const auto& [id, name, tagged, code] : cases) {
        // The last argument asks for an untagged adapter, the reverse of the flag that
        // tkvt_modify_vlan takes.
        EXPECT_EQ(tkvt_add_vlan(&team, false, id, name, !tagged), code);
        EXPECT_EQ(tkvt_modify_vlan(&team, &subject, name, tagged, id), code);
    }
    EXPECT_EQ(tkvt_modify_vlan(&team, &unknownGuid, nullptr, true, 30), VirtualNotPresent);
    EXPECT_EQ(tkvt_remove_virtual(&team, &unknownGuid), VirtualNotPresent);

    // The null name keeps "Subject", any nonzero flag is stored as 1, and 4094 is the highest id
    // allowed.
    require(tkvt_modify_vlan(&team, &subject, nullptr, 2, 4094));
    EXPECT_THAT(describeTeams(), testing::EndsWith("virtual 'Subject' tagged 1 id 4094\n"));
}

TEST_F(Vlans, ALoneAdapterGetsATeamOfItsOwnName)
{
    EXPECT_EQ(tkvt_add_vlan(&unknownGuid, true, 5, nullptr, false), AdapterNotPresent);
    EXPECT_EQ(tkvt_add_vlan(&foreign, true, 5, nullptr, false), VlanNotSupported);
    // Without a tag there would be no VLAN to make a team for.
    EXPECT_EQ(tkvt_add_vlan(&plain[0], true, 0, nullptr, true), VlanNotSupported);

    require(tkvt_add_vlan(&plain[0], true, 5, nullptr, false));
    // The team is named after the adapter, and the list is searched for that name.
    const TeamRecord team = teamNamed(lab::adaptersOf(lab::CardKind::Plain)[0].name);
    EXPECT_EQ(team.type, TeamType::Vlan);
    // The one virtual adapter is the VLAN itself, so such a team has no untagged adapter beside
    // it.
    ASSERT_TRUE(driverHas(team, 1) && driverRuns(1));
    EXPECT_EQ(framesThrough(team.virtuals.items[0].guid, plain[0]), 10u);
    EXPECT_EQ(lab::frameCounts(plain[0]).lastVlanId, 5u);
}

TEST_F(Vlans, ALoneAdapterStaysAloneWhenItsVlanCannotBeAdded)
{
    // The team is created before its VLAN. When the second step fails the team has to go again, or
    // the adapter would stay teamed with nothing to show for it.
    probe.fail("RvUiAddVirtuals");
    EXPECT_EQ(tkvt_add_vlan(&plain[0], true, 5, nullptr, false), VirtualChangeFailed);
    EXPECT_EQ(describeTeams(), "");

    probe.reset();
    // The notify object reports success without creating a team, so the VLAN finds no team to go
    // to and the operation has to fail.
    probe.answer("RvUiCreateTeam", S_OK);
    EXPECT_EQ(tkvt_add_vlan(&plain[0], true, 5, nullptr, false), VirtualChangeFailed);
}

using Properties = ApiTest;

TEST_F(Properties, StartAtTheirDefaultsAndReachTheMembers)
{
    constexpr uint32_t jumboPacket = 5;
    // Expects the entry to be in the list, as the result of the search is used without a check.
    const auto jumboOf = [](const PropertyList& list) {
        return findRecord(list, [](const PropertyEntry& entry) { return entry.id == jumboPacket; })->value;
    };
    PropertyTableEntry entry{};
    EXPECT_EQ(tkvt_get_property_entry(99, &entry), InvalidPropertyId);
    require(tkvt_get_property_entry(jumboPacket, &entry));
    EXPECT_STREQ(entry.keyword, L"*JumboPacket");

    const TeamRecord team = createTeam(teamRequest(L"Team", {plain[0]}));
    PropertyList list{};
    require(tkvt_get_team_properties(&team.guid, &list));
    EXPECT_EQ(jumboOf(list), entry.defaultValue);

    // Empties the list that was just read, so that the one property appended next is all that is
    // sent.
    list.count = 0;
    append(list, PropertyEntry{jumboPacket, L"*JumboPacket", 9014, 0});
    require(tkvt_set_team_properties(&team, &list));
    // An unknown team is no error here, and the list still counts the one entry.
    EXPECT_EQ(tkvt_get_team_properties(&unknownGuid, &list), Success);
    EXPECT_EQ(list.count, 1u);
    // Cleared, so that the 9014 found below must have come from the member and not from the list
    // that was sent.
    list = {};
    require(tkvt_get_adapter_properties(team.members.items, &list));
    EXPECT_EQ(jumboOf(list), 9014u);
}

TEST_F(Properties, ThePermanentAddressIsTheAdaptersOwn)
{
    MacAddress address{};
    // The size of the buffer is passed along, six bytes for a MAC address.
    require(tkvt_get_permanent_mac(&plain[0], address.data(), address.size()));
    EXPECT_EQ(address, lab::adaptersOf(lab::CardKind::Plain)[0].permanentAddress);
}

TEST(PropertyValues, HaveTextsByTheirKind)
{
    // The same value reads differently by property: 1 is "Enabled" for 34 but "TX Enabled" for 13.
    // A value outside the choices gives the text "Invalid" and still succeeds, and a numeric
    // property gives its digits. The empty text stands for an id that is refused.
    const std::tuple<int32_t, uint32_t, std::wstring> cases[] = {
        {0, 0, L"Disabled"},    {34, 1, L"Enabled"}, {0, 2, L"Invalid"}, {6, 3, L"RX and TX Enabled"},
        {13, 1, L"TX Enabled"}, {8, 4, L"Invalid"},  {5, 9014, L"9014"}, {9, 1, L""},
    };
    for (const auto& [id, value, expected] : cases) {
        // Filled beforehand, so that a refused id must be seen to empty the buffer and not just
        // leave it alone.
        wchar_t text[propertyValueTextSize] = L"stale";
        EXPECT_EQ(tkvt_get_property_value_text(id, value, text), expected.empty() ? InvalidPropertyId : Success);
        EXPECT_EQ(text, expected);
    }
}

} // namespace
