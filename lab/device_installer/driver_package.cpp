#include "lab/device_installer/device_installer.h"

#include "win32/handle.h"

namespace lab {

std::wstring writeDriverPackage(const std::wstring& folder)
{
    CreateDirectoryW(folder.c_str(), nullptr);

    // The search path has the system directory before the lab's, and a copy may already be there.
    wchar_t labPath[4 * MAX_PATH]{};
    wchar_t tool[MAX_PATH]{};
    GetEnvironmentVariableW(L"WINEPATH", labPath, std::size(labPath));
    require(SearchPathW(labPath, L"tkniccfg.exe", nullptr, std::size(tool), tool, nullptr) &&
                CopyFileW(tool, (folder + L"\\tkniccfg.exe").c_str(), FALSE),
            "copy tkniccfg.exe into the driver package");

    const std::wstring text = L"\uFEFF[Version]\r\nSignature = \"$Windows NT$\"\r\nClass = Net\r\n\r\n"
                              L"[CoInstallerInfo]\r\nInfInstallDirectory = \"" +
                              folder + L"\"\r\n";
    std::wstring path = folder + L"\\tkndnic.inf";
    const Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    require(WriteFile(file.get(), text.data(), text.size() * sizeof(wchar_t), &written, nullptr), "write the INF file");
    return path;
}

} // namespace lab
