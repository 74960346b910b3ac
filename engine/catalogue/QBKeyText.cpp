#include "catalogue/QBKeyText.h"

namespace
{

// The characters after the last `separator` of text; the whole text when it has none. `found` tells which.
RWCString stringAfterLast (const RWCString& text, char separator, bool& found)
{
    const std::ptrdiff_t cut = text.last (separator);
    found = cut >= 0;
    if (! found)
        return text;
    const std::size_t from = static_cast<std::size_t> (cut) + 1;
    return text.subString (from, text.length() - from);
}

} // namespace

RWCString stringBeforeColon (const RWCString& text)
{
    const std::ptrdiff_t colon = text.last (':');
    if (colon < 0)
        return RWCString();
    return text.subString (0, static_cast<std::size_t> (colon));
}

RWCString stringAfterColon (const RWCString& text)
{
    bool found = false;
    return stringAfterLast (text, ':', found);
}

RWCString lastKeyComponent (const RWCString& text)
{
    bool found = false;
    RWCString name = stringAfterLast (text, '\\', found);
    return found ? name : stringAfterLast (text, ':', found);
}
