#include "tkvtapi/flash_words.h"

#include "tkvtapi/registers.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int maxSemaphoreReads = 200'001;
constexpr uint32_t lockOwnerId = 0x06A106A1;
constexpr uint32_t erasedWord = 0xFFFFFFFF;

/// The caller holds the semaphore.
bool readRun(HANDLE device, uint32_t address, std::span<std::byte> bytes)
{
    for (size_t offset = 0; offset < bytes.size(); offset += sizeof(uint32_t)) {
        uint32_t word = erasedWord;
        if (pxm_flash_read_word(device, address + offset, word) != commandSucceeded)
            return false;
        std::memcpy(&bytes[offset], &word, std::min(sizeof word, bytes.size() - offset));
    }
    return true;
}

} // namespace

void releaseFlashSemaphore(HANDLE device)
{
    uint32_t ignored = 0;
    readRegister(device, Register::FlashSemaphoreRelease, ignored);
}

FlashLock tk_h7h_flash_lock(HANDLE device)
{
    for (int attempt = 0; attempt < maxSemaphoreReads; ++attempt) {
        uint32_t granted = 0;
        if (readRegister(device, Register::FlashSemaphore, granted) && granted) {
            writeRegister(device, Register::FlashLockOwner, lockOwnerId);
            return FlashLock(device);
        }
    }
    return {};
}

bool tk_h7h_read_word(HANDLE device, uint32_t address, uint32_t& word)
{
    return tk_h7h_read_bytes(device, address, std::as_writable_bytes(std::span(&word, 1)));
}

bool tk_h7h_read_bytes(HANDLE device, uint32_t address, std::span<std::byte> bytes)
{
    const FlashLock lock = tk_h7h_flash_lock(device);
    return lock && readRun(device, address, bytes);
}

bool tk_h7h_read_words(HANDLE device, uint32_t address, std::span<std::byte> bytes)
{
    if (const FlashLock lock = tk_h7h_flash_lock(device))
        return readRun(device, address, bytes);
    releaseFlashSemaphore(device);
    return tk_h7h_read_bytes(device, address, bytes);
}

bool tk_h7h_write_bytes(HANDLE device, uint32_t address, std::span<const std::byte> bytes)
{
    const FlashLock lock = tk_h7h_flash_lock(device);
    if (!lock)
        return false;
    for (size_t offset = 0; offset < bytes.size(); offset += sizeof(uint32_t)) {
        uint32_t word = erasedWord;
        std::memcpy(&word, &bytes[offset], std::min(sizeof word, bytes.size() - offset));
        if (word != erasedWord && pxm_flash_write_word(device, address + offset, word) != commandSucceeded)
            return false;
    }
    return true;
}
