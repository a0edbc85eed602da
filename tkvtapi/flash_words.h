// Reading and programming the flash. The firmware and the adapter's driver use it too, so each function holds the
// hardware semaphore for its own run of words. All answer whether they succeeded.
#pragma once

#include "win32/unique_resource.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>

void releaseFlashSemaphore(HANDLE device);

using FlashLock = UniqueResource<HANDLE, releaseFlashSemaphore>;

/// Empty when the semaphore stays taken.
[[nodiscard]] FlashLock tk_h7h_flash_lock(HANDLE device);

bool tk_h7h_read_word(HANDLE device, uint32_t address, uint32_t& word);
bool tk_h7h_read_bytes(HANDLE device, uint32_t address, std::span<std::byte> bytes);

/// Like tk_h7h_read_bytes, but breaks a semaphore that stays taken: its holder may have died.
bool tk_h7h_read_words(HANDLE device, uint32_t address, std::span<std::byte> bytes);

/// Programming only clears bits: the range must be erased, and the flash unprotected.
bool tk_h7h_write_bytes(HANDLE device, uint32_t address, std::span<const std::byte> bytes);
