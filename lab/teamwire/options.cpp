#include "lab/teamwire/options.h"

#include "common/team_modes.h"

#include <charconv>
#include <net/if.h>

namespace teamwire {
namespace {

constexpr uint32_t highestVlanId = 4095;

uint32_t parseNumber(const std::string& text)
{
    uint32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("not a number: " + text);
    return number;
}

std::string checkedInterfaceName(const std::string& name)
{
    if (name.empty() || name.size() >= IFNAMSIZ)
        throw std::invalid_argument("not an interface name: " + name);
    return name;
}

VirtualOption parseVirtual(const std::string& text)
{
    const size_t colon = text.find(':');
    const uint32_t vlanId = colon == std::string::npos ? 0 : parseNumber(text.substr(colon + 1));
    if (vlanId > highestVlanId)
        throw std::invalid_argument("not a VLAN id: " + text);
    return {checkedInterfaceName(text.substr(0, colon)), vlanId};
}

void parseSetting(const std::string& text, lab::RegistryValues& values)
{
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
        throw std::invalid_argument("not NAME=VALUE: " + text);
    const std::string name = text.substr(0, equals);
    const std::string value = text.substr(equals + 1);
    const bool isText = name == "NetworkAddress" || name == "PrimaryGuid";
    values[widen(name)] = isText ? lab::RegistryValue(widen(value)) : parseNumber(value);
}

} // namespace

Options parseOptions(const std::vector<std::string>& arguments)
{
    Options options = {{}, {}, {{u"TeamType", static_cast<uint32_t>(TeamType::Failsafe)}}};
    for (size_t index = 0; index < arguments.size(); index += 2) {
        const std::string& option = arguments[index];
        if (index + 1 == arguments.size())
            throw std::invalid_argument("no value follows " + option);
        const std::string& value = arguments[index + 1];

        if (option == "--member")
            options.members.push_back(checkedInterfaceName(value));
        else if (option == "--virtual")
            options.virtuals.push_back(parseVirtual(value));
        else if (option == "--set")
            parseSetting(value, options.teamValues);
        else
            throw std::invalid_argument("unknown option " + option);
    }
    if (options.members.empty() || options.virtuals.empty())
        throw std::invalid_argument("a team needs a member and a virtual adapter");
    return options;
}

} // namespace teamwire
