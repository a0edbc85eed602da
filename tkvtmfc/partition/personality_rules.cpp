#include "tkvtmfc/partition/personality_rules.h"

#include <algorithm>

namespace {

using enum FunctionRole;

/// What a storage function is when it is not a NIC partition, and what lets it change between the two.
struct StorageRole {
    FunctionRole role;
    Personality personality;
    CardFeature feature;
    PersonalityAction restore;
};

constexpr StorageRole iscsiRole{Iscsi, Personality::Iscsi, CardFeature::Iscsi, PersonalityAction::RestoreToIscsi};
constexpr StorageRole fcoeRole{Fcoe, Personality::Fcoe, CardFeature::Fcoe, PersonalityAction::RestoreToFcoe};

bool isNicPartition(const NparFunction& function)
{
    return function.personality == Personality::NicPartition;
}

PersonalityAction firstNicAction(const NparCard& card, const NparFunction& function)
{
    if (isNicPartition(card.function(portOf(function.number), SecondNic)))
        return PersonalityAction::DisablePartition;
    return card.has(CardFeature::Partitioning) ? PersonalityAction::EnablePartition : PersonalityAction::None;
}

PersonalityAction storageAction(const NparCard& card, const NparFunction& function, const StorageRole& storage)
{
    // This is the function itself, unless the flash assigns it to the other port.
    const NparFunction& ofPort = card.function(function.port, storage.role);
    if (!card.has(storage.feature) || (!isNicPartition(ofPort) && ofPort.personality != storage.personality))
        return PersonalityAction::None;
    if (isNicPartition(function))
        return storage.restore;
    return function.personality == storage.personality ? PersonalityAction::ConvertToNic : PersonalityAction::None;
}

} // namespace

bool isPartitioned(const NparCard& card, uint32_t port)
{
    return card.function(port, FirstNic).personality != Personality::Nic ||
           std::ranges::any_of(std::array{SecondNic, Iscsi, Fcoe},
                               [&](FunctionRole role) { return isNicPartition(card.function(port, role)); });
}

std::vector<uint32_t> shownFunctions(const NparCard& card, uint32_t port)
{
    std::vector<uint32_t> shown;
    for (const FunctionRole role : functionRoles) {
        const NparFunction& function = card.function(port, role);
        if (role == SecondNic ? isNicPartition(function) : function.personality != Personality::None)
            shown.push_back(function.number);
    }
    return shown;
}

PersonalityAction GetNewPersonalityType(const NparCard& card, const NparFunction& function)
{
    switch (roleOf(function.number)) {
    case FirstNic:
        return firstNicAction(card, function);
    case SecondNic:
        return isNicPartition(function) ? PersonalityAction::RemovePartition : PersonalityAction::None;
    case Iscsi:
        return storageAction(card, function, iscsiRole);
    case Fcoe:
        return storageAction(card, function, fcoeRole);
    }
    return PersonalityAction::None;
}

const wchar_t* menuTextOf(PersonalityAction action)
{
    switch (action) {
    case PersonalityAction::EnablePartition:
        return L"Enable Partition";
    case PersonalityAction::DisablePartition:
        return L"Disable Partition";
    case PersonalityAction::RemovePartition:
        return L"Remove Partition";
    case PersonalityAction::ConvertToNic:
        return L"Convert to NIC";
    case PersonalityAction::RestoreToFcoe:
        return L"Restore to FCoE";
    case PersonalityAction::RestoreToIscsi:
        return L"Restore to iSCSI";
    case PersonalityAction::None:
        break;
    }
    return nullptr;
}

void applyAction(PersonalityAction action, uint32_t function, PartitionSettings& settings)
{
    const auto set = [&](FunctionRole role, Personality personality) {
        settings[functionOf(portOf(function), role)].personality = personality;
    };
    switch (action) {
    case PersonalityAction::EnablePartition:
        set(SecondNic, Personality::NicPartition);
        break;
    case PersonalityAction::DisablePartition:
        set(SecondNic, Personality::None);
        set(Iscsi, Personality::Iscsi);
        set(Fcoe, Personality::Fcoe);
        break;
    case PersonalityAction::RemovePartition:
        set(SecondNic, Personality::None);
        break;
    case PersonalityAction::ConvertToNic:
        set(roleOf(function), Personality::NicPartition);
        break;
    case PersonalityAction::RestoreToFcoe:
        set(Fcoe, Personality::Fcoe);
        break;
    case PersonalityAction::RestoreToIscsi:
        set(Iscsi, Personality::Iscsi);
        break;
    case PersonalityAction::None:
        break;
    }
}

FunctionCommands commandsFor(const NparCard& card, const NparFunction& function)
{
    const bool partitioned = isPartitioned(card, portOf(function.number));
    return {.configure = partitioned && function.installed && function.enabled && isNetwork(function.personality),
            .statistics = partitioned,
            .change = GetNewPersonalityType(card, function)};
}
