#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The root of every kit look-and-feel. It serves the embedded faces by typeface name ("Regular",
    "Medium", "SemiBold", "Bold", "Logo", "Numb") and dresses what no widget look covers: title
    bars and their buttons, scroll bars, alert windows, call-out boxes, bubbles, the slider value
    popup and the lasso. Stateless after construction. */
class KovaCLAF_Base : public juce::LookAndFeel_V4
{
public:
    KovaCLAF_Base();
    ~KovaCLAF_Base() override = default;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                        int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;

    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
    int getAlertWindowButtonHeight() override;
    int getAlertBoxWindowFlags() override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;

    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image& cachedImage) override;
    int getSliderPopupPlacement (juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    void drawLasso (juce::Graphics&, juce::Component& lassoComp) override;
    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;

    /** The three colours the constructor stores; kept for the looks built on this one. */
    const std::array<juce::Colour, 3> storedColours { juce::Colour (0xff72bff3), juce::Colour (0xff72bff3),
                                                      juce::Colour (0xff5bb5f1) };

private:
    /** A font of the given face word, height 1 and the bold flag, resized to the point height. */
    static juce::Font faceAtPointHeight (const juce::String& face, float pointHeight);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaCLAF_Base)
};

/** The kit's title-bar button: a dot in its colour, with its glyph shown while highlighted. */
class LookAndFeel_V4_DocumentWindowButton : public juce::Button
{
public:
    LookAndFeel_V4_DocumentWindowButton (const juce::String& name, juce::Colour colour, const juce::Path& normalShape,
                                         const juce::Path& toggledShape);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Colour colour;
    juce::Path normalShape, toggledShape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_V4_DocumentWindowButton)
};
