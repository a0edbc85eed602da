/*
 * Answers the library's questions from two maps, one of registry values by full key path and one
 * of protocols by device name. One mutex guards both. It is not recursive, so it must be free
 * whenever a method calls another that locks or enters the driver; bind therefore writes its keys
 * first and calls m_ndis without it.
 */
#include "lab/ndis/native/native_host.h"

#include <cstdio>

#include <ndis.h>

extern "C" NTSTATUS DriverEntry(PDRIVER_OBJECT driver, PUNICODE_STRING registryPath);

namespace lab {
namespace {

Text keyOfDevice(const Text& name)
{
    return u"Control\\Class\\Net\\" + name;
}

} // namespace

Status NativeHost::load()
{
    // Static because the library may keep the pointer from NdisInitializeWrapper until unload
    // passes it back to the driver.
    static DRIVER_OBJECT driver;
    UNICODE_STRING registryPath = {};
    return DriverEntry(&driver, &registryPath);
}

void NativeHost::write(const Text& path, const RegistryValues& values)
{
    const std::lock_guard guard(m_mutex);
    // Makes the parents: for A\B\C the loop adds A and A\B, and leaves those that exist as they
    // are.
    for (size_t end = path.find(u'\\'); end != Text::npos; end = path.find(u'\\', end + 1))
        m_keys[path.substr(0, end)];
    RegistryValues& key = m_keys[path];
    for (const auto& [name, value] : values)
        key[name] = value;
}

void NativeHost::eraseKey(const Text& path)
{
    const std::lock_guard guard(m_mutex);
    // The backslash keeps siblings apart: erasing A\B takes A\B\C along but not A\BC.
    std::erase_if(m_keys, [&](const auto& key) { return key.first == path || key.first.starts_with(path + u'\\'); });
}

void NativeHost::eraseValue(const Text& path, const Text& name)
{
    const std::lock_guard guard(m_mutex);
    // Throws if the key does not exist. A missing value is ignored.
    m_keys.at(path).erase(name);
}

Text NativeHost::teamKey(const Text& team)
{
    return u"Services\\RvZorv\\Parameters\\Teams\\" + team;
}

void NativeHost::writeTeam(const Text& team, const RegistryValues& values, const RegistryValues& properties)
{
    write(teamKey(team), values);
    write(teamKey(team) + u"\\Properties", properties);
}

void NativeHost::listVirtual(const Text& team, const Text& name)
{
    // The list is one string in which a zero ends each name, so adding y to "x\0" gives "x\0y\0".
    const Text earlier = std::get<Text>(readValue(teamKey(team), u"UpperBindings").value_or(Text()));
    write(teamKey(team), {{u"UpperBindings", earlier + name + u'\0'}});
}

void NativeHost::installVirtual(const Text& name, uint32_t vlanId, Protocol& protocol)
{
    // Written before the device is entered in m_protocols, which is where deviceKey looks. So
    // whoever finds the device finds its values too.
    write(keyOfDevice(name), {{u"VlanType", uint32_t{vlanId != 0}}, {u"VlanId", vlanId}});
    const std::lock_guard guard(m_mutex);
    m_protocols[name] = &protocol;
}

Status NativeHost::bind(Miniport& member, const RegistryValues& values)
{
    const Text section = u"RvZorv\\Parameters\\Adapters\\" + member.name();
    // write merges into an existing key, so values of an earlier binding would otherwise linger.
    eraseKey(u"Services\\" + section);
    write(u"Services\\" + section, values);
    return m_ndis.bind(member, section);
}

Status NativeHost::bind(Miniport& member, const Text& team, bool directBind)
{
    return bind(member, {{u"TeamGuid", team}, {u"DirectBind", uint32_t{directBind}}});
}

bool NativeHost::hasKey(const Text& path)
{
    const std::lock_guard guard(m_mutex);
    return m_keys.contains(path);
}

std::optional<RegistryValue> NativeHost::readValue(const Text& path, const Text& name)
{
    const std::lock_guard guard(m_mutex);
    const auto key = m_keys.find(path);
    if (key == m_keys.end() || !key->second.contains(name))
        return std::nullopt;
    return key->second.at(name);
}

std::optional<Text> NativeHost::deviceKey(const Text& name)
{
    const std::lock_guard guard(m_mutex);
    return m_protocols.contains(name) ? std::optional(keyOfDevice(name)) : std::nullopt;
}

Protocol& NativeHost::protocolAbove(VirtualAdapter& adapter)
{
    const std::lock_guard guard(m_mutex);
    // Throws for a name that installVirtual has not entered, so that must come before
    // VirtualAdapter::start.
    return *m_protocols.at(adapter.name());
}

void NativeHost::log(const LogEntry& entry)
{
    if (onLog)
        onLog(entry);
}

void NativeHost::fault(const std::string& description)
{
    // With a handler set, the caller goes on after the fault, so code behind a failed check has to
    // cope.
    if (onFault)
        return onFault(description);
    std::fprintf(stderr, "The driver broke a rule of NDIS. %s\n", description.c_str());
    std::abort();
}

} // namespace lab
