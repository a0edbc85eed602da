#include "tests/driver/rig/rig.h"

Team::Team(Rig& rig, lab::Text guid, TeamType type, const lab::RegistryValues& values,
           const lab::RegistryValues& properties)
    : rig(rig), guid(std::move(guid)), untagged(listVirtual())
{
    rig.host.write(key(), {{u"TeamType", static_cast<uint32_t>(type)}});
    rig.host.writeTeam(this->guid, values, properties);
    rig.host.installVirtual(untagged.adapter.name(), 0, untagged);
}

Stack& Team::listVirtual()
{
    Stack& stack = rig.newStack();
    rig.host.listVirtual(guid, stack.adapter.name());
    return stack;
}

Stack& Team::addVirtual(uint32_t vlanId)
{
    Stack& stack = listVirtual();
    rig.host.installVirtual(stack.adapter.name(), vlanId, stack);
    rig.ndis.reconfigure();
    return stack;
}

lab::Status Team::bind(Member& member)
{
    return rig.host.bind(member, guid, member.traits().directBind);
}

Member& Team::add(const lab::AdapterTraits& traits)
{
    Member& member = rig.newAdapter(traits);
    bind(member);
    return member;
}

Rig::Rig(Start start)
{
    host.onLog = [this](const lab::LogEntry& entry) {
        m_events.push_back(LogEvent{entry.id});
        m_latest[LogEvent{entry.id}] = entry;
    };
    if (start == Start::Loaded && host.load() != lab::statusSuccess)
        host.fault("DriverEntry: failed");
}

Rig::~Rig()
{
    for (Member& adapter : m_adapters)
        adapter.releaseAll();
    for (Stack& stack : m_stacks)
        stack.returnPackets();
    for (const Background& operation : m_operations)
        scheduler.waitUntil([&] { return operation.done; }, lab::Scheduler::forever);
    ndis.unload();
}

Team& Rig::newTeam(TeamType type, const lab::RegistryValues& values, const lab::RegistryValues& properties)
{
    return m_teams.emplace_back(*this, numberedGuid(++m_lastNumber), type, values, properties);
}

Member& Rig::newAdapter(const lab::AdapterTraits& traits)
{
    return m_adapters.emplace_back(scheduler, ++m_lastNumber, traits);
}

Stack& Rig::newStack()
{
    return m_stacks.emplace_back(ndis.virtualAdapter(u"\\Device\\" + numberedGuid(++m_lastNumber)));
}

const Rig::Background& Rig::inBackground(std::function<void()> operation)
{
    Background& background = m_operations.emplace_back();
    scheduler.spawn([&background, operation = std::move(operation)] {
        operation();
        background.done = true;
    });
    scheduler.settle();
    return background;
}

bool Rig::finishes(const Background& operation)
{
    return scheduler.waitUntil([&] { return operation.done; }, std::chrono::seconds(1));
}

std::vector<LogEvent> Rig::events()
{
    return std::exchange(m_events, {});
}
