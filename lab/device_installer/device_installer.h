// Stands in for the Windows device installer: loads the shipped co-installer and calls it as Windows would.
// Where Wine lacks a function or knows nothing of the lab, the library's imports are pointed at stand-ins.
// Failures of the lab itself are thrown as std::runtime_error.
#pragma once

#include "lab/device_installer/device_set.h"
#include "lab/loaded_image.h"
#include "win32/library.h"

#include <prsht.h>

#include <optional>
#include <string>
#include <vector>

namespace lab {

/// One of the machine's network devices, opened as the installer opens it.
class Device {
public:
    explicit Device(const GUID& adapter);

    std::wstring name() { return text(SPDRP_FRIENDLYNAME); }
    std::wstring text(DWORD property);
    HDEVINFO set() const { return m_set.get(); }
    SP_DEVINFO_DATA* data() { return &m_data; }

private:
    DeviceSet m_set;
    SP_DEVINFO_DATA m_data{};
};

/// The loaded rvCoTeam.dll. Any thread may use it; it must outlive the pages that it made.
class CoInstaller {
public:
    CoInstaller();

    HMODULE module() const { return m_library.get(); }

    /// The bare call of tkCoTeamInstaller. The device may be null, and has no class install parameters.
    DWORD call(DI_FUNCTION function, Device* device) const;

    /// DIF_ADDPROPERTYPAGE_ADVANCED, with the pages that other installers listed before. Answers the whole list.
    /// The caller shows the pages or destroys them.
    std::vector<HPROPSHEETPAGE> addPages(Device& device, const std::vector<HPROPSHEETPAGE>& listed = {}) const;

    /// DIF_NEWDEVICEWIZARD_FINISHINSTALL, with the selected driver's INF file; without one no driver is selected.
    DWORD finishInstall(Device& device, const std::optional<std::wstring>& infFile) const;

    /// Points the library's import of a function at another. Answers the function that it pointed at, or null
    /// when the library does not import it.
    template <typename Function>
    Function* patchImport(const char* name, Function* replacement) const
    {
        return lab::patchImport(module(), name, replacement);
    }

private:
    Library m_library;
};

/// Shows the adapter's Properties sheet, "<name> Properties", and returns when it is closed. A "General" page stands
/// first, as in Windows; the sheet opens on the first page that the co-installer added. Initialises COM
/// (apartment-threaded) on the calling thread for the time.
void showPropertiesSheet(const CoInstaller& coInstaller, const GUID& adapter);

/// The privileged function of the first partitionable card.
GUID privilegedAdapter();

/// Writes a driver package into the folder: an INF file that names the folder, and the stand-in tkniccfg.exe.
/// Answers the INF file's path.
std::wstring writeDriverPackage(const std::wstring& folder);

/// Whether pages that subscribe from now on find WMI. Without it, nothing refreshes a page behind a test's back.
void setWmiAvailable(bool available);
/// The subscriptions to adapter events that are running in this process. One that is counted misses no later change.
unsigned wmiSubscriptions();

/// What IP Helper reports for an adapter or a virtual adapter. A member of a team has no address.
std::string ipAddressOf(const GUID& adapter);

} // namespace lab
