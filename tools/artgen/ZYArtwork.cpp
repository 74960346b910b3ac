/*
 * Draws the plug-in's window artwork with JUCE and returns each bitmap paired with a PNG file
 * name. drawWindowArtwork builds one Fonts from font data compiled into the program, then calls
 * one drawing function per picture, passing state arguments to get the normal, over and down
 * variants of the same button. Each drawing function creates its own software image, draws on it
 * through a local Graphics context and returns it by value. Shared helpers keep the palette and
 * the panel look consistent, while captions, fields and grooves sit at fixed pixel coordinates
 * that must match where the window places its controls.
 */
#include "ZYArtwork.h"

#include "ZYFontData.h"

#include <cmath>
#include <functional>

// The look: a charcoal panel, silver knob faces, saffron captions and frames.
namespace
{
// The palette, as 32-bit ARGB values in JUCE's format; every picture draws from these or from
// local colours.
const juce::Colour panelTop (0xff34343a);
const juce::Colour panelBottom (0xff1c1c20);
const juce::Colour inset (0xff0e0e10);
const juce::Colour rim (0xff5a5a62);
const juce::Colour saffron (0xffe8a33c);
const juce::Colour caption (0xffc8c8cc);
// Used to turn degrees into radians in knobFace and to rotate the librarian caption by a quarter
// turn.
constexpr float pi = juce::MathConstants<float>::pi;

// Typefaces made from embedded font data, so the artwork looks the same whatever fonts the machine
// has installed; one instance is built in drawWindowArtwork and passed by const reference to every
// function that draws text.
struct Fonts
{
    juce::Typeface::Ptr sans = juce::Typeface::createSystemTypefaceFor (
        ZYFontData::LiberationSansRegular_ttf, (size_t) ZYFontData::LiberationSansRegular_ttfSize);
    juce::Typeface::Ptr bold = juce::Typeface::createSystemTypefaceFor (
        ZYFontData::LiberationSansBold_ttf, (size_t) ZYFontData::LiberationSansBold_ttfSize);
    juce::Typeface::Ptr pixel =
        juce::Typeface::createSystemTypefaceFor (ZYFontData::ProggyTiny_ttf, (size_t) ZYFontData::ProggyTiny_ttfSize);

    // Each call makes a fresh Font of the requested height from the shared typeface; small() is
    // always the pixel face at 10 pixels.
    juce::Font regular (float height) const { return juce::Font (sans).withHeight (height); }
    juce::Font heavy (float height) const { return juce::Font (bold).withHeight (height); }
    juce::Font small() const { return juce::Font (pixel).withHeight (10.0f); }
};

// `alpha` picks ARGB for buttons and overlays whose corners must stay transparent, RGB for opaque
// backgrounds; the `true` clears the pixels first, so an ARGB image starts fully transparent.
juce::Image newImage (bool alpha, int w, int h)
{
    return juce::Image (alpha ? juce::Image::ARGB : juce::Image::RGB, w, h, true, juce::SoftwareImageType());
}

// Only sets the fill; the caller fills afterwards. The gradient runs from `top` at the area's top
// edge to `bottom` at its bottom edge, and outside the area the end colours extend unchanged.
void verticalGradient (juce::Graphics& g, juce::Colour top, juce::Colour bottom, juce::Rectangle<float> area)
{
    g.setGradientFill (
        juce::ColourGradient (top, area.getX(), area.getY(), bottom, area.getX(), area.getBottom(), false));
}

// A dark inset field with a thin rim, behind texts and pictures.
void field (juce::Graphics& g, juce::Rectangle<float> area, float corner = 3.0f)
{
    g.setColour (inset);
    g.fillRoundedRectangle (area, corner);
    g.setColour (rim);
    // Reducing by half a pixel puts the 1-pixel stroke on pixel centres, so the rim is crisp and
    // stays inside the filled shape.
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
}

// The text box is `width` wide centred on centreX: centreX 60 with width 70 gives a box from x 25
// to 95. Passing false draws text that does not fit without an ellipsis.
void centredText (juce::Graphics& g, const juce::Font& font, juce::Colour colour, const juce::String& text, int centreX,
                  int y, int width = 80, int height = 10)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, centreX - width / 2, y, width, height, juce::Justification::centred, false);
}

// A knob face under a rotary control whose dot circles 14 pixels from the centre.
void knobFace (juce::Graphics& g, juce::Point<float> c)
{
    // Scale ticks over the dot's 300 degrees.
    g.setColour (juce::Colour (0xff808088));

    // Eleven ticks, 30 degrees apart, from -240 to +60 degrees; with y pointing down, i = 5 lands
    // at -90, straight up, so the scale is symmetric about the top. Ticks 0, 5 and 10 are drawn
    // thicker.
    for (int i = 0; i <= 10; ++i)
    {
        const auto a = (-240.0f + 30.0f * (float) i) * pi / 180.0f;
        const auto dx = std::cos (a), dy = std::sin (a);
        // The ticks run from radius 22 to 25, outside the dot's 14-pixel circle and the 21-pixel
        // shadow disc.
        g.drawLine (c.x + 22.0f * dx, c.y + 22.0f * dy, c.x + 25.0f * dx, c.y + 25.0f * dy, i % 5 == 0 ? 1.6f : 1.0f);
    }

    g.setColour (juce::Colour (0xff070708));
    // The dark disc is centred one pixel below the face (top at -20, not -21), so it shows as a
    // shadow edge under the face.
    g.fillEllipse (c.x - 21.0f, c.y - 20.0f, 42.0f, 42.0f);

    // Outer face lit from the top; the inner disc below reverses the gradient, leaving a 2-pixel
    // bevelled ring between radius 17 and 19.
    verticalGradient (g, juce::Colour (0xffe6e6ea), juce::Colour (0xff77777d),
                      { c.x - 19.0f, c.y - 19.0f, 38.0f, 38.0f });
    g.fillEllipse (c.x - 19.0f, c.y - 19.0f, 38.0f, 38.0f);

    verticalGradient (g, juce::Colour (0xff9a9aa0), juce::Colour (0xffd4d4d8),
                      { c.x - 17.0f, c.y - 17.0f, 34.0f, 34.0f });
    g.fillEllipse (c.x - 17.0f, c.y - 17.0f, 34.0f, 34.0f);

    // A translucent black outline separates the inner disc from the bevel.
    g.setColour (juce::Colour (0x40000000));
    g.drawEllipse (c.x - 17.0f, c.y - 17.0f, 34.0f, 34.0f, 1.0f);
}

// A groove for a vertical slider whose thumb centre runs from y0 to y1.
void sliderGroove (juce::Graphics& g, int centreX, int y0, int y1)
{
    g.setColour (juce::Colour (0xff5c5c64));

    for (int i = 0; i <= 10; ++i)
    {
        // i = 0 is at y1 (the bottom) and i = 10 at y0 (the top): for y0 220 and y1 309, i = 5
        // falls at 264.5.
        const auto y = (float) y1 - (float) (y1 - y0) * (float) i / 10.0f;
        // Ticks sit on both sides of the slot and end 11 pixels out; major ticks reach in to 5
        // pixels from the centre, minor ones to 7.
        g.drawLine ((float) centreX - 11.0f, y, (float) centreX - (i % 5 == 0 ? 5.0f : 7.0f), y, 1.0f);
        g.drawLine ((float) centreX + (i % 5 == 0 ? 5.0f : 7.0f), y, (float) centreX + 11.0f, y, 1.0f);
    }

    // The slot is 5 pixels wide and runs 6 pixels past both ends of the thumb's travel.
    const juce::Rectangle<float> slot ((float) centreX - 2.5f, (float) y0 - 6.0f, 5.0f, (float) (y1 - y0) + 12.0f);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (slot, 2.0f);
    g.setColour (juce::Colour (0xff4a4a50));
    g.drawRoundedRectangle (slot.expanded (0.5f), 2.5f, 1.0f);
}

juce::Image windowBackground (const Fonts& fonts)
{
    // Opaque, 344 by 447, the window's full size.
    auto image = newImage (false, 344, 447);
    juce::Graphics g (image);

    verticalGradient (g, panelTop, panelBottom, { 0.0f, 0.0f, 344.0f, 447.0f });
    g.fillAll();

    // Brushed texture: faint horizontal lines.
    for (int y = 0; y < 447; y += 3)
    {
        // The alpha cycles through 3 to 7: y = 0 gives 3, y = 3 gives 3 + 21 % 5 = 4, y = 6 gives
        // 5, y = 9 gives 6, y = 12 gives 7, y = 15 gives 3 again, so the pattern repeats every 15
        // rows.
        g.setColour (
            juce::Colour ((juce::uint8) 255, (juce::uint8) 255, (juce::uint8) 255, (juce::uint8) (3 + (y * 7) % 5)));
        g.fillRect (0, y, 344, 1);
    }

    g.setColour (juce::Colour (0xff4c4c54));
    // A 1-pixel outline around the whole window.
    g.drawRect (0, 0, 344, 447, 1);

    // Title.
    g.setColour (saffron);
    g.setFont (fonts.heavy (22.0f));
    g.drawText ("ZEPHYRO", 24, 14, 180, 26, juce::Justification::centredLeft, false);
    g.setColour (caption);
    g.setFont (fonts.small());
    g.drawText ("SAMPLED INSTRUMENTS OF INDIA", 25, 40, 200, 10, juce::Justification::centredLeft, false);

    // The instrument's picture and the program name.
    field (g, { 34.0f, 64.0f, 140.0f, 64.0f }, 4.0f);
    // The program name's field spans x 25 to 217 and y 140 to 168; the arrow below sits inside its
    // right end.
    field (g, { 25.0f, 140.0f, 192.0f, 28.0f }, 4.0f);
    g.setColour (saffron);
    juce::Path arrow;
    // A downward-pointing triangle, 8 pixels wide and 6 high.
    arrow.addTriangle (204.0f, 151.0f, 212.0f, 151.0f, 208.0f, 157.0f);
    g.fillPath (arrow);
    centredText (g, fonts.small(), caption, "PROGRAM", 60, 130, 70);

    // Level meters and panic.
    field (g, { 176.0f, 61.0f, 26.0f, 57.0f }, 2.0f);
    // Channel captions above the meter field, which spans x 176 to 202.
    centredText (g, fonts.small(), caption, "L", 183, 51, 10);
    centredText (g, fonts.small(), caption, "R", 194, 51, 10);

    verticalGradient (g, juce::Colour (0xffb83a2e), juce::Colour (0xff6a1812), { 174.0f, 118.0f, 32.0f, 22.0f });
    // The half-pixel offsets and one-pixel-smaller size keep the fill and its outline on the same
    // crisp edge.
    g.fillRoundedRectangle (174.5f, 118.5f, 31.0f, 21.0f, 3.0f);
    g.setColour (juce::Colour (0xff2a0a08));
    g.drawRoundedRectangle (174.5f, 118.5f, 31.0f, 21.0f, 3.0f, 1.0f);
    centredText (g, fonts.small(), juce::Colours::white, "PANIC", 190, 124, 32);

    // Pitch-bend range.
    centredText (g, fonts.small(), caption, "PBR", 267, 99, 30);

    // Envelope sliders: captions where the value box appears, grooves under the thumbs.
    centredText (g, fonts.small(), saffron, "ENVELOPE", 114, 172, 120);
    // Left edges of the four envelope sliders; the groove is centred 12 pixels in and the caption
    // 14 pixels in.
    const int sliderX[] = { 24, 79, 131, 181 };
    const char* const sliderCaption[] = { "ATK", "DEC", "SUS", "REL" };

    for (int i = 0; i < 4; ++i)
    {
        // The thumb centre runs from y 192 + 5 + 23 = 220 down to 192 + 94 + 23 = 309.
        sliderGroove (g, sliderX[i] + 12, 192 + 5 + 23, 192 + 94 + 23);
        centredText (g, fonts.small(), caption, sliderCaption[i], sliderX[i] + 14, 187, 28);
    }

    // Knobs, with captions where their value box appears.
    struct Knob
    {
        // Top-left of the knob's area; knobFace is centred 24 pixels in from both.
        int x, y;
        const char* text;
        // Top of the caption, placed where the knob's value box appears.
        int captionY;
    };
    const Knob knobs[] = { { 269, 176, "VOLUME", 235 }, { 269, 269, "PAN", 326 },  { 26, 372, "SEMI", 429 },
                           { 106, 372, "CENT", 429 },   { 187, 372, "SEMI", 429 }, { 269, 372, "CENT", 429 } };

    for (const auto& k : knobs)
    {
        // For VOLUME at (269, 176) the face is centred at (293, 200).
        knobFace (g, { (float) k.x + 24.0f, (float) k.y + 24.0f });
        centredText (g, fonts.small(), caption, k.text, k.x + 24, k.captionY, 60);
    }

    centredText (g, fonts.small(), saffron, "OUTPUT", 293, 166, 60);

    // The pitch section.
    g.setColour (juce::Colour (0xff4c4c54));
    // Drawn at y 352.5 so the 1-pixel line fills exactly row 352.
    g.drawLine (18.0f, 352.5f, 326.0f, 352.5f, 1.0f);
    centredText (g, fonts.small(), saffron, "MAIN PITCH", 90, 358, 100);
    centredText (g, fonts.small(), saffron, "ALT PITCH", 252, 358, 100);

    return image;
}

juce::Image bendRange (const Fonts& fonts)
{
    // A transparent 24 by 16 label with the caption centred on x 12.
    auto image = newImage (true, 24, 16);
    juce::Graphics g (image);
    centredText (g, fonts.small(), caption, "BEND", 12, 3, 24);
    return image;
}

juce::Image valueBox()
{
    auto image = newImage (true, 41, 16);
    juce::Graphics g (image);
    // A nearly opaque dark fill, so the value drawn over it stays readable on any background.
    g.setColour (juce::Colour (0xf0060608));
    g.fillRoundedRectangle (0.0f, 0.0f, 41.0f, 16.0f, 3.0f);
    g.setColour (juce::Colour (0xff8a6a3a));
    g.drawRoundedRectangle (0.5f, 0.5f, 40.0f, 15.0f, 3.0f, 1.0f);
    return image;
}

// The librarian tab on the window's right edge: an arrow and "LIBRARY" written upwards.
juce::Image librarianToggle (const Fonts& fonts, bool showing, float brightness, bool pressed)
{
    // 27 by 127 with transparent corners around the rounded tab.
    auto image = newImage (true, 27, 127);
    juce::Graphics g (image);
    const juce::Rectangle<float> tab (0.5f, 0.5f, 26.0f, 126.0f);

    // Brightness scales both gradient ends; drawWindowArtwork passes 0.8 for the pressed show tab
    // and 1.25 for the hide tab under the mouse.
    verticalGradient (g, juce::Colour (0xff3c3c44).withMultipliedBrightness (brightness),
                      juce::Colour (0xff202026).withMultipliedBrightness (brightness), tab);
    g.fillRoundedRectangle (tab, 5.0f);
    g.setColour (pressed ? saffron : rim);
    g.drawRoundedRectangle (tab, 5.0f, 1.0f);

    juce::Path arrow;

    // When showing, the apex is at x 9 and the arrow points left; otherwise the apex is at x 17
    // and it points right.
    if (showing)
        arrow.addTriangle (17.0f, 14.0f, 17.0f, 28.0f, 9.0f, 21.0f);
    else
        arrow.addTriangle (9.0f, 14.0f, 9.0f, 28.0f, 17.0f, 21.0f);

    g.setColour (pressed || showing ? saffron : caption);
    g.fillPath (arrow);

    g.saveState();
    // The rotation maps (x, y) to (y, -x), and the translation then adds (8, 112), so the 72 by 12
    // text box lands at x 8 to 20, running from y 112 up to 40 and reading bottom to top.
    g.addTransform (juce::AffineTransform::rotation (-pi / 2.0f).translated (8.0f, 112.0f));
    g.setColour (caption.withMultipliedBrightness (brightness));
    g.setFont (fonts.heavy (11.0f));
    g.drawText ("LIBRARY", 0, 0, 72, 12, juce::Justification::centred, false);
    // Restoring drops the transform so nothing drawn later is rotated.
    g.restoreState();
    return image;
}

juce::Image aboutButton (const Fonts& fonts, int state)
{
    auto image = newImage (true, 38, 32);
    juce::Graphics g (image);
    // State 0 is normal, 1 under the mouse, 2 pressed: pressed rings are saffron, the others the
    // caption colour made brighter or dimmer.
    const juce::Colour ring = state == 2 ? saffron : caption.withMultipliedBrightness (state == 1 ? 1.2f : 0.9f);

    verticalGradient (g, juce::Colour (0xff46464e), juce::Colour (0xff1e1e22), { 7.0f, 4.0f, 24.0f, 24.0f });
    g.fillEllipse (7.0f, 4.0f, 24.0f, 24.0f);
    g.setColour (ring);
    g.drawEllipse (7.5f, 4.5f, 23.0f, 23.0f, 1.5f);
    g.setFont (fonts.heavy (17.0f));
    // The glyph box starts one pixel lower than the circle and is two pixels shorter, so the
    // letter stays centred inside the ring.
    g.drawText ("i", 7, 5, 24, 22, juce::Justification::centred, false);
    return image;
}

// The fader cap: a centre line marks the value.
juce::Image sliderThumb()
{
    // 21 by 46, with rounded corners left transparent.
    auto image = newImage (true, 21, 46);
    juce::Graphics g (image);
    verticalGradient (g, juce::Colour (0xffd8d8dc), juce::Colour (0xff6c6c72), { 0.0f, 0.0f, 21.0f, 46.0f });
    g.fillRoundedRectangle (0.0f, 0.0f, 21.0f, 46.0f, 2.0f);
    g.setColour (juce::Colour (0xff202024));
    g.drawRoundedRectangle (0.5f, 0.5f, 20.0f, 45.0f, 2.0f, 1.0f);

    g.setColour (juce::Colour (0x80202024));

    // Grip lines sit in pairs 5 and 8 pixels above and below the red value line on rows 22 and 23,
    // so the cap is symmetric about its value.
    for (int y : { 14, 17, 28, 31 })
        g.fillRect (4, y, 13, 1);

    g.setColour (juce::Colour (0xff9a1a10));
    g.fillRect (2, 22, 17, 2);
    return image;
}

// One cell of the instrument sheet: the picture number and a simple glyph;
// the button shows the middle 132 x 56 pixels.
void instrumentCell (juce::Graphics& g, const Fonts& fonts, int n, juce::Rectangle<float> cell)
{
    // Multiplying by 37 spreads neighbouring cells across the hue circle: n = 1 gives 0.37, n = 2
    // gives 0.74, n = 3 gives 0.11.
    const auto hue = (float) ((n * 37) % 100) / 100.0f;
    verticalGradient (g, juce::Colour::fromHSV (hue, 0.35f, 0.30f, 1.0f),
                      juce::Colour::fromHSV (hue, 0.45f, 0.12f, 1.0f), cell);
    g.fillRect (cell);

    const auto c = cell.getCentre();

    // Cell 74 shows only this text, with no glyph and no number.
    if (n == 74)
    {
        g.setColour (juce::Colours::white);
        g.setFont (fonts.heavy (14.0f));
        g.drawText ("<SELECT PGM>", cell.reduced (14.0f, 8.0f), juce::Justification::centred, false);
        return;
    }

    const auto glyphColour = juce::Colour::fromHSV (hue, 0.25f, 0.95f, 1.0f);
    g.setColour (glyphColour);

    // The glyph repeats every four cells, picked by n % 4.
    switch (n % 4)
    {
        case 0: // a pair of drums
            g.drawEllipse (c.x - 40.0f, c.y - 14.0f, 34.0f, 12.0f, 1.5f);
            g.drawLine (c.x - 40.0f, c.y - 8.0f, c.x - 35.0f, c.y + 16.0f, 1.5f);
            g.drawLine (c.x - 6.0f, c.y - 8.0f, c.x - 11.0f, c.y + 16.0f, 1.5f);
            g.drawEllipse (c.x + 2.0f, c.y - 10.0f, 30.0f, 10.0f, 1.5f);
            g.drawLine (c.x + 2.0f, c.y - 5.0f, c.x + 6.0f, c.y + 16.0f, 1.5f);
            g.drawLine (c.x + 32.0f, c.y - 5.0f, c.x + 28.0f, c.y + 16.0f, 1.5f);
            break;
        case 1: // strings over a gourd
            g.drawEllipse (c.x + 14.0f, c.y - 10.0f, 26.0f, 20.0f, 1.5f);

            for (int i = -2; i <= 2; ++i)
                g.drawLine (c.x - 44.0f, c.y + 1.5f * (float) i, c.x + 30.0f, c.y + 1.5f * (float) i, 0.8f);

            break;
        case 2: // a flute
            g.drawRoundedRectangle (c.x - 46.0f, c.y - 3.0f, 92.0f, 6.0f, 3.0f, 1.5f);

            for (int i = 0; i < 6; ++i)
                g.fillEllipse (c.x - 10.0f + 8.0f * (float) i, c.y - 1.5f, 3.0f, 3.0f);

            break;
        default: // a bell
            g.drawEllipse (c.x - 16.0f, c.y - 16.0f, 32.0f, 32.0f, 1.5f);
            g.drawEllipse (c.x - 8.0f, c.y - 8.0f, 16.0f, 16.0f, 1.0f);
            g.fillEllipse (c.x - 2.5f, c.y - 2.5f, 5.0f, 5.0f);
            break;
    }

    g.setColour (juce::Colours::white.withAlpha (0.85f));
    g.setFont (fonts.small());
    // Numbers are padded to two digits, so 7 is drawn as "07".
    g.drawText (juce::String (n).paddedLeft ('0', 2), (int) cell.getX() + 16, (int) cell.getY() + 8, 20, 10,
                juce::Justification::centredLeft, false);
}

juce::Image instrumentSheet (const Fonts& fonts)
{
    // Five columns of 158-pixel cells with 1-pixel gaps, starting at x 1: 1 + 4 × 159 + 158 = 795.
    // Sixteen rows of 68 fill 1088 of the 1089 rows.
    auto image = newImage (false, 795, 1089);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);

    for (int n = 0; n < 80; ++n)
        instrumentCell (g, fonts, n, { (float) ((n % 5) * 159 + 1), (float) ((n / 5) * 68), 158.0f, 68.0f });

    return image;
}

// Segments of three rows with a one-row gap; lit: green, amber near the top, red at the top.
juce::Image meter (bool lit)
{
    auto image = newImage (false, 9, 51);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);

    for (int y = 0; y < 51; ++y)
    {
        // Rows 3, 7, 11 and so on stay black, leaving segments of three rows each.
        if (y % 4 == 3)
            continue;

        const auto fromTop = (float) y / 51.0f;
        // With 51 rows, y 0 to 6 are red (6 / 51 ≈ 0.118), y 7 to 17 amber (17 / 51 ≈ 0.333) and
        // the rest green; the gap rows are skipped in every band.
        juce::Colour c = fromTop < 0.12f   ? juce::Colour (0xffe83a2a)
                         : fromTop < 0.35f ? juce::Colour (0xffe8c02a)
                                           : juce::Colour (0xff3ad04a);
        // The unlit meter uses the same colours at 22% brightness, so the two images line up
        // segment for segment.
        g.setColour (lit ? c : c.withMultipliedBrightness (0.22f));
        g.fillRect (1, y, 7, 1);
    }

    return image;
}

juce::Image aboutBackground (const Fonts& fonts)
{
    // ARGB, so the corners outside the rounded panel stay transparent.
    auto image = newImage (true, 321, 207);
    juce::Graphics g (image);
    const juce::Rectangle<float> panel (0.5f, 0.5f, 320.0f, 206.0f);

    verticalGradient (g, juce::Colour (0xff34343c), juce::Colour (0xff141418), panel);
    g.fillRoundedRectangle (panel, 8.0f);
    g.setColour (saffron);
    g.drawRoundedRectangle (panel, 8.0f, 1.5f);

    // The emblem: a ring with the initial.
    const juce::Point<float> c (70.0f, 84.0f);
    g.setColour (juce::Colour (0xff0c0c0e));
    g.fillEllipse (c.x - 46.0f, c.y - 46.0f, 92.0f, 92.0f);
    g.setColour (saffron);
    g.drawEllipse (c.x - 44.0f, c.y - 44.0f, 88.0f, 88.0f, 3.0f);
    g.drawEllipse (c.x - 36.0f, c.y - 36.0f, 72.0f, 72.0f, 1.0f);
    g.setFont (fonts.heavy (54.0f));
    // The letter is drawn in the saffron still set for the rings.
    g.drawText ("Z", juce::Rectangle<float> (c.x - 36.0f, c.y - 34.0f, 72.0f, 68.0f), juce::Justification::centred,
                false);

    g.setColour (rim);
    g.drawLine (16.0f, 174.5f, 305.0f, 174.5f, 1.0f);
    return image;
}

// ---- the librarian ---------------------------------------------------------

// A panel face shared by the librarian and the sequence pane.
void panelFace (juce::Graphics& g, int w, int h)
{
    // The same gradient and brushed lines as the window background, at any size, so the librarian
    // and sequence pane match the main panel.
    verticalGradient (g, panelTop, panelBottom, { 0.0f, 0.0f, (float) w, (float) h });
    g.fillAll();

    for (int y = 0; y < h; y += 3)
    {
        g.setColour (
            juce::Colour ((juce::uint8) 255, (juce::uint8) 255, (juce::uint8) 255, (juce::uint8) (3 + (y * 7) % 5)));
        g.fillRect (0, y, w, 1);
    }

    g.setColour (juce::Colour (0xff4c4c54));
    g.drawRect (0, 0, w, h, 1);
}

void leftText (juce::Graphics& g, const juce::Font& font, juce::Colour colour, const juce::String& text, int x, int y,
               int width = 120, int height = 10)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, x, y, width, height, juce::Justification::centredLeft, false);
}

juce::Image librarianBackground (const Fonts& fonts)
{
    // Opaque and as tall as the main window.
    auto image = newImage (false, 533, 447);
    juce::Graphics g (image);
    panelFace (g, 533, 447);

    g.setColour (saffron);
    g.setFont (fonts.heavy (18.0f));
    g.drawText ("LIBRARY", 23, 22, 200, 24, juce::Justification::centredLeft, false);
    leftText (g, fonts.small(), caption, "CHOOSE AN ITEM, PLAY IT, DRAG ITS NAME OUT AS MIDI", 24, 48, 400);

    // The tables' fields, with their captions; light enough for the selected row's shade to show.
    const auto tableField = [&g] (juce::Rectangle<float> area) {
        // Lighter than the inset fields, as the comment above notes, so a shaded selected row
        // stays visible.
        g.setColour (juce::Colour (0xff2c2c34));
        g.fillRoundedRectangle (area, 4.0f);
        g.setColour (rim);
        g.drawRoundedRectangle (area.reduced (0.5f), 4.0f, 1.0f);
    };

    leftText (g, fonts.small(), saffron, "FOLDERS", 25, 74);
    tableField ({ 21.0f, 86.0f, 231.0f, 332.0f });
    leftText (g, fonts.small(), saffron, "ITEMS", 284, 74);
    tableField ({ 280.0f, 86.0f, 232.0f, 188.0f });

    // The item's name (dragged out as a file) and the loop count.
    leftText (g, fonts.small(), caption, "DRAG TO EXPORT", 282, 286, 110);
    leftText (g, fonts.small(), caption, "LOOPS", 400, 303, 34);
    field (g, { 278.0f, 320.0f, 236.0f, 24.0f }, 3.0f);
    field (g, { 431.0f, 298.0f, 41.0f, 20.0f }, 3.0f);

    // Tempo and position.
    leftText (g, fonts.small(), caption, "BPM", 284, 362, 34);
    field (g, { 317.0f, 354.0f, 56.0f, 25.0f }, 3.0f);
    // Between the two fields, clear of both.
    leftText (g, fonts.small(), caption, "POSITION", 378, 362, 48);
    field (g, { 430.0f, 354.0f, 88.0f, 25.0f }, 3.0f);

    // The transport's well.
    g.setColour (juce::Colour (0xff141418));
    // The darker rounded well behind the transport buttons, drawn last so it covers the brushed
    // lines.
    g.fillRoundedRectangle (271.0f, 381.0f, 248.0f, 34.0f, 5.0f);
    return image;
}

// A transport button: a rounded face, a glyph drawn by the caller, lit when down.
juce::Image transportButton (int w, int h, int state, const std::function<void (juce::Graphics&, juce::Colour)>& glyph)
{
    auto image = newImage (true, w, h);
    juce::Graphics g (image);
    const juce::Rectangle<float> face (1.5f, 1.5f, (float) w - 3.0f, (float) h - 3.0f);

    // State 2 (down) gets a warm lit gradient; states 0 and 1 share a dark one, brightened by 1.3
    // for state 1.
    if (state == 2)
        verticalGradient (g, juce::Colour (0xfff0b858), juce::Colour (0xff9a5a14), face);
    else
        verticalGradient (g, juce::Colour (0xff54545c).withMultipliedBrightness (state == 1 ? 1.3f : 1.0f),
                          juce::Colour (0xff1c1c20), face);

    g.fillRoundedRectangle (face, 4.0f);
    g.setColour (state == 2 ? juce::Colour (0xff3a1c04) : juce::Colours::black);
    g.drawRoundedRectangle (face, 4.0f, 1.0f);
    // The glyph colour follows the state: dark on the lit face, saffron under the mouse, caption
    // colour otherwise.
    glyph (g, state == 2 ? juce::Colour (0xff1a0c02) : state == 1 ? saffron : caption);
    return image;
}

juce::Image playButton (const Fonts& fonts, int state)
{
    // State 0 makes an 84-pixel image and states 1 and 2 an 85-pixel one; the down state reads
    // STOP instead of PLAY.
    return transportButton (state == 0 ? 84 : 85, 28, state, [&] (juce::Graphics& g, juce::Colour c) {
        juce::Path triangle;
        triangle.addTriangle (16.0f, 8.0f, 16.0f, 20.0f, 26.0f, 14.0f);
        g.setColour (c);
        g.fillPath (triangle);
        g.setFont (fonts.heavy (12.0f));
        g.drawText (state == 2 ? "STOP" : "PLAY", 30, 7, 46, 14, juce::Justification::centredLeft, false);
    });
}

juce::Image speedButton (const Fonts& fonts, int state, bool half)
{
    // The same 83 by 28 face for both speeds; only the label changes with `half`.
    return transportButton (83, 28, state, [&] (juce::Graphics& g, juce::Colour c) {
        g.setColour (c);
        g.setFont (fonts.heavy (12.0f));
        g.drawText (half ? "SPEED /2" : "SPEED x2", 4, 7, 75, 14, juce::Justification::centred, false);
    });
}

juce::Image paneToggle (const Fonts& fonts, int w, int h, bool over, bool shown)
{
    auto image = newImage (true, w, h);
    juce::Graphics g (image);
    // The window cuts the taller toggle 28 pixels below its top: its face stays above that.
    const auto faceHeight = juce::jmin (h, 26);
    const juce::Rectangle<float> face (0.5f, 0.5f, (float) w - 1.0f, (float) faceHeight - 1.0f);

    verticalGradient (g, juce::Colour (0xff3c3c44).withMultipliedBrightness (over ? 1.3f : 1.0f),
                      juce::Colour (0xff202026), face);
    g.fillRoundedRectangle (face, 5.0f);
    g.setColour (over || shown ? saffron : rim);
    g.drawRoundedRectangle (face, 5.0f, 1.0f);

    juce::Path arrow;
    const auto cy = (float) faceHeight / 2.0f;

    // Shown points the arrow up, hidden points it down, both centred vertically on the face.
    if (shown)
        arrow.addTriangle (10.0f, cy + 3.0f, 18.0f, cy + 3.0f, 14.0f, cy - 3.0f);
    else
        arrow.addTriangle (10.0f, cy - 3.0f, 18.0f, cy - 3.0f, 14.0f, cy + 3.0f);

    g.setColour (over || shown ? saffron : caption);
    g.fillPath (arrow);
    g.setFont (fonts.heavy (11.0f));
    g.drawText (shown ? "HIDE SEQUENCE" : "SHOW SEQUENCE", 24, 0, w - 28, faceHeight, juce::Justification::centredLeft,
                false);
    return image;
}

// The loop count's small plus and minus, opaque.
juce::Image loopStep (bool plus, bool over)
{
    // The plus is 7 by 8 and the minus 6 by 7; the bar lies on row h / 2, row 4 for the plus and
    // row 3 for the minus.
    const int w = plus ? 7 : 6, h = plus ? 8 : 7;
    auto image = newImage (false, w, h);
    juce::Graphics g (image);
    g.fillAll (inset);
    g.setColour (over ? saffron : caption);
    g.fillRect (0, h / 2, w, 1);

    if (plus)
        g.fillRect (w / 2, 1, 1, h - 2);

    return image;
}

// ---- the sequence pane -----------------------------------------------------

juce::Image paneBackground (const Fonts& fonts)
{
    // Opaque, 877 by 272.
    auto image = newImage (false, 877, 272);
    juce::Graphics g (image);
    panelFace (g, 877, 272);

    g.setColour (saffron);
    g.setFont (fonts.heavy (15.0f));
    g.drawText ("SEQUENCE", 32, 16, 200, 20, juce::Justification::centredLeft, false);
    leftText (g, fonts.small(), caption, "THE PLAYING CELL LIGHTS UP", 130, 22, 300);

    // The frame around the cells' viewport (32, 48, 816 x 192).
    field (g, { 28.0f, 44.0f, 824.0f, 200.0f }, 5.0f);
    g.setColour (juce::Colour (0xff08080a));
    g.fillRect (32, 48, 816, 192);
    return image;
}

// A cell's face, stretched over the cell's width: a vertical gradient.
juce::Image cellFace (bool highlight)
{
    // One pixel wide so it can be stretched to any cell width; only the vertical gradient matters.
    auto image = newImage (false, 1, 20);
    juce::Graphics g (image);
    verticalGradient (g, highlight ? juce::Colour (0xfff4bc5c) : juce::Colour (0xff5a6270),
                      highlight ? juce::Colour (0xffa0520c) : juce::Colour (0xff1e2228), { 0.0f, 0.0f, 1.0f, 20.0f });
    g.fillAll();
    return image;
}
} // namespace

std::vector<ZYArtPicture> drawWindowArtwork()
{
    // One set of typefaces serves every picture below.
    const Fonts fonts;

    return {
        { "background.png", windowBackground (fonts) },
        { "bendRange.png", bendRange (fonts) },
        { "valueBox.png", valueBox() },
        { "librarianShow.png", librarianToggle (fonts, false, 1.0f, false) },
        { "librarianShowDown.png", librarianToggle (fonts, false, 0.8f, true) },
        { "librarianHide.png", librarianToggle (fonts, true, 1.0f, false) },
        { "librarianHideOver.png", librarianToggle (fonts, true, 1.25f, true) },
        { "aboutNormal.png", aboutButton (fonts, 0) },
        { "aboutOver.png", aboutButton (fonts, 1) },
        { "aboutDown.png", aboutButton (fonts, 2) },
        { "sliderThumb.png", sliderThumb() },
        { "instruments.png", instrumentSheet (fonts) },
        { "meterUnlit.png", meter (false) },
        { "meterLit.png", meter (true) },
        { "aboutBackground.png", aboutBackground (fonts) },
        { "librarianBackground.png", librarianBackground (fonts) },
        { "playNormal.png", playButton (fonts, 0) },
        { "playOver.png", playButton (fonts, 1) },
        { "playDown.png", playButton (fonts, 2) },
        { "halfNormal.png", speedButton (fonts, 0, true) },
        { "halfOver.png", speedButton (fonts, 1, true) },
        { "halfDown.png", speedButton (fonts, 2, true) },
        { "doubleNormal.png", speedButton (fonts, 0, false) },
        { "doubleOver.png", speedButton (fonts, 1, false) },
        { "doubleDown.png", speedButton (fonts, 2, false) },
        { "seqPaneNormal.png", paneToggle (fonts, 127, 24, false, false) },
        { "seqPaneOver.png", paneToggle (fonts, 127, 24, true, false) },
        { "seqPaneSetNormal.png", paneToggle (fonts, 135, 39, false, true) },
        { "seqPaneSetOver.png", paneToggle (fonts, 135, 39, true, true) },
        { "plusNormal.png", loopStep (true, false) },
        { "plusOver.png", loopStep (true, true) },
        { "minusNormal.png", loopStep (false, false) },
        { "minusOver.png", loopStep (false, true) },
        { "paneBackground.png", paneBackground (fonts) },
        { "cellNormal.png", cellFace (false) },
        { "cellHighlight.png", cellFace (true) },
    };
}
