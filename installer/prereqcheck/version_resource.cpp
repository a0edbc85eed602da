/*
 * Reads one named text from a file's version resource. The whole resource is loaded into a buffer,
 * its translation entry supplies the language and code page, and these form the name of the block
 * that holds the text. If the resource or the text cannot be read, there is no value.
 */
#include "installer/prereqcheck/version_resource.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Has the layout of an entry in the Translation block, language first, because the block is read
// through a cast to this type.
struct Translation {
    WORD language;
    WORD codePage;
};

Translation translationOf(const std::vector<BYTE>& resource)
{
    constexpr WORD unicodeCodePage = 0x04B0;
    void* translations = nullptr;
    UINT size = 0;
    // One entry takes 4 bytes. A resource with two languages reports 8 and so falls through to the
    // user's language.
    if (VerQueryValueA(resource.data(), "\\VarFileInfo\\Translation", &translations, &size) &&
        size == sizeof(Translation))
        return *static_cast<const Translation*>(translations);
    return {GetUserDefaultLangID(), unicodeCodePage};
}

std::string subBlockName(Translation translation, const std::string& field)
{
    // Two words of four hex digits and the terminator make 9 characters. Language 0x0409 with code
    // page 0x04B0 gives "040904B0"; the leading zeros are part of the name.
    char table[sizeof "040904B0"];
    std::snprintf(table, sizeof table, "%04X%04X", translation.language, translation.codePage);
    return std::string("\\StringFileInfo\\") + table + '\\' + field;
}

} // namespace

std::optional<std::string> readVersionString(const std::string& file, const std::string& field)
{
    // The size is 0 when the file has no readable version resource, which leaves the buffer empty.
    std::vector<BYTE> resource(GetFileVersionInfoSizeA(file.c_str(), nullptr));
    if (resource.empty() || !GetFileVersionInfoA(file.c_str(), 0, resource.size(), resource.data()))
        return std::nullopt;

    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(resource.data(), subBlockName(translationOf(resource), field).c_str(), &value, &length))
        return std::nullopt;
    // The reported length counts the terminator, which would cut short any message that quotes the text.
    const auto* text = static_cast<const char*>(value);
    // The text lies inside the buffer, which is freed on return, so it must be copied.
    return std::string(text, strnlen(text, length));
}
