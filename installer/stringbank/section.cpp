/*
 * Builds a section of texts from the repository document and answers look-ups in it. Section::load
 * has one SectionKey read each item by its position and put the token replacements into its
 * strings. The look-ups hand out plain pointers to entries that the section owns, so these are
 * valid only while the section lives.
 */
#include "installer/stringbank/section.h"

#include "installer/export_guard.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool readFlag(const XmlConfig& repository, const std::string& query, bool& flag)
{
    const auto text = repository.value(query);
    // "1" sets the flag, while "0" or a word clears it. An absent element clears it too, but the
    // return value tells the two cases apart.
    flag = text && std::atoi(text->c_str()) == 1;
    return text.has_value();
}

} // namespace

bool SectionKey::load(const XmlConfig& repository, const std::string& query, const std::vector<Token>& tokens)
{
    // Reading stops at the first missing part, and the later members keep their defaults.
    const bool complete = repository.GetValue(query + "/general/id", &m_id) &&
                          readFlag(repository, query + "/general/inner", m_inner) &&
                          readFlag(repository, query + "/general/outer", m_outer) &&
                          repository.GetValues(query + "/strings/string", &m_strings);
    for (std::string& text : m_strings)
        text = replaceTokens(text, tokens);
    return complete;
}

std::string SectionKey::GetId()
{
    // Copying the text can throw when memory runs out; the empty string is the answer for that
    // case.
    return guardExport(std::string(), [this] { return m_id; });
}

bool Section::load(const XmlConfig& repository, const std::string& query)
{
    if (!repository.GetValue(query + "/general/id", &m_id))
        return false;

    // Built once for the whole section, because it involves looking up the host's folder.
    const std::vector<Token> tokens = repositoryTokens();
    const std::string items = query + "/items/item";
    const size_t count = repository.values(items + "/general/id").size();
    for (size_t position = 0; position < count; ++position) {
        // Each entry has its own allocation, so its address stays the same when the vector grows.
        m_keys.push_back(std::make_unique<SectionKey>());
        if (!m_keys.back()->load(repository, elementAt(items, position), tokens))
            return false;
    }
    return true;
}

bool Section::GetKeyByIndex(int index, ISectionKey** out)
{
    if (index < 0 || index >= GetKeyCount())
        return false;
    *out = m_keys[index].get();
    return true;
}

bool Section::GetKeyById(std::string id, ISectionKey** out)
{
    // Without a match the iterator is at the end, so the index equals the count, say 3 for three
    // entries, and GetKeyByIndex refuses it.
    const auto key = std::find_if(m_keys.begin(), m_keys.end(), [&](const auto& each) { return each->hasId(id); });
    return GetKeyByIndex(static_cast<int>(key - m_keys.begin()), out);
}
