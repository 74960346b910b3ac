#pragma once

#include <juce_core/juce_core.h>

class ZYController;

// Answers the plug-in's own VST 2.4 calls (ZYVendorCalls.h) through the
// controller, as the window would act; 0 for any call that is not ours.
juce::pointer_sized_int zyHandleVendorCall (ZYController& controller, juce::int32 index, juce::pointer_sized_int value,
                                            void* ptr);
