// labbus.sys. The lab's ndis.sys is an ordinary DLL, so it needs a driver to load it and to own its devices.
#include <ntddk.h>

extern "C" bool LabStartMachine(DRIVER_OBJECT* driver);

extern "C" NTSTATUS NTAPI DriverEntry(DRIVER_OBJECT* driver, UNICODE_STRING*)
{
    return LabStartMachine(driver) ? STATUS_SUCCESS : STATUS_UNSUCCESSFUL;
}
