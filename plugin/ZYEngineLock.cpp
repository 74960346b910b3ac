/*
 * A function-local static gives one lock per process, built on first use.
 */
#include "ZYEngineLock.h"

juce::CriticalSection& zyEngineLock()
{
    static juce::CriticalSection lock;
    return lock;
}
