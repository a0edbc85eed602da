/*
 * Finds an item's installed version by the source that its type calls for: the registry, a driver,
 * a file or a service's file. The lookups return either a version or a text that explains its
 * absence. versionForLog passes on whichever text it gets, while isVerified accepts only a version
 * that was found.
 */
#include "installer/itemverify/item.h"

#include <array>
#include <cstdlib>

namespace {

struct Lookup {
    bool found;
    std::string text; ///< The version, or why there is none.
};

// For a configuration that gives no usable place to look, unlike notInstalled, where the place was
// known but held no version.
Lookup unknown()
{
    return {false, "Unknown"};
}

Lookup notInstalled()
{
    return {false, "Not Installed"};
}

// InstallShield may register a product under its prefixed key, so both are tried, the plain one
// first.
std::array<std::string, 2> registryKeysOf(const Item& item)
{
    return {item.guid, "InstallShield_" + item.guid};
}

Lookup registryVersionInView(const Item& item, bool view)
{
    for (const std::string& key : registryKeysOf(item)) {
        if (std::string version; HLPR_GetRegistryVersion(key, view, version) == versionFound)
            return {true, version};
    }
    return notInstalled();
}

// The other registry view is searched only if the first has nothing and the item's flag permits
// it.
Lookup registryVersion(const Item& item, bool view)
{
    const Lookup first = registryVersionInView(item, view);
    return first.found || !item.has(ItemFlag::SearchBothViews) ? first : registryVersionInView(item, !view);
}

/// `driver` is a driver's name, or the address of a list of hardware ids.
Lookup driverVersion(const auto& driver)
{
    std::string version;
    std::string unused;
    return HLPR_GetCurrentDriverVersion(driver, version, unused) == versionFound ? Lookup{true, version}
                                                                                 : notInstalled();
}

Lookup fileVersion(const std::string& file)
{
    std::string version;
    return HLPR_GetFileVersion(file, version) == versionFound ? Lookup{true, version} : notInstalled();
}

// A "filepriority" of 1 tries "altfilename" first. The second file matters only if the first has
// no version. A name that is missing when its turn comes ends the search as unknown, so a missing
// first name keeps the second from being tried.
Lookup versionOfEitherFile(const ConfigurationKeys& keys)
{
    std::array files{keys.text(HLPR_XPathLoadFilename), keys.text("altfilename")};
    const bool alternativeFirst = std::atoi(keys.text("filepriority").value_or("0").c_str()) == 1;
    if (alternativeFirst)
        std::swap(files[0], files[1]);

    for (const auto& file : files) {
        if (!file)
            return unknown();
        if (Lookup lookup = fileVersion(*file); lookup.found)
            return lookup;
    }
    return notInstalled();
}

Lookup serviceVersion(const ConfigurationKeys& keys)
{
    const auto service = keys.text("servicename");
    std::string file;
    // If the service's file cannot be determined the version is unknown; if the file is known but
    // has no version, it is not installed.
    return service && HLPR_GetServiceFilename(*service, file) ? fileVersion(file) : unknown();
}

Lookup installedVersion(const Item& item, bool view)
{
    switch (item.type) {
    case ItemType::RegisteredProduct:
        return registryVersion(item, view);
    case ItemType::NamedDriver: {
        const auto driverName = item.keys.text(HLPR_XPathLoadDriverName);
        return driverName ? driverVersion(*driverName) : unknown();
    }
    case ItemType::HardwareDriver: {
        auto hardwareIds = item.keys.list("hwid");
        return hardwareIds ? driverVersion(&*hardwareIds) : unknown();
    }
    case ItemType::File:
        return versionOfEitherFile(item.keys);
    case ItemType::Service:
        return serviceVersion(item.keys);
    default:
        return unknown();
    }
}

bool isInstalled(const Item& item, bool view)
{
    const auto [plainKey, installShieldKey] = registryKeysOf(item);
    return HLPR_IsItemInstalled(plainKey, view) || HLPR_IsItemInstalled(installShieldKey, view);
}

} // namespace

// The view depends on the item's flag alone and not on "isx64registry", so the log and isVerified
// may read different views.
std::string versionForLog(const Item& item)
{
    return installedVersion(item, !item.has(ItemFlag::LogFromOtherView)).text;
}

// A PresentProduct needs only to be installed; its version is not compared. An unknown type finds
// no version and is never verified.
bool isVerified(const Item& item)
{
    const bool view = !item.keys.isOn("isx64registry");
    if (item.type == ItemType::PresentProduct)
        return isInstalled(item, view);

    // The check is on unless "checkinstalled" is present with a value other than "1". A
    // RegisteredProduct goes without it, since its version is looked up under the same registry
    // keys.
    const bool mustBeInstalled = item.type != ItemType::RegisteredProduct && item.keys.isOn("checkinstalled", true);
    if (mustBeInstalled && !isInstalled(item, view))
        return false;
    const Lookup installed = installedVersion(item, view);
    // Testing `found` first keeps texts such as "Not Installed" out of the version comparison.
    return installed.found && HLPR_CompareVersions(installed.text, item.version) == versionsEqual;
}
