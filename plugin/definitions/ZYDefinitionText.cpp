/*
 * Text helpers for the definition readers: a plain splitter that keeps empty pieces, quote
 * stripping, and a decimal parser that stops growing at the int limit instead of overflowing.
 */
#include "ZYDefinitionText.h"

#include <algorithm>
#include <limits>

namespace ZYDefinitionText
{
juce::StringArray split (const juce::String& text, juce::juce_wchar separator)
{
    juce::StringArray pieces;
    int start = 0;

    for (;;)
    {
        // Searching on from just past each separator makes a trailing separator yield a final
        // empty piece, so "a," gives "a" and "".
        const int at = text.indexOfChar (start, separator);

        if (at < 0)
        {
            pieces.add (text.substring (start));
            return pieces;
        }

        pieces.add (text.substring (start, at));
        start = at + 1;
    }
}

static bool isQuote (juce::juce_wchar c) noexcept
{
    return c == '"' || c == '\'';
}

juce::String dropQuotes (const juce::String& text)
{
    const int length = text.length();

    if (length == 0)
        return text;

    const int first = isQuote (text[0]) ? 1 : 0;
    // last requires length > first, so a lone quote is dropped only once: "\"" gives an empty
    // string. The two quotes need not match each other.
    const int last = (length > first && isQuote (text[length - 1])) ? 1 : 0;
    return text.substring (first, length - last);
}

juce::String unquotedField (const juce::String& field)
{
    return dropQuotes (field.trim()).trim();
}

int leadingInteger (const juce::String& text)
{
    constexpr juce::int64 limit = std::numeric_limits<int>::max();
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';

    if (negative)
        ++p;

    juce::int64 value = 0;

    // value is capped at INT_MAX after each digit, so "99999999999" gives 2147483647, and a minus
    // sign gives its negation. The int64 keeps value * 10 + 9 from overflowing before the cap is
    // applied.
    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        value = std::min (limit, value * 10 + (c - '0'));

    return (int) (negative ? -value : value);
}
} // namespace ZYDefinitionText
