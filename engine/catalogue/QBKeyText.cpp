#include "catalogue/QBKeyText.h"

RWCString stringBeforeColon(const RWCString& text) {
    const std::ptrdiff_t colon = text.last(':');
    if (colon < 0)
        return RWCString();
    return text.subString(0, static_cast<std::size_t>(colon));
}

RWCString stringAfterColon(const RWCString& text) {
    const std::ptrdiff_t colon = text.last(':');
    if (colon < 0)
        return text;
    const std::size_t from = static_cast<std::size_t>(colon) + 1;
    return text.subString(from, text.length() - from);
}
