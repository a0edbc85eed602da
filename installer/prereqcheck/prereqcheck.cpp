// The plug-in that decides, before anything is installed, whether the machine meets the configured prerequisites.
#include "installer/frame/configuration_keys.h"
#include "installer/frame/plugin.h"
#include "installer/prereqcheck/drive_check.h"
#include "installer/prereqcheck/required_items.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Outlives runAction, because the message is fetched by a separate call to errorMessage, which
// needs the details of the failed check.
Findings findings;

// Bundles what the checks need, so that all of them share one signature and fit in the list that
// firstFailure walks. It only refers to the framework and the configuration, which must outlive
// it.
struct Action {
    IFramework& framework;
    const XmlConfig& config;
    ConfigurationKeys keys;
};

// The type is text because it is compared with configured texts and put into a query. The service
// pack stays a number because it is compared by size.
struct LocalOs {
    std::string type;
    int servicePack;
};

std::optional<LocalOs> localOs()
{
    int type = 0;
    int servicePack = 0;
    // HLPR_GetOsType has four outputs, and the checks need only the first two.
    int unused[2] = {};
    if (!HLPR_GetOsType(type, servicePack, unused[0], unused[1]))
        return std::nullopt;
    return LocalOs{std::to_string(type), servicePack};
}

/// The values under this machine's architecture, or when it has none those under "all".
std::vector<std::string> valuesForMachine(const XmlConfig& config, const std::string& parent, const char* child)
{
    // The parts are joined as they are, so the parent must end with a slash and a child that is
    // not empty must begin with one. The values under "all" are a substitute and are not merged
    // with those of the architecture.
    const auto values = config.values(parent + HLPR_GetCpuArchitectureString() + child);
    return values.empty() ? config.values(parent + "all" + child) : values;
}

PrereqError checkOsType(const Action& action)
{
    const auto os = localOs();
    if (!os)
        return PrereqError::OsTypeUnreadable;
    const auto accepted = valuesForMachine(action.config, "/plugin/operatingsystem/", "/type");
    if (accepted.empty())
        return PrereqError::OsTypesNotConfigured;
    // The match is by exact text: type 6 matches "6" but not "06".
    return std::ranges::count(accepted, os->type) > 0 ? PrereqError::None : PrereqError::OsTypeNotAccepted;
}

PrereqError checkServicePack(const Action& action)
{
    const auto os = localOs();
    if (!os)
        return PrereqError::OsTypeUnreadable;
    // For type 6 the parent becomes "/plugin/servicepack/operatingsystem[ @type = 6 ]/", to which
    // the architecture or "all" and then "/major" are added.
    const auto required =
        valuesForMachine(action.config, "/plugin/servicepack/operatingsystem[ @type = " + os->type + " ]/", "/major");
    if (required.empty())
        return PrereqError::ServicePackNotConfigured;
    // Only the first value counts. A text that does not start with a number reads as 0, which
    // service pack 0 already satisfies.
    return os->servicePack >= std::atoi(required.front().c_str()) ? PrereqError::None : PrereqError::ServicePackTooOld;
}

PrereqError checkJava(const Action& action)
{
    if (!action.keys.isOn("jre"))
        return PrereqError::None;
    // Stored before either Java error can be returned, since the message names the accepted
    // runtimes from it.
    findings.x64JavaAccepted = action.keys.isOn("x64jre");
    const auto required = valuesForMachine(action.config, "/plugin/jre/", "");
    if (required.empty())
        return PrereqError::JavaNotConfigured;
    // The x86 runtime is enough in every case. The other one is looked for only when the
    // configuration accepts it and the x86 one was not found.
    const bool installed = HLPR_IsMinimumJREInstalled(required.front(), true) ||
                           (findings.x64JavaAccepted && HLPR_IsMinimumJREInstalled(required.front(), false));
    return installed ? PrereqError::None : PrereqError::JavaTooOld;
}

PrereqError checkDrive(const Action& action)
{
    return action.keys.isOn("cdrive") ? checkDriveC(action.framework, action.keys) : PrereqError::None;
}

PrereqError checkHotfixes(const Action& action)
{
    const auto hotfix = firstMissingHotfix(action.config);
    if (!hotfix)
        return PrereqError::None;
    // Must be stored before the error is returned, because the code alone does not tell which
    // hotfix is missing.
    findings.hotfix = *hotfix;
    return PrereqError::HotfixMissing;
}

PrereqError checkFiles(const Action& action)
{
    const auto file = firstOutdatedFile(action.config);
    if (!file)
        return PrereqError::None;
    findings.file = *file;
    return PrereqError::FileTooOld;
}

PrereqError firstFailure(const std::string& configurationPath)
{
    // No answer and a null pointer from the host both become null here and give the same error.
    IFramework* framework = hostFramework().value_or(nullptr);
    if (!framework)
        return PrereqError::NoFramework;
    XmlConfig config;
    if (!config.Load(configurationPath))
        return PrereqError::ConfigurationNotLoaded;

    const Action action{*framework, config, ConfigurationKeys(configurationPath)};
    // The order matters: the first failure ends the run. The drive check may ask the user a
    // question, so it comes after the system and Java checks, and a machine that fails those is
    // not asked first.
    for (const auto check : {checkOsType, checkServicePack, checkJava, checkDrive, checkHotfixes, checkFiles}) {
        if (const PrereqError error = check(action); error != PrereqError::None)
            return error;
    }
    return PrereqError::None;
}

} // namespace

ActionOutcome runAction(const std::string& configurationPath)
{
    const PrereqError error = firstFailure(configurationPath);
    if (error == PrereqError::None)
        return {ActionResult::GoOn};
    // The error leaves as its number, for example 9 for DriveCMissing, and errorMessage turns that
    // number back into the enumerator.
    return {ActionResult::Failed, static_cast<int>(error)};
}

std::string errorMessage(int code)
{
    return describe(static_cast<PrereqError>(code), findings);
}
