// What the stand-in for setuphelpers.dll answers. It reads neither the machine nor any file.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

/// A product's registry key, and the view in which it lies.
using KeyInView = std::pair<std::string, bool>;

struct SetupAnswers {
    bool osReadable = true;
    int osType = 5;
    int servicePack = 3;
    std::string architecture = "x64";
    std::string osTypeWord = "server";
    std::string x86JavaVersion;
    std::string x64JavaVersion;

    std::set<KeyInView> installed;
    std::map<KeyInView, std::string> registryVersions;
    std::map<std::string, std::string> driverVersions; ///< By driver name or hardware id.
    std::map<std::string, std::string> fileVersions;
    std::map<std::string, std::string> serviceFiles;
    std::map<std::string, std::string> pathTokens;

    /// The one file that has keys. The values that have functions of their own are the keys "name", "guid", "version",
    /// "drivername" and "filename".
    std::string configurationPath;
    std::map<std::string, std::string> keys;
    std::map<std::string, std::vector<std::string>> lists;

    bool throws = false; ///< From the functions that read keys or replace texts.
};

__declspec(dllexport) SetupAnswers& setupAnswers();
