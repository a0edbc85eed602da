/*
 * Supplies the tokens with their replacements and puts them into texts. The markup replacements
 * are fixed, and the path ones derive from the folder of the running program. replaceTokens works
 * through the list from front to back, so the order of the list decides which token wins where two
 * overlap.
 */
#include "installer/stringbank/tokens.h"

#include <windows.h>

#include <psapi.h>

#include <optional>

namespace {

constexpr DWORD maxPathLength = 4096;

/// In its long form, without a backslash at the end.
std::optional<std::string> hostFolder()
{
    char program[maxPathLength] = {};
    // The size given is one less than the zeroed buffer, so the text is terminated even when it is
    // cut off.
    if (!GetModuleFileNameExA(GetCurrentProcess(), nullptr, program, maxPathLength - 1))
        return std::nullopt;
    char longForm[maxPathLength];
    const DWORD length = GetLongPathNameA(program, longForm, maxPathLength);
    // The call returns 0 on failure and the size it needs when the buffer is too small. In both
    // cases the path as first reported is used.
    const std::string path = length > 0 && length < maxPathLength ? longForm : program;

    const size_t separator = path.rfind('\\');
    if (separator == std::string::npos)
        return std::nullopt;
    // Drops the whole run of backslashes before the file name. A program directly in the root of
    // C: gives "C:".
    return path.substr(0, path.find_last_not_of('\\', separator) + 1);
}

} // namespace

std::vector<Token> repositoryTokens()
{
    std::vector<Token> tokens = {
        {"$lt$", "<"},         {"$gt$", ">"},     {"$newline$", "\n"},
        {"$br$", "<br />"},    {"$quote$", "\""}, {"$2spaces$", "&nbsp;&nbsp;"},
        {"$space$", "&nbsp;"},
    };
    // When the folder is unknown, the path tokens are not in the list and stay in the texts as
    // written.
    if (const auto folder = hostFolder()) {
        tokens.push_back({"$path$", *folder});
        tokens.push_back({"$htmlpath$", *folder + "\\html"});
        tokens.push_back({"$imagepath$", *folder + "\\html\\images"});
        tokens.push_back({"$csspath$", *folder + "\\html\\css"});
        tokens.push_back({"$jspath$", *folder + "\\html\\js"});
    }
    return tokens;
}

std::string replaceTokens(std::string_view text, std::span<const Token> tokens)
{
    // Ends the recursion: each level takes one token off the list, and a piece that has been
    // through all of them is copied as it is.
    if (tokens.empty())
        return std::string(text);

    // The first token cuts the text into pieces, and the later ones see only those.
    const Token& token = tokens.front();
    const auto later = tokens.subspan(1);
    std::string result;
    // With $lt$ before $gt$, "a$lt$b$gt$" is cut at $lt$ into "a" and "b$gt$". The "<" goes
    // straight into the result, the second piece passes to the later tokens, and the outcome is
    // "a<b>". A token's name must not be empty, or the loop would never advance.
    for (size_t at = text.find(token.name); at != std::string_view::npos; at = text.find(token.name)) {
        result += replaceTokens(text.substr(0, at), later) + token.replacement;
        text.remove_prefix(at + token.name.size());
    }
    return result + replaceTokens(text, later);
}
