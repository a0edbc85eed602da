// The plug-in that logs the version which an item now has on the machine, and moves the item's install state forward
// when that is the configured version and back when it is not.
#include "installer/frame/plugin.h"
#include "installer/itemverify/item.h"

#include <cstdlib>
#include <iterator>

namespace {

// Each value is the index of its text in messagesByCode, so the two must keep the same order.
enum class VerifyError : int { NoGuid = 1, NoName, NoVersion, NoType, NoInstallState, NoInstallItem, NoFramework };

constexpr const char* messagesByCode[] = {
    "Success",
    "Failed to get install item guid",
    "Failed to get install item name",
    "Failed to get install item version",
    "Failed to get install item type",
    "Failed to get current install state",
    "Failed to get current install item",
    "Failed to get install framework interface",
    "XPath query failed. Unable to get acceptable error codes.",
};

constexpr int versionLogLevel = 4;

// For a value absent from the configuration. hostCallFailed differs in its result, which tells the
// host that one of its own functions failed.
ActionOutcome valueMissing(VerifyError error)
{
    return {ActionResult::Failed, static_cast<int>(error)};
}

ActionOutcome hostCallFailed(VerifyError error)
{
    return {ActionResult::HostCallFailed, static_cast<int>(error)};
}

// These are the states in which nextState takes a verified item forward.
bool logsVersion(InstallState state)
{
    return state == InstallState::State1 || state == InstallState::State4 || state == InstallState::Failed;
}

// A verified item goes from State1 to State4 and, on the next run, to State5. From State2, State3
// and State5 the sense is reversed: finding the item gives Failed, and not finding it gives
// State1.
InstallState nextState(InstallState state, bool verified)
{
    using enum InstallState;
    switch (state) {
    case State1:
    case Failed:
        return verified ? State4 : Failed;
    case State4:
        return verified ? State5 : Failed;
    case State2:
    case State3:
    case State5:
        return verified ? Failed : State1;
    }
    // Reached only when the host gives a number outside the enumeration.
    return Failed;
}

ActionOutcome logAndVerify(const Item& item, IFramework* framework)
{
    const auto state = currentInstallState();
    if (!state)
        return hostCallFailed(VerifyError::NoInstallState);
    // The host may have supplied a null framework, in which case only the log line is dropped.
    // Logging comes before the skip flag is tested, so a skipped item is logged too.
    if (framework && logsVersion(*state))
        framework->WriteLog(versionLogLevel,
                            "Install Item: " + item.name + ", Version After: " + versionForLog(item) + "\n");
    if (item.has(ItemFlag::SkipVerification))
        return {ActionResult::GoOn};

    IInstallItem* installItem = currentInstallItem();
    if (!installItem)
        return hostCallFailed(VerifyError::NoInstallItem);
    // An unknown type leaves the state as it was. A failed verification shows only in the item's
    // state, as the action still answers GoOn.
    if (item.hasKnownType())
        installItem->SetState(nextState(*state, isVerified(item)));
    return {ActionResult::GoOn};
}

} // namespace

// Stops at the first thing missing, so with neither name nor type the error is NoName. The
// framework is asked for before any value is read.
ActionOutcome runAction(const std::string& configurationPath)
{
    const auto framework = hostFramework();
    if (!framework)
        return hostCallFailed(VerifyError::NoFramework);

    const ConfigurationKeys keys(configurationPath);
    const auto name = keys.text(HLPR_XPathLoadComponentName);
    if (!name)
        return valueMissing(VerifyError::NoName);
    const auto version = keys.text(HLPR_XPathLoadVersion);
    if (!version)
        return valueMissing(VerifyError::NoVersion);
    const auto guid = keys.text(HLPR_XPathLoadComponentGuid);
    if (!guid)
        return valueMissing(VerifyError::NoGuid);
    const auto type = keys.text("type");
    if (!type)
        return valueMissing(VerifyError::NoType);
    // Read as decimal: "65537" is 0x10001 and sets SkipVerification and LogFromOtherView, while
    // "0x1" would give 0.
    const int flags = std::atoi(keys.text("flags").value_or("0").c_str());

    // A type that is not a number becomes 0, which is not a known type.
    return logAndVerify({keys, *name, *version, *guid, ItemType{std::atoi(type->c_str())}, flags}, *framework);
}

std::string errorMessage(int code)
{
    // Negative codes, such as the frame's -1 for an exception, get the general text, as do codes
    // past the end of the table.
    return code >= 0 && code < std::ssize(messagesByCode) ? messagesByCode[code] : "Unknown Installation Package Error";
}
