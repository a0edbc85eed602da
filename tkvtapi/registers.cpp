#include "tkvtapi/registers.h"

#include "tkvtapi/device.h"

#include <cstdio>
#include <cstring>

namespace {

bool isValidWidth(uint32_t width)
{
    return width == sizeof(uint32_t) || width == sizeof(uint64_t);
}

CommandHeader accessRecord(Command command, uint64_t address, uint32_t width)
{
    CommandHeader record{};
    record.command = command;
    record.address = address;
    record.length = width;
    record.signature = commandSignature;
    return record;
}

uint32_t readValue(HANDLE device, CommandHeader record, void* value)
{
    if (!device) {
        std::printf("pxm_ppd_read:device handle null\n");
        return commandFailed;
    }
    const uint32_t width = record.length;
    if (const DWORD error = tkvt_query_oid(device, VendorOid::Command, &record, sizeof record)) {
        std::printf("IO CONTROL FAILED = 0x%x \n", static_cast<unsigned>(error));
        return commandFailed;
    }
    if (isValidWidth(width))
        std::memcpy(value, &record.data, width);
    else
        std::printf("Bad length  %d :pxm_ppd_read\n", static_cast<int>(width));
    return record.status;
}

uint32_t writeValue(HANDLE device, CommandHeader record, const void* value)
{
    if (!device) {
        std::printf("pxm_ppd_write:device handle null\n");
        return commandFailed;
    }
    if (isValidWidth(record.length))
        std::memcpy(&record.data, value, record.length);
    else
        std::printf("%d in pxm_ppd_write\n", static_cast<int>(record.length));
    if (const DWORD error = tkvt_query_oid(device, VendorOid::Command, &record, sizeof record)) {
        std::printf("ERROR pxm_ppd_write ioctl failed ret = %d \n", static_cast<int>(error));
        return commandFailed;
    }
    return record.status;
}

} // namespace

uint32_t pxm_ppd_read(HANDLE device, uint64_t address, uint32_t width, void* value)
{
    return readValue(device, accessRecord(Command::ReadRegister, address, width), value);
}

uint32_t pxm_ppd_write(HANDLE device, uint64_t address, uint32_t width, const void* value)
{
    return writeValue(device, accessRecord(Command::WriteRegister, address, width), value);
}

uint32_t pxm_flash_read_word(HANDLE device, uint32_t address, uint32_t& word)
{
    return readValue(device, accessRecord(Command::ReadFlashWord, address, sizeof word), &word);
}

uint32_t pxm_flash_write_word(HANDLE device, uint32_t address, uint32_t word)
{
    return writeValue(device, accessRecord(Command::WriteFlashWord, address, sizeof word), &word);
}
