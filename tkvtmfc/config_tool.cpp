#include "tkvtmfc/config_tool.h"

#include "tkvtmfc/frame/application.h"
#include "win32/file_version.h"

namespace {

constexpr wchar_t toolName[] = L"\\tkniccfg.exe";

std::optional<std::wstring> selectedInfFile(HDEVINFO set, SP_DEVINFO_DATA* device)
{
    SP_DRVINFO_DATA_W driver{};
    driver.cbSize = sizeof driver;
    if (!SetupDiGetSelectedDriverW(set, device, &driver))
        return std::nullopt;

    // Only the hardware ids at its end find no room.
    SP_DRVINFO_DETAIL_DATA_W detail{};
    detail.cbSize = sizeof detail;
    if (!SetupDiGetDriverInfoDetailW(set, device, &driver, &detail, sizeof detail, nullptr) &&
        GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return std::nullopt;
    return detail.InfFileName;
}

std::optional<std::wstring> packageDirectory(const std::wstring& infFile)
{
    HINF opened = SetupOpenInfFileW(infFile.c_str(), nullptr, INF_STYLE_WIN4, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const UniqueResource<HINF, SetupCloseInfFile> inf(opened);

    INFCONTEXT line{};
    wchar_t directory[MAX_PATH];
    if (!SetupFindFirstLineW(inf.get(), L"CoInstallerInfo", L"InfInstallDirectory", &line) ||
        !SetupGetStringFieldW(&line, 1, directory, MAX_PATH, nullptr))
        return std::nullopt;
    return directory;
}

std::optional<std::wstring> systemDirectory()
{
    wchar_t directory[MAX_PATH];
    const UINT length = GetSystemDirectoryW(directory, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::nullopt;
    return directory;
}

} // namespace

void CopyAdapterConfigTool(HDEVINFO set, SP_DEVINFO_DATA* device)
{
    const auto infFile = selectedInfFile(set, device);
    const auto from = infFile ? packageDirectory(*infFile) : std::nullopt;
    const auto to = systemDirectory();
    if (!from || !to) {
        TraceOut("Cannot tell where to copy from or to: %d\n", GetLastError());
        return;
    }

    const std::wstring source = *from + toolName;
    const std::wstring destination = *to + toolName;
    const auto installedVersion = readFileVersion(destination);
    if (installedVersion && installedVersion == readFileVersion(source))
        TraceOut("No Need to copy file\n");
    else if (!CopyFileExW(source.c_str(), destination.c_str(), nullptr, nullptr, nullptr, 0))
        TraceOut("Copying failed: %d\n", GetLastError());
}
