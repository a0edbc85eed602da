#include "lab/netcfg/net_cfg.h"

#include "lab/netcfg/probed_call.h"
#include "tkvtapi/notify_object.h"

#include <shlwapi.h>

namespace lab {
namespace {

constexpr DWORD lockPollMilliseconds = 1;

/// Callers only pass it on.
class TeamingComponent : public ComObject<Face<INetCfgComponent, IID_INetCfgComponent>> {
public:
    STDMETHODIMP GetDisplayName(LPWSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetDisplayName(LPCWSTR) override { return E_NOTIMPL; }
    STDMETHODIMP GetHelpText(LPWSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP GetId(LPWSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCharacteristics(LPDWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetInstanceGuid(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetPnpDevNodeId(LPWSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP GetClassGuid(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetBindName(LPWSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP GetDeviceStatus(ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP OpenParamKey(HKEY*) override { return E_NOTIMPL; }
    STDMETHODIMP RaisePropertyUi(HWND, DWORD, IUnknown*) override { return E_NOTIMPL; }
};

} // namespace

HRESULT NetCfg::Initialize(void*)
{
    return probedCall(__func__, [&] {
        if (m_editor)
            return NETCFG_E_ALREADY_INITIALIZED;
        m_editor = std::make_shared<TeamEditor>();
        return S_OK;
    });
}

HRESULT NetCfg::Uninitialize()
{
    return probedCall(__func__, [&] { return std::exchange(m_editor, nullptr) ? S_OK : NETCFG_E_NOT_INITIALIZED; });
}

HRESULT NetCfg::Apply()
{
    return probedCall(__func__, [&] {
        if (!m_editor)
            return NETCFG_E_NOT_INITIALIZED;
        if (!m_lock)
            return NETCFG_E_NO_WRITE_LOCK;
        m_editor->apply();
        return S_OK;
    });
}

HRESULT NetCfg::FindComponent(LPCWSTR id, INetCfgComponent** component)
{
    *component = nullptr;
    return probedCall(__func__, [&] {
        if (!m_editor)
            return NETCFG_E_NOT_INITIALIZED;
        if (lstrcmpiW(id, teamingComponentId) != 0)
            return S_FALSE;
        *component = new TeamingComponent;
        return S_OK;
    });
}

bool NetCfg::tryLock(const wchar_t* client)
{
    WriteLock lock(client);
    if (!lock.held())
        return false;
    m_lock = std::move(lock);
    return true;
}

HRESULT NetCfg::AcquireWriteLock(DWORD timeout, LPCWSTR client, LPWSTR* holder)
{
    if (holder)
        *holder = nullptr;
    return probedCall(__func__, [&] {
        // A working copy read without the lock could be out of date.
        if (m_editor)
            return NETCFG_E_ALREADY_INITIALIZED;
        const ULONGLONG deadline = GetTickCount64() + timeout;
        while (!tryLock(client)) {
            if (GetTickCount64() >= deadline) {
                if (holder)
                    SHStrDupW(WriteLock::holder().c_str(), holder);
                return S_FALSE;
            }
            Sleep(lockPollMilliseconds);
        }
        return S_OK;
    });
}

HRESULT NetCfg::ReleaseWriteLock()
{
    return probedCall(__func__, [&] { return std::exchange(m_lock, std::nullopt) ? S_OK : NETCFG_E_NO_WRITE_LOCK; });
}

} // namespace lab
