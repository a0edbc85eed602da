#include "lab/machine/wine_host.h"

#include "lab/machine/machine_files.h"
#include "lab/machine/registry_layout.h"
#include "win32/fixed_text.h"
#include "win32/guid_text.h"
#include "win32/registry_key.h"

#include <fstream>
#include <sstream>

namespace lab {
namespace {

constexpr size_t hostsInSubnet = 254;

RegistryKey openKey(const Text& path)
{
    return RegistryKey::open(HKEY_LOCAL_MACHINE, controlSetKey + toWide(path));
}

} // namespace

void writeToLog(const std::string& line)
{
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    // Opened and closed for each line, so that earlier lines are in the file if the process dies.
    std::ofstream(logFile, std::ios::app | std::ios::binary) << line << '\n';
}

bool WineHost::hasKey(const Text& path)
{
    return static_cast<bool>(openKey(path));
}

std::optional<RegistryValue> WineHost::readValue(const Text& path, const Text& name)
{
    const RegistryKey key = openKey(path);
    const std::wstring valueName = toWide(name);
    // The type is found by trial: number, then text, then a list of strings. A value of another
    // type gives nothing.
    if (const auto number = key.readNumber(valueName.c_str()))
        return static_cast<uint32_t>(*number);
    if (const auto text = key.readText(valueName.c_str()))
        return toText(*text);

    DWORD size = 0;
    if (RegGetValueW(key.get(), nullptr, valueName.c_str(), RRF_RT_REG_MULTI_SZ, nullptr, nullptr, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // The size is in bytes, so 12 bytes make 6 characters. The zeros that separate and end the
    // strings stay in the text.
    Text strings(size / sizeof(char16_t), u'\0');
    if (RegGetValueW(key.get(), nullptr, valueName.c_str(), RRF_RT_REG_MULTI_SZ, nullptr, strings.data(), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return strings;
}

std::optional<Text> WineHost::deviceKey(const Text& name)
{
    // Relative to the control set, as hasKey expects: Services\{GUID}\Parameters.
    const Text path = toText(parametersKey(guidToText(guidOf(name))).substr(controlSetKey.size()));
    return hasKey(path) ? std::optional(path) : std::nullopt;
}

Protocol& WineHost::protocolAbove(VirtualAdapter& adapter)
{
    const std::lock_guard lock(m_mutex);
    // An adapter that starts again gets its earlier protocol back, with its counts.
    for (UpperProtocol& protocol : m_protocols) {
        if (&protocol.adapter() == &adapter)
            return protocol;
    }
    // Host numbers run from 1 to 254: the first protocol gets 1, the 254th gets 254, and the next
    // gets 1 again.
    return m_protocols.emplace_back(adapter, m_protocols.size() % hostsInSubnet + 1);
}

void WineHost::log(const LogEntry& entry)
{
    DriverEvent event{entry.id, {}};
    copyText(event.insertion, toWide(entry.text));
    // The file gets the id alone, such as "event 0x1f"; the text is kept in the event list.
    writeToLog((std::ostringstream() << "event " << std::showbase << std::hex << entry.id).str());
    const std::lock_guard lock(m_mutex);
    m_events.push_back(event);
}

void WineHost::fault(const std::string& description)
{
    writeToLog("driver fault: " + description);
    // The checker can call this with its own mutex held, so it must not call back into the
    // checker.
    ++m_faults;
}

std::vector<UpperProtocol*> WineHost::protocols()
{
    const std::lock_guard lock(m_mutex);
    std::vector<UpperProtocol*> all;
    for (UpperProtocol& protocol : m_protocols)
        all.push_back(&protocol);
    return all;
}

UpperProtocol* WineHost::findProtocol(const GUID& virtualAdapter)
{
    for (UpperProtocol* protocol : protocols()) {
        if (protocol->guid() == virtualAdapter)
            return protocol;
    }
    return nullptr;
}

std::vector<DriverEvent> WineHost::events()
{
    const std::lock_guard lock(m_mutex);
    return m_events;
}

} // namespace lab
