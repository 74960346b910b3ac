/*
 * Hosts VST 2.4 plug-ins from a shared library. ZYVstLibrary loads it and finds the entry point,
 * and ZYVstPlugin creates an instance through that entry point and drives it through the
 * dispatcher, parameter and process calls. Plug-ins call back into hostCallback, which works from
 * file-wide state: the transport pointer set by the most recently constructed ZYVstPlugin, one
 * shared VstTimeInfo, and an automation list that zyTakeAutomation drains. start sends the rate,
 * block size and resume before processing, and the destructor stops the instance before effClose.
 */
#include "ZYVstPlugin.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace
{
// Each ZYVstPlugin constructor sets this and nothing resets it, so with several instances every
// callback reads the transport of the last one built.
ZYHostTransport* currentTransport = nullptr;
// One object for all requests, so each audioMasterGetTime overwrites what earlier callers and
// zyLastTimeInfo point at.
VstTimeInfo timeInfo {};
bool timeInfoGiven = false;
// Guards automation between the callback's push_back and the swap in zyTakeAutomation.
std::mutex automationLock;
std::vector<ZYAutomation> automation;

// Gives null when there is no transport or it declines time. Otherwise it rebuilds timeInfo from
// zero, always as 4/4 with kVstTransportChanged, and adds tempo, ppq and bar start only for a
// positive tempo. Example: at 44100 Hz, tempo 120 and startPpq 0, samplePosition 220500 is 5 s, so
// ppqPos is 10 and barStartPos is 8.
VstTimeInfo* fillTimeInfo()
{
    if (currentTransport == nullptr || ! currentTransport->answersTime)
        return nullptr;

    const auto& t = *currentTransport;
    timeInfo = VstTimeInfo {};
    timeInfo.samplePos = (double) t.samplePosition;
    timeInfo.sampleRate = t.sampleRate;
    timeInfo.timeSigNumerator = 4;
    timeInfo.timeSigDenominator = 4;
    timeInfo.flags = kVstTimeSigValid | kVstTransportChanged;

    if (t.playing)
        timeInfo.flags |= kVstTransportPlaying;

    if (t.tempo > 0)
    {
        timeInfo.tempo = t.tempo;
        timeInfo.ppqPos = t.startPpq + (double) t.samplePosition / t.sampleRate * t.tempo / 60.0;
        timeInfo.barStartPos = 4.0 * std::floor (timeInfo.ppqPos / 4.0);
        timeInfo.flags |= kVstTempoValid | kVstPpqPosValid | kVstBarsValid;
    }

    // Set only on an answered request and never cleared, so a later decline leaves zyLastTimeInfo
    // pointing at the last answer.
    timeInfoGiven = true;
    return &timeInfo;
}

// For audioMasterAutomate, index and opt carry the parameter and its value. For the vendor and
// product strings, ptr is the plug-in's buffer. Any other opcode answers 0.
VstIntPtr VSTCALLBACK hostCallback (AEffect*, int opcode, int index, VstIntPtr, void* ptr, float opt)
{
    switch (opcode)
    {
        case audioMasterVersion:
            return kVstVersion;

        case audioMasterAutomate:
        {
            std::lock_guard<std::mutex> lock (automationLock);
            automation.push_back ({ index, opt });
            return 0;
        }

        case audioMasterGetTime:
            // The pointer goes back as the integer return value.
            return (VstIntPtr) fillTimeInfo();

        case audioMasterWantMidi:
            return 1;

        case audioMasterGetSampleRate:
            // The rate is truncated to an integer; 0 before any instance has set a transport.
            return currentTransport != nullptr ? (VstIntPtr) currentTransport->sampleRate : 0;

        case audioMasterGetBlockSize:
            return currentTransport != nullptr ? currentTransport->blockSize : 0;

        case audioMasterGetCurrentProcessLevel:
            return kVstProcessLevelOffline;

        case audioMasterGetVendorString:
            std::strcpy ((char*) ptr, "Zephyro");
            return 1;

        case audioMasterGetProductString:
            std::strcpy ((char*) ptr, "zyhost");
            return 1;

        case audioMasterGetVendorVersion:
            return 1;

        default:
            return 0;
    }
}
} // namespace

const VstTimeInfo* zyLastTimeInfo()
{
    // Points at the shared timeInfo, so what it shows changes with the next answered request.
    return timeInfoGiven ? &timeInfo : nullptr;
}

std::vector<ZYAutomation> zyTakeAutomation()
{
    std::lock_guard<std::mutex> lock (automationLock);
    // Hands back everything gathered and leaves the list empty under the lock, so a value reported
    // during the call lands in the next take.
    return std::exchange (automation, {});
}

ZYVstLibrary::ZYVstLibrary (const std::string& pathIn) : path (pathIn)
{
    // RTLD_NOW resolves every symbol at load, so unresolved ones fail here rather than mid-call.
    handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
    {
        // Read at once, since a later dl call would replace the message.
        const char* why = dlerror();
        throw std::runtime_error ("cannot load " + path + ": " + (why != nullptr ? why : "unknown error"));
    }

    // VSTPluginMain is preferred, with main as the fallback.
    entry = (EntryPoint) dlsym (handle, "VSTPluginMain");

    if (entry == nullptr)
        entry = (EntryPoint) dlsym (handle, "main");

    if (entry == nullptr)
    {
        // Closed here because a throwing constructor never runs the destructor.
        dlclose (handle);
        throw std::runtime_error (path + " is not a VST 2.4 plug-in: it exports neither VSTPluginMain nor main");
    }
}

ZYVstLibrary::~ZYVstLibrary()
{
    // Instances run code from this library, so it must outlive all of them.
    dlclose (handle);
}

ZYVstPlugin::ZYVstPlugin (ZYVstLibrary& library, ZYHostTransport& transport)
{
    // Set before the entry point runs, because the plug-in may call hostCallback while it is being
    // created.
    currentTransport = &transport;
    fx = library.getEntryPoint() (hostCallback);

    if (fx == nullptr)
        throw std::runtime_error (library.getPath() + ": the entry point made no plug-in");

    if (fx->magic != kEffectMagic)
        throw std::runtime_error (library.getPath() + ": the entry point returned something that is not a VST plug-in");

    dispatch (effOpen);
}

ZYVstPlugin::~ZYVstPlugin()
{
    // Undoes start if it ran, then closes.
    stop();
    dispatch (effClose);
}

std::intptr_t ZYVstPlugin::dispatch (int opcode, int index, std::intptr_t value, void* ptr, float opt)
{
    return fx->dispatcher (fx, opcode, index, value, ptr, opt);
}

std::string ZYVstPlugin::getString (int opcode, int index)
{
    char text[512] = {};
    dispatch (opcode, index, 0, text);
    // Forces an end even when the plug-in fills all 512 bytes without one.
    text[sizeof (text) - 1] = 0;
    return text;
}

std::string ZYVstPlugin::getProgramName (int index)
{
    char text[512] = {};

    // A zero answer means no name for that index, and it gives an empty string.
    if (dispatch (effGetProgramNameIndexed, index, 0, text) == 0)
        return {};

    return text;
}

std::vector<std::uint8_t> ZYVstPlugin::getChunk()
{
    void* data = nullptr;
    // The plug-in returns the size and points data at memory it keeps; the bytes are copied out so
    // the vector outlives any change there. A non-positive size or null data gives an empty
    // vector.
    const auto size = dispatch (effGetChunk, 0, 0, &data);

    if (size <= 0 || data == nullptr)
        return {};

    const auto* bytes = static_cast<const std::uint8_t*> (data);
    return { bytes, bytes + size };
}

void ZYVstPlugin::setChunk (const std::vector<std::uint8_t>& data)
{
    // A copy, because the dispatcher takes a mutable pointer; the caller's bytes are never handed
    // over.
    auto copy = data;
    dispatch (effSetChunk, 0, (std::intptr_t) copy.size(), copy.data());
}

void ZYVstPlugin::start()
{
    // Repeat calls do nothing until stop. The rate goes in opt and the block size in value, both
    // read from the current transport.
    if (started)
        return;

    dispatch (effSetSampleRate, 0, 0, nullptr, (float) currentTransport->sampleRate);
    dispatch (effSetBlockSize, 0, currentTransport->blockSize);
    dispatch (effMainsChanged, 0, 1);
    dispatch (effStartProcess);
    started = true;
}

void ZYVstPlugin::stop()
{
    if (! started)
        return;

    dispatch (effStopProcess);
    dispatch (effMainsChanged, 0, 0);
    started = false;
}

void ZYVstPlugin::process (const std::vector<MidiEvent>& events, std::vector<std::vector<float>>& out, int numSamples)
{
    if (! events.empty())
    {
        // midi owns the events, and list holds a VstEvents with room for at least events.size()
        // pointers. Both stay alive until the dispatch returns.
        std::vector<VstMidiEvent> midi (events.size());
        std::vector<char> list (sizeof (VstEvents) + events.size() * sizeof (VstEvent*));
        auto* vstEvents = reinterpret_cast<VstEvents*> (list.data());
        vstEvents->numEvents = (int) events.size();

        for (size_t i = 0; i < events.size(); ++i)
        {
            midi[i] = VstMidiEvent {};
            midi[i].type = kVstMidiType;
            midi[i].byteSize = (int) sizeof (VstMidiEvent);
            midi[i].deltaFrames = events[i].offset;
            // Only three bytes are set; the fourth stays zero from the reset above.
            std::memcpy (midi[i].midiData, events[i].bytes, 3);
            vstEvents->events[i] = reinterpret_cast<VstEvent*> (&midi[i]);
        }

        dispatch (effProcessEvents, 0, 0, vstEvents);
    }

    // A member so its storage is reused across blocks. Each block zeroes every input, so the
    // plug-in hears silence; a negative count becomes none.
    inputs.resize ((size_t) std::max (0, fx->numInputs));
    std::vector<float*> in, outPointers;

    for (auto& channel : inputs)
    {
        channel.assign ((size_t) numSamples, 0.0f);
        in.push_back (channel.data());
    }

    // Sized and zeroed before the call, so any channel the plug-in leaves untouched reads as
    // silence; with 2 outputs and 512 samples, out ends as two 512-sample vectors.
    out.resize ((size_t) std::max (0, fx->numOutputs));

    for (auto& channel : out)
    {
        channel.assign ((size_t) numSamples, 0.0f);
        outPointers.push_back (channel.data());
    }

    fx->processReplacing (fx, in.data(), outPointers.data(), numSamples);
}
