/*
 * Starts JUCE's GUI runtime once for the whole test program through a gtest global environment.
 * Before that it installs a logger that keeps only lines beginning with JUCE's assertion prefix.
 * GuiTest empties that log at set-up and fails at tear-down if anything was logged in between.
 * waitUntil and deliverPostedMessages run the message queue one step at a time instead of sleeping
 * for a fixed time.
 */
#include "GuiTestSupport.h"

#include <memory>
#include <mutex>

namespace juce
{
// The message loop's single step (juce_events); used here to pump messages
// without a modal loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
class AssertionLogger : public juce::Logger
{
public:
    void logMessage (const juce::String& message) override
    {
        if (message.startsWith ("JUCE Assertion failure"))
        {
            // Locked because lines may be logged on one thread while the test thread takes them on
            // another.
            const std::scoped_lock lock (mutex);
            lines.add (message);
        }
    }

    juce::StringArray take()
    {
        const std::scoped_lock lock (mutex);
        auto taken = lines;
        lines.clear();
        return taken;
    }

private:
    std::mutex mutex;
    juce::StringArray lines;
};

AssertionLogger& assertionLogger()
{
    static AssertionLogger logger;
    return logger;
}

class JuceGuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The logger is installed before the runtime starts and removed only after it ends, so
        // assertions fired during start-up and shutdown are caught too.
        juce::Logger::setCurrentLogger (&assertionLogger());
        runtime = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override
    {
        runtime.reset();
        juce::Logger::setCurrentLogger (nullptr);
    }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> runtime;
};

// Registered during static initialisation. gtest takes ownership of the environment and runs its
// SetUp before the first test.
[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment (new JuceGuiEnvironment);
} // namespace

juce::StringArray takeLoggedAssertions()
{
    return assertionLogger().take();
}

void GuiTest::SetUp()
{
    // Throws away whatever was logged before this test, so each test answers only for its own
    // assertions.
    takeLoggedAssertions();
}

void GuiTest::TearDown()
{
    const auto logged = takeLoggedAssertions();
    EXPECT_TRUE (logged.isEmpty()) << logged.joinIntoString ("\n");
}

bool waitUntil (const std::function<bool()>& condition)
{
    // Only a stuck test ever waits this long.
    constexpr juce::uint32 deadline = 60000;
    const auto start = juce::Time::getMillisecondCounter();

    while (! condition())
    {
        // Past the deadline the condition is checked one last time, so a condition that became
        // true on the final step still passes.
        if (juce::Time::getMillisecondCounter() - start > deadline)
            return condition();

        // When no message is pending, it sleeps 1 ms instead of spinning.
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

void deliverPostedMessages()
{
    // The message queue keeps its order: once this one arrives, so have all before it.
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    EXPECT_TRUE (waitUntil ([&delivered] { return *delivered; }));
}

juce::Image snapshotOf (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}
