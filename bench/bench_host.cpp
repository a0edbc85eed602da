#include "bench/bench_host.h"

#include "bench/pass_through.h"
#include "common/team_modes.h"
#include "tests/driver/rig/member.h"

#include <ndis.h>

void BenchProtocol::status(lab::Status status)
{
    connected = status == NDIS_STATUS_MEDIA_CONNECT;
}

BenchAdapter& BenchHost::addMember(Path& path)
{
    const uint16_t number = ++m_lastNumber;
    return path.members.emplace_back(m_scheduler, numberedGuid(number),
                                     lab::AdapterTraits{.permanentAddress = {2, 0, 0, 0, 0, uint8_t(number)}});
}

Path& BenchHost::passThrough()
{
    Path& path = m_paths.emplace_back();
    loadPassThroughDriver();
    m_host.installVirtual(passThroughAdapterName, path.vlanId, path.protocol);
    m_host.bind(addMember(path), {});
    path.adapter = &m_host.ndis().virtualAdapter(passThroughAdapterName);
    return path;
}

void BenchHost::loadDriver()
{
    if (m_host.load() != NDIS_STATUS_SUCCESS)
        throw std::runtime_error("the driver did not load");
}

Path& BenchHost::team(uint16_t vlanCount)
{
    Path& path = m_paths.emplace_back();
    path.vlanId = vlanCount;

    // Facing silent ports a static team sends no LACPDU, so nothing but the benchmark's packets is under way.
    const lab::Text team = numberedGuid(++m_lastNumber);
    m_host.writeTeam(team, {{u"TeamType", static_cast<uint32_t>(TeamType::Static8023ad)},
                            {u"Distribution", static_cast<uint32_t>(DistributionType::AutoSelect)}});
    for (uint16_t vlanId = 1; vlanId <= vlanCount; ++vlanId) {
        const lab::Text name = numberedGuid(++m_lastNumber);
        m_host.listVirtual(team, name);
        m_host.installVirtual(name, vlanId, vlanId == vlanCount ? path.protocol : m_idleProtocol);
        path.adapter = &m_host.ndis().virtualAdapter(name);
    }
    m_host.bind(addMember(path), team, true);
    m_host.bind(addMember(path), team, true);

    constexpr std::chrono::milliseconds twoTicks(200);
    while (!path.protocol.connected)
        m_scheduler.sleep(twoTicks);
    m_scheduler.sleep(twoTicks);
    return path;
}
