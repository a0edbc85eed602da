// Erasing and write-protecting the flash, through the registers of its SPI controller.
// All answer whether they succeeded; the caller does not hold the flash semaphore.
#pragma once

#include <windows.h>

#include <cstdint>

inline constexpr uint32_t flashSectorSize = 0x10000;

/// Lifts the lock on the flash's status register, unless the board holds it.
bool tk_h7h_check_write_protect(HANDLE device);

bool tk_h7h_unprotect(HANDLE device);
bool tk_h7h_protect(HANDLE device);
bool tk_h7h_erase_sector_locked(HANDLE device, uint32_t address);
