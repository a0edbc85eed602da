// machine_boot.exe: starts the lab machine's two kernel services, and then its hardware.
#include "lab/machine/control.h"
#include "win32/unique_resource.h"

#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

using ServiceHandle = UniqueResource<SC_HANDLE, CloseServiceHandle>;

/// The services are in wine_settings.reg. Starting a driver returns once its DriverEntry has.
void startService(const char* name)
{
    const ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    const ServiceHandle service(OpenServiceA(manager.get(), name, SERVICE_START));
    if (!service || !StartServiceW(service.get(), 0, nullptr))
        throw std::runtime_error(std::string(name) + ".sys did not start: error " + std::to_string(GetLastError()));
}

} // namespace

int main()
{
    try {
        startService("LabBus");
        startService("RvZorv");
        lab::restartHardware();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
