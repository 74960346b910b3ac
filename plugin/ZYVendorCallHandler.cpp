#include "ZYVendorCallHandler.h"

#include "ZYController.h"
#include "ZYVendorCalls.h"

#include <cstring>

namespace
{
constexpr int defaultViewWidth = 980;

void giveText (ZYVendorCall& call, const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    const auto length = (std::int64_t) std::strlen (bytes);
    call.length = length;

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

    if (call.structSize != (std::int32_t) sizeof (ZYVendorCall))
        return 0;

    switch (value)
    {
        case zyVendorLoadFolderList:
        {
            const auto* program = controller.getCurrentProgram();
            controller.loadFolderList (program != nullptr ? program->getInstrumentName() : juce::String());
            giveText (call, lines (controller.getFolderList()));
            return 1;
        }

        case zyVendorSelectFolder:
        {
            controller.selectFolder (call.number);
            giveText (call, lines (controller.getItemList()));
            return juce::isPositiveAndBelow (call.number, controller.getFolderList().size()) ? 1 : 0;
        }

        case zyVendorSelectItem:
        {
            const auto identity = call.identity != nullptr ? juce::String::fromUTF8 (call.identity) : juce::String();
            controller.selectItem (identity, call.number > 0 ? call.number : defaultViewWidth);
            const auto selected = controller.getSelectedItemId();
            return selected.isNotEmpty() && selected == ZYLibrarian::identityOfEntry (identity) ? 1 : 0;
        }

        case zyVendorPreview:
            return controller.renderSelectedItem() ? 1 : 0;

        case zyVendorHalveSpeed:
        case zyVendorDoubleSpeed:
        {
            const int before = controller.getSpeedExponent();

            if (value == zyVendorHalveSpeed)
                controller.halveSpeed();
            else
                controller.doubleSpeed();

            call.number = controller.getSpeedExponent();
            return call.number != before ? 1 : 0;
        }

        case zyVendorExportMidi:
        {
            controller.setLoopCount (call.number);
            const auto path = controller.exportMidiFile();
            giveText (call, path);
            return path.isNotEmpty() ? 1 : 0;
        }

        case zyVendorGetState:
            call.number = controller.getSpeedExponent();
            call.state = controller.getPlayState();
            return 1;

        default:
            return 0;
    }
}
