/*
 * Gives the plug-in its own look: embedded typefaces and a colour table set up by the constructor,
 * and drawing overrides for buttons, tick boxes, alert boxes, scroll bars, combo boxes, labels,
 * knobs, tooltips, window buttons, corner resizers and table headers. The overrides read colours
 * through findColour, so the table's entries, or colours set on a single component, decide most of
 * what they paint. Two shared helpers, a vertical white-to-black gradient and a fill that skips
 * the four corner pixels, give buttons, headers, combo boxes and labels the same look. Fonts asked
 * for by name are sent to the embedded typefaces before falling back to LookAndFeel_V1's choice.
 */
#include "ZYLookAndFeel.h"

#include "ZYFontData.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <cmath>

namespace
{
const juce::Colour white (0xffffffff);
const juce::Colour black (0xff000000);
const juce::Colour grey (0xff808080);
const juce::Colour darkGrey (0xff555555);
const juce::Colour silver (0xffc0c0c0);
const juce::Colour maroon (0xff800000);

struct ColourRow
{
    int id;
    juce::uint32 argb;
};

// The colour scheme, applied in this order.
const ColourRow colourTable[] = {
    { juce::TextButton::buttonColourId, 0xff5e5e5e },
    { juce::TextButton::buttonOnColourId, 0xff5e5e5e },
    { juce::TextButton::textColourOnId, 0xffffffff },
    { juce::TextButton::textColourOffId, 0xffffffff },
    { juce::ComboBox::buttonColourId, 0xff404140 },
    { juce::ComboBox::outlineColourId, 0xff404140 },
    { juce::ToggleButton::textColourId, 0xff000000 },
    { juce::TextEditor::backgroundColourId, 0xff000000 },
    { juce::TextEditor::textColourId, 0xffffffff },
    { juce::TextEditor::highlightColourId, 0x80ff0000 },
    { juce::TextEditor::highlightedTextColourId, 0xffffffff },
    { juce::TextEditor::outlineColourId, 0x00800000 },
    { juce::TextEditor::focusedOutlineColourId, 0xff5e5e5e },
    { juce::TextEditor::shadowColourId, 0x38000000 },
    { juce::CaretComponent::caretColourId, 0xffffffff },
    { juce::Label::backgroundColourId, 0x00000000 },
    { juce::Label::textColourId, 0xffffffff },
    { juce::Label::outlineColourId, 0x00000000 },
    { juce::ScrollBar::backgroundColourId, 0x00000000 },
    { juce::ScrollBar::thumbColourId, 0xff000000 },
    { juce::ScrollBar::trackColourId, 0xff2a2828 },
    { juce::TreeView::linesColourId, 0x4c000000 },
    { juce::TreeView::backgroundColourId, 0x00000000 },
    { juce::TreeView::dragAndDropIndicatorColourId, 0x80ff0000 },
    { juce::PopupMenu::backgroundColourId, 0xff000000 },
    { juce::PopupMenu::textColourId, 0xffffffff },
    { juce::PopupMenu::headerTextColourId, 0xff000000 },
    { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
    { juce::PopupMenu::highlightedBackgroundColourId, 0x80ff0000 },
    { juce::ComboBox::textColourId, 0xffffffff },
    { juce::ComboBox::backgroundColourId, 0xff101010 },
    { juce::ComboBox::arrowColourId, 0x99000000 },
    { juce::ListBox::backgroundColourId, 0x00000000 },
    { juce::ListBox::outlineColourId, 0xff323232 },
    { juce::ListBox::textColourId, 0xffffffff },
    { juce::Slider::backgroundColourId, 0x00000000 },
    { juce::Slider::thumbColourId, 0x00000000 },
    { juce::Slider::trackColourId, 0x00000000 },
    { juce::Slider::rotarySliderFillColourId, 0x00000000 },
    { juce::Slider::rotarySliderOutlineColourId, 0x00000000 },
    { juce::Slider::textBoxTextColourId, 0x00000000 },
    { juce::Slider::textBoxBackgroundColourId, 0x00000000 },
    { juce::Slider::textBoxHighlightColourId, 0x00000000 },
    { juce::Slider::textBoxOutlineColourId, 0x00000000 },
    { juce::ResizableWindow::backgroundColourId, 0xff404140 },
    { juce::ResizableWindow::backgroundColourId, 0xff404140 },
    { juce::AlertWindow::backgroundColourId, 0xff404140 },
    { juce::AlertWindow::textColourId, 0xffffffff },
    { juce::AlertWindow::outlineColourId, 0xffb0b0b0 },
    { juce::ProgressBar::backgroundColourId, 0xffeeeeee },
    { juce::ProgressBar::foregroundColourId, 0xffaaaaee },
    { juce::TooltipWindow::backgroundColourId, 0xff000000 },
    { juce::TooltipWindow::textColourId, 0xffffffff },
    { juce::TooltipWindow::outlineColourId, 0xffb0b0b0 },
    { juce::TabbedComponent::backgroundColourId, 0xff404140 },
    { juce::TabbedComponent::outlineColourId, 0xff222222 },
    { juce::TabbedButtonBar::tabOutlineColourId, 0xff222222 },
    { juce::TabbedButtonBar::frontOutlineColourId, 0xff222222 },
    { juce::Toolbar::backgroundColourId, 0x00000000 },
    { juce::Toolbar::separatorColourId, 0x00000000 },
    { juce::Toolbar::buttonMouseOverBackgroundColourId, 0x00000000 },
    { juce::Toolbar::buttonMouseDownBackgroundColourId, 0x00000000 },
    { juce::Toolbar::labelTextColourId, 0x00000000 },
    { juce::Toolbar::editingModeOutlineColourId, 0x00000000 },
    { juce::HyperlinkButton::textColourId, 0xffffffff },
    { juce::GroupComponent::outlineColourId, 0xffb0b0b0 },
    { juce::GroupComponent::textColourId, 0xffb0b0b0 },
    { juce::DirectoryContentsDisplayComponent::highlightColourId, 0x80ff0000 },
    { juce::DirectoryContentsDisplayComponent::textColourId, 0xffffffff },
    { juce::LassoComponent<int>::lassoFillColourId, 0xffdddddd },
    { juce::LassoComponent<int>::lassoOutlineColourId, 0xff111111 },
    { juce::CodeEditorComponent::backgroundColourId, 0xffffffff },
    { juce::CodeEditorComponent::highlightColourId, 0x80ff0000 },
    { juce::CodeEditorComponent::defaultTextColourId, 0xff000000 },
    { juce::ColourSelector::backgroundColourId, 0xffe5e5e5 },
    { juce::ColourSelector::labelTextColourId, 0xff000000 },
    { juce::KeyMappingEditorComponent::backgroundColourId, 0x00000000 },
    { juce::KeyMappingEditorComponent::textColourId, 0xff000000 },
    { juce::FileSearchPathListComponent::backgroundColourId, 0xffffffff },
    { juce::FileChooserDialogBox::titleTextColourId, 0xff000000 },
};

// Makes a typeface from font data held in memory, with the byte count converted to size_t as the
// call needs.
juce::Typeface::Ptr embeddedTypeface (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

// Light grey at the top, black below two thirds: buttons and table headers.
void fillButtonGradient (juce::Graphics& g, int height)
{
    // The white stop sits half the height above the top, so the top edge is already part grey.
    // Example: height 20 puts white at y -10 and black at y 13.3.
    g.setGradientFill (
        juce::ColourGradient (white, 0.0f, (float) (-(height / 2)), black, 0.0f, (float) height * 2.0f / 3.0f, false));
}

// The two fills that leave the four corner pixels unpainted.
void fillClippedCornerRect (juce::Graphics& g, int x, int y, int w, int h)
{
    // The first fill is the full width minus the top and bottom rows; the second is the full
    // height minus the left and right columns. Together they cover every pixel but the corners.
    g.fillRect (x, y + 1, w, h - 2);
    g.fillRect (x + 1, y, w - 2, h);
}
} // namespace

ZYLookAndFeel::ZYLookAndFeel()
    : small (embeddedTypeface (ZYFontData::ProggyTiny_ttf, ZYFontData::ProggyTiny_ttfSize)),
      sans (embeddedTypeface (ZYFontData::LiberationSansRegular_ttf, ZYFontData::LiberationSansRegular_ttfSize)),
      sansBold (embeddedTypeface (ZYFontData::LiberationSansBold_ttf, ZYFontData::LiberationSansBold_ttfSize))
{
    // Every row is applied in turn, so a later row for the same id overrides an earlier one.
    for (const auto& row : colourTable)
        setColour (row.id, juce::Colour (row.argb));
}

ZYLookAndFeel::~ZYLookAndFeel() = default;

juce::Typeface::Ptr ZYLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    const auto name = font.getTypefaceName();

    // Fonts asked for as "Arial" get the embedded regular or bold sans, chosen by the font's bold
    // flag.
    if (name == "Arial")
        return font.isBold() ? sansBold : sans;

    // small is checked for null first, so a failed load of that typeface falls through to the
    // default lookup.
    if (small != nullptr && name == small->getName())
        return small;

    return juce::LookAndFeel_V1::getTypefaceForFont (font);
}

// The colour and the mouse states are ignored: every button gets the same gradient, inset one
// pixel at top and bottom, with a 3.5-pixel corner radius and a one-pixel black outline.
void ZYLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto w = (float) button.getWidth();
    const auto h = button.getHeight();

    fillButtonGradient (g, h);
    g.fillRoundedRectangle (0.0f, 1.0f, w, (float) h - 2.0f, 3.5f);
    g.setColour (black);
    g.drawRoundedRectangle (0.0f, 1.0f, w, (float) h - 2.0f, 3.5f, 1.0f);
}

void ZYLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h, bool ticked,
                                 bool enabled, bool, bool)
{
    // The box takes 80% of the width and leaves 10% of the height above and below. Example: h 20
    // gives a 16-pixel-high box starting at y + 2.
    const auto border = 0.1f * h;
    const juce::Rectangle<float> box (x, y + border, 0.8f * w, h - 2.0f * border);

    g.setColour (darkGrey);
    g.fillRect (box);
    g.setColour (grey);
    g.drawRect (box, 1.0f);

    if (ticked)
    {
        juce::Path tick;
        // The tick is drawn in a 9 x 9 space and then scaled by w/9 and h/9 and moved to (x, y),
        // so it keeps its shape at any box size.
        tick.startNewSubPath (1.5f, 3.0f);
        tick.lineTo (3.0f, 6.0f);
        tick.lineTo (6.0f, 0.0f);

        g.setColour (enabled ? black : grey);
        g.strokePath (tick, juce::PathStrokeType (2.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                      juce::AffineTransform::scale (w / 9.0f, h / 9.0f).translated (x, y));
    }
}

void ZYLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                  juce::TextLayout& textLayout)
{
    g.fillAll (alert.findColour (juce::AlertWindow::backgroundColourId));

    int iconSpaceUsed = 0;
    const int iconWidth = 80;
    // The icon is at most 130 pixels and at most the alert's height plus 20. With extra components
    // or more than two buttons it is also kept within the text height plus 50.
    int iconSize = juce::jmin (iconWidth + 50, alert.getHeight() + 20);

    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        iconSize = juce::jmin (iconSize, textArea.getHeight() + 50);

    // The icon starts a tenth of its size up and to the left of the corner, so part of it is
    // clipped. Example: size 130 puts it at (-13, -13).
    const juce::Rectangle<int> iconRect (iconSize / -10, iconSize / -10, iconSize, iconSize);

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        juce::Path icon;
        char character;

        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            character = '!';
            icon.addTriangle ((float) iconRect.getX() + (float) iconRect.getWidth() * 0.5f, (float) iconRect.getY(),
                              (float) iconRect.getRight(), (float) iconRect.getBottom(), (float) iconRect.getX(),
                              (float) iconRect.getBottom());
            icon = icon.createPathWithRoundedCorners (5.0f);
        }
        else
        {
            character = alert.getAlertType() == juce::MessageBoxIconType::InfoIcon ? 'i' : '?';
            icon.addEllipse (iconRect.toFloat());
        }

        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (juce::Font ((float) iconRect.getHeight() * 0.9f, juce::Font::bold),
                              juce::String::charToString ((juce::juce_wchar) (juce::uint8) character),
                              (float) iconRect.getX(), (float) iconRect.getY(), (float) iconRect.getWidth(),
                              (float) iconRect.getHeight(), juce::Justification::centred, false);
        // The character's outline is added to the same path as the shape.
        glyphs.createPath (icon);

        // Even-odd filling then leaves the character as a hole in the triangle or circle instead
        // of filling over it.
        icon.setUsingNonZeroWinding (false);
        g.setColour (maroon);
        g.fillPath (icon);

        // The text is shifted right by 80 pixels only when an icon was drawn.
        iconSpaceUsed = iconWidth;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, juce::Rectangle<int> (textArea.getX() + iconSpaceUsed, textArea.getY(),
                                              textArea.getWidth() - iconSpaceUsed, textArea.getHeight())
                            .toFloat());

    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (0, 0, alert.getWidth(), alert.getHeight());
}

// Draws nothing, so the scroll bars' buttons stay invisible.
void ZYLookAndFeel::drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int, int, int, bool, bool, bool) {}

void ZYLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int, int, int width, int height,
                                   bool vertical, int thumbStart, int thumbSize, bool over, bool down)
{
    // Nothing is drawn when there is no thumb. The track is never painted here.
    if (thumbSize <= 0)
        return;

    // The thumb is faint (alpha 0.15) at rest and stronger (0.4) under the mouse or while dragged.
    g.setColour (bar.findColour (juce::ScrollBar::thumbColourId).withAlpha (over || down ? 0.4f : 0.15f));

    // A 6-pixel-wide rounded bar centred across the bar's thickness. Example: width 16 puts it at
    // x 5 to 11.
    if (vertical)
        g.fillRoundedRectangle ((float) (width / 2 - 3), (float) thumbStart, 6.0f, (float) thumbSize, 3.0f);
    else
        g.fillRoundedRectangle ((float) thumbStart, (float) (height / 2 - 3), (float) thumbSize, 6.0f, 3.0f);
}

juce::Font ZYLookAndFeel::getPopupMenuFont()
{
    return getSmallFont (10.0f);
}

void ZYLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardHeight,
                                               int& width, int& height)
{
    // The base size is kept for the width plus 5 pixels. Every item, separators included, is
    // forced to 20 pixels high.
    juce::LookAndFeel_V1::getIdealPopupMenuItemSize (text, isSeparator, standardHeight, width, height);
    height = 20;
    width += 5;
}

void ZYLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool down, int buttonX, int buttonY,
                                  int buttonW, int buttonH, juce::ComboBox& box)
{
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    // The box background and the button block both use the corner-skipping fill.
    fillClippedCornerRect (g, 0, 0, width, height);

    g.setColour (black);
    fillClippedCornerRect (g, buttonX, buttonY, buttonW, buttonH);
    g.setColour (juce::Colour (0xff404140));
    // The button's upper half, inside a one-pixel black border, is filled with the same grey as
    // the combo button colour in the table.
    g.fillRect (buttonX + 1, buttonY + 1, buttonW - 2, buttonH / 2 - 1);

    const auto bx = (float) buttonX, by = (float) buttonY, bw = (float) buttonW, bh = (float) buttonH;
    juce::Path arrow;
    // A downward-pointing triangle: the apex is at 61% of the button's height and the base at 36%.
    // It turns white while the box is pressed.
    arrow.addTriangle (bx + 0.5f * bw, by + 0.61f * bh, bx + 0.33f * bw, by + 0.36f * bh, bx + 0.66f * bw,
                       by + 0.36f * bh);
    g.setColour (down ? white : silver);
    g.fillPath (arrow);
}

void ZYLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto w = label.getWidth(), h = label.getHeight();

    g.setColour (label.findColour (juce::Label::backgroundColourId));
    // The background is painted even while the label is edited.
    fillClippedCornerRect (g, 0, 0, w, h);

    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = getLabelFont (label);
        const auto border = label.getBorderSize();

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);
        // The left and top borders are also used for the right and bottom. The line count is the
        // number of font heights that fit, at least 1. Example: h 20 with a 10-pixel font allows 2
        // lines.
        g.drawFittedText (label.getText(), border.getLeft(), border.getTop(), w - 2 * border.getLeft(),
                          h - 2 * border.getTop(), label.getJustificationType(),
                          juce::jmax (1, (int) ((float) h / font.getHeight())), label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
        g.drawRect (0, 0, w, h);
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
        g.drawRect (0, 0, w, h);
    }
}

juce::Point<float> ZYLookAndFeel::dotCentre (int width, int height, float position)
{
    // Maps position 0 to 1 onto -240° to 60°, a 300° sweep, and converts the angle to radians.
    // Example: position 0.5 gives -90°, the point 14 pixels straight above the centre, since y
    // grows downwards.
    const auto angle = (double) (position * 300.0f - 240.0f) * 0.017453292519943295;
    // The half-pixel offset moves the point onto pixel centres.
    return { (float) (width / 2) + 14.0f * (float) std::cos (angle) + 0.5f,
             (float) (height / 2) + 14.0f * (float) std::sin (angle) + 0.5f };
}

void ZYLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float position, float, float,
                                      juce::Slider&)
{
    // The only thing drawn for a rotary slider is a 3-pixel maroon dot at the knob's position.
    const auto centre = dotCentre (width, height, position);
    g.setColour (maroon);
    g.fillEllipse (centre.x - 1.5f, centre.y - 1.5f, 3.0f, 3.0f);
}

void ZYLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (0, 0, width, height, 1);

    g.setColour (white);
    // The tooltip text always uses a fixed 13-point bold font, centred, whatever the tooltip
    // window's font.
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText (text, 0, 0, width, height, juce::Justification::centred, true);
}

void ZYLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool over, bool)
{
    g.setColour (over ? white : juce::Colour (0x99ffffff));

    // Six 2 x 2 dots form a triangle in the bottom-right corner: row r has r + 1 dots, 4 pixels
    // apart. Example: w = h = 16 gives one dot at (11, 3) and the bottom row at (3, 11), (7, 11)
    // and (11, 11).
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i <= row; ++i)
            g.fillRect (w - 5 - 4 * i, h - 13 + 4 * row, 2, 2);
}

void ZYLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int x, int y, int w, int h,
                                                   juce::Button* minimise, juce::Button* maximise, juce::Button* close,
                                                   bool onLeft)
{
    // The buttons are squares three quarters of the title bar's height, centred vertically.
    // Example: h 24 gives 18-pixel buttons, 3 pixels below y.
    const int top = y + h / 8;
    const int size = h - h / 4;
    int left = onLeft ? x + 4 : x + w - size - 4;
    const int step = onLeft ? size : -size;

    // Close always comes first from the window's edge. On the right, maximise comes next and then
    // minimise going leftwards; on the left, minimise then maximise going rightwards.
    juce::Button* const order[] = { close, onLeft ? minimise : maximise, onLeft ? maximise : minimise };

    for (auto* b : order)
    {
        // Missing buttons are skipped without leaving a gap.
        if (b != nullptr)
        {
            b->setBounds (left, top, size, size);
            left += step;
        }
    }
}

void ZYLookAndFeel::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    fillButtonGradient (g, header.getHeight());
    g.fillAll();

    g.setColour (black);

    // A one-pixel black line at the right edge of each visible column, one pixel short of the
    // bottom.
    for (int i = header.getNumColumns (true); --i >= 0;)
        g.fillRect (header.getColumnPosition (i).getRight() - 1, 0, 1, header.getHeight() - 1);
}

void ZYLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent&, const juce::String& name,
                                           int, int width, int height, bool, bool, int flags)
{
    int textWidth = width - 4;

    // Only when the column is sorted is an arrow drawn; it points up when sorted forwards and down
    // when sorted backwards.
    const bool forwards = (flags & juce::TableHeaderComponent::sortedForwards) != 0;
    const bool backwards = (flags & juce::TableHeaderComponent::sortedBackwards) != 0;

    if (forwards || backwards)
    {
        const auto d = 0.5f * (float) height;
        const auto f = forwards ? 0.35f : 0.65f;
        // The arrow is half the header's height wide and ends 4 pixels plus a quarter of its width
        // before the right edge. Example: height 20 and width 100 put it at x 83.5 to 93.5.
        const auto x = (float) (width - 4) - 1.25f * d;

        juce::Path arrow;
        arrow.addTriangle (x, (1.0f - f) * (float) height, x + d / 2.0f, f * (float) height, x + d,
                           (1.0f - f) * (float) height);
        g.setColour (juce::Colour (0x99000000));
        g.fillPath (arrow);

        // The text stops where the arrow begins; in the example above, text width becomes 83.
        textWidth = (int) x;
    }

    g.setColour (white);
    // The name is drawn 2 pixels up, on one line, and may be squeezed down to 70% of its width.
    g.drawFittedText (name, 4, -2, textWidth - 4, height, juce::Justification::centred, 1, 0.7f);
}
