#include "rvim5x/protocol/binding.h"

#include "rvim5x/kernel/linked_list.h"

namespace {

constinit SpinLock bindingListLock;
constinit LinkedList<RvBind> bindingList;

void rvProtBindFree(RvBind& binding)
{
    const Owned<RvBind> owner(&binding);
    if (binding.bufferPool)
        NdisFreeBufferPool(binding.bufferPool);
}

/// Counts down under the list's lock, so that no walk of the list can pick up a binding that has reached zero.
bool unlinkIfLast(RvBind& binding)
{
    SpinGuard guard(bindingListLock);
    if (--binding.references != 0)
        return false;
    bindingList.remove(binding);
    return true;
}

} // namespace

void addReference(RvBind& binding)
{
    ++binding.references;
}

void dropReference(RvBind& binding)
{
    if (unlinkIfLast(binding))
        rvProtBindFree(binding);
}

bool isUp(const RvBind& member)
{
    return member.ndisState == NdisState::Running && member.transmitOpen && member.receiveOpen && !member.disconnected;
}

Ref<RvTeam> teamOf(RvBind& binding)
{
    SpinGuard guard(binding.lock);
    return Ref<RvTeam>(binding.team);
}

MacAddress currentAddressOf(RvBind& binding)
{
    SpinGuard guard(binding.lock);
    return binding.currentAddress;
}

void setCurrentAddress(RvBind& binding, const MacAddress& address)
{
    SpinGuard guard(binding.lock);
    binding.currentAddress = address;
}

void rvProtBindDrain(RvBind& binding)
{
    waitUntil([&] { return binding.sendsPending == 0; });
    waitUntil([&] { return binding.receivesHeld == 0; });
    binding.heldTeam = {};
}

void rvProtBindPublish(RvBind& binding)
{
    SpinGuard guard(bindingListLock);
    bindingList.append(binding);
}

Ref<RvBind> nextBinding(const RvBind* previous)
{
    SpinGuard guard(bindingListLock);
    return Ref<RvBind>(previous ? previous->next : bindingList.first());
}
