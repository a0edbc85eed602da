#include "installer/outside/setuphelpers.h"

#include "lab/install_host/setup_answers.h"

#include <sstream>
#include <stdexcept>

namespace {

constexpr int versionNotFound = 1;
constexpr int firstVersionOlder = 1;

SetupAnswers answers;

void throwIfTold()
{
    if (answers.throws)
        throw std::runtime_error("setuphelpers was told to throw");
}

bool lookUp(const auto& map, const auto& key, auto& value)
{
    const auto entry = map.find(key);
    if (entry == map.end())
        return false;
    value = entry->second;
    return true;
}

int lookUpVersion(const auto& map, const auto& key, std::string& version)
{
    return lookUp(map, key, version) ? versionFound : versionNotFound;
}

bool lookUpKey(const auto& map, const std::string& path, const std::string& key, auto& value)
{
    throwIfTold();
    return path == answers.configurationPath && lookUp(map, key, value);
}

/// The numbers of a dotted version; none when it holds anything else.
std::vector<int> numbersOf(const std::string& version)
{
    std::vector<int> numbers;
    std::istringstream parts(version);
    for (std::string part; std::getline(parts, part, '.');) {
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos)
            return {};
        numbers.push_back(std::stoi(part));
    }
    return numbers;
}

} // namespace

SetupAnswers& setupAnswers()
{
    return answers;
}

// NOLINTBEGIN(performance-unnecessary-value-param): the signatures are the library's.

bool HLPR_GetOsType(int& type, int& servicePackMajor, int&, int&)
{
    type = answers.osType;
    servicePackMajor = answers.servicePack;
    return answers.osReadable;
}

std::string HLPR_GetCpuArchitectureString()
{
    return answers.architecture;
}

std::string HLPR_GetOsTypeString()
{
    return answers.osTypeWord;
}

bool HLPR_IsMinimumJREInstalled(std::string version, bool x86Runtime)
{
    return numbersOf(x86Runtime ? answers.x86JavaVersion : answers.x64JavaVersion) >= numbersOf(version);
}

bool HLPR_IsItemInstalled(std::string key, bool view)
{
    return answers.installed.contains({key, view});
}

bool HLPR_GetServiceFilename(std::string service, std::string& file)
{
    return lookUp(answers.serviceFiles, service, file);
}

int HLPR_GetRegistryVersion(std::string key, bool view, std::string& version)
{
    return lookUpVersion(answers.registryVersions, KeyInView{key, view}, version);
}

int HLPR_GetCurrentDriverVersion(std::string driverName, std::string& version, std::string&)
{
    return lookUpVersion(answers.driverVersions, driverName, version);
}

int HLPR_GetCurrentDriverVersion(std::vector<std::string>* hardwareIds, std::string& version, std::string&)
{
    for (const std::string& id : *hardwareIds) {
        if (lookUp(answers.driverVersions, id, version))
            return versionFound;
    }
    return versionNotFound;
}

int HLPR_GetFileVersion(std::string file, std::string& version)
{
    return lookUpVersion(answers.fileVersions, file, version);
}

bool HLPR_XPathLoadComponentName(std::string path, std::string& name)
{
    return lookUpKey(answers.keys, path, "name", name);
}

bool HLPR_XPathLoadComponentGuid(std::string path, std::string& guid)
{
    return lookUpKey(answers.keys, path, "guid", guid);
}

bool HLPR_XPathLoadVersion(std::string path, std::string& version)
{
    return lookUpKey(answers.keys, path, "version", version);
}

bool HLPR_XPathLoadDriverName(std::string path, std::string& driverName)
{
    return lookUpKey(answers.keys, path, "drivername", driverName);
}

bool HLPR_XPathLoadFilename(std::string path, std::string& file)
{
    return lookUpKey(answers.keys, path, "filename", file);
}

bool HLPR_XPathLoadKeyValue(std::string path, std::string key, std::string& value)
{
    return lookUpKey(answers.keys, path, key, value);
}

bool HLPR_XPathLoadKeyValue(std::string path, std::string key, std::vector<std::string>* values)
{
    return lookUpKey(answers.lists, path, key, *values);
}

int HLPR_CompareVersions(std::string first, std::string second)
{
    const auto order = numbersOf(first) <=> numbersOf(second);
    if (std::is_eq(order))
        return versionsEqual;
    return std::is_gt(order) ? firstVersionNewer : firstVersionOlder;
}

bool HLPR_PathReplaceEscapeTokens(std::string& path)
{
    for (const auto& [token, folder] : answers.pathTokens)
        HLPR_StrReplace(path, token, folder);
    return true;
}

void HLPR_StrReplace(std::string& text, std::string from, std::string to)
{
    throwIfTold();
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// NOLINTEND(performance-unnecessary-value-param)
