// Texts in the fixed-size arrays of records. Calls no system function.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <type_traits>

/// The text before the terminator; the whole array when it has none.
template <typename Char, size_t Size>
constexpr std::basic_string_view<Char> textOf(const Char (&field)[Size])
{
    return {field, std::find(field, field + Size, Char{})};
}

/// Copies as much of the text as fits before a terminator, and zeroes the rest of the array.
template <typename Char, size_t Size>
constexpr void copyText(Char (&field)[Size], std::type_identity_t<std::basic_string_view<Char>> text)
{
    std::fill(field + text.copy(field, Size - 1), field + Size, Char{});
}
