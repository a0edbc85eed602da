#pragma once

#include "lab/netcfg/com_object.h"
#include "lab/netcfg/team_editor.h"
#include "lab/netcfg/write_lock.h"

#include <netcfgx.h>

#include <memory>
#include <optional>

namespace lab {

/// The system's network configuration, CLSID_CNetCfg. Its one component is the teaming protocol.
class NetCfg : public ComObject<Face<INetCfg, IID_INetCfg>, Face<INetCfgLock, IID_INetCfgLock>> {
public:
    /// The changes that Apply will commit; null unless initialised.
    std::shared_ptr<TeamEditor> editor() const { return m_editor; }

    STDMETHODIMP Initialize(void* reserved) override;
    STDMETHODIMP Uninitialize() override;
    STDMETHODIMP Apply() override;
    STDMETHODIMP FindComponent(LPCWSTR id, INetCfgComponent** component) override;
    STDMETHODIMP Cancel() override { return E_NOTIMPL; }
    STDMETHODIMP EnumComponents(const GUID*, IEnumNetCfgComponent**) override { return E_NOTIMPL; }
    STDMETHODIMP QueryNetCfgClass(const GUID*, REFIID, void**) override { return E_NOTIMPL; }

    STDMETHODIMP AcquireWriteLock(DWORD timeout, LPCWSTR client, LPWSTR* holder) override;
    STDMETHODIMP ReleaseWriteLock() override;
    STDMETHODIMP IsWriteLocked(LPWSTR*) override { return E_NOTIMPL; }

private:
    bool tryLock(const wchar_t* client);

    std::optional<WriteLock> m_lock;
    std::shared_ptr<TeamEditor> m_editor;
};

} // namespace lab
