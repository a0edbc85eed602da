#include "installer/diagnostics/san_topology.h"

#include "installer/outside/tksdm.h"
#include "win32/ansi_text.h"
#include "win32/fixed_text.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int maxAdapters = 31;

class OpenDevice {
public:
    explicit OpenDevice(int index) : m_open(SDOpenDevice(index, &m_handle) == sdSucceeded) {}
    OpenDevice(const OpenDevice&) = delete;
    OpenDevice& operator=(const OpenDevice&) = delete;

    ~OpenDevice()
    {
        if (m_open)
            SDCloseDevice(m_handle);
    }

    explicit operator bool() const { return m_open; }
    SdHandle handle() const { return m_handle; }

private:
    SdHandle m_handle{};
    bool m_open;
};

std::wstring wwnText(const Wwn& wwn)
{
    char text[sizeof "00:00:00:00:00:00:00:00"];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X:%02X:%02X", wwn[0], wwn[1], wwn[2], wwn[3], wwn[4],
                  wwn[5], wwn[6], wwn[7]);
    return ansiToWide(text);
}

size_t findOrAppend(std::vector<TargetRecord>& targets, const std::wstring& wwn)
{
    const size_t position = std::ranges::find(targets, wwn, &TargetRecord::wwn) - targets.begin();
    if (position == targets.size())
        targets.push_back({wwn});
    return position;
}

void readPort(SdHandle device, uint16_t port, HbaRecord& adapter, std::vector<TargetRecord>& targets)
{
    HbaPortProperty property{};
    if (SDGetHbaDevicePortProperty(device, port, &property) != sdSucceeded)
        return;
    adapter.portWwn = wwnText(property.wwn);

    for (int index = 0; index < property.targetCount; ++index) {
        DiscTargetProperty target{};
        if (SDGetDiscTargetProperty(device, port, index, sdTargetSelector, &target) == sdSucceeded)
            adapter.linkedTargets.push_back(findOrAppend(targets, wwnText(target.wwn)));
    }
}

void readAdapter(SdHandle device, SanTopology& san)
{
    HbaNodeProperty node{};
    if (SDGetHbaDeviceNodeProperty(device, &node) != sdSucceeded)
        return;

    HbaRecord& adapter = san.adapters.emplace_back();
    adapter.model = ansiToWide(textOf(node.model));
    adapter.adapterWwn = wwnText(node.wwn);
    adapter.secondText = ansiToWide(textOf(node.secondText));
    adapter.thirdText = ansiToWide(textOf(node.thirdText));
    for (uint16_t port = 0; port < node.portCount; ++port)
        readPort(device, port, adapter, san.targets);
}

} // namespace

SanTopology discoverSan()
{
    SanTopology san;
    for (int index = 0; index < maxAdapters; ++index) {
        if (const OpenDevice device(index); device)
            readAdapter(device.handle(), san);
    }
    return san;
}
