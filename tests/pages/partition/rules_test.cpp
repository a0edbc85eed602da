// The personality, menu and bandwidth rules of the partition page, without its windows.
#include "tkvtmfc/partition/bandwidth_rules.h"
#include "tkvtmfc/partition/personality_rules.h"

#include <gtest/gtest.h>

namespace {

using enum FunctionRole;
using enum PersonalityAction;

/// The personalities of a port's functions, by role.
using Port = std::array<Personality, functionRoles.size()>;

constexpr Personality off = Personality::None;
constexpr Personality nic = Personality::Nic;
constexpr Personality part = Personality::NicPartition;
constexpr Personality iscsi = Personality::Iscsi;
constexpr Personality fcoe = Personality::Fcoe;
// All bits set, which is how flash reads after an erase. It equals none of the personalities
// above.
constexpr Personality erased{0xFFFFFFFF};

constexpr uint32_t allFeatures = 0xE;

// Clears the bits of one feature and keeps the rest: from 0xE, a feature with the value 0x4 would
// leave 0xA.
constexpr uint32_t without(CardFeature feature)
{
    return allFeatures & ~static_cast<uint32_t>(feature);
}

/// The other port is turned off, so a rule that looks at the wrong one shows.
NparCard cardWith(uint32_t port, const Port& personalities, uint32_t features = allFeatures)
{
    NparCard card(3, 0);
    card.featureMask = features;
    for (const FunctionRole role : functionRoles) {
        // The personalities are listed in role order: first NIC, second NIC, iSCSI, FCoE.
        // Functions are installed and enabled here, so a test that needs another state changes it
        // afterwards.
        NparFunction& function = card.functions[functionOf(port, role)];
        function.personality = personalities[static_cast<size_t>(role)];
        function.installed = true;
        function.enabled = true;
    }
    return card;
}

class EitherPort : public testing::TestWithParam<uint32_t> {
protected:
    const uint32_t port = GetParam();
};
// Range leaves out its upper end, so the tests run once for each port number from 0 to
// portsPerCard - 1.
INSTANTIATE_TEST_SUITE_P(PartitionRules, EitherPort, testing::Range(0u, portsPerCard));

// One partition personality on any function makes the port partitioned, even if the first NIC is a
// plain one. The second NIC is shown just when it is a partition itself. A conversion needs both
// the card's feature and a personality that suits the role: with iSCSI and FCoE swapped between
// their functions, neither is offered one. Erased settings count as partitioned, yet offer no
// action.
TEST_P(EitherPort, PersonalitiesDecideWhatIsShownAndOffered)
{
    const struct {
        Port personalities;
        uint32_t features;
        bool partitioned;
        std::vector<FunctionRole> shown;
        std::array<PersonalityAction, functionRoles.size()> actions;
    } cases[] = {
        // clang-format off
        {{nic, off, iscsi, fcoe}, allFeatures, false,
         {FirstNic, Iscsi, Fcoe}, {EnablePartition, None, ConvertToNic, ConvertToNic}},
        {{nic, nic, iscsi, fcoe}, without(CardFeature::Partitioning), false,
         {FirstNic, Iscsi, Fcoe}, {None, None, ConvertToNic, ConvertToNic}},
        {{nic, part, iscsi, fcoe}, without(CardFeature::Iscsi), true,
         {FirstNic, SecondNic, Iscsi, Fcoe}, {DisablePartition, RemovePartition, None, ConvertToNic}},
        {{nic, off, part, fcoe}, without(CardFeature::Fcoe), true,
         {FirstNic, Iscsi, Fcoe}, {EnablePartition, None, RestoreToIscsi, None}},
        {{nic, off, off, part}, allFeatures, true,
         {FirstNic, Fcoe}, {EnablePartition, None, None, RestoreToFcoe}},
        {{part, part, part, part}, without(CardFeature::Iscsi), true,
         {FirstNic, SecondNic, Iscsi, Fcoe}, {DisablePartition, RemovePartition, None, RestoreToFcoe}},
        {{part, off, part, part}, without(CardFeature::Fcoe), true,
         {FirstNic, Iscsi, Fcoe}, {EnablePartition, None, RestoreToIscsi, None}},
        {{part, off, fcoe, iscsi}, allFeatures, true,
         {FirstNic, Iscsi, Fcoe}, {EnablePartition, None, None, None}},
        {{erased, erased, erased, erased}, noFeatureMask, true,
         {FirstNic, Iscsi, Fcoe}, {None, None, None, None}},
        // clang-format on
    };
    for (const auto& row : cases) {
        // Names the row by its index, since the rows have no titles.
        SCOPED_TRACE(&row - cases);
        const NparCard card = cardWith(port, row.personalities, row.features);
        EXPECT_EQ(isPartitioned(card, port), row.partitioned);

        std::vector<uint32_t> shown;
        shown.reserve(row.shown.size());
        for (const FunctionRole role : row.shown)
            shown.push_back(functionOf(port, role));
        EXPECT_EQ(shownFunctions(card, port), shown);

        for (const FunctionRole role : functionRoles)
            EXPECT_EQ(GetNewPersonalityType(card, card.function(port, role)), row.actions[static_cast<size_t>(role)]);
    }
}

TEST_P(EitherPort, OnlyARunningNicOfAPartitionedPortCanBeConfigured)
{
    // Each of the other functions fails for one reason: the second NIC is disabled, the iSCSI
    // function is not installed, and the last has the FCoE personality. That leaves the first NIC
    // as the one to configure, while statistics stay available to all four.
    NparCard card = cardWith(port, {part, part, part, fcoe});
    card.functions[functionOf(port, SecondNic)].enabled = false;
    card.functions[functionOf(port, Iscsi)].installed = false;
    for (const FunctionRole role : functionRoles) {
        const FunctionCommands commands = commandsFor(card, card.function(port, role));
        EXPECT_EQ(commands.configure, role == FirstNic);
        EXPECT_TRUE(commands.statistics);
    }

    // The first NIC is installed and enabled here, so it is the unpartitioned port that rules out
    // both commands.
    card = cardWith(port, {nic, off, iscsi, fcoe});
    const FunctionCommands unpartitioned = commandsFor(card, card.function(port, FirstNic));
    EXPECT_FALSE(unpartitioned.configure);
    EXPECT_FALSE(unpartitioned.statistics);
}

// Each function's minimum is a different power of two, so the sum tells exactly which functions
// were counted. For port 0 it must be 4 + 16 = 20, from functions 2 and 4; for port 1 it is 8 + 32
// = 40, from functions 3 and 5.
TEST_P(EitherPort, OnlyTheOtherNicsOfThePortCountAgainstAMinimum)
{
    NparCard card = cardWith(port, {part, nic, part, fcoe});
    // Makes the first NIC of the other port a partition, so it would be counted if the port were
    // not looked at. Left out as well are the function being configured and the one with the FCoE
    // personality.
    card.functions[1 - port].personality = part;
    tkvt_npar_cfg_t config{};
    for (uint32_t function = 0; function < maxPciFunctions; ++function) {
        config.functions[function].port = portOf(function);
        config.functions[function].minBandwidth = 1 << function;
    }
    EXPECT_EQ(reservedByOthers(card, port, config), 1u << functionOf(port, SecondNic) | 1u << functionOf(port, Iscsi));
}

// Several rows break more than one rule and so fix the order of the checks: empty minimum, empty
// maximum, maximum below minimum, minimum below 1, maximum above 100, and the sum last. For
// instance, 50 and 101 with 60 reserved is refused for the 101, although 50 + 60 = 110 is too much
// as well.
TEST(BandwidthRules, TheFirstBrokenRuleIsNamed)
{
    const std::wstring accepted;
    // The long numbers catch values that wrap. 4294967346 is 2^32 + 50 and would pass as 50 in 32
    // bits; 18446744073709551617 is 2^64 + 1 and would pass as 1. With UINT32_MAX reserved, adding
    // 1 in 32 bits would give 0. 41 + 60 = 101 is refused while 40 + 60 = 100 just fits. Text that
    // is no number counts as 0, and "0100" is decimal 100 despite its leading zero.
    const struct {
        const wchar_t* minimum;
        const wchar_t* maximum;
        uint64_t reserved;
        std::wstring refusal;
    } cases[] = {
        {L"", L"", 0, L"Min. bandwidth field is empty"},
        {L"0", L"", 0, L"Max. bandwidth field is empty"},
        {L"1", L"0", 0, L"Max. bandwidth cannot be less than min. bw"},
        {L"0", L"101", 0, L"Bandwidth must be at least 1 %"},
        {L"x", L"50", 0, L"Bandwidth must be at least 1 %"},
        {L"50", L"101", 60, L"Max. bandwidth cannot be more than 100 %"},
        {L"1", L"4294967346", 0, L"Max. bandwidth cannot be more than 100 %"},
        {L"1", L"-1", 0, L"Max. bandwidth cannot be more than 100 %"},
        {L"18446744073709551617", L"50", 0, L"Max. bandwidth cannot be less than min. bw"},
        {L"41", L"100", 60, L"Total minimum bandwidth of all NPAR exceeds 100%"},
        {L"1", L"100", UINT32_MAX, L"Total minimum bandwidth of all NPAR exceeds 100%"},
        {L"40", L"100", 60, accepted},
        {L"1", L"1", 0, accepted},
        {L"0100", L"100", 0, accepted},
    };
    for (const auto& row : cases) {
        const auto checked = checkBandwidth(row.minimum, row.maximum, row.reserved);
        // The result holds either a refusal or the accepted values. For accepted input the pointer
        // is null, and `accepted` is compared in place of a message.
        const auto* refusal = std::get_if<BandwidthRefusal>(&checked);
        EXPECT_EQ(refusal ? refusal->message : accepted, row.refusal) << "case " << &row - cases;
    }
}

} // namespace
