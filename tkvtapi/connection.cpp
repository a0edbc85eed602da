#include "tkvtapi/connection.h"

#include "tkvtapi/tkvtapi.h"
#include "tkvtapi/trace.h"
#include "win32/com_initialization.h"

using enum tkvt_result_t;

namespace {

constexpr wchar_t lockClient[] = L"RvZorv CLIENT";
constexpr int lockAttempts = 6;
constexpr DWORD lockTimeoutMs = 5;
constexpr DWORD lockPauseMs = 2000;

/// Traces a failed step with its answer.
bool succeeded(HRESULT answer, const wchar_t* failureTrace)
{
    if (FAILED(answer))
        tkvt_trace(failureTrace, answer);
    return SUCCEEDED(answer);
}

tkvt_result_t createObjects(tkvt_connection& connection)
{
    const HRESULT created = connection.notify.create(CLSID_CRvNotify, IID_IRvNotify);
    if (!succeeded(created, L"CoCreateInstance for CLSID_CRvNotify failed: hr = 0x%08x\n"))
        return created == CO_E_NOTINITIALIZED ? ComInitializationFailed : TeamingNotInstalled;
    if (!succeeded(connection.netCfg.create(CLSID_CNetCfg, IID_INetCfg, CLSCTX_SERVER),
                   L"CoCreateInstance for CLSID_CNetCfg failed: hr = 0x%08x\n"))
        return TeamingNotInstalled;
    return Success;
}

tkvt_result_t takeWriteLock(tkvt_connection& connection)
{
    if (!succeeded(connection.netCfg->QueryInterface(IID_INetCfgLock, connection.lock.putVoid()),
                   L"QueryInterface for IID_INetCfgLock failed: hr = 0x%08x\n"))
        return TeamingNotInstalled;

    HRESULT answer = S_OK;
    for (int attempt = 0; attempt < lockAttempts; ++attempt) {
        // A lock that stays taken answers S_FALSE, which is no failure code.
        answer = connection.lock->AcquireWriteLock(lockTimeoutMs, lockClient, connection.lockHolder.put());
        if (answer == S_OK) {
            connection.writeLock.reset(connection.lock.get());
            return Success;
        }
        Sleep(lockPauseMs);
        tkvt_trace(L"Lock acquired by %s \n", connection.lockHolder ? connection.lockHolder.get() : L"");
    }
    tkvt_trace(L"Failed to acquire network-configuration write lock. \nPlease be sure any system "
               L"network-configuration property dialogs are closed.\n(Error = 0x%08x)\n",
               answer);
    return LockNotAvailable;
}

bool findTeamingComponent(tkvt_connection& connection)
{
    tkvt_trace(L"Initializing ... \n");
    if (!succeeded(connection.netCfg->Initialize(nullptr), L"Initialize of CLSID_CNetCfg failed: hr = 0x%08x\n"))
        return false;
    connection.initialization.reset(connection.netCfg.get());

    // A component that is not installed answers S_FALSE.
    const HRESULT found = connection.netCfg->FindComponent(teamingComponentId, connection.component.put());
    if (found != S_OK)
        tkvt_trace(L"FindComponent for CLSID_CNetCfg failed: hr = 0x%08x\n", found);
    return found == S_OK;
}

tkvt_result_t open(tkvt_connection& connection)
{
    if (const auto result = createObjects(connection); result != Success)
        return result;
    if (const auto result = takeWriteLock(connection); result != Success)
        return result;
    if (!findTeamingComponent(connection))
        return TeamingNotInstalled;
    const HRESULT answer = connection.notify->RvUiInitialize(connection.netCfg.get(), connection.component.get());
    if (answer != S_OK)
        tkvt_trace(L"RvUiInitialize failed: hr = %08x\n", answer);
    return callResult(answer, TeamingNotInstalled);
}

/// Windows wants the network configuration uninitialised before its write lock is released, as destruction does it.
/// Assigning an empty record would release the members first to last.
void clear(tkvt_connection& connection)
{
    const tkvt_connection closing = std::move(connection);
}

} // namespace

void releaseWriteLock(INetCfgLock* lock)
{
    lock->ReleaseWriteLock();
}

void uninitializeNetCfg(INetCfg* netCfg)
{
    netCfg->Uninitialize();
}

tkvt_result_t init_com(tkvt_connection* connection)
{
    const tkvt_result_t result = open(*connection);
    if (result != Success) {
        clear(*connection);
        tkvt_trace(L"Failed init_com... err_code=%d\n", result);
    }
    return result;
}

tkvt_result_t uninit_com(tkvt_connection* connection, tkvt_result_t commitFailure)
{
    if (!connection->notify)
        return Success;
    connection->notify->RvUiUninitialize();
    const HRESULT applied = connection->netCfg->Apply();
    clear(*connection);
    tkvt_trace(L"Uninitialization Successful \n");
    return SUCCEEDED(applied) ? Success : commitFailure;
}

tkvt_result_t tkvt_is_teaming_installed()
{
    const ComInitialization com(COINIT_MULTITHREADED);
    tkvt_connection connection;
    const bool installed = createObjects(connection) == Success && findTeamingComponent(connection);
    const tkvt_result_t result = installed ? Success : TeamingNotInstalled;
    tkvt_trace(L"tkvt_is_teaming_installed: 0x%0x\n", result);
    return result;
}
