#include "rvim5x/kernel/text.h"

#include <algorithm>

Text textOf(const NDIS_STRING& string)
{
    return {reinterpret_cast<const char16_t*>(string.Buffer), string.Length / sizeof(char16_t)};
}

NDIS_STRING ndisString(Text text)
{
    const auto length = static_cast<USHORT>(text.size() * sizeof(char16_t));
    return {length, length, reinterpret_cast<WCHAR*>(const_cast<char16_t*>(text.data()))};
}

Text firstString(Text strings)
{
    return {strings.data(), std::min(strings.find(u'\0'), strings.size())};
}

bool OwnedText::assign(Text text)
{
    m_characters = allocateArray<char16_t>(text.size() + 1);
    m_length = m_characters ? text.size() : 0;
    std::copy_n(text.data(), m_length, m_characters.get());
    return m_characters != nullptr;
}
