/*
 * Dispatches the plug-in's vendor-specific calls. It first checks the index and the caller's
 * struct size, then picks the operation from value and acts through the controller, its librarian
 * and its preview. Results go back into the caller's ZYVendorCall, either as number and state or
 * as text through giveText. Each case answers 1 or 0 by its own test, and an unknown operation
 * answers 0 without touching the call.
 */
#include "ZYVendorCallHandler.h"

#include "ZYController.h"
#include "ZYVendorCalls.h"

#include <cstring>

namespace
{
constexpr int defaultViewWidth = 980;

// length always receives the whole text's byte count, even when no buffer is given, so the host
// can size a second call. With capacity 5 and a 9-byte text, 4 bytes are copied and text[4]
// becomes the zero byte.
void giveText (ZYVendorCall& call, const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    const auto length = (std::int64_t) std::strlen (bytes);
    call.length = length;

    // A null buffer or a capacity of 0 or less copies nothing, which also keeps capacity - 1 from
    // going below zero.
    if (call.text == nullptr || call.capacity <= 0)
        return;

    const auto copied = juce::jmin (length, call.capacity - 1);
    std::memcpy (call.text, bytes, (size_t) copied);
    call.text[copied] = 0;
}

juce::String lines (const juce::StringArray& entries)
{
    return entries.joinIntoString ("\n");
}
} // namespace

juce::pointer_sized_int zyHandleVendorCall (ZYController& controller, juce::int32 index, juce::pointer_sized_int value,
                                            void* ptr)
{
    if (index != zyVendorIndex || ptr == nullptr)
        return 0;

    auto& call = *static_cast<ZYVendorCall*> (ptr);

    // A struct of another size is turned away before any field beyond structSize is read.
    if (call.structSize != (std::int32_t) sizeof (ZYVendorCall))
        return 0;

    auto& librarian = controller.getLibrarian();
    auto& preview = controller.getPreview();

    switch (value)
    {
        case zyVendorLoadFolderList:
        {
            const auto* program = controller.getCurrentProgram();
            librarian.loadFolderList (program != nullptr ? program->getInstrumentName() : juce::String());
            giveText (call, lines (librarian.getFolderList()));
            return 1;
        }

        case zyVendorSelectFolder:
        {
            controller.selectFolder (call.number);
            giveText (call, lines (librarian.getItemList()));
            // The answer depends only on whether the requested row lies inside the folder list,
            // not on anything selectFolder reports.
            return juce::isPositiveAndBelow (call.number, librarian.getFolderList().size()) ? 1 : 0;
        }

        case zyVendorSelectItem:
        {
            const auto identity = call.identity != nullptr ? juce::String::fromUTF8 (call.identity) : juce::String();
            controller.selectItem (identity, call.number > 0 ? call.number : defaultViewWidth);
            const auto selected = librarian.getSelectedItemId();
            // The selection is compared with the identity the entry resolves to, so passing a
            // whole list entry also answers 1. An empty selection answers 0.
            return selected.isNotEmpty() && selected == ZYLibrarian::identityOfEntry (identity) ? 1 : 0;
        }

        case zyVendorPreview:
            return preview.renderSelectedItem() ? 1 : 0;

        case zyVendorHalveSpeed:
        case zyVendorDoubleSpeed:
        {
            // The exponent is read before and after the change, so 1 means the speed really moved.
            // At the -8 or 8 limit, or when no preview is playing, the exponent stays the same and
            // the answer is 0.
            const int before = preview.getSpeedExponent();

            if (value == zyVendorHalveSpeed)
                preview.halveSpeed();
            else
                preview.doubleSpeed();

            call.number = preview.getSpeedExponent();
            return call.number != before ? 1 : 0;
        }

        case zyVendorExportMidi:
        {
            // The loop count is set before the export because the export reads it through the
            // owner. The path is empty when nothing was written.
            controller.setLoopCount (call.number);
            const auto path = preview.exportMidiFile();
            giveText (call, path);
            return path.isNotEmpty() ? 1 : 0;
        }

        case zyVendorGetState:
            call.number = preview.getSpeedExponent();
            call.state = controller.getPlayState();
            return 1;

        default:
            return 0;
    }
}
