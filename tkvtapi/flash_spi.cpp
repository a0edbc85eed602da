#include "tkvtapi/flash_spi.h"

#include "tkvtapi/flash_words.h"
#include "tkvtapi/registers.h"

#include <cstdio>

namespace {

enum class Opcode : uint32_t { WriteStatus = 1, WriteDisable = 4, ReadStatus = 5, WriteEnable = 6, EraseSector = 0xD8 };

namespace FlashStatus {
constexpr uint32_t WriteInProgress = 0x01;
constexpr uint32_t BlockProtection = 0x08;
constexpr uint32_t StatusWriteDisabled = 0x80;
} // namespace FlashStatus

constexpr uint32_t controllerDone = 0x2;
constexpr uint32_t sectorAddressBytes = 3;
constexpr int maxPolls = 20'000'000;

bool tk_h7h_wait_spi_done(HANDLE device)
{
    uint32_t status = 0;
    for (int poll = 0; poll < maxPolls && readRegister(device, Register::SpiStatus, status); ++poll) {
        if (status & controllerDone)
            return true;
    }
    return false;
}

bool run(HANDLE device, Opcode opcode)
{
    return writeRegister(device, Register::SpiOpcode, static_cast<uint32_t>(opcode)) && tk_h7h_wait_spi_done(device);
}

bool sendNoAddress(HANDLE device)
{
    return writeRegister(device, Register::SpiAddressBytes, 0);
}

bool tk_h7h_read_status(HANDLE device, uint32_t& status)
{
    return run(device, Opcode::ReadStatus) && readRegister(device, Register::SpiReadData, status);
}

bool tk_h7h_read_status_locked(HANDLE device, uint32_t& status)
{
    const FlashLock lock = tk_h7h_flash_lock(device);
    return lock && tk_h7h_read_status(device, status);
}

bool tk_h7h_wait_ready(HANDLE device)
{
    if (!sendNoAddress(device))
        return false;
    uint32_t status = 0;
    for (int poll = 0; poll < maxPolls && tk_h7h_read_status(device, status); ++poll) {
        if (!(status & FlashStatus::WriteInProgress))
            return true;
    }
    return false;
}

bool tk_h7h_write_enable(HANDLE device)
{
    return sendNoAddress(device) && run(device, Opcode::WriteEnable);
}

bool tk_h7h_write_disable(HANDLE device)
{
    return run(device, Opcode::WriteDisable);
}

bool tk_h7h_write_status(HANDLE device, uint32_t status)
{
    return tk_h7h_write_enable(device) && writeRegister(device, Register::SpiWriteData, status) &&
           run(device, Opcode::WriteStatus) && tk_h7h_wait_ready(device);
}

/// Leaves writing disabled whatever became of the status.
bool writeFinalStatus(HANDLE device, uint32_t status)
{
    const bool written = tk_h7h_write_status(device, status);
    return tk_h7h_write_disable(device) && written;
}

bool tk_h7h_erase_sector(HANDLE device, uint32_t address)
{
    if (tk_h7h_write_enable(device) && writeRegister(device, Register::SpiAddress, address) &&
        writeRegister(device, Register::SpiAddressBytes, sectorAddressBytes) && run(device, Opcode::EraseSector))
        return tk_h7h_wait_ready(device);
    sendNoAddress(device);
    return false;
}

} // namespace

bool tk_h7h_check_write_protect(HANDLE device)
{
    uint32_t status = 0;
    if (!tk_h7h_read_status_locked(device, status))
        return false;
    if (!(status & FlashStatus::StatusWriteDisabled))
        return true;
    if (!writeFinalStatus(device, status & ~FlashStatus::StatusWriteDisabled) ||
        !tk_h7h_read_status_locked(device, status))
        return false;
    if (status & FlashStatus::StatusWriteDisabled) {
        std::fputs("Flash writes are disabled on this board!!!\n", stderr);
        return false;
    }
    return true;
}

bool tk_h7h_unprotect(HANDLE device)
{
    // A flash that stays protected ignores erasing and programming without a word, so the status is read back.
    uint32_t status = 0;
    return tk_h7h_write_status(device, 0) && tk_h7h_read_status_locked(device, status) &&
           !(status & FlashStatus::BlockProtection) && tk_h7h_write_enable(device);
}

bool tk_h7h_protect(HANDLE device)
{
    // A status that cannot be read is no reason to leave the flash unprotected.
    uint32_t status = 0;
    if (!tk_h7h_read_status_locked(device, status))
        status = 0;
    return writeFinalStatus(device, status | FlashStatus::BlockProtection);
}

bool tk_h7h_erase_sector_locked(HANDLE device, uint32_t address)
{
    const FlashLock lock = tk_h7h_flash_lock(device);
    if (lock && tk_h7h_erase_sector(device, address))
        return true;
    std::printf("\nRom Erase Sector wait failed!!!\n");
    return false;
}
