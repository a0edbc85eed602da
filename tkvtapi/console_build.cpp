// What the console program's build does its own way; pages_build.cpp is its counterpart.

#include "tkvtapi/console_build.h"

#include "tkvtapi/adapter_family.h"
#include "tkvtapi/capabilities.h"
#include "tkvtapi/device.h"
#include "tkvtapi/member_checks.h"
#include "tkvtapi/tkvt_adapters.h"
#include "tkvtapi/trace.h"
#include "win32/handle.h"

using enum tkvt_result_t;

namespace {

constexpr wchar_t libraryMutexName[] = L"tkvtapi";
constexpr DWORD connectionWaitMs = 10'000;

Handle libraryMutex;
tkvt_connection connection; ///< Guarded by libraryMutex.

using MutexOwnership = UniqueResource<HANDLE, ReleaseMutex>;

/// Empty when the time runs out. A mutex whose owner has died is as good as a free one.
MutexOwnership acquireLibraryMutex(DWORD timeoutMs)
{
    const DWORD outcome = WaitForSingleObject(libraryMutex.get(), timeoutMs);
    return MutexOwnership(outcome == WAIT_OBJECT_0 || outcome == WAIT_ABANDONED ? libraryMutex.get() : nullptr);
}

/// Asks every adapter. One of the older family that does not answer counts as a CNA.
tkvt_result_t probeFlags(IRvNotify& notify, const GUID& guid, uint32_t* cna, uint32_t* partition)
{
    CapabilitiesRecord record{};
    const DWORD error = get_adpter_capabilities(guid, record);
    *cna = record.payload.cna;
    *partition = record.payload.partition;
    if (error == ERROR_SUCCESS)
        return Success;
    return withAdapters(notify, Adapters::All, [&](const AdaptersList& adapters) {
        const AdapterRecord* adapter = findByGuid(adapters, guid);
        *cna = adapter && isOlderFamily(*adapter);
        return Success;
    });
}

} // namespace

tkvt_result_t tkvt_library_initialize()
{
    if (libraryMutex)
        return LibraryAlreadyInitialized;
    libraryMutex = Handle(CreateMutexW(nullptr, FALSE, libraryMutexName));
    if (!libraryMutex) {
        tkvt_trace(L"CreateMutex failed: error = %d\n", GetLastError());
        return ComInitializationFailed;
    }
    return Success;
}

tkvt_result_t tkvt_library_uninitialize()
{
    acquireLibraryMutex(INFINITE).reset();
    libraryMutex.reset();
    return Success;
}

tkvt_result_t runConnected(const std::function<void(IRvNotify&)>& operation, tkvt_result_t commitFailure)
{
    if (!libraryMutex)
        return LibraryNotInitialized;
    const MutexOwnership turn = acquireLibraryMutex(connectionWaitMs);
    if (!turn)
        return LibraryBusy;
    if (const auto result = init_com(&connection); result != Success)
        return result;
    tkvt_trace(L"Initialization Successful \n");
    operation(*connection.notify.get());
    return uninit_com(&connection, commitFailure);
}

tkvt_result_t checkRequestedMembers(IRvNotify& notify, const CreateTeamRequest& request, const MembersList&)
{
    return checkMembers({request.members, request.memberCount}, request.type,
                        [&](size_t index, uint32_t* cna, uint32_t* partition) {
                            return probeFlags(notify, request.members[index], cna, partition);
                        });
}

void tkvt_close_device(HANDLE device)
{
    tkvt_trace(L"Closing open device \n");
    CloseHandle(device);
}
