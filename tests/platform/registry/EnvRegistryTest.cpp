/*
 * Checks EnvRegistry, which serves one registry key and its DemoData value from an environment
 * variable, and the FakeRegistry and ScopedRegistry helpers that stand in for the system registry.
 * A caller opens a key by hive, path and view, gets back an optional handle, queries a named value
 * into its own byte buffer, reads the status and byteCount from the result, and closes the handle.
 * The fixture saves the variable, unsets it for each test and restores it afterwards, so every
 * test starts from a known state and leaves the process environment as it found it.
 */
#include "registry/EnvRegistry.h"
#include "support/FakeRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

class EnvRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pointer from getenv can be invalidated by later setenv calls, so the text is copied
        // now.
        if (const char* old = std::getenv (EnvRegistry::environmentVariable))
            saved_ = old;
        unsetenv (EnvRegistry::environmentVariable);
    }
    void TearDown() override
    {
        if (saved_)
            setenv (EnvRegistry::environmentVariable, saved_->c_str(), 1);
        else
            unsetenv (EnvRegistry::environmentVariable);
    }
    std::optional<std::string> saved_;
    EnvRegistry registry_;
};

TEST_F (EnvRegistryTest, KeyIsMissingInBothViewsWhileTheVariableIsUnsetOrEmpty)
{
    EXPECT_FALSE (registry_.openKey (RegistryHive::localMachine, "SOFTWARE\\Halvex", RegistryView::view32));
    EXPECT_FALSE (registry_.openKey (RegistryHive::localMachine, "SOFTWARE\\Halvex", RegistryView::defaultView));
    // An empty value counts the same as an unset one.
    setenv (EnvRegistry::environmentVariable, "", 1);
    EXPECT_FALSE (registry_.openKey (RegistryHive::localMachine, "SOFTWARE\\Halvex", RegistryView::view32));
}

TEST_F (EnvRegistryTest, AnswersDemoDataFromTheVariableAsATerminatedString)
{
    setenv (EnvRegistry::environmentVariable, "/home/u/lib", 1);
    for (RegistryView view : { RegistryView::view32, RegistryView::defaultView })
    {
        // The key path matches ignoring case.
        const auto key = registry_.openKey (RegistryHive::localMachine, "software\\HALVEX", view);
        ASSERT_TRUE (key);
        std::uint8_t buffer[64];
        const RegistryQueryResult result = registry_.queryValue (*key, "DemoData", buffer, sizeof buffer);
        ASSERT_EQ (result.status, RegistryQueryStatus::ok);
        // 12 bytes: the 11 characters of "/home/u/lib" plus a terminating zero.
        EXPECT_EQ (std::string (reinterpret_cast<char*> (buffer), result.byteCount), std::string ("/home/u/lib\0", 12));
        EXPECT_EQ (registry_.queryValue (*key, "Other", buffer, sizeof buffer).status, RegistryQueryStatus::notFound);
        registry_.closeKey (*key);
        // A closed handle answers nothing.
        EXPECT_EQ (registry_.queryValue (*key, "DemoData", buffer, sizeof buffer).status,
                   RegistryQueryStatus::notFound);
    }
}

TEST_F (EnvRegistryTest, OtherKeysDoNotExistAndShortBuffersAskForMore)
{
    setenv (EnvRegistry::environmentVariable, "/data", 1);
    EXPECT_FALSE (registry_.openKey (RegistryHive::localMachine, "SOFTWARE\\Other", RegistryView::view32));
    const auto key = registry_.openKey (RegistryHive::localMachine, "SOFTWARE\\Halvex", RegistryView::view32);
    ASSERT_TRUE (key);
    std::uint8_t buffer[5];
    const RegistryQueryResult result = registry_.queryValue (*key, "DemoData", buffer, sizeof buffer);
    EXPECT_EQ (result.status, RegistryQueryStatus::moreData);
    // "/data" is 5 bytes plus the terminator, 6 in all, which does not fit in 5, so the result
    // asks for 6.
    EXPECT_EQ (result.byteCount, 6u);
    registry_.closeKey (*key);
}

TEST (FakeRegistry, ModelsKeysPerViewValuesAsRawBytesAndRecordsCalls)
{
    FakeRegistry fake;
    // The key exists only in view32 while the value is set in defaultView, so the two views hold
    // separate contents.
    fake.addKey (RegistryView::view32, "SOFTWARE\\Halvex");
    fake.setValue (RegistryView::defaultView, "SOFTWARE\\Halvex", "DemoData", std::string ("ab\0c", 4));
    fake.setDirtyBuffer (true);

    const auto key32 = fake.openKey (RegistryHive::localMachine, "SOFTWARE\\Halvex", RegistryView::view32);
    ASSERT_TRUE (key32);
    std::uint8_t buffer[8] = {};
    // Opening in view32 succeeds, but the value is not there.
    EXPECT_EQ (fake.queryValue (*key32, "DemoData", buffer, sizeof buffer).status, RegistryQueryStatus::notFound);

    // Both the key path and the value name below match ignoring case.
    const auto keyDefault = fake.openKey (RegistryHive::localMachine, "software\\halvex", RegistryView::defaultView);
    ASSERT_TRUE (keyDefault);
    const RegistryQueryResult result = fake.queryValue (*keyDefault, "demodata", buffer, sizeof buffer);
    ASSERT_EQ (result.status, RegistryQueryStatus::ok);
    EXPECT_EQ (result.byteCount, 4u);
    // The value comes back raw, 4 bytes with its inner zero and no terminator added; with a dirty
    // buffer the bytes after it read 'Z' although the buffer started zeroed.
    EXPECT_EQ (std::string (reinterpret_cast<char*> (buffer), sizeof buffer), std::string ("ab\0cZZZZ", 8));
    EXPECT_EQ (fake.queryValue (*keyDefault, "DemoData", buffer, 3).status, RegistryQueryStatus::moreData);

    EXPECT_EQ (fake.openKeyCount(), 2u);
    fake.closeKey (*key32);
    fake.closeKey (*keyDefault);
    // Closing the same handle twice counts one bad close and leaves the open count at zero.
    fake.closeKey (*keyDefault);
    EXPECT_EQ (fake.openKeyCount(), 0u);
    EXPECT_EQ (fake.badCloses(), 1);
    // openAttempts records the view of each openKey call in order.
    EXPECT_EQ (fake.openAttempts(), (std::vector<RegistryView> { RegistryView::view32, RegistryView::defaultView }));
}

TEST (RegistryStandIn, InstalledRegistryReplacesTheSystemBackingForItsScope)
{
    RegistryStandIn* system = &RegistryStandIn::current();
    FakeRegistry fake;
    {
        // ScopedRegistry makes the fake current for its lifetime and puts the previous backing
        // back when it ends.
        ScopedRegistry scope (fake);
        EXPECT_EQ (&RegistryStandIn::current(), &fake);
    }
    EXPECT_EQ (&RegistryStandIn::current(), system);
}

} // namespace
