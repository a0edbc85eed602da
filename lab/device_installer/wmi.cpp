// Just enough of WMI to tell a sink that the network adapters have changed.
#include "lab/device_installer/device_installer.h"
#include "lab/device_installer/stand_ins.h"
#include "lab/netcfg/com_object.h"
#include "lab/netcfg/connections.h"
#include "win32/handle.h"

#include <wbemidl.h>

#include <map>
#include <thread>

namespace lab {
namespace {

std::atomic<bool> wmiAvailable = true;
std::atomic<unsigned> subscriptions = 0;

/// Polls the adapters on a thread of its own, as WMI does, but ten times as often.
class Subscription {
public:
    explicit Subscription(IWbemObjectSink* sink) : m_sink(ComPtr<IWbemObjectSink>::share(sink)) { ++subscriptions; }

    ~Subscription()
    {
        SetEvent(m_stop.get());
        m_thread.join();
        --subscriptions;
    }

private:
    void poll()
    {
        constexpr DWORD intervalMs = 200;
        while (WaitForSingleObject(m_stop.get(), intervalMs) == WAIT_TIMEOUT) {
            const std::vector<Connection> now = connections();
            IWbemClassObject* event = nullptr;
            if (std::exchange(m_known, now) != now)
                m_sink->Indicate(1, &event);
        }
    }

    ComPtr<IWbemObjectSink> m_sink;
    std::vector<Connection> m_known = connections();
    Handle m_stop{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::thread m_thread{&Subscription::poll, this};
};

/// For one thread at a time.
class Services : public ComObject<Face<IWbemServices, IID_IWbemServices>, Face<IClientSecurity, IID_IClientSecurity>> {
    using Context = IWbemContext*;
    using Object = IWbemClassObject*;
    using Objects = IEnumWbemClassObject**;
    using Result = IWbemCallResult**;
    using Sink = IWbemObjectSink*;

public:
    STDMETHODIMP ExecNotificationQueryAsync(BSTR language, BSTR query, LONG, Context, Sink sink) override
    {
        if (lstrcmpiW(language, L"WQL") != 0 || !wcsstr(query, L"TargetInstance ISA 'Win32_NetworkAdapter'"))
            return WBEM_E_INVALID_QUERY;
        m_subscriptions.try_emplace(sink, sink);
        return WBEM_S_NO_ERROR;
    }

    STDMETHODIMP CancelAsyncCall(Sink sink) override
    {
        return m_subscriptions.erase(sink) ? WBEM_S_NO_ERROR : WBEM_E_NOT_FOUND;
    }
    STDMETHODIMP SetBlanket(IUnknown*, DWORD, DWORD, OLECHAR*, DWORD, DWORD, void*, DWORD) override { return S_OK; }

    STDMETHODIMP OpenNamespace(BSTR, LONG, Context, IWbemServices**, Result) override { return E_NOTIMPL; }
    STDMETHODIMP QueryObjectSink(LONG, IWbemObjectSink**) override { return E_NOTIMPL; }
    STDMETHODIMP GetObject(BSTR, LONG, Context, IWbemClassObject**, Result) override { return E_NOTIMPL; }
    STDMETHODIMP GetObjectAsync(BSTR, LONG, Context, Sink) override { return E_NOTIMPL; }
    STDMETHODIMP PutClass(Object, LONG, Context, Result) override { return E_NOTIMPL; }
    STDMETHODIMP PutClassAsync(Object, LONG, Context, Sink) override { return E_NOTIMPL; }
    STDMETHODIMP DeleteClass(BSTR, LONG, Context, Result) override { return E_NOTIMPL; }
    STDMETHODIMP DeleteClassAsync(BSTR, LONG, Context, Sink) override { return E_NOTIMPL; }
    STDMETHODIMP CreateClassEnum(BSTR, LONG, Context, Objects) override { return E_NOTIMPL; }
    STDMETHODIMP CreateClassEnumAsync(BSTR, LONG, Context, Sink) override { return E_NOTIMPL; }
    STDMETHODIMP PutInstance(Object, LONG, Context, Result) override { return E_NOTIMPL; }
    STDMETHODIMP PutInstanceAsync(Object, LONG, Context, Sink) override { return E_NOTIMPL; }
    STDMETHODIMP DeleteInstance(BSTR, LONG, Context, Result) override { return E_NOTIMPL; }
    STDMETHODIMP DeleteInstanceAsync(BSTR, LONG, Context, Sink) override { return E_NOTIMPL; }
    STDMETHODIMP CreateInstanceEnum(BSTR, LONG, Context, Objects) override { return E_NOTIMPL; }
    STDMETHODIMP CreateInstanceEnumAsync(BSTR, LONG, Context, Sink) override { return E_NOTIMPL; }
    STDMETHODIMP ExecQuery(BSTR, BSTR, LONG, Context, Objects) override { return E_NOTIMPL; }
    STDMETHODIMP ExecQueryAsync(BSTR, BSTR, LONG, Context, Sink) override { return E_NOTIMPL; }
    STDMETHODIMP ExecNotificationQuery(BSTR, BSTR, LONG, Context, Objects) override { return E_NOTIMPL; }
    STDMETHODIMP ExecMethod(BSTR, BSTR, LONG, Context, Object, IWbemClassObject**, Result) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP ExecMethodAsync(BSTR, BSTR, LONG, Context, Object, Sink) override { return E_NOTIMPL; }
    STDMETHODIMP QueryBlanket(IUnknown*, DWORD*, DWORD*, OLECHAR**, DWORD*, DWORD*, void**, DWORD*) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP CopyProxy(IUnknown*, IUnknown**) override { return E_NOTIMPL; }

private:
    std::map<Sink, Subscription> m_subscriptions;
};

class Locator : public ComObject<Face<IWbemLocator, IID_IWbemLocator>> {
public:
    STDMETHODIMP ConnectServer(BSTR name, BSTR, BSTR, BSTR, LONG, BSTR, IWbemContext*,
                               IWbemServices** services) override
    {
        *services = lstrcmpiW(name, L"ROOT\\CIMV2") == 0 ? new Services : nullptr;
        return *services ? WBEM_S_NO_ERROR : WBEM_E_INVALID_NAMESPACE;
    }
};

/// Nothing crosses a process here, so an object is its own stub.
class Apartment : public ComObject<Face<IUnsecuredApartment, IID_IUnsecuredApartment>> {
public:
    STDMETHODIMP CreateObjectStub(IUnknown* object, IUnknown** stub) override
    {
        *stub = ComPtr<IUnknown>::share(object).release();
        return S_OK;
    }
};

} // namespace

HRESULT WINAPI labCoCreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID id, void** object)
{
    *object = nullptr;
    if (classId == CLSID_WbemLocator)
        return wmiAvailable ? createObject<Locator>(id, object) : REGDB_E_CLASSNOTREG;
    if (classId == CLSID_UnsecuredApartment)
        return createObject<Apartment>(id, object);
    return CoCreateInstance(classId, outer, context, id, object);
}

void setWmiAvailable(bool available)
{
    wmiAvailable = available;
}

unsigned wmiSubscriptions()
{
    return subscriptions;
}

} // namespace lab
