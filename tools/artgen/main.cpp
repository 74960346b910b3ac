// zyartgen OUTDIR: draws the window's pictures and writes each as OUTDIR/NAME
// (PNG) and all of them as OUTDIR/ZYArtData.cpp, which defines
// ZYArtData::getNamedResource (name, size) over the embedded PNG bytes.

#include "ZYArtwork.h"

#include <juce_events/juce_events.h>

#include "log/ZYLog.h"

#include <string>

namespace
{
juce::String arrayName (int index)
{
    return "picture" + juce::String (index);
}

void appendBytes (std::string& source, const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const unsigned char*> (data.getData());

    for (size_t i = 0; i < data.getSize(); ++i)
    {
        source += std::to_string ((int) bytes[i]);
        source += (i % 24 == 23) ? ",\n" : ",";
    }
}

int writeArtwork (const juce::File& folder)
{
    if (! folder.createDirectory())
    {
        zyLog ("zyartgen", ("cannot create " + folder.getFullPathName()).toStdString());
        return 1;
    }

    const auto pictures = drawWindowArtwork();

    std::string source;
    source += "// Drawn by zyartgen; do not edit.\n#include <cstring>\n\nnamespace\n{\n";

    juce::PNGImageFormat png;

    for (size_t i = 0; i < pictures.size(); ++i)
    {
        juce::MemoryOutputStream encoded;

        if (! png.writeImageToStream (pictures[i].image, encoded))
        {
            zyLog ("zyartgen", ("cannot encode " + pictures[i].name).toStdString());
            return 1;
        }

        const auto block = encoded.getMemoryBlock();
        const auto file = folder.getChildFile (pictures[i].name);

        if (! file.replaceWithData (block.getData(), block.getSize()))
        {
            zyLog ("zyartgen", ("cannot write " + file.getFullPathName()).toStdString());
            return 1;
        }

        source += ("const unsigned char " + arrayName ((int) i) + "[] = {\n").toStdString();
        appendBytes (source, block);
        source += "};\n";
    }

    juce::String index;
    index << "\nstruct Entry { const char* name; const unsigned char* data; int size; };\n"
          << "const Entry entries[] = {\n";

    for (size_t i = 0; i < pictures.size(); ++i)
        index << "    { \"" << pictures[i].name << "\", " << arrayName ((int) i) << ", (int) sizeof ("
              << arrayName ((int) i) << ") },\n";

    index << "};\n} // namespace\n\nnamespace ZYArtData\n{\n"
          << "const char* getNamedResource (const char* name, int& size)\n{\n"
          << "    for (const auto& e : entries)\n"
          << "        if (std::strcmp (e.name, name) == 0)\n"
          << "        {\n"
          << "            size = e.size;\n"
          << "            return reinterpret_cast<const char*> (e.data);\n"
          << "        }\n\n"
          << "    size = 0;\n    return nullptr;\n}\n} // namespace ZYArtData\n";
    source += index.toStdString();

    const auto sourceFile = folder.getChildFile ("ZYArtData.cpp");

    // Unchanged art leaves the source untouched, so nothing recompiles.
    if (sourceFile.loadFileAsString().toStdString() != source
        && ! sourceFile.replaceWithData (source.data(), source.size()))
    {
        zyLog ("zyartgen", ("cannot write " + sourceFile.getFullPathName()).toStdString());
        return 1;
    }

    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        zyLog ("zyartgen", "usage: zyartgen OUTDIR");
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    return writeArtwork (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
}
