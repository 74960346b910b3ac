#include "PluginFixtures.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

namespace
{
// The plug-in's classes expect JUCE's message manager, as in a host.
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { juce::MessageManager::getInstance(); }
    void TearDown() override
    {
        juce::MessageManager::deleteInstance();
        juce::DeletedAtShutdown::deleteAll();
    }
};

[[maybe_unused]] auto* const juceEnvironment = ::testing::AddGlobalTestEnvironment (new JuceEnvironment);
} // namespace
