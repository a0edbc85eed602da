// The variables of the 802.3ad machines, under the standard's names. Guarded by the 802.3ad lock.
#pragma once

#include "rvim5x/lacp/frame_rings.h"
#include "rvim5x/protocol/binding.h"

inline constexpr uint32_t maxLacpPorts = 16;

/// Counts ticks.
class LacpTimer {
public:
    void start(uint32_t ticks) { m_ticksLeft = ticks; }
    void stop() { m_ticksLeft.reset(); }
    bool expired() const { return m_ticksLeft == 0u; }

    void tick()
    {
        if (m_ticksLeft > 0u)
            --*m_ticksLeft;
    }

private:
    std::optional<uint32_t> m_ticksLeft;
};

template <typename State>
struct Machine {
    State state = {};
    uint64_t steps = 0; ///< Taken in this state.

    void enter(State next) { *this = {next, 0}; }
    /// True for the first step in a state, which runs its entry actions.
    bool step() { return ++steps == 1; }
};

enum class ReceiveState { Initialize, PortDisabled, Expired, LacpDisabled, Defaulted, Current };
enum class PeriodicState { NoPeriodic, FastPeriodic, SlowPeriodic, PeriodicTx };
enum class MuxState { Detached, Waiting, Attached, Collecting, Distributing };
enum class RemovalState { Unselecting, TellingPartner, Draining, Removed };
enum class Selection { Unselected, Selected, Standby };

struct LacpVariables;

/// Ports with one partner system and key. It is free while it has none.
struct Rv8023adAggregator {
    BoundedList<LacpVariables*, maxLacpPorts> ports;
    LacpEnd partner = {};
    bool ready = false;
};

/// One team's share of the engine. An aggregator's number is its index plus one.
struct Rv8023adTeam {
    uint32_t magic = recordMagic;
    MacAddress system = {};
    LacpMode mode = {};
    uint16_t key = 0;
    Rv8023adAggregator aggregators[maxLacpPorts];
};

/// What starts afresh with each use of a port.
struct LacpVariables {
    RvBind* member = nullptr; ///< Null while the port is free.
    Rv8023adTeam* block = nullptr;
    Rv8023adAggregator* aggregator = nullptr;
    MacAddress source = {};

    LacpEnd actor = {};
    uint8_t actorAdminState = 0;
    LacpEnd partner = {};
    LacpEnd partnerAdmin = {};

    bool begin = true;
    bool portEnabled = true;
    bool lacpEnabled = true; ///< The driver never clears this, nor sets the next.
    bool portMoved = false;
    bool needToTransmit = false;
    bool readyN = false;
    bool deleting = false;
    Selection selected = Selection::Unselected;

    Machine<ReceiveState> receive;
    Machine<PeriodicState> periodic;
    Machine<MuxState> mux;
    Machine<RemovalState> removal;
    LacpTimer currentWhile;
    LacpTimer waitWhile;
    LacpTimer periodicTimer;
};

struct Rv8023adPort : LacpVariables {
    FrameRings rings;
};
