// UTF-16 texts: device names, registry names and registry values.
#pragma once

#include "rvim5x/kernel/memory.h"

#include <string_view>

using Text = std::u16string_view;

Text textOf(const NDIS_STRING& string);

/// For NDIS calls, which take their names as writable but only read them.
NDIS_STRING ndisString(Text text);

/// The text before the first zero character.
Text firstString(Text strings);

/// A terminated copy in non-paged memory.
class OwnedText {
public:
    /// False when memory is short.
    [[nodiscard]] bool assign(Text text);
    Text text() const { return {m_characters.get(), m_length}; }

private:
    Owned<char16_t[]> m_characters;
    size_t m_length = 0;
};
