#include "ZYControllerLibrary.h"

#include "ZYController.h"

// The librarian operations of the controller that are still being written
// are called once the controller has them; until then the lists stay empty
// and nothing previews.
namespace
{
template <typename C>
juce::StringArray folderListOf (const C& c)
{
    if constexpr (requires { c.getFolderList(); })
        return c.getFolderList();
    else
        return c.folderList;
}

template <typename C>
juce::StringArray itemListOf (const C& c)
{
    if constexpr (requires { c.getItemList(); })
        return c.getItemList();
    else
        return c.itemList;
}

template <typename C>
void loadFolderListOf (C& c, const juce::String& name)
{
    if constexpr (requires { c.loadFolderList (name); })
        c.loadFolderList (name);
}

template <typename C>
void selectFolderOf (C& c, int row)
{
    if constexpr (requires { c.selectFolder (row); })
        c.selectFolder (row);
}

template <typename C>
std::optional<ZYSequenceLayout> selectItemOf (C& c, const juce::String& identity, int width)
{
    if constexpr (requires { c.selectItem (identity, width); })
    {
        const auto* layout = c.selectItem (identity, width);

        if (layout == nullptr)
            return std::nullopt;

        // Copied at once: the layout lives only until the engine's next build.
        ZYSequenceLayout copy;
        const auto& elements = layout->getElements();

        for (std::size_t i = 0; i < elements.entries(); ++i)
        {
            const auto* element = dynamic_cast<const typename std::remove_cvref_t<decltype (*layout)>::Element*> (elements.at (i));
            ZYSequenceElement e;
            e.name = juce::String (element->getName().data());
            e.label = juce::String (element->getLabel().data());

            for (const auto& r : element->getFormat (0)->getRects())
                e.cells.push_back ({ r.xs, r.yt, r.xe - r.xs, r.yb - r.yt });

            copy.push_back (std::move (e));
        }

        return copy;
    }
    else
    {
        return std::nullopt;
    }
}

template <typename C>
void clearSelectedItemOf (C& c)
{
    if constexpr (requires { c.clearSelectedItem(); })
        c.clearSelectedItem();
    else if constexpr (requires { c.selectItem (juce::String(), 0); })
        c.selectItem (juce::String(), 0);
    else
        c.selectedItemId = {};
}

template <typename C>
juce::String selectedItemIdOf (const C& c)
{
    if constexpr (requires { c.getSelectedItemId(); })
        return c.getSelectedItemId();
    else
        return c.selectedItemId;
}

template <typename C>
int loopCountOf (const C& c)
{
    if constexpr (requires { c.getLoopCount(); })
        return c.getLoopCount();
    else
        return c.loopCount;
}

template <typename C>
void setLoopCountOf (C& c, int count)
{
    if constexpr (requires { c.setLoopCount (count); })
        c.setLoopCount (count);
    else
        c.loopCount = juce::jlimit (1, 999, count);
}

template <typename C>
int showPanesOf (const C& c)
{
    if constexpr (requires { c.getShowPanes(); })
        return c.getShowPanes();
    else
        return c.showPanes;
}

template <typename C>
void setShowPanesOf (C& c, int mode)
{
    if constexpr (requires { c.setShowPanes (mode); })
        c.setShowPanes (mode);
    else
        c.showPanes = mode;
}

template <typename C>
void renderSelectedItemOf (C& c, bool exportFile)
{
    if constexpr (requires { c.renderSelectedItem (exportFile); })
        c.renderSelectedItem (exportFile);
}

template <typename C>
juce::String exportMidiFileOf (C& c)
{
    if constexpr (requires { c.exportMidiFile(); })
        return c.exportMidiFile();
    else
        return {};
}
} // namespace

ZYControllerLibrary::ZYControllerLibrary (ZYController& c) : controller (c) {}

juce::StringArray ZYControllerLibrary::getFolderList() const     { return folderListOf (controller); }
juce::StringArray ZYControllerLibrary::getItemList() const       { return itemListOf (controller); }
void ZYControllerLibrary::loadFolderList (const juce::String& n) { loadFolderListOf (controller, n); }
void ZYControllerLibrary::selectFolder (int row)                 { selectFolderOf (controller, row); }
void ZYControllerLibrary::clearSelectedItem()                    { clearSelectedItemOf (controller); }
juce::String ZYControllerLibrary::getSelectedItemId() const      { return selectedItemIdOf (controller); }

std::optional<ZYSequenceLayout> ZYControllerLibrary::selectItem (const juce::String& identity, int width)
{
    return selectItemOf (controller, identity, width);
}

int ZYControllerLibrary::getLoopCount() const                    { return loopCountOf (controller); }
void ZYControllerLibrary::setLoopCount (int count)               { setLoopCountOf (controller, count); }
int ZYControllerLibrary::getShowPanes() const                    { return showPanesOf (controller); }
void ZYControllerLibrary::setShowPanes (int mode)                { setShowPanesOf (controller, mode); }

int ZYControllerLibrary::getPlayState() const                    { return controller.getPlayState(); }
void ZYControllerLibrary::setPlayState (int state)               { controller.setPlayState (state); }
void ZYControllerLibrary::renderSelectedItem (bool exportFile)   { renderSelectedItemOf (controller, exportFile); }
void ZYControllerLibrary::halveSpeed()                           { controller.halveSpeed(); }
void ZYControllerLibrary::doubleSpeed()                          { controller.doubleSpeed(); }
juce::String ZYControllerLibrary::exportMidiFile()               { return exportMidiFileOf (controller); }
int ZYControllerLibrary::getPreviewTempo() const                 { return controller.getPreviewTempo(); }
int ZYControllerLibrary::getCurrentCell() const                  { return controller.getSequence().getCurrentCell(); }

juce::AudioPlayHead::CurrentPositionInfo ZYControllerLibrary::getHostPosition() const
{
    return controller.getHostPosition();
}
