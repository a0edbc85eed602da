// netshell.dll: the network connection manager. A connection's properties are its GUID and status alone.
#include "lab/netcfg/com_object.h"
#include "lab/netcfg/connections.h"
#include "lab/netcfg/probed_call.h"

namespace lab {
namespace {

class NetConnection : public ComObject<Face<INetConnection, IID_INetConnection>> {
public:
    explicit NetConnection(const Connection& connection) : m_connection(connection) {}

    STDMETHODIMP GetProperties(NETCON_PROPERTIES** properties) override
    {
        *properties = new NETCON_PROPERTIES{};
        (*properties)->guidId = m_connection.guid;
        (*properties)->Status = m_connection.status;
        return S_OK;
    }

    STDMETHODIMP Connect() override { return E_NOTIMPL; }
    STDMETHODIMP Disconnect() override { return E_NOTIMPL; }
    STDMETHODIMP Delete() override { return E_NOTIMPL; }
    STDMETHODIMP Duplicate(LPCWSTR, INetConnection**) override { return E_NOTIMPL; }
    STDMETHODIMP GetUiObjectClassId(CLSID*) override { return E_NOTIMPL; }
    STDMETHODIMP Rename(LPCWSTR) override { return E_NOTIMPL; }

private:
    Connection m_connection;
};

class ConnectionEnumerator : public ComObject<Face<IEnumNetConnection, IID_IEnumNetConnection>> {
public:
    STDMETHODIMP Next(ULONG wanted, INetConnection** found, ULONG* foundCount) override
    {
        ULONG count = 0;
        while (count < wanted && m_next < m_connections.size())
            found[count++] = new NetConnection(m_connections[m_next++]);
        if (foundCount)
            *foundCount = count;
        return count == wanted ? S_OK : S_FALSE;
    }

    STDMETHODIMP Skip(ULONG) override { return E_NOTIMPL; }
    STDMETHODIMP Reset() override { return E_NOTIMPL; }
    STDMETHODIMP Clone(IEnumNetConnection**) override { return E_NOTIMPL; }

private:
    std::vector<Connection> m_connections = connections();
    size_t m_next = 0;
};

class ConnectionManager : public ComObject<Face<INetConnectionManager, IID_INetConnectionManager>> {
public:
    STDMETHODIMP EnumConnections(NETCONMGR_ENUM_FLAGS, IEnumNetConnection** enumerator) override
    {
        *enumerator = nullptr;
        return probedCall(__func__, [&] {
            *enumerator = new ConnectionEnumerator;
            return S_OK;
        });
    }
};

HRESULT createConnectionManager(REFIID id, void** object)
{
    return probedCall("CreateConnectionManager", [&] { return createObject<ConnectionManager>(id, object); });
}

} // namespace
} // namespace lab

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv)
{
    if (rclsid != CLSID_ConnectionManager)
        return CLASS_E_CLASSNOTAVAILABLE;
    return lab::createObject<lab::ClassFactory<lab::createConnectionManager>>(riid, ppv);
}

STDAPI_(void) NcFreeNetconProperties(NETCON_PROPERTIES* pProps)
{
    delete pProps;
}
