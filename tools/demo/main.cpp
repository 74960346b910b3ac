// zydemo: makes the demo library of the plug-in.
//
//   zydemo --definitions DIR --data DIR --root DIR --midi FILE
//
// It writes the synthesized WAV samples and copies the hand-written
// definition files into the data folder (DIR/Definitions), makes the data
// root with its Bases folder, and writes the demo piece as a Standard MIDI
// File.

#include "ZYDemoMidi.h"
#include "ZYDemoSounds.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>
#include <map>

namespace
{
void writeSample (const juce::File& folder, const ZYDemoSounds::Sample& s)
{
    const auto file = folder.getChildFile (s.name + ".wav");
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        stream->openedOk() ? wav.createWriterFor (stream.get(), s.sampleRate, (unsigned) s.audio.getNumChannels(),
                                                  s.bitsPerSample, {}, 0)
                           : nullptr);

    if (writer == nullptr)
        throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());

    stream.release();

    if (! writer->writeFromAudioSampleBuffer (s.audio, 0, s.audio.getNumSamples()))
        throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());
}

void copyDefinition (const juce::File& from, const juce::File& to)
{
    to.deleteFile();

    if (! from.existsAsFile() || ! from.copyFileTo (to))
        throw std::runtime_error ("cannot copy " + from.getFullPathName().toStdString() + " to "
                                  + to.getFullPathName().toStdString());
}

void makeFolder (const juce::File& folder)
{
    if (! folder.createDirectory())
        throw std::runtime_error ("cannot make the folder " + folder.getFullPathName().toStdString());
}
} // namespace

int main (int argc, char** argv)
{
    std::map<juce::String, juce::File> args;

    for (int i = 1; i + 1 < argc; i += 2)
        args[argv[i]] = juce::File::getCurrentWorkingDirectory().getChildFile (argv[i + 1]);

    for (const char* required : { "--definitions", "--data", "--root", "--midi" })
    {
        if (args.count (required) == 0 || argc != 9)
        {
            std::cerr << "usage: zydemo --definitions DIR --data DIR --root DIR --midi FILE\n";
            return 2;
        }
    }

    try
    {
        const auto data = args["--data"];
        const auto definitions = data.getChildFile ("Definitions");
        makeFolder (definitions);

        for (const char* name : { "Instruments.def", "Programs.def" })
            copyDefinition (args["--definitions"].getChildFile (name), definitions.getChildFile (name));

        int count = 0;

        for (const auto& s : ZYDemoSounds::tablaStrokes())
            writeSample (data, s), ++count;

        writeSample (data, ZYDemoSounds::tanpuraDrone()), ++count;

        for (const auto& s : ZYDemoSounds::pluckedStrings())
            writeSample (data, s), ++count;

        writeSample (data, ZYDemoSounds::bansuriTone()), ++count;

        makeFolder (args["--root"].getChildFile ("Bases"));

        const auto midiFile = args["--midi"];
        makeFolder (midiFile.getParentDirectory());
        midiFile.deleteFile();
        juce::FileOutputStream out (midiFile);

        if (! out.openedOk() || ! ZYDemoMidi::demoPiece().writeTo (out))
            throw std::runtime_error ("cannot write " + midiFile.getFullPathName().toStdString());

        std::cout << "demo library: " << count << " samples in " << data.getFullPathName() << "\n"
                  << "data root: " << args["--root"].getFullPathName() << "\n"
                  << "demo piece: " << midiFile.getFullPathName() << "\n";
        return 0;
    }
    catch (const std::exception& e)
    {
        std::cerr << "zydemo: " << e.what() << "\n";
        return 1;
    }
}
