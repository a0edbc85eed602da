// A connection to the notify object: while it is open, this process holds the system-wide write lock of the
// network configuration. Closing it commits whatever was changed, after a failed operation too.
#pragma once

#include "tkvtapi/notify_object.h"
#include "tkvtapi/result.h"
#include "win32/com_ptr.h"

#include <functional>

void releaseWriteLock(INetCfgLock* lock);
void uninitializeNetCfg(INetCfg* netCfg);

/// The members stand in the order in which they are acquired, so that destruction undoes the steps in reverse.
struct tkvt_connection {
    ComPtr<IRvNotify> notify; ///< Empty while the connection is closed.
    ComPtr<INetCfg> netCfg;
    ComPtr<INetCfgLock> lock;
    UniqueResource<INetCfgLock*, releaseWriteLock> writeLock;
    UniqueResource<wchar_t*, CoTaskMemFree> lockHolder;
    UniqueResource<INetCfg*, uninitializeNetCfg> initialization;
    ComPtr<INetCfgComponent> component;
};

/// The thread must have initialised COM. A failure leaves the connection closed.
tkvt_result_t init_com(tkvt_connection* connection);

/// Commits and closes. Answers commitFailure when the commit fails.
tkvt_result_t uninit_com(tkvt_connection* connection, tkvt_result_t commitFailure);

constexpr bool isChangeMade(tkvt_result_t result)
{
    return result == tkvt_result_t::Success || result == tkvt_result_t::RebootRequired;
}

/// The result of two changes together: the first failure, else the need for a restart, else success.
constexpr tkvt_result_t combineResults(tkvt_result_t first, tkvt_result_t second)
{
    return isChangeMade(first) && second != tkvt_result_t::Success ? second : first;
}

/// The result of a call of the notify object that may ask for a restart.
constexpr tkvt_result_t changeResult(HRESULT answer, tkvt_result_t failure)
{
    if (answer == NETCFG_S_REBOOT)
        return tkvt_result_t::RebootRequired;
    return answer == S_OK ? tkvt_result_t::Success : failure;
}

/// The result of a call of the notify object that must answer S_OK.
constexpr tkvt_result_t callResult(HRESULT answer, tkvt_result_t failure)
{
    return answer == S_OK ? tkvt_result_t::Success : failure;
}

/// Opens a connection, calls the operation and closes the connection. Answers the result of opening or closing.
/// Each build of the API has its own.
tkvt_result_t runConnected(const std::function<void(IRvNotify&)>& operation, tkvt_result_t commitFailure);

/// Runs an operation that changes the configuration. A change that could not be committed answers commitFailure.
template <typename Operation>
tkvt_result_t changeConfiguration(tkvt_result_t commitFailure, Operation operation)
{
    tkvt_result_t result = tkvt_result_t::Success;
    const auto run = [&](IRvNotify& notify) { result = operation(notify); };
    const tkvt_result_t connectionResult = runConnected(std::cref(run), commitFailure);
    return combineResults(result, connectionResult);
}

/// Runs an operation that changes nothing, and so loses nothing when the commit fails.
template <typename Operation>
tkvt_result_t readConfiguration(Operation operation)
{
    return changeConfiguration(tkvt_result_t::Success, operation);
}
