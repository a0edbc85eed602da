// Which functions of a port are shown, what each can be turned into, and which commands it offers.
#pragma once

#include "tkvtmfc/partition/card.h"

#include <vector>

bool isPartitioned(const NparCard& card, uint32_t port);

/// The numbers of the port's functions that are turned on, in the order in which they are shown.
std::vector<uint32_t> shownFunctions(const NparCard& card, uint32_t port);

enum class PersonalityAction {
    None,
    EnablePartition,
    DisablePartition,
    RemovePartition,
    ConvertToNic,
    RestoreToFcoe,
    RestoreToIscsi,
};

/// The one change that is open to the function.
PersonalityAction GetNewPersonalityType(const NparCard& card, const NparFunction& function);

/// Null for PersonalityAction::None.
const wchar_t* menuTextOf(PersonalityAction action);

/// Changes personalities and nothing else. The action is one that GetNewPersonalityType gave for the function.
void applyAction(PersonalityAction action, uint32_t function, PartitionSettings& settings);

/// What can be done with a function. The default, nothing, is right for every other node of the tree.
struct FunctionCommands {
    bool configure = false;
    bool statistics = false;
    PersonalityAction change = PersonalityAction::None;
};

FunctionCommands commandsFor(const NparCard& card, const NparFunction& function);
