#pragma once

#include "rw/RWCString.h"

#include <juce_core/juce_core.h>

// Texts crossing between the plug-in and the engine. The engine's strings are
// 8-bit: read as UTF-8 where they are valid UTF-8, otherwise byte by byte as
// Latin-1 (so that no text from a file turns into an invalid string).
inline juce::String zyFromEngineText (const RWCString& text)
{
    const auto* bytes = text.data();
    const auto length = (int) text.length();

    if (bytes == nullptr || length == 0)
        return {};

    if (juce::CharPointer_UTF8::isValidString (bytes, length))
        return juce::String::fromUTF8 (bytes, length);

    juce::String result;
    result.preallocateBytes ((size_t) length * 2);

    for (int i = 0; i < length; ++i)
        result += (juce::juce_wchar) (unsigned char) bytes[i];

    return result;
}

inline RWCString zyToEngineText (const juce::String& text)
{
    return RWCString (text.toRawUTF8());
}
