// Whole regions of the flash. The layout table comes from the flash itself and may be damaged, so nothing in it is
// used before it is bounded. Flash is erased by the sector: a write reads every sector that it touches, changes the
// copy, and erases and programs them one by one.

#include "tkvtapi/device.h"
#include "tkvtapi/flash_layout.h"
#include "tkvtapi/flash_rewrite.h"
#include "tkvtapi/flash_spi.h"
#include "tkvtapi/flash_words.h"
#include "tkvtapi/heap.h"
#include "tkvtapi/tkvtapi.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

using enum tkvt_result_t;

namespace {

constexpr uint32_t divideRoundingUp(uint32_t value, uint32_t unit)
{
    return (value + unit - 1) / unit;
}

/// How much of the record the table's length covers.
size_t usedBytes(const FlashLayoutTable& table)
{
    return std::clamp<size_t>(table.header.length, sizeof table.header, sizeof table);
}

bool tk_h7h_get_flt(HANDLE device, FlashLayoutTable& table)
{
    const auto bytes = std::as_writable_bytes(std::span(&table, 1));
    return tk_h7h_read_words(device, flashLayoutAddress, bytes.first(sizeof table.header)) &&
           tk_h7h_read_words(device, flashLayoutAddress, bytes.first(usedBytes(table)));
}

std::optional<FlashLayoutEntry> TKH7HGetFlashLayoutEntry(const FlashLayoutTable& table, uint8_t region)
{
    const size_t count = (usedBytes(table) - sizeof table.header) / sizeof(FlashLayoutEntry);
    for (const FlashLayoutEntry& entry : std::span(table.entries, count)) {
        if (entry.region == region) {
            std::printf("%20s : 0x%x\n", "Region", region);
            return entry;
        }
    }
    return std::nullopt;
}

/// The region's entry, provided that the region begins at a word, ends within the flash and has room for the length.
std::optional<FlashLayoutEntry> locateRegion(HANDLE device, uint8_t region, size_t length)
{
    FlashLayoutTable table{};
    if (!tk_h7h_get_flt(device, table)) {
        std::printf("tk_h7h_get_flt Failed \n ");
        return std::nullopt;
    }
    std::printf("flt_len = 0x%x\n", table.header.length);
    const auto entry = TKH7HGetFlashLayoutEntry(table, region);
    if (!entry) {
        std::printf("TKH7HGetFlashLayoutEntry Failed \n ");
        return std::nullopt;
    }
    const bool fits = entry->start % sizeof(uint32_t) == 0 && uint64_t{entry->start} + entry->size <= flashSize &&
                      length <= entry->size;
    return fits ? entry : std::nullopt;
}

bool TKH7HReadFlashRegion(HANDLE device, uint8_t region, std::span<std::byte> bytes)
{
    const auto entry = locateRegion(device, region, bytes.size());
    if (!entry)
        return false;
    std::printf("In TKH7HReadFlashRegion tmp_size = %x\n", divideRoundingUp(entry->size, sizeof(uint32_t)));
    return tk_h7h_read_words(device, entry->start, bytes);
}

/// Each sector is programmed before the next is erased, so that a failure costs one sector at most.
bool rewriteSectors(HANDLE device, uint32_t address, std::span<const std::byte> image)
{
    bool written = tk_h7h_unprotect(device);
    for (uint32_t offset = 0; written && offset < image.size(); offset += flashSectorSize) {
        written = tk_h7h_erase_sector_locked(device, address + offset) &&
                  tk_h7h_write_bytes(device, address + offset, image.subspan(offset, flashSectorSize));
    }
    tk_h7h_protect(device);
    return written;
}

/// The bytes from the start of the address's sector to the end of the last sector that the length reaches.
uint32_t sizeOfSectors(uint32_t address, size_t length)
{
    return divideRoundingUp(address % flashSectorSize + length, flashSectorSize) * flashSectorSize;
}

bool readSectors(HANDLE device, uint8_t region, size_t length, FlashRewrite& rewrite)
{
    const auto entry = locateRegion(device, region, length);
    if (!entry)
        return false;
    const uint32_t size = sizeOfSectors(entry->start, length);
    auto sectors = allocate<std::byte>(size);
    if (!sectors || !tk_h7h_read_bytes(device, entry->start - entry->start % flashSectorSize, {sectors.get(), size}))
        return false;
    rewrite.regionStart = entry->start;
    rewrite.sectors = std::move(sectors);
    return true;
}

bool TKH7HWriteFlashRegion(HANDLE device, uint8_t region, std::span<const std::byte> bytes, FlashRewrite& rewrite)
{
    // The last attempt's device may have vanished with the semaphore, which even an empty read breaks.
    if (std::exchange(rewrite.attempted, true) && !tk_h7h_read_words(device, 0, {}))
        return false;
    if (!tk_h7h_check_write_protect(device))
        return false;
    if (!rewrite.sectors && !readSectors(device, region, bytes.size(), rewrite))
        return false;

    const uint32_t offset = rewrite.regionStart % flashSectorSize;
    const std::span image(rewrite.sectors.get(), sizeOfSectors(rewrite.regionStart, bytes.size()));
    const std::span changed = image.subspan(offset, bytes.size());
    std::ranges::copy(bytes, changed.begin());
    // A worn sector fails silently, so what was written is read back.
    return rewriteSectors(device, rewrite.regionStart - offset, image) &&
           tk_h7h_read_bytes(device, rewrite.regionStart, changed) && std::ranges::equal(changed, bytes);
}

template <typename Transfer>
tkvt_result_t transferSettings(const GUID& adapter, const void* buffer, Transfer transfer)
{
    Device device;
    if (tkvt_open_device(adapter, device) != ERROR_SUCCESS)
        return OpenDeviceFailed;
    return !buffer || transfer(device.get()) ? Success : FlashAccessFailed;
}

} // namespace

tkvt_result_t tkvt_read_npar_flash(const GUID* adapter, uint32_t length, void* buffer)
{
    return transferSettings(*adapter, buffer, [&](HANDLE device) {
        return TKH7HReadFlashRegion(device, partitionSettingsRegion, {static_cast<std::byte*>(buffer), length});
    });
}

tkvt_result_t tkvt_write_npar_flash(const GUID* adapter, uint32_t length, const void* buffer, FlashRewrite* rewrite)
{
    FlashRewrite onlyAttempt;
    return transferSettings(*adapter, buffer, [&](HANDLE device) {
        return TKH7HWriteFlashRegion(device, partitionSettingsRegion, {static_cast<const std::byte*>(buffer), length},
                                     rewrite ? *rewrite : onlyAttempt);
    });
}
