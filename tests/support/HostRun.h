#pragma once
// A command-line program run to its end as a child process: its exit code and
// its output, read by lines.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

struct HostRun
{
    int exitCode;
    juce::String output;

    // The lines of the output, without the empty ones.
    juce::StringArray lines() const
    {
        juce::StringArray l;
        l.addLines (output);
        l.removeEmptyStrings();
        return l;
    }

    // The first line that starts with the prefix, or an empty string.
    juce::String lineStarting (const juce::String& prefix) const
    {
        for (const auto& line : lines())
            if (line.startsWith (prefix))
                return line;

        return {};
    }

    // The lines that start with the prefix.
    juce::StringArray linesStarting (const juce::String& prefix) const
    {
        juce::StringArray found;

        for (const auto& line : lines())
            if (line.startsWith (prefix))
                found.add (line);

        return found;
    }
};

// Runs the host program on the plug-in file with the arguments, waiting up to
// a minute for it to end.
inline HostRun runHost (const juce::String& host, const juce::String& plugin, juce::StringArray args)
{
    args.insert (0, plugin);
    args.insert (0, host);
    juce::ChildProcess process;
    EXPECT_TRUE (process.start (args));
    const auto output = process.readAllProcessOutput();
    EXPECT_TRUE (process.waitForProcessToFinish (60000));
    return { (int) process.getExitCode(), output };
}
