#pragma once

#include <juce_core/juce_core.h>

// Small text helpers shared by the readers of the definition files.
namespace ZYDefinitionText
{
// Splits at every occurrence of the separator; empty pieces are kept and
// quotes are not looked at ("a,,b" gives "a", "", "b").
juce::StringArray split (const juce::String& text, juce::juce_wchar separator);

// Drops one leading and one trailing quote (double or single), if present.
juce::String dropQuotes (const juce::String& text);

// Trimmed, quotes dropped, trimmed again.
juce::String unquotedField (const juce::String& field);

// The decimal integer at the start of the text, after leading white space,
// with an optional minus sign; 0 when there is none. Digits beyond the range
// of an int stop growing the value (it stays at the limit).
int leadingInteger (const juce::String& text);
} // namespace ZYDefinitionText
