/*
 * Connects the host's calls to the runAction and errorMessage of the plug-in it is built into.
 * Attach stores the host's function table, through which the helpers reach the host until Detach.
 * PerformPluginAction runs the action and records its error, which GetErrorCode and
 * GetErrorCodeMessage then report.
 */
#include "installer/frame/plugin.h"

#include "installer/export_guard.h"

#include <objbase.h>

namespace {

/// No plug-in's table has this code, so each reports it as an unknown error.
constexpr int unexpectedError = -1;

// A copy, so the host's own table need not outlive Attach. Empty means not attached.
std::optional<FRAMEWORK_FUNC> keptTable;
int lastError = 0;

} // namespace

std::optional<IFramework*> hostFramework()
{
    IFramework* framework = nullptr;
    if (!keptTable || keptTable->GetFrameworkInterface(&framework) != hostCallSucceeded)
        return std::nullopt;
    return framework;
}

std::optional<InstallState> currentInstallState()
{
    InstallState state{};
    if (!keptTable || keptTable->GetInstallState(&state) != hostCallSucceeded)
        return std::nullopt;
    return state;
}

IInstallItem* currentInstallItem()
{
    IInstallItem* item = nullptr;
    if (!keptTable || keptTable->GetInstallItem(currentItemIndex, &item) != hostCallSucceeded)
        return nullptr;
    return item;
}

// A null table is accepted and leaves the plug-in detached, so the helpers then answer nothing.
int Attach(FRAMEWORK_FUNC* table, int& first, int& second, void*)
{
    keptTable = table ? std::optional(*table) : std::nullopt;
    first = 1;
    second = 0;
    return 0;
}

int Detach(void*)
{
    keptTable.reset();
    return 0;
}

int GetErrorCode(int& code)
{
    code = lastError;
    return 0;
}

int GetErrorCodeMessage(std::string& text)
{
    // Answers 0 even if composing the message throws.
    return guardExport(0, [&] {
        text = errorMessage(lastError);
        return 0;
    });
}

std::string GetPluginVersion()
{
    return "1.0.0.0";
}

int PerformPluginAction(std::string configurationPath, void*)
{
    // The apartment is never left: the host, setuphelpers and stringbank may keep COM objects beyond the action.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);

    const ActionOutcome outcome =
        guardExport(ActionOutcome{ActionResult::Failed, unexpectedError}, [&] { return runAction(configurationPath); });
    // An outcome without an error leaves the earlier code in place.
    lastError = outcome.error.value_or(lastError);
    return static_cast<int>(outcome.result);
}

PluginInterface g_interface = {GetPluginVersion, Attach,       PerformPluginAction,
                               Detach,           GetErrorCode, GetErrorCodeMessage};
