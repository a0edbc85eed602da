#include "lab/install_host/san.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int sdFailed = 1;
/// Keeps a caller from getting away with an index in place of a handle.
constexpr SdHandle firstHandle = 1000;
/// The one selector that the stand-in answers. It is not taken from the product, so that a change there shows.
constexpr int answeredSelector = 2;

San san;

const SanAdapter& adapterOf(SdHandle device)
{
    return san.adapters.at(device - firstHandle);
}

} // namespace

San& labSan()
{
    return san;
}

int SDOpenDevice(int index, SdHandle* device)
{
    if (!san.adapters.contains(index))
        return sdFailed;
    ++san.openHandles;
    *device = firstHandle + index;
    return sdSucceeded;
}

int SDGetHbaDeviceNodeProperty(SdHandle device, HbaNodeProperty* node)
{
    const SanAdapter& adapter = adapterOf(device);
    if (!adapter.readable)
        return sdFailed;
    adapter.model.copy(node->model, sizeof node->model);
    // Unterminated, so that whoever overruns the model shows it.
    std::fill_n(node->secondText, sizeof node->secondText, '2');
    std::fill_n(node->thirdText, sizeof node->thirdText, '3');
    node->portCount = adapter.ports.size();
    return sdSucceeded;
}

int SDGetHbaDevicePortProperty(SdHandle device, uint16_t port, HbaPortProperty* property)
{
    if (san.throwsOnPorts)
        throw std::runtime_error("tksdm was told to throw");
    const auto& found = adapterOf(device).ports.at(port);
    if (!found)
        return sdFailed;
    property->wwn = found->wwn;
    property->targetCount = found->targets.size();
    return sdSucceeded;
}

int SDGetDiscTargetProperty(SdHandle device, uint16_t port, int target, int selector, DiscTargetProperty* property)
{
    const auto& found = adapterOf(device).ports.at(port);
    const auto wwn = found ? found->targets.at(target) : std::nullopt;
    if (!wwn || selector != answeredSelector)
        return sdFailed;
    property->wwn = *wwn;
    return sdSucceeded;
}

void SDCloseDevice(SdHandle device)
{
    san.openHandles -= san.adapters.count(device - firstHandle);
}
