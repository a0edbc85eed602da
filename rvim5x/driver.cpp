#include "rvim5x/driver.h"

#include "rvim5x/kernel/event_log.h"
#include "rvim5x/kernel/status.h"
#include "rvim5x/kernel/trace.h"
#include "rvim5x/miniport/miniport.h"
#include "rvim5x/protocol/protocol.h"
#include "rvim5x/team/reconfigure.h"

extern "C" NTSTATUS NTAPI DriverEntry(DRIVER_OBJECT* driver, UNICODE_STRING* registryPath)
{
    NDIS_HANDLE wrapper = nullptr;
    NdisInitializeWrapper(&wrapper, driver, registryPath, nullptr);
    rvLogInit(driver);
    rvTraceInit();

    NDIS_STATUS status = rvVirtRegister(wrapper);
    if (!failed(status))
        status = rvProtRegister();
    if (failed(status)) {
        RV_TRACE(Error, RVDBG_INIT, "registration failed: %#x", status);
        rvVirtUnload(driver);
        if (wrapper)
            NdisTerminateWrapper(wrapper, nullptr);
        return status;
    }

    rvTeamReconfigInit();
    RV_TRACE(Information, RVDBG_INIT, "loaded");
    return NDIS_STATUS_SUCCESS;
}

void NTAPI rvVirtUnload(DRIVER_OBJECT*)
{
    RV_TRACE(Information, RVDBG_UNLOAD, "unloading");

    // Deregistering the protocol unbinds the members, which takes the reconfiguration worker to destroy their
    // teams, and the miniport to halt the virtual adapters.
    rvProtUnload();
    rvTeamReconfigFree();
    rvVirtDeregister();
}

void NTAPI rvNoOp(NDIS_HANDLE) {}
