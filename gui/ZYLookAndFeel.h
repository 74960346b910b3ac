#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's look: a dark colour scheme, gradient buttons, thin scroll bars
// without arrow buttons, the small pixel typeface "ProggyTinyTT" for menus and
// value fields, labels with cut corners, and knobs that draw only a dot on the
// window's artwork. "Arial" (the librarian's and the about dialog's texts) is
// served by the embedded Liberation Sans, which has the same metrics.
//
// One instance serves the whole process (juce::SharedResourcePointer): the
// plug-in makes it the default look-and-feel for top-level windows such as
// menus and dialogs, and the window installs it on itself.
class ZYLookAndFeel : public juce::LookAndFeel_V1
{
public:
    ZYLookAndFeel();
    ~ZYLookAndFeel() override;

    juce::Typeface::Ptr getSmallTypeface() const { return small; }
    juce::Font getSmallFont (float height = 10.0f) const { return juce::Font (small).withHeight (height); }

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted,
                               bool down) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked, bool enabled,
                      bool highlighted, bool down) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;

    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int direction, bool vertical,
                              bool over, bool down) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool vertical,
                        int thumbStart, int thumbSize, bool over, bool down) override;
    int getDefaultScrollbarWidth() override { return 8; }

    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardHeight, int& width,
                                    int& height) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool down, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position, float startAngle,
                           float endAngle, juce::Slider&) override;
    juce::ImageEffectFilter* getSliderEffect (juce::Slider&) override { return nullptr; }
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
    void drawCornerResizer (juce::Graphics&, int w, int h, bool over, bool dragging) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int, int, int, int, const juce::Image*,
                                     bool) override
    {
    }
    juce::Button* createDocumentWindowButton (int) override { return nullptr; }
    void positionDocumentWindowButtons (juce::DocumentWindow&, int x, int y, int w, int h, juce::Button* minimise,
                                        juce::Button* maximise, juce::Button* close, bool onLeft) override;

    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& name, int columnId,
                                int width, int height, bool over, bool down, int flags) override;

    // The knob dot's centre for a proportional position, in a knob of the given size.
    static juce::Point<float> dotCentre (int width, int height, float position);

private:
    juce::Typeface::Ptr small, sans, sansBold;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZYLookAndFeel)
};
