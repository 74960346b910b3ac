#pragma once

#include <juce_core/juce_core.h>

// The engine's managers are shared by every plug-in instance, so the lock
// that serialises the plug-in's use of the engine is one process-wide
// re-entrant lock: program changes, bank loading, the librarian's lists and
// the preview's rendering run under it. Where the sampler's lock is taken as
// well, this one comes first; the audio thread never takes it.
juce::CriticalSection& zyEngineLock();
