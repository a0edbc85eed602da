// A card's SPI flash chip, with the controller and the hardware semaphore through which software reaches it.
//
// Like the real part it is silent about misuse: an opcode sent while it is busy, without write enable or with the
// wrong number of address bytes, and an erase of a protected sector, simply do nothing.
#pragma once

#include "lab/adapter/flash_state.h"

#include <optional>
#include <span>

namespace lab {

class SpiFlash {
public:
    /// The cells, flashSize bytes, outlive the chip. It starts with its blocks protected.
    explicit SpiFlash(std::span<uint8_t> cells) : m_cells(cells) {}

    /// Nothing, and false, for a register that the chip does not have.
    std::optional<uint32_t> readRegister(uint64_t address);
    bool writeRegister(uint64_t address, uint32_t value);

    /// The word commands of the adapter's driver. They fail unless the semaphore is held and the chip is idle.
    std::optional<uint32_t> readWord(uint64_t address);
    /// Only clears bits. Fails while the blocks are protected.
    bool programWord(uint64_t address, uint32_t word);

    /// FlashFault::None also frees the semaphore.
    void setFault(FlashFault fault);
    FlashState state() const;
    std::span<uint8_t> cells() const { return m_cells; }

private:
    bool takeSemaphore();
    bool canAccessWord(uint64_t address) const;
    void execute(uint32_t opcode);
    uint32_t status() const;
    void writeStatus();
    void eraseSector();

    std::span<uint8_t> m_cells;
    FlashFault m_fault = FlashFault::None;
    FlashState m_state{
        .semaphoreHeld = false, .isProtected = true, .sectorsErased = 0, .wordsProgrammed = 0, .wordsRead = 0};
    bool m_writeEnabled = false;
    uint32_t m_busyPolls = 0; ///< Status reads until the write in progress ends.
    uint32_t m_lockOwner = 0;
    uint32_t m_address = 0;
    uint32_t m_addressBytes = 0;
    uint32_t m_dataToWrite = 0;
    uint32_t m_dataRead = 0;
};

} // namespace lab
