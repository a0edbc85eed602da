#pragma once

/// Registers, in place of the teaming driver, one that only hands each packet on between the one adapter that is bound
/// to it and one virtual adapter. A packet's way through it is the lab's share of a packet's cost.
void loadPassThroughDriver();

inline constexpr char16_t passThroughAdapterName[] = u"\\Device\\PassThrough";
