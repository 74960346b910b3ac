/*
 * Implements the library port by forwarding each call to the controller, the librarian or the
 * preview. The librarian and preview are taken from the controller once, at construction, and held
 * by reference, so all three must outlive this object. The one call with work of its own is
 * selectItem. It turns the engine's view layout into a self-contained ZYSequenceLayout through
 * copyLayout, before the engine's next build can replace that layout.
 */
#include "ZYControllerLibrary.h"

#include "ZYController.h"
#include "ZYEngineText.h"
#include "views/QBViewElement.h"
#include "views/QBViewElementFormat.h"
#include "views/QBViewLayout.h"

// The references are bound here once and do not follow any later change in what the controller
// returns.
ZYControllerLibrary::ZYControllerLibrary (ZYController& c)
    : controller (c),
      librarian (c.getLibrarian()),
      preview (c.getPreview())
{
}

juce::StringArray ZYControllerLibrary::getFolderList() const
{
    return librarian.getFolderList();
}
juce::StringArray ZYControllerLibrary::getItemList() const
{
    return librarian.getItemList();
}
void ZYControllerLibrary::loadFolderList (const juce::String& name)
{
    librarian.loadFolderList (name);
}
void ZYControllerLibrary::selectFolder (int row)
{
    controller.selectFolder (row);
}
juce::String ZYControllerLibrary::getSelectedItemId() const
{
    return librarian.getSelectedItemId();
}

// Returns nullopt when the controller returns no layout for this identity and width.
std::optional<ZYSequenceLayout> ZYControllerLibrary::selectItem (const juce::String& identity, int width)
{
    // The layout lives only until the engine's next build: copied at once.
    const auto* layout = controller.selectItem (identity, width);

    if (layout == nullptr)
        return std::nullopt;

    return copyLayout (*layout);
}

// Selecting an empty identity with width 0 is how the selection is cleared.
void ZYControllerLibrary::clearSelectedItem()
{
    controller.selectItem ({}, 0);
}

int ZYControllerLibrary::getLoopCount() const
{
    return controller.getLoopCount();
}
void ZYControllerLibrary::setLoopCount (int count)
{
    controller.setLoopCount (count);
}
int ZYControllerLibrary::getShowPanes() const
{
    return controller.getShowPanes();
}
void ZYControllerLibrary::setShowPanes (int mode)
{
    controller.setShowPanes (mode);
}

int ZYControllerLibrary::getPlayState() const
{
    return controller.getPlayState();
}
void ZYControllerLibrary::setPlayState (int state)
{
    controller.setPlayState (state);
}
bool ZYControllerLibrary::renderSelectedItem()
{
    return preview.renderSelectedItem();
}
void ZYControllerLibrary::halveSpeed()
{
    preview.halveSpeed();
}
void ZYControllerLibrary::doubleSpeed()
{
    preview.doubleSpeed();
}
juce::String ZYControllerLibrary::exportMidiFile()
{
    return preview.exportMidiFile();
}
int ZYControllerLibrary::getPreviewTempo() const
{
    return preview.getPreviewTempo();
}
int ZYControllerLibrary::getCurrentCell() const
{
    return preview.getCurrentCell();
}

juce::AudioPlayHead::CurrentPositionInfo ZYControllerLibrary::getHostPosition() const
{
    return preview.getHostPosition();
}

// Each engine rectangle's corners become x, y, width and height. For example, x 10 to 70 and y 20
// to 40 give 10, 20, 60, 20.
ZYSequenceLayout ZYControllerLibrary::copyLayout (const QBViewLayout& layout)
{
    ZYSequenceLayout copy;
    copy.reserve (layout.entries());

    for (std::size_t i = 0; i < layout.entries(); ++i)
    {
        ZYSequenceElement element;

        // A null element still gets an empty entry, the same as an element that has no format.
        if (const auto* source = layout.getElement (i))
        {
            element.name = zyFromEngineText (source->getName());
            element.label = zyFromEngineText (source->getLabel());

            // The first format is the bol view, the one the pane draws.
            if (const auto* format = source->getFormat (0))
                for (const auto& r : format->getRects())
                    element.cells.push_back (
                        { r.getXStart(), r.getYTop(), r.getXEnd() - r.getXStart(), r.getYBottom() - r.getYTop() });
        }

        // An element without cells keeps its place: cell numbers are element indexes.
        copy.push_back (std::move (element));
    }

    return copy;
}
