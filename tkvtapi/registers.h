// Commands that move one value to or from a chip register or a word of flash. Each answers the driver's status word,
// which is commandSucceeded for success, or commandFailed when the request itself fails.
#pragma once

#include "common/command_header.h"

#include <windows.h>

/// The width is 4 or 8 bytes.
uint32_t pxm_ppd_read(HANDLE device, uint64_t address, uint32_t width, void* value);
uint32_t pxm_ppd_write(HANDLE device, uint64_t address, uint32_t width, const void* value);

/// The caller holds the flash semaphore.
uint32_t pxm_flash_read_word(HANDLE device, uint32_t address, uint32_t& word);
uint32_t pxm_flash_write_word(HANDLE device, uint32_t address, uint32_t word);

enum class Register : uint32_t {
    FlashSemaphore = 0x0611C010,        ///< Reads 0 while another holder has it; any other value grants it.
    FlashSemaphoreRelease = 0x0611C014, ///< Reading it releases the semaphore.
    FlashLockOwner = 0x08202100,
    SpiStatus = 0x09300004,
    SpiOpcode = 0x09310004, ///< Writing it starts the operation.
    SpiAddress = 0x09310008,
    SpiWriteData = 0x0931000C,
    SpiAddressBytes = 0x09310010,
    SpiReadData = 0x09310018,
};

inline bool readRegister(HANDLE device, Register which, uint32_t& value)
{
    return pxm_ppd_read(device, static_cast<uint32_t>(which), sizeof value, &value) == commandSucceeded;
}

inline bool writeRegister(HANDLE device, Register which, uint32_t value)
{
    return pxm_ppd_write(device, static_cast<uint32_t>(which), sizeof value, &value) == commandSucceeded;
}
