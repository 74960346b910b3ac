#include "catalogue/QBListText.h"

#include <cstdio>

#include "catalogue/QBCatalogueIdentity.h"
#include "settings/QBPreferences.h"

namespace
{

bool isLowerHex (char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// Reads one piece (an entry without its separator) at its last "[".
bool parsePiece (const RWCString& piece, QBListEntry& entry)
{
    const std::ptrdiff_t open = piece.last ('[');
    if (open < 0)
        return false;
    const std::size_t start = static_cast<std::size_t> (open) + 1;
    // At least a digit, ':', one hexadecimal digit and ']'.
    if (piece.length() < start + 4 || piece[piece.length() - 1] != ']')
        return false;
    const char type = piece[start];
    if (type < '0' || type > '3' || piece[start + 1] != ':')
        return false;
    const std::size_t hexStart = start + 2;
    const std::size_t hexLength = piece.length() - 1 - hexStart;
    const RWCString hex = piece.subString (hexStart, hexLength);
    for (std::size_t i = 0; i < hex.length(); ++i)
        if (! isLowerHex (hex[i]))
            return false;
    entry.name = piece.subString (0, static_cast<std::size_t> (open));
    entry.type = type - '0';
    entry.identity = hex;
    return true;
}

} // namespace

RWCString QBListText::entry (const RWCString& name, int type, const RWCollectable* object)
{
    QBCatalogueIdentity::remember (object);
    char code[16];
    std::snprintf (code, sizeof code, "[%d:", type);
    RWCString text = name;
    text += code;
    text += QBCatalogueIdentity::identityOf (object);
    text += "]";
    text += QBPreferences::getSeparatorChar();
    return text;
}

std::vector<QBListEntry> QBListText::parse (const RWCString& text)
{
    std::vector<QBListEntry> entries;
    const char separator = QBPreferences::getSeparatorChar();
    std::size_t start = 0;
    while (start < text.length())
    {
        std::ptrdiff_t end = text.index (RWCString (separator, 1), start);
        const std::size_t stop = end < 0 ? text.length() : static_cast<std::size_t> (end);
        QBListEntry entry;
        if (parsePiece (text.subString (start, stop - start), entry))
            entries.push_back (entry);
        start = stop + 1;
    }
    return entries;
}
