// The $tokens$ in the repository's strings.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Token {
    std::string_view name;
    std::string replacement;
};

/// In order of precedence: the markup tokens, then the path tokens if the host program's folder can be found.
std::vector<Token> repositoryTokens();

/// Replaces every occurrence of each token. What was put in is never searched again, so a folder whose name holds a
/// token keeps its name.
std::string replaceTokens(std::string_view text, std::span<const Token> tokens);
