/*
 * Builds the librarian's folder and item lists from the engine's list texts and resolves item
 * selections. EngineTexts fetches each text through zyCallEngine, so an engine error or an unknown
 * folder yields an empty text. splitEntries breaks a text into entries, and parseEntry cuts each
 * one into a name, a type character and an identity. Only folders holding items of type '3' are
 * listed. The lists and the selected id sit behind listLock, which is held only to read or swap
 * them.
 */
#include "ZYLibrarian.h"

#include "ZYEngineText.h"
#include "ZYEngineBoundary.h"
#include "ZYEngineLock.h"
#include "catalogue/QBCatalogueIdentity.h"
#include "catalogue/QBFolder.h"
#include "catalogue/QBListText.h"
#include "compositions/QBCompositionsMgr.h"
#include "rhythm/QBRhythmicSequence.h"
#include "views/QBViewLayouts.h"

namespace
{
// The raw entries of a list text, trimmed, without the empty ones. A "{" in
// a name stays in it (QBListText::split).
juce::StringArray splitEntries (const juce::String& text)
{
    juce::StringArray entries;

    for (const auto& piece : QBListText::split (zyToEngineText (text)))
        entries.add (zyFromEngineText (piece));

    entries.trim();
    entries.removeEmptyStrings();
    return entries;
}

struct ParsedEntry
{
    juce::String name;     // the text before the entry's last "["
    juce::juce_wchar type; // the first character after it
    juce::String identity; // after the type code and ":", up to the last character
};

bool parseEntry (const juce::String& entry, ParsedEntry& parsed)
{
    // Example: "Tabla [2:ab]" gives name "Tabla ", type '2' and identity "ab". The closing
    // character is dropped unchecked, and "X [x" leaves an empty inner part and is refused.
    const int open = entry.lastIndexOfChar ('[');

    if (open < 0)
        return false;

    const auto inner = entry.substring (open + 1, entry.length() - 1);

    if (inner.isEmpty())
        return false;

    parsed.name = entry.substring (0, open);
    parsed.type = inner[0];
    // With a one-character inner part the identity is empty; the second character is skipped
    // whether or not it is ":".
    parsed.identity = inner.substring (2);
    return true;
}

class EngineTexts : public ZYLibraryTexts
{
public:
    juce::String folderListText (const juce::String& instrumentName) override
    {
        juce::String text;
        zyCallEngine ("folder list", [&] {
            text = zyFromEngineText (QBCompositionsMgr::instance().getFolderListText (zyToEngineText (instrumentName)));
        });
        return text;
    }

    juce::String subFolderListText (const juce::String& instrumentName, const juce::String& folderId) override
    {
        juce::String text;
        zyCallEngine ("folder list", [&] {
            if (auto* folder = QBCatalogueIdentity::resolveFolder (zyToEngineText (folderId)))
                text = zyFromEngineText (
                    QBCompositionsMgr::instance().getSubFolderListText (zyToEngineText (instrumentName), folder));
        });
        return text;
    }

    juce::String itemListText (const juce::String& instrumentName, const juce::String& folderId) override
    {
        juce::String text;
        zyCallEngine ("item list", [&] {
            if (auto* folder = QBCatalogueIdentity::resolveFolder (zyToEngineText (folderId)))
                text = zyFromEngineText (
                    QBCompositionsMgr::instance().getItemListText (zyToEngineText (instrumentName), folder));
        });
        return text;
    }

    juce::String folderName (const juce::String& folderId) override
    {
        juce::String name;
        zyCallEngine ("item list", [&] {
            if (auto* folder = QBCatalogueIdentity::resolveFolder (zyToEngineText (folderId)))
                name = zyFromEngineText (folder->getName());
        });
        return name;
    }
};
} // namespace

std::unique_ptr<ZYLibraryTexts> ZYLibraryTexts::fromEngine()
{
    return std::make_unique<EngineTexts>();
}

ZYLibrarian::ZYLibrarian (std::unique_ptr<ZYLibraryTexts> textsIn) : texts (std::move (textsIn)) {}

juce::String ZYLibrarian::escapeXmlCharacters (const juce::String& text)
{
    // The ampersand is replaced first, so the entities added after it are not escaped again: "<"
    // becomes "&lt;", not "&amp;lt;".
    return text.replace ("&", "&amp;").replace ("\"", "&quot;").replace (">", "&gt;").replace ("<", "&lt;");
}

juce::String ZYLibrarian::identityOfEntry (const juce::String& entry)
{
    // Example: "001 Songs [4:ab12]" gives "4:ab12" and then "ab12"; a bare "ab12" passes through
    // unchanged, and "x [" gives an empty identity.
    auto identity = entry.trim();
    const int open = identity.lastIndexOfChar ('[');

    if (open >= 0)
        identity =
            identity.substring (open + 1, identity.endsWithChar (']') ? identity.length() - 1 : identity.length());

    if (identity.length() >= 2 && identity[1] == ':')
        identity = identity.substring (2);

    return identity;
}

void ZYLibrarian::loadFolderList (const juce::String& instrumentName)
{
    const juce::ScopedLock engine (zyEngineLock());
    juce::StringArray folders;

    for (const auto& entry : splitEntries (texts->folderListText (instrumentName)))
        addFolderEntries (instrumentName, entry, {}, 0, folders);

    // The new list is built outside listLock and swapped in at once, so readers see either the old
    // list or the whole new one; the item list is cleared because it belonged to the old folders.
    const juce::ScopedLock sl (listLock);
    itemList.clear();
    folderList = std::move (folders);
}

void ZYLibrarian::addFolderEntries (const juce::String& instrumentName, const juce::String& entry,
                                    const juce::String& pathIn, int depth, juce::StringArray& folders)
{
    ParsedEntry parsed;

    // maxFolderDepth bounds the recursion through sub-folder lists; an entry that does not parse
    // is skipped along with its sub-folders.
    if (depth >= maxFolderDepth || ! parseEntry (entry, parsed))
        return;

    auto path = pathIn;
    const auto name = escapeXmlCharacters (parsed.name);

    // A folder named Root adds nothing to the path: its children get "Songs", and their children
    // get "Songs:Fast".
    if (! name.equalsIgnoreCase ("Root"))
        path += name;

    bool holdsSequences = false;

    // One item of type '3' is enough to list the folder; the remaining items are not parsed.
    for (const auto& item : splitEntries (texts->itemListText (instrumentName, parsed.identity)))
    {
        ParsedEntry itemEntry;

        if (parseEntry (item, itemEntry) && itemEntry.type == '3')
        {
            holdsSequences = true;
            break;
        }
    }

    // Numbers run across the whole recursive list, so the third listed folder reads "003
    // Songs:Fast [id]". A folder with an empty path is never listed, though its sub-folders are
    // still walked.
    if (holdsSequences && path.isNotEmpty())
        folders.add (juce::String::formatted ("%03d ", folders.size() + 1) + path + " [" + parsed.identity + "]");

    const auto subPath = path.isNotEmpty() ? path + ":" : juce::String();

    for (const auto& sub : splitEntries (texts->subFolderListText (instrumentName, parsed.identity)))
        addFolderEntries (instrumentName, sub, subPath, depth + 1, folders);
}

void ZYLibrarian::selectFolder (const juce::String& instrumentName, int row)
{
    const juce::ScopedLock engine (zyEngineLock());
    juce::String folderEntry;

    {
        const juce::ScopedLock sl (listLock);
        // The item list is cleared before the row check, so a row outside the folder list leaves
        // it empty; the engine queries below run outside listLock.
        itemList.clear();

        if (! juce::isPositiveAndBelow (row, folderList.size()))
            return;

        folderEntry = folderList[row];
    }

    const auto folderId = identityOfEntry (folderEntry);
    const auto text = texts->itemListText (instrumentName, folderId);
    const auto folderName = texts->folderName (folderId);
    const auto number = juce::String::formatted ("%03d ", row + 1);
    juce::StringArray items;

    for (const auto& item : splitEntries (text))
    {
        ParsedEntry parsed;

        // Items carry the folder's row number, so row 0 gives entries like "001 Folder : Name
        // [id]".
        if (parseEntry (item, parsed) && parsed.type == '3')
            items.add (number + folderName + " : " + parsed.name.trim() + " [" + parsed.identity + "]");
    }

    const juce::ScopedLock sl (listLock);
    itemList = std::move (items);
}

bool ZYLibrarian::selectItem (const juce::String& identity, int width, int& itemTempo, const QBViewLayout*& layout)
{
    const juce::ScopedLock engine (zyEngineLock());
    itemTempo = 0;
    layout = nullptr;
    const auto id = identityOfEntry (identity);

    // A blank identity clears both the stored id and the engine's current item. An identity with
    // no id part, such as "x [", returns false and leaves the selection alone.
    if (identity.trim().isEmpty())
    {
        setSelectedItemId ({});
        zyCallEngine ("item selection", [] { QBCompositionsMgr::instance().setCurrentItem (nullptr); });
        return false;
    }

    bool known = false;

    if (id.isEmpty())
        return false;

    // The selected id changes only once the engine resolves the item, so an unknown identity
    // leaves the previous selection in place.
    zyCallEngine ("item selection", [&] {
        auto* item = QBCatalogueIdentity::resolveItem (zyToEngineText (id));

        if (item == nullptr)
            return;

        known = true;
        setSelectedItemId (id);

        auto& manager = QBCompositionsMgr::instance();
        manager.setCurrentItem (item);

        // Only rhythmic sequences carry a tempo; any other item leaves itemTempo at 0.
        if (const auto* sequence = dynamic_cast<const QBRhythmicSequence*> (item))
            itemTempo = (int) sequence->getTempo().intValue();

        manager.buildViewLayouts (1, width);

        if (const auto* layouts = manager.getViewLayouts (1))
            layout = layouts->at (0);
    });

    return known;
}

juce::StringArray ZYLibrarian::getFolderList() const
{
    // Copies are returned under listLock, so callers on any thread get a whole list.
    const juce::ScopedLock sl (listLock);
    return folderList;
}

juce::StringArray ZYLibrarian::getItemList() const
{
    const juce::ScopedLock sl (listLock);
    return itemList;
}

juce::String ZYLibrarian::getSelectedItemId() const
{
    const juce::ScopedLock sl (listLock);
    return selectedItemId;
}

void ZYLibrarian::setSelectedItemId (const juce::String& identity)
{
    const juce::ScopedLock sl (listLock);
    selectedItemId = identity;
}
