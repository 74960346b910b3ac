// The plug-in's library unloaded as JUCE's VST wrapper on Linux unloads it:
// the window is opened and closed, with a preview running, on a message
// thread of JUCE's own, and JUCE then shuts down on the host's thread. What
// JUCE deletes at its shutdown must have stopped its timers before (a
// running one is a JUCE assertion). In the sanitizer build JUCE's assertions
// are logged, and the test fails on any logged from load to unload.
//
// A program of its own: the test starts and ends JUCE itself.

#include "ZYPlugEditor.h"
#include "ZYPlugin.h"
#include "support/DemoLibrary.h"
#include "support/TestDataRoot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

namespace juce
{
// The message loop's single step (juce_events).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
class AssertionLog : public juce::Logger
{
public:
    AssertionLog() { juce::Logger::setCurrentLogger (this); }
    ~AssertionLog() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override
    {
        const std::scoped_lock lock (mutex);
        lines.add (message);
    }

    juce::StringArray assertions()
    {
        const std::scoped_lock lock (mutex);
        juce::StringArray found;

        for (const auto& line : lines)
            if (line.startsWith ("JUCE Assertion failure"))
                found.add (line);

        return found;
    }

private:
    std::mutex mutex;
    juce::StringArray lines;
};

// As the wrapper's message thread: JUCE's message loop on a thread of its own.
class MessageThread : public juce::Thread
{
public:
    MessageThread() : juce::Thread ("message thread")
    {
        startThread();
        running.wait (-1);
    }

    ~MessageThread() override { stopThread (-1); }

    void run() override
    {
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        running.signal();

        while (! threadShouldExit())
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    // Runs the function on this thread and waits for it.
    static void call (std::function<void()> function)
    {
        juce::MessageManager::getInstance()->callFunctionOnMessageThread (
            [] (void* f) -> void* {
                (*static_cast<std::function<void()>*> (f))();
                return nullptr;
            },
            &function);
    }

private:
    juce::WaitableEvent running;
};

TEST (Unload, AfterTheWindowWasShownDuringAPreviewNoJuceAssertion)
{
    AssertionLog log;
    TestDataRoot library;
    library.writeStandardLibrary();
    ASSERT_TRUE (makeDemoBanks (ZY_MAKEBANKS_PATH, library.bases()));

    {
        // The wrapper's order: JUCE, then its message thread; they end the other way round.
        juce::ScopedJuceInitialiser_GUI runtime;
        MessageThread messageThread;
        std::unique_ptr<ZYPlugin> plugin;

        MessageThread::call ([&] {
            plugin = std::make_unique<ZYPlugin>();
            auto& controller = plugin->getController();
            controller.prepareToPlay (48000.0, 480);
            controller.setCurrentProgram (1); // TABLA
            controller.getLibrarian().loadFolderList (controller.getCurrentProgram()->getInstrumentName());
            controller.selectFolder (0);
            controller.selectItem (controller.getLibrarian().getItemList()[0], 800);
            EXPECT_TRUE (controller.getPreview().renderSelectedItem());
        });

        for (int opening = 0; opening < 3; ++opening)
        {
            juce::AudioBuffer<float> buffer (2, 480);
            juce::MidiBuffer midi;
            plugin->getController().processBlock (buffer, midi);

            MessageThread::call ([&] {
                std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
                ASSERT_NE (dynamic_cast<ZYPlugEditor*> (editor.get()), nullptr);
                plugin->editorBeingDeleted (editor.get());
            });
        }

        MessageThread::call ([&] { plugin.reset(); });
    }

    const auto assertions = log.assertions();
    EXPECT_TRUE (assertions.isEmpty()) << assertions.joinIntoString ("\n");
}
} // namespace
