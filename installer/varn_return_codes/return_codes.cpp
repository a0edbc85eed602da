/*
 * Works out the exit code for a finished run. A code from the translation table decides at once,
 * and any other code except 0 is a failure. For 0 the framework is asked, and its own state is
 * looked at before the states of the items of the given kind.
 */
#include "installer/varn_return_codes/return_codes.h"

#include "installer/export_guard.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int exitSuccess = 0;
constexpr int exitFailure = 1;
constexpr int exitStatusFlagged = 2;

/// The host's codes that have an exit code of their own.
constexpr struct {
    int hostCode;
    int exitCode;
} translations[] = {{12, 9}, {53, 10}};

const InstallItems* itemsOfKind(IFramework& framework, int kind)
{
    // Ordered by kind, with kind 1 at index 0. A kind outside 1 to 6 yields null, which the caller
    // treats as failure.
    constexpr InstallItems* (IFramework::*lists[])() = {
        &IFramework::GetItemsOfKind1, &IFramework::GetItemsOfKind2, &IFramework::GetItemsOfKind3,
        &IFramework::GetItemsOfKind4, &IFramework::GetItemsOfKind5, &IFramework::GetItemsOfKind6,
    };
    return kind >= 1 && kind <= std::ssize(lists) ? (framework.*lists[kind - 1])() : nullptr;
}

bool hasFailed(IInstallItem* item)
{
    // A null entry counts as failed, and testing it first keeps GetState from being called on it.
    return !item || item->GetState() == InstallState::Failed;
}

int exitCodeOfItems(IFramework& framework, int kind)
{
    // Tested before the status flag, so the result is 1 and not 2 when both apply.
    if (framework.GetKindValue() == kind)
        return exitFailure;
    if (framework.GetStatusFlag())
        return exitStatusFlagged;
    const InstallItems* items = itemsOfKind(framework, kind);
    // A missing list is a failure, but an empty one is a success because it holds no failed item.
    return !items || std::any_of(items->begin(), items->end(), hasFailed) ? exitFailure : exitSuccess;
}

} // namespace

int CustomErrorCode(IFramework* framework, int kind, int code)
{
    // Comes before the framework test, so 12 gives 9 and 53 gives 10 even without a framework.
    for (const auto& translation : translations) {
        if (code == translation.hostCode)
            return translation.exitCode;
    }
    if (code != 0 || !framework)
        return exitFailure;
    // An exception while the framework is being asked is answered as a failure.
    return guardExport(exitFailure, [&] { return exitCodeOfItems(*framework, kind); });
}

int CustomErrorCodeFatalError()
{
    return exitFailure;
}
