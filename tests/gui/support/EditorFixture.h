/*
 * Gives each editor test a new plug-in over a newly written standard library, and opens its editor
 * when the test asks. At tear-down it closes the editor as a host does, drops the plug-in, and
 * then runs the base test's assertion check.
 */
#pragma once
// A plug-in on the test library with its window open.

#include "GuiTestSupport.h"
#include "ZYImageSlider.h"
#include "ZYMeter.h"
#include "ZYPlugEditor.h"
#include "ZYPlugin.h"
#include "support/TestDataRoot.h"

#include <memory>

class EditorTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        library.writeStandardLibrary();
        plugin = std::make_unique<ZYPlugin>();
    }

    void TearDown() override
    {
        // The editor goes first: it is handed to the plug-in's editorBeingDeleted and then
        // deleted, while the plug-in that made it still exists.
        close();
        plugin.reset();
        GuiTest::TearDown();
    }

    ZYPlugEditor& open()
    {
        editor.reset (dynamic_cast<ZYPlugEditor*> (plugin->createEditorIfNeeded()));
        return *editor;
    }

    // As a host's wrapper closes the window.
    void close()
    {
        if (editor != nullptr)
            plugin->editorBeingDeleted (editor.get());

        editor.reset();
    }

    ZYController& controller() { return plugin->getController(); }

    template <typename T = juce::Component>
    T* child (const juce::String& name) const
    {
        // Searches only the editor's direct children and takes the first one with the name. It
        // returns null when no child has the name or when that child is not a T.
        for (auto* c : editor->getChildren())
            if (c->getName() == name)
                return dynamic_cast<T*> (c);

        return nullptr;
    }

    TestDataRoot library;
    std::unique_ptr<ZYPlugin> plugin;
    std::unique_ptr<ZYPlugEditor> editor;
};
