#include "lab/adapter/spi_flash.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace lab {
namespace {

namespace Register {
constexpr uint64_t TakeSemaphore = 0x0611C010;
constexpr uint64_t ReleaseSemaphore = 0x0611C014;
constexpr uint64_t LockOwner = 0x08202100;
constexpr uint64_t ControllerStatus = 0x09300004;
constexpr uint64_t Opcode = 0x09310004;
constexpr uint64_t Address = 0x09310008;
constexpr uint64_t DataToWrite = 0x0931000C;
constexpr uint64_t AddressBytes = 0x09310010;
constexpr uint64_t DataRead = 0x09310018;
} // namespace Register

namespace Opcode {
constexpr uint32_t WriteStatus = 1;
constexpr uint32_t ReadStatus = 5;
constexpr uint32_t WriteEnable = 6;
constexpr uint32_t EraseSector = 0xD8;
} // namespace Opcode

namespace Status {
constexpr uint32_t WriteInProgress = 0x01;
constexpr uint32_t WriteEnabled = 0x02;
constexpr uint32_t Protected = 0x08;
constexpr uint32_t Locked = 0x80;
} // namespace Status

constexpr uint32_t controllerDone = 2;
constexpr uint32_t sectorAddressBytes = 3;
constexpr uint32_t pollsPerWrite = 2;

} // namespace

std::optional<uint32_t> SpiFlash::readRegister(uint64_t address)
{
    switch (address) {
    case Register::TakeSemaphore:
        return takeSemaphore();
    case Register::ReleaseSemaphore:
        m_state.semaphoreHeld = false;
        return 0;
    case Register::LockOwner:
        return m_lockOwner;
    case Register::ControllerStatus:
        return controllerDone;
    case Register::DataRead:
        return m_dataRead;
    default:
        return std::nullopt;
    }
}

bool SpiFlash::writeRegister(uint64_t address, uint32_t value)
{
    switch (address) {
    case Register::LockOwner:
        m_lockOwner = value;
        return true;
    case Register::Opcode:
        execute(value);
        return true;
    case Register::Address:
        m_address = value;
        return true;
    case Register::DataToWrite:
        m_dataToWrite = value;
        return true;
    case Register::AddressBytes:
        m_addressBytes = value;
        return true;
    default:
        return false;
    }
}

std::optional<uint32_t> SpiFlash::readWord(uint64_t address)
{
    if (!canAccessWord(address))
        return std::nullopt;
    uint32_t word = 0;
    std::memcpy(&word, &m_cells[address], sizeof word);
    ++m_state.wordsRead;
    return word;
}

bool SpiFlash::programWord(uint64_t address, uint32_t word)
{
    if (!canAccessWord(address) || m_state.isProtected)
        return false;
    for (uint8_t& cell : m_cells.subspan(address, sizeof word)) {
        cell &= static_cast<uint8_t>(word);
        word >>= 8;
    }
    ++m_state.wordsProgrammed;
    return true;
}

void SpiFlash::setFault(FlashFault fault)
{
    m_fault = fault;
    if (fault == FlashFault::WritesDisabled || fault == FlashFault::ProtectionStuck)
        m_state.isProtected = true;
    if (fault == FlashFault::None)
        m_state.semaphoreHeld = false;
}

FlashState SpiFlash::state() const
{
    return m_state;
}

bool SpiFlash::takeSemaphore()
{
    return m_fault != FlashFault::SemaphoreBusy && !std::exchange(m_state.semaphoreHeld, true);
}

bool SpiFlash::canAccessWord(uint64_t address) const
{
    return m_state.semaphoreHeld && m_busyPolls == 0 && address % sizeof(uint32_t) == 0 && address < m_cells.size();
}

void SpiFlash::execute(uint32_t opcode)
{
    if (m_addressBytes != (opcode == Opcode::EraseSector ? sectorAddressBytes : 0))
        return;
    if (opcode == Opcode::ReadStatus) {
        m_dataRead = status();
        m_busyPolls -= m_busyPolls > 0 ? 1 : 0;
        return;
    }
    if (m_busyPolls > 0)
        return;

    // Every other opcode, write disable among them, uses up the write enable.
    const bool mayWrite = m_writeEnabled;
    m_writeEnabled = opcode == Opcode::WriteEnable;
    if (mayWrite && opcode == Opcode::WriteStatus)
        writeStatus();
    else if (mayWrite && opcode == Opcode::EraseSector)
        eraseSector();
}

uint32_t SpiFlash::status() const
{
    return (m_busyPolls > 0 ? Status::WriteInProgress : 0) | (m_writeEnabled ? Status::WriteEnabled : 0) |
           (m_state.isProtected ? Status::Protected : 0) | (m_fault == FlashFault::WritesDisabled ? Status::Locked : 0);
}

void SpiFlash::writeStatus()
{
    m_busyPolls = pollsPerWrite;
    if (m_fault != FlashFault::WritesDisabled && m_fault != FlashFault::ProtectionStuck)
        m_state.isProtected = (m_dataToWrite & Status::Protected) != 0;
}

void SpiFlash::eraseSector()
{
    if (m_state.isProtected || m_fault == FlashFault::EraseIgnored || m_address >= m_cells.size())
        return;
    m_busyPolls = pollsPerWrite;
    std::ranges::fill(m_cells.subspan(m_address - m_address % flashSectorSize, flashSectorSize), erasedByte);
    ++m_state.sectorsErased;
}

} // namespace lab
