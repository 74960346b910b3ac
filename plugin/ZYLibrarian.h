#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class QBViewLayout;

// The engine's side of the librarian lists: the raw list texts of an
// instrument's library and the names of its folders. A folder is named by its
// identity (the hexadecimal text of the list entries), which is resolved
// through the catalogue's identity register; an identity that names nothing
// loaded gives empty texts. Raw list texts are runs of entries, each a name,
// "[", a type code (0 folder, 3 cycle or pattern, 1 or 2 other items), ":",
// the identity, "]" and the separator "{".
class ZYLibraryTexts
{
public:
    virtual ~ZYLibraryTexts() = default;

    virtual juce::String folderListText (const juce::String& instrumentName) = 0;
    virtual juce::String subFolderListText (const juce::String& instrumentName, const juce::String& folderId) = 0;
    virtual juce::String itemListText (const juce::String& instrumentName, const juce::String& folderId) = 0;
    virtual juce::String folderName (const juce::String& folderId) = 0;

    // The texts of the compositions manager (through the engine boundary).
    static std::unique_ptr<ZYLibraryTexts> fromEngine();
};

// The two lists of the librarian panel and the selected item.
//
//   folder list: "%03d " + its own position (from 1) + the folder's path
//                (names from the top down joined by ":", "Root" left out,
//                each XML-escaped) + " [" + identity + "]"; only folders
//                that hold a cycle or pattern themselves, depth first.
//   item list:   "%03d " + the chosen folder's row + 1 + the folder's name
//                + " : " + the item's name + " [" + identity + "]"; cycles
//                and patterns only.
//
// The lists and the selection are written under the engine lock (the
// writers take it) and read from any thread: reads take copies under a lock
// of their own.
class ZYLibrarian
{
public:
    explicit ZYLibrarian (std::unique_ptr<ZYLibraryTexts> texts = ZYLibraryTexts::fromEngine());

    // Folders deeper than this are left out (a crafted file may nest without end).
    static constexpr int maxFolderDepth = 256;

    // "&" -> "&amp;", then '"' -> "&quot;", ">" -> "&gt;", "<" -> "&lt;".
    static juce::String escapeXmlCharacters (const juce::String& text);
    // The identity of a list entry: between its last "[" and its last
    // character, without a type code ("3:"); the text itself when it has no "[".
    static juce::String identityOfEntry (const juce::String& entry);

    // Rebuilds the folder list of an instrument; empties the item list.
    void loadFolderList (const juce::String& instrumentName);
    // Rebuilds the item list from a row of the folder list (empty outside it).
    void selectFolder (const juce::String& instrumentName, int row);

    // Selects the item an identity names (a bare identity, "type:identity" or
    // a whole entry) and builds its view for a pane `width` pixels wide: its
    // tempo (whole beats per minute, 0 when it has none) and its first view
    // layout (null when it has none). An identity that names nothing loaded
    // changes nothing and answers false; "" clears the selection (and
    // answers false: there is nothing to show).
    bool selectItem (const juce::String& identity, int width, int& itemTempo, const QBViewLayout*& layout);

    juce::StringArray getFolderList() const;
    juce::StringArray getItemList() const;
    juce::String getSelectedItemId() const;
    void setSelectedItemId (const juce::String& identity);

private:
    void addFolderEntries (const juce::String& instrumentName, const juce::String& entry, const juce::String& path,
                           int depth, juce::StringArray& folders);

    std::unique_ptr<ZYLibraryTexts> texts;
    mutable juce::CriticalSection listLock;
    juce::StringArray folderList, itemList;
    juce::String selectedItemId;

    JUCE_DECLARE_NON_COPYABLE (ZYLibrarian)
};
