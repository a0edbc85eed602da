#include "tkvtmfc/frame/event_sink.h"

#include "win32/bstr.h"
#include "win32/com_initialization.h"
#include "win32/com_ptr.h"
#include "winclass/module.h"

#include <wbemidl.h>

/// WMI calls it on threads of its own.
class EventSink final : public IWbemObjectSink {
public:
    EventSink(HWND page, const BusyFlag& busy) : hPageWnd(page), pBusyFlag(&busy) {}

    STDMETHODIMP QueryInterface(REFIID id, void** object) override
    {
        *object = nullptr;
        if (id != IID_IUnknown && id != IID_IWbemObjectSink)
            return E_NOINTERFACE;
        *object = this;
        AddRef();
        return S_OK;
    }

    STDMETHODIMP_(ULONG) AddRef() override { return ++nRefs; }

    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = --nRefs;
        if (left == 0)
            delete this;
        return left;
    }

    STDMETHODIMP Indicate(LONG, IWbemClassObject**) override
    {
        if (bActive && !*pBusyFlag)
            PostMessageW(hPageWnd, WM_REFRESH_PAGE, 0, 0);
        return WBEM_S_NO_ERROR;
    }

    STDMETHODIMP SetStatus(LONG, HRESULT, BSTR, IWbemClassObject*) override { return WBEM_S_NO_ERROR; }

    /// The thread that holds the subscription until hStopEvent is set; empty on failure.
    Handle StartSink();

    std::atomic<bool> bActive = false;
    const Handle hStopEvent{CreateEventW(nullptr, TRUE, FALSE, nullptr)};

private:
    static DWORD WINAPI WmiThreadProc(void* sink);
    HRESULT subscribeUntilStopped();

    std::atomic<ULONG> nRefs = 1;
    HWND hPageWnd;
    const BusyFlag* pBusyFlag;
};

namespace {

constexpr DWORD threadEndMilliseconds = 1000;

HRESULT connectToWmi(ComPtr<IWbemServices>& services)
{
    ComPtr<IWbemLocator> locator;
    HRESULT result = locator.create(CLSID_WbemLocator, IID_IWbemLocator);
    if (FAILED(result))
        return result;
    const Bstr wmiNamespace(SysAllocString(L"ROOT\\CIMV2"));
    result = locator->ConnectServer(wmiNamespace.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, services.put());
    if (FAILED(result))
        return result;
    return CoSetProxyBlanket(services.get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                             RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
}

/// The stub lets WMI call back, whatever security the host process has chosen for COM.
HRESULT createStub(IWbemObjectSink& sink, ComPtr<IUnsecuredApartment>& apartment, ComPtr<IWbemObjectSink>& stub)
{
    HRESULT result = apartment.create(CLSID_UnsecuredApartment, IID_IUnsecuredApartment, CLSCTX_LOCAL_SERVER);
    if (FAILED(result))
        return result;
    ComPtr<IUnknown> object;
    result = apartment->CreateObjectStub(&sink, object.put());
    return FAILED(result) ? result : object->QueryInterface(IID_IWbemObjectSink, stub.putVoid());
}

} // namespace

Handle EventSink::StartSink()
{
    // The thread gets a reference to the sink and one to the library, and drops them as its last acts.
    HMODULE library = nullptr;
    if (!hStopEvent || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                           reinterpret_cast<const wchar_t*>(resourceModule()), &library))
        return {};
    AddRef();
    Handle thread(CreateThread(nullptr, 0, WmiThreadProc, this, 0, nullptr));
    if (!thread) {
        --nRefs;
        FreeLibrary(library);
    }
    return thread;
}

DWORD EventSink::WmiThreadProc(void* sink)
{
    {
        const ComPtr<EventSink> self(static_cast<EventSink*>(sink));
        const ComInitialization com(COINIT_MULTITHREADED);
        const HRESULT result = com ? self->subscribeUntilStopped() : com.result();
        if (FAILED(result))
            TraceOut("Watching the adapters failed %0x", result);
        // WMI lets go of a sink in its own time, which may be after this library has gone.
        CoDisconnectObject(self.get(), 0);
    }
    FreeLibraryAndExitThread(resourceModule(), 0);
}

HRESULT EventSink::subscribeUntilStopped()
{
    ComPtr<IWbemServices> services;
    HRESULT result = connectToWmi(services);
    if (FAILED(result))
        return result;

    ComPtr<IUnsecuredApartment> apartment;
    ComPtr<IWbemObjectSink> stub;
    result = createStub(*this, apartment, stub);
    if (FAILED(result))
        return result;

    const Bstr language(SysAllocString(L"WQL"));
    const Bstr query(SysAllocString(
        L"SELECT * FROM __InstanceOperationEvent WITHIN 2 WHERE TargetInstance ISA 'Win32_NetworkAdapter'"));
    result =
        services->ExecNotificationQueryAsync(language.get(), query.get(), WBEM_FLAG_SEND_STATUS, nullptr, stub.get());
    if (FAILED(result))
        return result;

    WaitForSingleObject(hStopEvent.get(), INFINITE);
    return services->CancelAsyncCall(stub.get());
}

AdapterWatch::AdapterWatch(HWND page, const BusyFlag& busy)
    : pEventSink(new EventSink(page, busy)), hThread(pEventSink->StartSink())
{
}

AdapterWatch::~AdapterWatch()
{
    setActive(false);
    if (hThread) {
        SetEvent(pEventSink->hStopEvent.get());
        WaitForSingleObject(hThread.get(), threadEndMilliseconds);
    }
    pEventSink->Release();
}

void AdapterWatch::setActive(bool active)
{
    pEventSink->bActive = active;
}
