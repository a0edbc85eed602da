// An install item as its configuration describes it, and what the machine has of it.
#pragma once

#include "installer/frame/configuration_keys.h"

#include <string>

/// A configuration may name any other number too.
enum class ItemType : int { RegisteredProduct = 1, NamedDriver, HardwareDriver, File, Service, PresentProduct };

enum class ItemFlag : int { SkipVerification = 0x1, LogFromOtherView = 0x10000, SearchBothViews = 0x20000 };

struct Item {
    ConfigurationKeys keys;
    std::string name;
    std::string version; ///< The version that the item must have.
    std::string guid;
    ItemType type;
    int flags;

    bool has(ItemFlag flag) const { return flags & static_cast<int>(flag); }
    bool hasKnownType() const { return type >= ItemType::RegisteredProduct && type <= ItemType::PresentProduct; }
};

/// The installed version; "Not Installed"; or "Unknown" when the configuration does not say where to look.
std::string versionForLog(const Item& item);

/// Whether the item is installed in exactly the configured version.
bool isVerified(const Item& item);
