/*
 * Finds the first configured hotfix or file that the machine does not satisfy. itemsOf joins the
 * partial lists into one, giving each item its key and a query for its element, and both searches
 * read the item's other values through that query. Hotfixes are looked up by guid, while files are
 * judged by a text from their version resource.
 */
#include "installer/prereqcheck/required_items.h"

#include "installer/outside/setuphelpers.h"
#include "installer/prereqcheck/redirection_off.h"
#include "installer/prereqcheck/version_resource.h"

namespace {

struct Item {
    std::string key;
    std::string query;
};

/// Keys and item elements are paired by position, so an element that lacks its key shifts the pairs behind it.
/// Existing configurations are written against that counting.
std::vector<Item> itemsOf(const XmlConfig& config, const std::string& list, const char* keyElement)
{
    const std::string ofArchitecture = list + '/' + HLPR_GetCpuArchitectureString();
    std::vector<Item> items;
    for (const auto& base : {ofArchitecture + '/' + HLPR_GetOsTypeString(), ofArchitecture + "/all", list + "/all"}) {
        // Starts at 0 for each list, since elementAt gets a position within that list's own
        // elements. A count running on from the list before would name the wrong elements.
        size_t position = 0;
        for (const std::string& key : config.values(base + "/item/" + keyElement))
            items.push_back({key, elementAt(base + "/item", position++)});
    }
    return items;
}

/// From the first of the files that has the field; empty when none has.
std::string installedVersion(const std::vector<std::string>& paths, const std::string& field, bool unredirected)
{
    // The optional makes the switch conditional and still keeps it in force until the function
    // returns, so it covers the reading of every path.
    std::optional<RedirectionOff> redirectionOff;
    if (unredirected)
        redirectionOff.emplace();

    // The path is a copy, because the tokens are replaced in place and the caller's list is const.
    for (std::string path : paths) {
        HLPR_PathReplaceEscapeTokens(path);
        if (const auto version = readVersionString(path, field))
            return *version;
    }
    return {};
}

} // namespace

std::optional<MissingHotfix> firstMissingHotfix(const XmlConfig& config)
{
    for (const auto& [guid, item] : itemsOf(config, "/plugin/qfekb", "guid")) {
        // A missing setting counts as "0", and only "0" makes the flag true.
        const bool view = config.value(item + "/forcereg64").value_or("0") == "0";
        if (HLPR_IsItemInstalled(guid, view))
            continue;
        // The name is read only once the hotfix is known to be missing. The url is optional and
        // may stay empty.
        if (const auto name = config.value(item + "/name"))
            return MissingHotfix{*name, config.value(item + "/url").value_or("")};
    }
    return std::nullopt;
}

std::optional<OutdatedFile> firstOutdatedFile(const XmlConfig& config)
{
    for (const Item& item : itemsOf(config, "/plugin/requiredfiles", "name")) {
        const auto paths = config.values(item.query + "/filepaths/filepath");
        // An absent override compares unequal to "1", so the redirection then stays as it is.
        const bool unredirected = config.value(item.query + "/override") == "1";
        const auto field = config.value(item.query + "/field");
        const auto required = config.value(item.query + "/version");
        const auto errorText = config.value(item.query + "/error");
        if (paths.empty() || !field || !required || !errorText)
            continue;

        // Empty when no file has the field, and compared in that form like any other version.
        const std::string installed = installedVersion(paths, *field, unredirected);
        const int order = HLPR_CompareVersions(installed, *required);
        // Only equal and newer pass. Every other answer of the comparison, whatever it means,
        // makes the file count as outdated.
        if (order != versionsEqual && order != firstVersionNewer)
            return OutdatedFile{installed, *required, *errorText};
    }
    return std::nullopt;
}
