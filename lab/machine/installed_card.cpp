/*
 * Brings a described card to life and lists its functions as devices. For a converged card the
 * constructor maps a flash file named after the bus, fills it with a factory image when it is new,
 * and builds the card on those bytes; other kinds have no flash. Each listed device combines what
 * the card says about a function with the description, whose texts, where given, replace the
 * derived ones.
 */
#include "lab/machine/installed_card.h"

#include "lab/adapter/flash_image.h"
#include "lab/machine/machine_files.h"
#include "win32/ansi_text.h"
#include "win32/fixed_text.h"
#include "win32/handle.h"

#include <algorithm>
#include <stdexcept>

namespace lab {
namespace {

struct Model {
    const char* name;
    const char* hardwareId;
};

// The type matters only for a converged card; each other kind has one model for all its functions.
Model modelOf(CardKind kind, PciFunctionType type)
{
    if (kind == CardKind::Plain)
        return {"Tarvik 10GbE Adapter", R"(PCI\VEN_7E2D&DEV_8010)"};
    if (kind == CardKind::Older)
        return {"Tarvik Classic Adapter", R"(PCI\VEN_7E2D&DEV_8000)"};
    if (kind == CardKind::Foreign)
        return {"Example Gigabit Adapter", R"(PCI\VEN_7E57&DEV_0001)"};
    if (type == PciFunctionType::Iscsi)
        return {"Tarvik iSCSI Adapter", R"(PCI\VEN_7E2D&DEV_8021)"};
    if (type == PciFunctionType::Fcoe)
        return {"Tarvik FCoE Adapter", R"(PCI\VEN_7E2D&DEV_8022)"};
    return {"Tarvik Converged Adapter", R"(PCI\VEN_7E2D&DEV_8020)"};
}

// Bus 3, function 1 gives 0x7E2D0301 as the first field. Nothing else goes in, so a function keeps
// its GUID across power cycles while its card stays on the same bus.
GUID guidAt(uint32_t bus, uint32_t function)
{
    return {0x7E2D0000 | bus << 8 | function, 0x1AB0, 0x4000, {0x80, 0x00, 0x5A, 0x4F, 0x52, 0x56, 0x00, 0x01}};
}

std::span<uint8_t> cellsAt(void* view)
{
    return {static_cast<uint8_t*>(view), flashSize};
}

} // namespace

// The order of the members matters: the flash is mapped before the card that uses its bytes, and
// unmapped after the card is gone.
InstalledCard::InstalledCard(const CardDescription& description)
    : m_description(description),
      m_flash(description.kind == CardKind::Converged ? mapFlash(description) : FlashView()),
      m_card(m_flash ? Card(description.bus, cellsAt(m_flash.get())) : Card(description.bus))
{
}

InstalledCard::FlashView InstalledCard::mapFlash(const CardDescription& description)
{
    CreateDirectoryA(flashFolder, nullptr);
    const std::string path = std::string(flashFolder) + "\\bus" + std::to_string(description.bus) + ".bin";
    const Handle file(
        CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr));
    // With OPEN_ALWAYS the last error tells whether the file was there, so it must be read before
    // another call changes it.
    const bool isNew = GetLastError() != ERROR_ALREADY_EXISTS;
    const Handle mapping(file ? CreateFileMappingW(file.get(), nullptr, PAGE_READWRITE, 0, flashSize, nullptr)
                              : nullptr);
    // The mapping has stretched a new, empty file to flashSize. A failure in a step above ends
    // here as a null view. The view stays valid after both handles close on return.
    FlashView view(MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, flashSize));
    if (!view)
        throw std::runtime_error("cannot map " + path);

    if (isNew) {
        std::array<Personality, maxPciFunctions> personalities{};
        std::ranges::transform(description.functions, personalities.begin(), &FunctionDescription::personality);
        writeFactoryImage(cellsAt(view.get()), description.featureMask, personalities);
    }
    return view;
}

std::vector<PciDevice> InstalledCard::devices() const
{
    std::vector<PciDevice> devices;
    for (uint32_t function = 0; function < maxPciFunctions; ++function) {
        if (m_card.typeOf(function) != PciFunctionType::None)
            devices.push_back(describe(function));
    }
    return devices;
}

PciDevice InstalledCard::describe(uint32_t function) const
{
    const FunctionDescription& wanted = m_description.functions[function];
    const PciFunctionType type = m_card.typeOf(function);
    const Model model = modelOf(m_description.kind, type);
    const std::string bus = std::to_string(m_description.bus);
    const std::string number = std::to_string(function);
    const std::string location = "PCI bus " + bus + ", device 0, function " + number;

    PciDevice device{};
    device.guid = guidAt(m_description.bus, function);
    device.kind = m_description.kind;
    device.deviceClass = type == PciFunctionType::Nic ? DeviceClass::Network : DeviceClass::Storage;
    device.bus = m_description.bus;
    device.function = function;
    device.port = portOf(function);
    device.driverVersion = m_description.driverVersion;
    device.permanentAddress = permanentAddressOf(m_description.bus, function);
    device.linkUp = true;
    device.enabled = !wanted.disabled;

    std::string name = model.name;
    // On bus 3, function 1 of a converged card gets "#3.1" and a card without flash just "#3";
    // storage devices get no number.
    if (device.deviceClass == DeviceClass::Network)
        name += " #" + bus + (m_flash ? "." + number : "");
    copyText(device.name, ansiToWide(name));
    copyText(device.hardwareId, ansiToWide(wanted.hardwareId.empty() ? model.hardwareId : wanted.hardwareId));
    copyText(device.location, ansiToWide(wanted.location.empty() ? location : wanted.location));
    return device;
}

} // namespace lab
