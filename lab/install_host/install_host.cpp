#include "lab/install_host/install_host.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

constexpr int hostCallFailed = 1;

InstallHost* currentHost = nullptr;

[[noreturn]] void unknownCall()
{
    std::fputs("install host: a call of an entry or slot that extensions do not know\n", stderr);
    std::_Exit(EXIT_FAILURE);
}

struct Slot {
    template <typename Function>
    Slot(size_t slotNumber, Function* slotFunction)
        : number(slotNumber), function(reinterpret_cast<void*>(slotFunction))
    {
    }

    size_t number;
    void* function;
};

template <size_t Count>
std::array<void*, Count> layOut(std::initializer_list<Slot> slots)
{
    std::array<void*, Count> table;
    table.fill(reinterpret_cast<void*>(unknownCall));
    for (const Slot& slot : slots)
        table.at(slot.number) = slot.function;
    return table;
}

/// A failure gives the object too: callers must go by the result.
template <typename Object>
int give(InstallHost::Answer answer, Object* object, Object** out)
{
    *out = answer == InstallHost::Answer::Null ? nullptr : object;
    return answer == InstallHost::Answer::Failure ? hostCallFailed : hostCallSucceeded;
}

int getInstallState(int* state)
{
    *state = currentHost->currentItem.state;
    return currentHost->stateReadable ? hostCallSucceeded : hostCallFailed;
}

int getInstallItem(int index, IInstallItem** item)
{
    return index == -1 ? give(currentHost->itemAnswer, currentHost->currentItem.asItem(), item) : hostCallFailed;
}

int getFrameworkInterface(IFramework** framework)
{
    return give(currentHost->frameworkAnswer, currentHost->asFramework(), framework);
}

template <auto Member, typename Object>
auto __thiscall getMember(Object* object)
{
    return object->*Member;
}

void __thiscall setState(HostItem* item, int state)
{
    item->state = state;
}

template <int Kind>
InstallItems* __thiscall getItemsOfKind(InstallHost* host)
{
    if (host->throwsOnItems)
        throw std::runtime_error("the host was told to throw");
    const auto items = host->itemsByKind.find(Kind);
    return items == host->itemsByKind.end() ? nullptr : &items->second;
}

void __thiscall writeLog(InstallHost* host, int level, std::string text)
{
    host->log.emplace_back(level, std::move(text));
}

} // namespace

HostItem::HostItem(int initialState) : state(initialState)
{
    static const auto slots = layOut<32>({{17, &getMember<&HostItem::state, HostItem>}, {23, setState}});
    m_slots = slots.data();
}

InstallHost::InstallHost()
{
    static const auto slots = layOut<48>({
        {10, &getMember<&InstallHost::kindValue, InstallHost>},
        {12, &getMember<&InstallHost::statusFlag, InstallHost>},
        {14, &getMember<&InstallHost::promptOnConsole, InstallHost>},
        {16, &getMember<&InstallHost::failWithoutPrompt, InstallHost>},
        {22, getItemsOfKind<1>},
        {23, getItemsOfKind<2>},
        {24, getItemsOfKind<3>},
        {25, getItemsOfKind<4>},
        {26, getItemsOfKind<5>},
        {27, getItemsOfKind<6>},
        {40, writeLog},
    });
    m_slots = slots.data();
    currentHost = this;
}

FRAMEWORK_FUNC InstallHost::table()
{
    return std::bit_cast<FRAMEWORK_FUNC>(
        layOut<14>({{3, getInstallState}, {9, getInstallItem}, {13, getFrameworkInterface}}));
}
