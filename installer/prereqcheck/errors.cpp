/*
 * Turns an error code into its English message. Most codes have a fixed text, while those for
 * Java, hotfixes and files are completed from the findings that the checks stored before they
 * failed. The findings must therefore come from the same run as the code.
 */
#include "installer/prereqcheck/errors.h"

#include "installer/outside/setuphelpers.h"

namespace {

std::string describeJava(bool x64Accepted)
{
    return std::string("The minimum Java Runtime Environment ") + (x64Accepted ? "x86/x64" : "x86") +
           " (JRE) required is 1.5.0. Please install the required version and run the installation wizard again.";
}

std::string describeHotfix(const MissingHotfix& hotfix)
{
    // The sentence with the address is left out when the item has no url, so the message never
    // ends in an empty "Info:".
    return "A required QFE, KB, or Hotfix (" + hotfix.name + ") is not installed on this system." +
           (hotfix.url.empty() ? "" : " Info: " + hotfix.url + ".");
}

std::string describeFile(const OutdatedFile& file)
{
    // HLPR_StrReplace changes its argument in place, so it gets a copy. The findings keep their
    // tokens and the same message can be built again.
    std::string text = file.errorText;
    // The installed version is empty when none of the item's files had the version field, and the
    // message then shows nothing in its place.
    HLPR_StrReplace(text, "$installed$", file.installedVersion);
    HLPR_StrReplace(text, "$required$", file.requiredVersion);
    return text;
}

} // namespace

std::string describe(PrereqError error, const Findings& findings)
{
    // There is no default label, so a compiler that checks switches over enums can report an
    // enumerator that has no case.
    switch (error) {
    case PrereqError::None:
        return "Success";
    case PrereqError::ConfigurationNotLoaded:
        return "Failed to load XML configuration.";
    case PrereqError::JavaNotConfigured:
    // One text serves both errors. checkJava sets the flag before it can return either of them.
    case PrereqError::JavaTooOld:
        return describeJava(findings.x64JavaAccepted);
    case PrereqError::OsTypeUnreadable:
        return "Unable to get the local OS type.";
    case PrereqError::OsTypesNotConfigured:
        return "Failed to get the acceptable OS types from the XML config.";
    case PrereqError::OsTypeNotAccepted:
        return "The operating system does not meet the minimum operating system type."
               "Please consult the users guide for operating system compatibility.";
    case PrereqError::ServicePackNotConfigured:
        return "Unable to get the service pack version.";
    case PrereqError::ServicePackTooOld:
        return "The operating system service pack version does not meet the minimum requirements."
               "Please consult the users guide for operating system compatibility.";
    case PrereqError::DriveCMissing:
        return "There are several installation packages that require the C drive be present.";
    case PrereqError::AffectedItemsUnreadable:
        return "Failed to obtain the installation item that will fail because a C drive is required.";
    case PrereqError::NoFramework:
        return "Unable to get the installation framework interface.";
    case PrereqError::HotfixMissing:
        return describeHotfix(findings.hotfix);
    case PrereqError::FileTooOld:
        return describeFile(findings.file);
    }
    // Reached for a number that is no enumerator, which is possible because errorMessage casts
    // whatever code it is given.
    return "Unknown Error";
}
