// The driver on the test clock, under the checker, with adapters below it and protocol stacks above.
#pragma once

#include "lab/ndis/native/lockstep_scheduler.h"
#include "lab/ndis/native/native_host.h"
#include "rvim5x/kernel/event_log.h"
#include "tests/driver/rig/member.h"
#include "tests/driver/rig/stack.h"

#include <list>

class Rig;

/// A team's configuration, with one untagged virtual adapter. The driver forms the team when a member binds.
class Team {
public:
    Team(Rig& rig, lab::Text guid, TeamType type, const lab::RegistryValues& values,
         const lab::RegistryValues& properties);

    /// Lists and installs a further virtual adapter, and has the driver reconfigure.
    Stack& addVirtual(uint32_t vlanId);
    /// Only lists it: its device is not there yet.
    Stack& listVirtual();
    lab::Status bind(Member& member);
    /// Binds a new adapter.
    Member& add(const lab::AdapterTraits& traits = {});
    lab::Text key() const { return lab::NativeHost::teamKey(guid); }

    Rig& rig;
    const lab::Text guid;
    Stack& untagged;
};

/// There is one at a time. When it goes it unloads the driver, and the checker looks at what is left.
class Rig {
public:
    enum class Start { Loaded, Unloaded };

    /// An operation on a thread of its own. What it uses must stay until it is done.
    struct Background {
        bool done = false;
    };

    /// A fault aborts the process unless host.onFault is set.
    explicit Rig(Start start = Start::Loaded);
    ~Rig();

    Team& newTeam(TeamType type, const lab::RegistryValues& values = {}, const lab::RegistryValues& properties = {});
    Member& newAdapter(const lab::AdapterTraits& traits = {});
    Stack& newStack();
    void unbind(Member& member) { ndis.unbind(member); }

    void advance(lab::Duration time) { scheduler.sleep(time); }
    /// Starts the operation, and lets it get as far as it can without time passing.
    const Background& inBackground(std::function<void()> operation);
    /// Gives the operation up to a second, and tells whether it is done by then.
    bool finishes(const Background& operation);

    /// What has been logged since the last call.
    std::vector<LogEvent> events();
    /// The latest entry with this id.
    const lab::LogEntry& entry(LogEvent event) const { return m_latest.at(event); }

    lab::LockstepScheduler scheduler;
    lab::NativeHost host{scheduler, lab::Checking::On};
    lab::NdisLibrary& ndis = host.ndis();

private:
    uint16_t m_lastNumber = 0;
    std::list<Member> m_adapters;
    std::list<Stack> m_stacks;
    std::list<Team> m_teams;
    std::list<Background> m_operations;
    std::vector<LogEvent> m_events;
    std::map<LogEvent, lab::LogEntry> m_latest;
};
