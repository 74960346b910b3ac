#pragma once

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The host's side of the VST 2.4 interface: the transport and time
// information the plug-ins are given, and what they report back.
struct ZYHostTransport
{
    double sampleRate = 44100.0;
    int blockSize = 512;
    double tempo = 120.0;  // 0: the host gives no tempo
    double startPpq = 0.0; // position at sample 0, in quarter notes
    bool playing = true;
    bool answersTime = true; // false: audioMasterGetTime answers nothing
    std::int64_t samplePosition = 0;
};

// A loaded VST 2.4 plug-in library. It stays loaded while instances of it live.
class ZYVstLibrary
{
public:
    // Loads the shared library and finds its entry point; throws std::runtime_error with a readable
    // message when it is not a VST 2.4 plug-in.
    explicit ZYVstLibrary (const std::string& path);
    ~ZYVstLibrary();

    ZYVstLibrary (const ZYVstLibrary&) = delete;
    ZYVstLibrary& operator= (const ZYVstLibrary&) = delete;

    using EntryPoint = AEffect* (*) (audioMasterCallback);
    EntryPoint getEntryPoint() const noexcept { return entry; }
    const std::string& getPath() const noexcept { return path; }

private:
    std::string path;
    void* handle = nullptr;
    EntryPoint entry = nullptr;
};

// One instance of a plug-in, opened, driven through its dispatcher, process and event calls.
class ZYVstPlugin
{
public:
    // Creates and opens an instance; throws std::runtime_error when the entry point gives none.
    ZYVstPlugin (ZYVstLibrary& library, ZYHostTransport& transport);
    ~ZYVstPlugin();

    ZYVstPlugin (const ZYVstPlugin&) = delete;
    ZYVstPlugin& operator= (const ZYVstPlugin&) = delete;

    AEffect& effect() const noexcept { return *fx; }
    std::intptr_t dispatch (int opcode, int index = 0, std::intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);

    std::string getString (int opcode, int index = 0);
    std::string getParameterName (int index) { return getString (effGetParamName, index); }
    std::string getParameterDisplay (int index) { return getString (effGetParamDisplay, index); }
    std::string getParameterLabel (int index) { return getString (effGetParamLabel, index); }
    std::string getProgramName (int index);
    float getParameter (int index) { return fx->getParameter (fx, index); }
    void setParameter (int index, float value) { fx->setParameter (fx, index, value); }
    int getProgram() { return (int) dispatch (effGetProgram); }
    void setProgram (int index) { dispatch (effSetProgram, 0, index); }

    std::vector<std::uint8_t> getChunk();
    void setChunk (const std::vector<std::uint8_t>& data);

    // Sample rate and block size from the transport, then resume.
    void start();
    void stop();

    // One block: the MIDI events (raw bytes with their offsets in the block), then processReplacing
    // with silent inputs; the outputs are written to out (numOutputs channels).
    struct MidiEvent
    {
        int offset;
        std::uint8_t bytes[3];
    };
    void process (const std::vector<MidiEvent>& events, std::vector<std::vector<float>>& out, int numSamples);

private:
    AEffect* fx = nullptr;
    bool started = false;
    std::vector<std::vector<float>> inputs;
};

// The time information last given to a plug-in (audioMasterGetTime); null before the first.
const VstTimeInfo* zyLastTimeInfo();

// Parameter automation the plug-ins reported (audioMasterAutomate), in order.
struct ZYAutomation
{
    int index;
    float value;
};
std::vector<ZYAutomation> zyTakeAutomation();
