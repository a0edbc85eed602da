// The trace provider rvdrv, which writes to the kernel debugger. It is off unless the driver's parameters hold
// "TraceFlags" when it loads; "TraceLevel" then limits the detail. Nothing on the data path traces.
#pragma once

#include "rvim5x/kernel/text.h"

enum TraceFlag : uint32_t {
    RVDBG_GENERAL = 0x1,
    RVDBG_PNP = 0x2,
    RVDBG_POWER = 0x4,
    RVDBG_COUNT = 0x8,
    RVDBG_CONFIG = 0x10,
    RVDBG_INTR = 0x20,
    RVDBG_UNLOAD = 0x40,
    RVDBG_REQUEST = 0x80,
    RVDBG_INIT = 0x100,
    RVDBG_RX = 0x200,
    RVDBG_TX = 0x400,
    RVDBG_TOE = 0x800,
    RVDBG_HAL = 0x1000,
    RVDBG_LRO = 0x2000,
    RVDBG_TOE_TX = 0x4000,
    RVDBG_PEXQ = 0x8000,
    RVDBG_TEAM = 0x10000,
    RVDBG_LACP = 0x20000,
};

enum class TraceLevel : uint32_t { Error = 2, Warning = 3, Information = 4 };

/// PASSIVE_LEVEL.
void rvTraceInit();
bool rvTraceEnabled(TraceLevel level, TraceFlag flag);

/// The arguments are not evaluated while the message is off.
#define RV_TRACE(level, flag, format, ...)                                                                             \
    do {                                                                                                               \
        if (rvTraceEnabled(TraceLevel::level, flag))                                                                   \
            DbgPrint("rvdrv: %s: " format "\n", __func__ __VA_OPT__(, ) __VA_ARGS__);                                  \
    } while (false)

/// A name in narrow characters, because the debugger cannot format wide ones at DISPATCH_LEVEL.
class TraceName {
public:
    void assign(Text name);
    const char* text() const { return m_text; }

private:
    char m_text[64] = {};
};
