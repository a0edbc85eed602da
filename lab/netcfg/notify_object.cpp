// rvzorv.dll: the teaming protocol's notify object. The library serves the network configuration too, which owns the
// working copy that the notify object edits.
#include "tkvtapi/notify_object.h"

#include "lab/netcfg/adapters.h"
#include "lab/netcfg/net_cfg.h"
#include "lab/netcfg/probed_call.h"
#include "lab/netcfg/property_table.h"
#include "win32/device_path.h"
#include "win32/guid_text.h"

#include <winioctl.h>

#include <ntddndis.h>

namespace lab {
namespace {

template <typename List, typename Items>
HRESULT fill(List& list, const Items& items)
{
    list.count = std::ranges::copy(items, list.items).out - list.items;
    return S_OK;
}

HRESULT queryDevice(const GUID& adapter, uint32_t oid, void* buffer, uint32_t size, uint32_t* done)
{
    const std::wstring path = devicePath(guidToText(adapter));
    const Handle device(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    DWORD written = 0;
    if (!DeviceIoControl(device.get(), IOCTL_NDIS_QUERY_GLOBAL_STATS, &oid, sizeof oid, buffer, size, &written,
                         nullptr))
        return E_FAIL;
    *done = written;
    return S_OK;
}

class NotifyObject : public ComObject<Face<IRvNotify, IID_IRvNotify>> {
public:
    STDMETHODIMP RvUiInitialize(INetCfg* netCfg, INetCfgComponent* component) override
    {
        return probedCall(__func__, [&] {
            if (!netCfg || !component)
                return E_POINTER;
            m_editor = static_cast<NetCfg*>(netCfg)->editor();
            return m_editor ? S_OK : NETCFG_E_NOT_INITIALIZED;
        });
    }

    STDMETHODIMP RvUiUninitialize() override
    {
        return connected(__func__, [&] {
            m_editor = nullptr;
            return S_OK;
        });
    }

    STDMETHODIMP RvUiGetAllAdapters(AdaptersList* adapters) override
    {
        return connected(__func__, [&] { return fill(*adapters, presentAdapters()); });
    }

    STDMETHODIMP RvUiGetAdaptersList(AdaptersList* adapters) override
    {
        return connected(__func__, [&] { return fill(*adapters, m_editor->freeAdapters()); });
    }

    STDMETHODIMP RvUiGetTeamsList(TeamsList* teams) override
    {
        return connected(__func__, [&] { return fill(*teams, m_editor->teams()); });
    }

    STDMETHODIMP RvUiCreateTeam(const TeamRecord* team) override
    {
        return connected(__func__, [&] { return m_editor->create(*team); });
    }

    STDMETHODIMP RvUiModifyTeam(const TeamRecord* team) override
    {
        return connected(__func__, [&] { return m_editor->modify(*team); });
    }

    STDMETHODIMP RvUiDestroyTeam(const TeamRecord* team) override
    {
        return connected(__func__, [&] { return m_editor->destroy(team->guid); });
    }

    STDMETHODIMP RvUiReloadPhase1(const MembersList* members) override
    {
        return connected(__func__, [&] { return m_editor->reload(*members); });
    }

    STDMETHODIMP RvUiReloadPhase2(const MembersList* members) override
    {
        return connected(__func__, [&] { return m_editor->reload(*members); });
    }

    STDMETHODIMP RvUiAddAdapters(const GUID* team, const AdaptersList* adapters) override
    {
        return connected(__func__, [&] { return m_editor->addMembers(*team, *adapters); });
    }

    STDMETHODIMP RvUiRemoveAdapters(const GUID* team, const AdaptersList* adapters) override
    {
        return connected(__func__, [&] { return m_editor->removeMembers(*team, *adapters); });
    }

    STDMETHODIMP RvUiAddVirtuals(const TeamRecord* team, const VirtualsList* virtuals) override
    {
        return connected(__func__, [&] { return m_editor->addVirtuals(team->guid, *virtuals); });
    }

    STDMETHODIMP RvUiModifyVirtuals(const GUID* team, const VirtualsList* virtuals) override
    {
        return connected(__func__, [&] { return m_editor->modifyVirtuals(*team, *virtuals); });
    }

    STDMETHODIMP RvUiRemoveVirtuals(const GUID* team, const VirtualsList* virtuals) override
    {
        return connected(__func__, [&] { return m_editor->removeVirtuals(*team, *virtuals); });
    }

    /// A team answers through its first virtual adapter.
    STDMETHODIMP RvUiQueryInformation(const GUID* device, uint32_t oid, void* buffer, uint32_t size,
                                      uint32_t* done) override
    {
        return connected(__func__, [&] {
            const TeamRecord* team = m_editor->find(*device);
            return queryDevice(team ? team->virtuals.items[0].guid : *device, oid, buffer, size, done);
        });
    }

    STDMETHODIMP RvUiReserved() override { return E_NOTIMPL; }

    STDMETHODIMP RvUiGetPropertyTable(PropertyTable* table) override
    {
        return connected(__func__, [&] { return fill(*table, propertyTable()); });
    }

    STDMETHODIMP RvUiSetTeamProperties(const TeamRecord* team, const PropertyList* properties) override
    {
        return connected(__func__, [&] { return m_editor->setProperties(team->guid, *properties); });
    }

    STDMETHODIMP RvUiGetTeamProperties(const TeamRecord* team, PropertyList* properties) override
    {
        return connected(__func__, [&] {
            const TeamRecord* current = m_editor->find(team->guid);
            return current ? fill(*properties, current->properties) : E_INVALIDARG;
        });
    }

    STDMETHODIMP RvUiGetAdapterProperties(const AdapterRecord* adapter, PropertyList* properties) override
    {
        return connected(__func__, [&] {
            const std::vector<AdapterRecord> adapters = presentAdapters();
            return findByGuid(adapters, adapter->guid) ? fill(*properties, adapterProperties(adapter->guid))
                                                       : E_INVALIDARG;
        });
    }

private:
    HRESULT connected(const char* call, const std::function<HRESULT()>& work) const
    {
        return probedCall(call, [&] { return m_editor ? work() : NETCFG_E_NOT_INITIALIZED; });
    }

    std::shared_ptr<TeamEditor> m_editor;
};

HRESULT createNotifyObject(REFIID id, void** object)
{
    return probedCall("CreateNotifyObject", [&] { return createObject<NotifyObject>(id, object); });
}

HRESULT createNetCfg(REFIID id, void** object)
{
    return probedCall("CreateNetCfg", [&] { return createObject<NetCfg>(id, object); });
}

} // namespace
} // namespace lab

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv)
{
    if (rclsid == CLSID_CRvNotify)
        return lab::createObject<lab::ClassFactory<lab::createNotifyObject>>(riid, ppv);
    if (rclsid == CLSID_CNetCfg)
        return lab::createObject<lab::ClassFactory<lab::createNetCfg>>(riid, ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}
