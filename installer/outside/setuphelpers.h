// The functions of setuphelpers.dll that the plug-ins call. setuphelpers.def lists their decorated names.
#pragma once

#include <string>
#include <vector>

// The machine.

bool HLPR_GetOsType(int& type, int& servicePackMajor, int& third, int& fourth);
std::string HLPR_GetCpuArchitectureString();
std::string HLPR_GetOsTypeString();
bool HLPR_IsMinimumJREInstalled(std::string version, bool x86Runtime);
bool HLPR_IsItemInstalled(std::string key, bool view);
bool HLPR_GetServiceFilename(std::string service, std::string& file);

// Installed versions. These answer versionFound or a failure.

inline constexpr int versionFound = 0;

int HLPR_GetRegistryVersion(std::string key, bool view, std::string& version);
int HLPR_GetCurrentDriverVersion(std::string driverName, std::string& version, std::string& second);
int HLPR_GetCurrentDriverVersion(std::vector<std::string>* hardwareIds, std::string& version, std::string& second);
int HLPR_GetFileVersion(std::string file, std::string& version);

// The configuration file at a path. These answer whether it has the value.

bool HLPR_XPathLoadComponentName(std::string path, std::string& name);
bool HLPR_XPathLoadComponentGuid(std::string path, std::string& guid);
bool HLPR_XPathLoadVersion(std::string path, std::string& version);
bool HLPR_XPathLoadDriverName(std::string path, std::string& driverName);
bool HLPR_XPathLoadFilename(std::string path, std::string& file);
bool HLPR_XPathLoadKeyValue(std::string path, std::string key, std::string& value);
bool HLPR_XPathLoadKeyValue(std::string path, std::string key, std::vector<std::string>* values);

// Texts.

inline constexpr int versionsEqual = 0;
inline constexpr int firstVersionNewer = 2;

int HLPR_CompareVersions(std::string first, std::string second);
bool HLPR_PathReplaceEscapeTokens(std::string& path);
void HLPR_StrReplace(std::string& text, std::string from, std::string to);
