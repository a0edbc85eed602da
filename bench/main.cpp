// What a packet costs in the driver. Machines are noisy, so each time is the best of several repetitions in several
// rounds, and costs are given in uncontended atomic increments, timed in the same run.
#include "bench/bench_host.h"
#include "common/team_modes.h"
#include "tests/driver/rig/frames.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr size_t frameSize = 64;
constexpr uint16_t flowCount = 64;
constexpr int roundCount = 5;
constexpr int repetitions = 5;
constexpr double secondsPerRepetition = 0.1;

std::atomic<size_t> packetCount;

/// A figure means nothing unless the packets really went all the way.
void account(benchmark::State& state, bool allArrived)
{
    packetCount += state.iterations();
    if (!allArrived)
        throw std::runtime_error("packets were lost on the way");
}

void incrementAtomically(benchmark::State& state)
{
    static std::atomic<uint32_t> counter;
    for ([[maybe_unused]] auto iteration : state)
        ++counter;
}

/// From SendPackets through the completion.
void send(benchmark::State& state, Path& path)
{
    std::list<lab::Packet> owners;
    std::vector<lab::NdisPacket*> packets;
    for (uint16_t port = 1; port <= flowCount; ++port)
        packets.push_back(&owners.emplace_back(resized(tcpFrame({.sourcePort = port}), frameSize)).descriptor());

    size_t count = 0;
    for ([[maybe_unused]] auto iteration : state)
        path.adapter->send({&packets[count++ % flowCount], 1});

    size_t sent = 0;
    bool everyMemberSent = true;
    for (BenchAdapter& member : path.members) {
        everyMemberSent &= member.sent != 0 || count < flowCount;
        sent += std::exchange(member.sent, 0);
    }
    account(state, sent == count && everyMemberSent);
}

/// From ReceivePacket through the return.
void receive(benchmark::State& state, Path& path)
{
    const lab::Packet packet(resized(tcpFrame(), frameSize), {path.vlanId});
    BenchAdapter& member = path.members.front();
    for ([[maybe_unused]] auto iteration : state)
        member.indicatePacket(packet.descriptor());

    const auto count = static_cast<size_t>(state.iterations());
    account(state, std::exchange(path.protocol.received, 0) == count && std::exchange(member.returned, 0) == count);
}

/// Runs one benchmark at a time, and prints its best time for one iteration.
class Results : public benchmark::BenchmarkReporter {
public:
    /// With several threads the time is that between two iterations of any of them.
    template <typename Function>
    double measure(const char* name, Function function, int threads = 1)
    {
        benchmark::ClearRegisteredBenchmarks();
        benchmark::RegisterBenchmark(name, function)
            ->Threads(threads)
            ->UseRealTime()
            ->MinTime(secondsPerRepetition)
            ->Repetitions(repetitions);
        m_best = std::numeric_limits<double>::max();
        benchmark::RunSpecifiedBenchmarks(this);
        std::printf("%-34s %6.2f ns\n", name, m_best);
        return m_best;
    }

private:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration)
                m_best = std::min(m_best, run.GetAdjustedRealTime());
        }
    }

    double m_best = 0;
};

auto along(Path& path, void (*operation)(benchmark::State&, Path&))
{
    return [&path, operation](benchmark::State& state) { operation(state, path); };
}

/// The best time of each path so far, in nanoseconds for one packet.
struct Times {
    static constexpr double none = std::numeric_limits<double>::max();

    double increment = none;
    double labSend = none;
    double labReceive = none;
    double send = none;
    double receive = none;
    double receiveCrowded = none;
    double sendOnTwo = none;
};

void keepBest(double& best, double time)
{
    best = std::min(best, time);
}

void measureLab(Results& results, Times& times)
{
    BenchHost host;
    Path& path = host.passThrough();
    keepBest(times.labSend, results.measure("send, lab alone", along(path, send)));
    keepBest(times.labReceive, results.measure("receive, lab alone", along(path, receive)));
}

/// Adds the driver's allocations to `allocations`.
void measureDriver(Results& results, Times& times, size_t& allocations)
{
    BenchHost host;
    host.loadDriver();
    Path& first = host.team(1);
    Path& second = host.team(1);
    Path& crowded = host.team(maxTeamVirtuals);

    const size_t allocationsBefore = host.allocationCount();
    keepBest(times.send, results.measure("send", along(first, send)));
    keepBest(times.receive, results.measure("receive", along(first, receive)));
    keepBest(times.receiveCrowded, results.measure("receive on the last of 64 VLANs", along(crowded, receive)));
    keepBest(times.sendOnTwo,
             results.measure(
                 "send, two threads on two teams",
                 [&](benchmark::State& state) { send(state, state.thread_index() == 0 ? first : second); }, 2));
    allocations += host.allocationCount() - allocationsBefore;
}

} // namespace

int main(int argc, char** argv)
try {
    benchmark::Initialize(&argc, argv);
    Results results;
    // Another load on the machine only ever slows a path down, and it comes and goes: measured in turns spread over
    // the run, each path is likely to meet a quiet moment once.
    Times times;
    size_t allocations = 0;
    packetCount = 0;
    for (int round = 0; round < roundCount; ++round) {
        keepBest(times.increment, results.measure("atomic increment", incrementAtomically));
        measureLab(results, times);
        measureDriver(results, times, allocations);
    }

    const double sendCost = times.send - times.labSend;
    const double receiveCost = times.receive - times.labReceive;
    std::printf("\nsend_cost %.1f\n", sendCost / times.increment);
    std::printf("receive_cost %.1f\n", receiveCost / times.increment);
    std::printf("vlan64_ratio %.2f\n", (times.receiveCrowded - times.labReceive) / receiveCost);
    std::printf("two_teams_speedup %.2f\n", times.send / times.sendOnTwo);
    std::printf("allocations_per_packet %g\n", static_cast<double>(allocations) / static_cast<double>(packetCount));
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "rvbench: %s\n", error.what());
    return 1;
}
