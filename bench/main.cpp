// What a packet costs in the driver. Machines are noisy, so each figure is the best of several repetitions, and costs
// are given in uncontended atomic increments, timed in the same run.
#include "bench/bench_host.h"
#include "common/team_modes.h"
#include "tests/driver/rig/frames.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr size_t frameSize = 64;
constexpr uint16_t flowCount = 64;
constexpr int repetitions = 15;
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

struct LabShare {
    double send;
    double receive;
};

LabShare measureLab(Results& results)
{
    BenchHost host;
    Path& path = host.passThrough();
    return {results.measure("send, lab alone", along(path, send)),
            results.measure("receive, lab alone", along(path, receive))};
}

void measureDriver(Results& results, double increment, const LabShare& lab)
{
    BenchHost host;
    host.loadDriver();
    Path& first = host.team(1);
    Path& second = host.team(1);
    Path& crowded = host.team(maxTeamVirtuals);

    const size_t allocationsBefore = host.allocationCount();
    packetCount = 0;
    const double sending = results.measure("send", along(first, send));
    const double receiving = results.measure("receive", along(first, receive));
    const double receivingCrowded = results.measure("receive on the last of 64 VLANs", along(crowded, receive));
    const double sendingOnTwo = results.measure(
        "send, two threads on two teams",
        [&](benchmark::State& state) { send(state, state.thread_index() == 0 ? first : second); }, 2);
    const auto allocations = static_cast<double>(host.allocationCount() - allocationsBefore);

    std::printf("\nsend_cost %.1f\n", (sending - lab.send) / increment);
    std::printf("receive_cost %.1f\n", (receiving - lab.receive) / increment);
    std::printf("vlan64_ratio %.2f\n", (receivingCrowded - lab.receive) / (receiving - lab.receive));
    std::printf("two_teams_speedup %.2f\n", sending / sendingOnTwo);
    std::printf("allocations_per_packet %g\n", allocations / static_cast<double>(packetCount));
}

} // namespace

int main(int argc, char** argv)
try {
    benchmark::Initialize(&argc, argv);
    Results results;
    const double increment = results.measure("atomic increment", incrementAtomically);
    measureDriver(results, increment, measureLab(results));
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "rvbench: %s\n", error.what());
    return 1;
}
