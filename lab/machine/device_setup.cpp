/*
 * Runs the setup program as a child process and blocks until it exits; a failed start or a nonzero
 * exit code becomes an exception.
 */
#include "lab/machine/device_setup.h"

#include "win32/handle.h"

#include <stdexcept>

namespace lab {

void installDevices()
{
    // CreateProcessW may write to its command line, so this is an array of its own and not a
    // literal.
    wchar_t command[] = L"labsetup.exe";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        throw std::runtime_error("labsetup.exe did not start");
    const Handle process(started.hProcess);
    const Handle thread(started.hThread);

    DWORD exitCode = 0;
    WaitForSingleObject(process.get(), INFINITE);
    if (!GetExitCodeProcess(process.get(), &exitCode) || exitCode != 0)
        throw std::runtime_error("labsetup.exe failed");
}

} // namespace lab
