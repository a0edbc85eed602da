#pragma once

#include <string>

enum class PrereqError : int {
    None,
    ConfigurationNotLoaded,
    JavaNotConfigured,
    JavaTooOld,
    OsTypeUnreadable,
    OsTypesNotConfigured,
    OsTypeNotAccepted,
    ServicePackNotConfigured,
    ServicePackTooOld,
    DriveCMissing,
    AffectedItemsUnreadable,
    NoFramework,
    HotfixMissing,
    FileTooOld,
};

struct MissingHotfix {
    std::string name;
    std::string url;
};

struct OutdatedFile {
    std::string installedVersion;
    std::string requiredVersion;
    std::string errorText; ///< May hold the tokens $installed$ and $required$.
};

/// What the checks leave behind for the messages. Each value stays until a check sets it again.
struct Findings {
    bool x64JavaAccepted = false;
    MissingHotfix hotfix;
    OutdatedFile file;
};

std::string describe(PrereqError error, const Findings& findings);
