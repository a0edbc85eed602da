// The lock is a file that only one handle may write to. It holds the client's text.
#include "lab/netcfg/write_lock.h"

namespace lab {
namespace {

constexpr wchar_t lockFile[] = L"C:\\windows\\netcfg.lock";

} // namespace

WriteLock::WriteLock(const std::wstring& client)
    : m_file(CreateFileW(lockFile, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr))
{
    DWORD written = 0;
    if (held() && WriteFile(m_file.get(), client.data(), client.size() * sizeof(wchar_t), &written, nullptr))
        SetEndOfFile(m_file.get());
}

std::wstring WriteLock::holder()
{
    const Handle file(
        CreateFileW(lockFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    wchar_t client[MAX_PATH];
    DWORD size = 0;
    ReadFile(file.get(), client, sizeof client, &size, nullptr);
    return {client, size / sizeof(wchar_t)};
}

} // namespace lab
