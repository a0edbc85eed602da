#include "rvim5x/team/team_config.h"

#include "rvim5x/datapath/frames.h"
#include "rvim5x/kernel/event_log.h"
#include "rvim5x/kernel/status.h"
#include "rvim5x/team/property_keywords.h"

namespace {

/// One below the size of a team, so a full team's key has to leave "NicCount" out.
constexpr uint32_t maxNicCount = 15;

std::optional<uint8_t> takeHexDigit(Text& text)
{
    if (text.empty())
        return std::nullopt;
    const char16_t c = text.front();
    text.remove_prefix(1);
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 0xA;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 0xA;
    return std::nullopt;
}

/// One optional separator and two digits; at the end of the text one digit will do.
std::optional<uint8_t> takeAddressByte(Text& text)
{
    if (text.starts_with(u'-') || text.starts_with(u':') || text.starts_with(u' '))
        text.remove_prefix(1);
    const auto first = takeHexDigit(text);
    if (!first || text.empty())
        return first;
    const auto second = takeHexDigit(text);
    if (!second)
        return std::nullopt;
    return *first << 4 | *second;
}

std::optional<MacAddress> rvParseNetworkAddress(Text text)
{
    MacAddress address;
    for (uint8_t& byte : address) {
        const auto parsed = takeAddressByte(text);
        if (!parsed)
            return std::nullopt;
        byte = *parsed;
    }
    if (!text.empty() || address == MacAddress{} || isGroupAddress(address))
        return std::nullopt;
    return address;
}

/// A mode above `highest` counts as 0.
template <typename Mode>
Mode checkedMode(uint32_t value, Mode highest, bool warn = true)
{
    if (Mode{value} <= highest)
        return Mode{value};
    if (warn)
        rvLog(LogEvent::InvalidConfiguration);
    return Mode{0};
}

uint32_t readDelay(const ConfigKey& key, Text name)
{
    const uint32_t seconds = key.integer(name).value_or(0);
    return seconds <= maxDelaySeconds ? seconds : 0;
}

NDIS_STATUS readType(const ConfigKey& key, RvTeamConfig& config)
{
    if (const auto type = key.integer(u"TeamType")) {
        config.type = TeamType{*type};
        if (!isValidTeamType(config.type))
            return statusInvalidData;
    }
    const uint32_t nicCount = key.integer(u"NicCount").value_or(1);
    return nicCount >= 1 && nicCount <= maxNicCount ? NDIS_STATUS_SUCCESS : statusInvalidData;
}

void readLoadBalancing(const ConfigKey& key, RvTeamConfig& config)
{
    if (const auto distribution = key.integer(u"Distribution"))
        config.distribution = checkedMode(*distribution, DistributionType::MacAddress, is8023ad(config.type));
    else if (is8023ad(config.type))
        config.distribution = DistributionType::AutoSelect;
    if (config.type == TeamType::Failsafe)
        config.distribution = DistributionType::None;

    config.lacpMode = checkedMode(key.integer(u"LacpMode").value_or(0), LacpMode::Passive);
    if (config.type == TeamType::Static8023ad) {
        config.type = TeamType::Dynamic8023ad;
        config.lacpMode = LacpMode::Passive;
    }
}

void readFailback(const ConfigKey& key, RvTeamConfig& config)
{
    config.failsBack =
        checkedMode(key.integer(u"Failback").value_or(0), FailbackType::AutoSelect) != FailbackType::None;
    config.failbackDelay = readDelay(key, u"FailbackDelay");
    config.linkUpDelay = readDelay(key, u"LinkUpDelay");
}

void storeProperty(uint32_t id, uint32_t value, RvTeamConfig& config)
{
    // clang-format off
    switch (id) {
    case Keyword::LargeSend:            config.largeSend = value != 0; break;
    case Keyword::LargeSendMaxSize:     config.largeSendMaxSize = value; break;
    case Keyword::LargeSendMinSegments: config.largeSendMinSegments = value; break;
    case Keyword::JumboPacket:          config.mtu = value - sizeof(EthernetHeader); break;
    case Keyword::IpChecksum:           config.ipChecksum = value; break;
    case Keyword::UdpChecksum:          config.udpChecksum = value; break;
    case Keyword::TcpChecksum:          config.tcpChecksum = value; break;
    case Keyword::ConnectionOffload:    config.connectionOffload = value != 0; break;
    case Keyword::Rss:                  config.rss = value != 0; break;
    case Keyword::ReceiveQueues:        config.receiveQueues = value; break;
    }
    // clang-format on
}

void readProperties(const ConfigKey& properties, RvTeamConfig& config)
{
    for (const RvPropertyKeyword& entry : Keyword::table) {
        const auto value = properties.integer(entry.keyword);
        const bool usable = value && *value >= entry.minimum && *value <= entry.maximum;
        storeProperty(entry.id, usable ? *value : entry.defaultValue, config);
    }
    config.connectionOffload &= config.type == TeamType::Failsafe;
    config.rss &= !config.connectionOffload;
}

NDIS_STATUS readTeam(Text teamName, RvTeamConfig& config)
{
    TeamKey teamKey;
    if (const NDIS_STATUS status = teamKey.open(teamName); failed(status))
        return status;
    const ConfigKey& key = teamKey.values();
    ConfigKey properties;
    if (const NDIS_STATUS status = properties.openSubkey(key, u"Properties"); failed(status))
        return status;
    if (const NDIS_STATUS status = readType(key, config); failed(status))
        return status;

    if (const auto primary = key.string(u"PrimaryGuid"); primary && !config.primaryGuid.assign(*primary))
        return NDIS_STATUS_RESOURCES;
    if (const auto address = key.string(u"NetworkAddress"))
        config.networkAddress = rvParseNetworkAddress(*address);
    readLoadBalancing(key, config);
    readFailback(key, config);
    readProperties(properties, config);
    return NDIS_STATUS_SUCCESS;
}

} // namespace

NDIS_STATUS TeamKey::open(Text teamName)
{
    NDIS_STATUS status = rvOpenParameters(m_parameters);
    if (!failed(status))
        status = m_teams.openSubkey(m_parameters, u"Teams");
    if (!failed(status))
        status = m_team.openSubkey(m_teams, teamName);
    return status;
}

NDIS_STATUS rvTeamRegistry(Text teamName, RvTeamConfig& config)
{
    const NDIS_STATUS status = readTeam(teamName, config);
    if (failed(status) && status != NDIS_STATUS_RESOURCES)
        rvLog(LogEvent::JoinFailedOnRegistry);
    return status;
}
