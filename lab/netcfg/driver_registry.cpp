#include "lab/netcfg/driver_registry.h"

#include "lab/machine/registry_layout.h"
#include "win32/guid_text.h"
#include "win32/registry_key.h"

#include <cwchar>
#include <stdexcept>

namespace lab {
namespace {

RegistryKey createKey(const std::wstring& path)
{
    RegistryKey key = RegistryKey::create(HKEY_LOCAL_MACHINE, path);
    if (!key)
        throw std::runtime_error("cannot create a key of the driver's configuration");
    return key;
}

std::wstring teamKey(const TeamRecord& team)
{
    return teamsKey + L"\\" + guidToText(team.guid);
}

std::wstring addressText(const MacAddress& mac)
{
    wchar_t text[std::size(L"001122334455")];
    std::swprintf(text, std::size(text), L"%02X%02X%02X%02X%02X%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

/// Leaves out the modes that do not apply, of which the driver would warn.
void writeSettings(const RegistryKey& key, const TeamRecord& team)
{
    key.writeNumber(L"TeamType", static_cast<DWORD>(team.type));
    // The driver takes 16 members, but refuses a team that says so.
    if (team.members.count < maxTeamMembers)
        key.writeNumber(L"NicCount", team.members.count);
    if (team.type == TeamType::Failsafe) {
        key.writeNumber(L"Failback", static_cast<DWORD>(team.failback));
        key.writeNumber(L"FailbackDelay", team.failbackDelay);
    } else if (team.type != TeamType::Vlan) {
        key.writeNumber(L"Distribution", static_cast<DWORD>(team.distribution));
    }
    if (team.type == TeamType::Dynamic8023ad)
        key.writeNumber(L"LacpMode", static_cast<DWORD>(team.lacpMode));
    if (team.primarySet)
        key.writeText(L"PrimaryGuid", guidToText(team.primary.guid));
    if (team.macSet)
        key.writeText(L"NetworkAddress", addressText(team.mac));
}

void writeVirtuals(const RegistryKey& key, const VirtualsList& virtuals)
{
    std::wstring names;
    for (const VirtualRecord& adapter : virtuals) {
        const RegistryKey parameters = createKey(parametersKey(guidToText(adapter.guid)));
        parameters.writeNumber(L"VlanType", adapter.tagged);
        parameters.writeNumber(L"VlanId", adapter.vlanId);
        names += L"\\Device\\" + guidToText(adapter.guid) + L'\0';
    }
    key.write(L"UpperBindings", REG_MULTI_SZ, names.c_str(), (names.size() + 1) * sizeof(wchar_t));
}

void writeProperties(const std::wstring& path, const PropertyList& properties)
{
    const RegistryKey key = createKey(path);
    for (const PropertyEntry& property : properties)
        key.writeNumber(property.keyword, property.value);
}

} // namespace

void writeTeamKeys(const TeamRecord& team)
{
    const RegistryKey key = createKey(teamKey(team));
    writeSettings(key, team);
    writeVirtuals(key, team.virtuals);
    writeProperties(teamKey(team) + L"\\Properties", team.properties);

    for (const AdapterRecord& member : team.members) {
        writeProperties(parametersKey(guidToText(member.guid)), team.properties);
        const RegistryKey binding = createKey(bindingKey(guidToText(member.guid)));
        binding.writeText(L"TeamGuid", guidToText(team.guid));
        binding.writeNumber(L"DirectBind", member.ownAdapter != 0);
    }
}

void deleteTeamKeys(const TeamRecord& team)
{
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, teamKey(team).c_str());
    for (const AdapterRecord& member : team.members)
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, bindingKey(guidToText(member.guid)).c_str());
    for (const VirtualRecord& adapter : team.virtuals)
        deleteParameters(adapter.guid);
}

void deleteParameters(const GUID& adapter)
{
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (servicesKey + guidToText(adapter)).c_str());
}

} // namespace lab
