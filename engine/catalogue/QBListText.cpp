/*
 * Builds and reads the librarian's list texts. entry registers the object with QBCatalogueIdentity
 * before writing its identity, so every identity it emits can be resolved later. split cuts only
 * at separators preceded by an identity, and parse keeps only pieces of the strict form.
 */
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

// Whether text[start, end) ends in an identity's brackets: "[", a digit, ':', then anything but brackets up
// to the closing "]".
bool endsWithIdentity (const RWCString& text, std::size_t start, std::size_t end)
{
    // Needs at least "[", a digit, ':' and "]". It then scans back from just before the "]" to the
    // nearest bracket.
    if (end < start + 4 || text[end - 1] != ']')
        return false;
    std::size_t open = end - 1;
    while (open > start && text[open - 1] != '[' && text[open - 1] != ']')
        --open;
    // Reaching the piece's start, or meeting another "]", means no identity "[" within this entry.
    if (open == start || text[open - 1] != '[')
        return false;
    // open is the first character after the "[".
    return open + 2 < end && text[open] >= '0' && text[open] <= '9' && text[open + 1] == ':';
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
    // Only types 0 to 3 pass here, although split accepts any digit before ':'.
    if (type < '0' || type > '3' || piece[start + 1] != ':')
        return false;
    const std::size_t hexStart = start + 2;
    // The length excludes the closing "]". "x[0:]" was already rejected by the length check, so at
    // least one hex digit remains.
    const std::size_t hexLength = piece.length() - 1 - hexStart;
    const RWCString hex = piece.subString (hexStart, hexLength);
    for (std::size_t i = 0; i < hex.length(); ++i)
        if (! isLowerHex (hex[i]))
            return false;
    // A name may hold "[" itself: in "A[b][3:ff]" the name is "A[b]", since only the last "["
    // starts the identity.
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
    // Sixteen bytes hold "[", any int, ':' and the terminator.
    std::snprintf (code, sizeof code, "[%d:", type);
    RWCString text = name;
    text += code;
    text += QBCatalogueIdentity::identityOf (object);
    text += "]";
    // Every entry ends with the separator, so a whole list text ends with one and split yields a
    // trailing empty piece.
    text += QBPreferences::getSeparatorChar();
    return text;
}

std::vector<RWCString> QBListText::split (const RWCString& text)
{
    std::vector<RWCString> pieces;
    const char separator = QBPreferences::getSeparatorChar();
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.length(); ++at)
    {
        // In "Teen{taal[3:1a]{" the first "{" is passed over because "Teen" does not end in "]";
        // only the last "{" cuts.
        if (text[at] != separator || ! endsWithIdentity (text, start, at))
            continue;
        pieces.push_back (text.subString (start, at - start));
        start = at + 1;
    }
    // The remainder is always pushed, so an empty text gives one empty piece, which parse then
    // drops.
    pieces.push_back (text.subString (start, text.length() - start));
    return pieces;
}

std::vector<QBListEntry> QBListText::parse (const RWCString& text)
{
    std::vector<QBListEntry> entries;
    for (const RWCString& piece : split (text))
    {
        QBListEntry entry;
        if (parsePiece (piece, entry))
            entries.push_back (entry);
    }
    return entries;
}
