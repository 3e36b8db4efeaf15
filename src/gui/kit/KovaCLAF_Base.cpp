/*
 * Draws the window title bars, scroll bars, alerts, call-outs and bubbles, and answers JUCE's
 * requests for typefaces from the embedded faces. JUCE calls these methods as it builds and paints
 * its components. Title-bar buttons pass through three steps: one method creates them with their
 * shapes, another places them, and the button class at the end paints itself. Fonts made here
 * carry a face name, which comes back through getTypefaceForFont() to select the actual face.
 */
#include "gui/kit/KovaCLAF_Base.h"

#include "gui/kit/KitTypefaces.h"
#include "gui/kit/resources/KitColours.h"

KovaCLAF_Base::KovaCLAF_Base()
{
    // Builds the six faces now, on the constructing thread, rather than inside a first paint.
    juce::ignoreUnused (KitTypefaces::get());
}

juce::Typeface::Ptr KovaCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // Fonts built from a height alone, as in the title bar, carry JUCE's default name, which
    // matches none of the special names and so gives the regular face.
    return KitTypefaces::get().forName (font.getTypefaceName());
}

juce::Font KovaCLAF_Base::faceAtPointHeight (const juce::String& face, float pointHeight)
{
    // The height of 1 is only a starting value; withPointHeight() replaces it, converting points
    // to JUCE's height with the metrics of the face.
    return juce::Font (face, 1.0f, juce::Font::bold).withPointHeight (pointHeight);
}

//==============================================================================
void KovaCLAF_Base::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                                bool drawTitleTextOnLeft)
{
    // An empty bar shows nothing, and a height of 0 would lead to a font without height.
    if (w * h == 0)
        return;

    g.fillAll (getCurrentColourScheme().getUIColour (ColourScheme::widgetBackground));

    // This font only measures. The width of the name still counts in the centring below, so the
    // icon sits where it would if the name followed it.
    const juce::Font font ((float) h * 0.65f);
    const auto textW = font.getStringWidth (window.getName());
    auto iconW = 0;
    auto iconH = 0;

    if (icon != nullptr && icon->isValid())
    {
        iconH = (int) font.getHeight();
        // Multiplying before dividing keeps the aspect ratio in whole numbers. With h = 30 the
        // font height is 19.5 and iconH 19, so a 64 by 64 icon gets 19 + 4 = 23, the 4 being a
        // gap.
        iconW = icon->getWidth() * iconH / icon->getHeight() + 4;
    }

    const auto spaceW = juce::jmin (titleSpaceW, textW + iconW);
    auto textX = drawTitleTextOnLeft ? titleSpaceX : juce::jmax (titleSpaceX, (w - spaceW) / 2);

    // Centring uses the whole bar, so the block can run past the title space and is then pushed
    // back to its right end. With w = 600, a title space of 300 from x = 10 and spaceW = 123, the
    // centred 238 would end at 361, beyond 310, so textX becomes 187.
    if (textX + spaceW > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - spaceW;

    if (icon != nullptr && icon->isValid())
    {
        g.setOpacity (window.isActiveWindow() ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, textX, (h - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred, false);
    }

    // The window name is deliberately not drawn: the bar shows only its icon.
}

void KovaCLAF_Base::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY,
                                                   int titleBarW, int titleBarH, juce::Button* minimiseButton,
                                                   juce::Button* maximiseButton, juce::Button* closeButton,
                                                   bool positionTitleBarButtonsOnLeft)
{
    // A positive titleBarY is taken off the height, so the buttons end at the bar's lower edge; a
    // negative one leaves the full height. A bar of 30 with titleBarY 4 gives 26, and a button
    // width of 31 (31.2 cut).
    const auto height = juce::jmin (titleBarH, titleBarH - titleBarY);
    const auto buttonW = (int) (height * 1.2);

    // Buttons are placed from the outer edge inwards, and the sign of step sets the direction.
    auto x = positionTitleBarButtonsOnLeft ? titleBarX : titleBarX + titleBarW - buttonW;
    const auto step = positionTitleBarButtonsOnLeft ? buttonW : -buttonW;

    const auto place = [&] (juce::Button* b)
    {
        // A missing button takes no slot, so the next one moves up into its place.
        if (b == nullptr)
            return;

        b->setBounds (x, titleBarY, buttonW, height);
        x += step;
    };

    place (closeButton);

    // Only the local pointers are swapped. From left to right the order is close, minimise,
    // maximise on the left side, and minimise, maximise, close on the right.
    if (positionTitleBarButtonsOnLeft)
        std::swap (minimiseButton, maximiseButton);

    place (maximiseButton);
    place (minimiseButton);
}

juce::Button* KovaCLAF_Base::createDocumentWindowButton (int buttonType)
{
    // The shapes are drawn in a unit square and the thickness is a share of it; paintButton()
    // scales them to the button's real size.
    constexpr auto thickness = 0.15f;
    juce::Path shape;

    if (buttonType == juce::DocumentWindow::closeButton)
    {
        shape.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, thickness);
        shape.addLineSegment ({ 1.0f, 0.0f, 0.0f, 1.0f }, thickness);
        return new LookAndFeel_V4_DocumentWindowButton ("close", juce::Colour (0xffd83473), shape, shape);
    }

    if (buttonType == juce::DocumentWindow::minimiseButton)
    {
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, thickness);
        return new LookAndFeel_V4_DocumentWindowButton ("minimise", juce::Colour (0xffaa8811), shape, shape);
    }

    if (buttonType == juce::DocumentWindow::maximiseButton)
    {
        shape.addLineSegment ({ 0.5f, 0.0f, 0.5f, 1.0f }, thickness);
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, thickness);

        // Shown while the button is toggled on, which is the case when the window is full screen.
        // Its coordinates run to about 100 instead of 1, which does no harm because paintButton()
        // scales each shape to fit.
        juce::Path fullScreenShape;
        fullScreenShape.startNewSubPath (45.0f, 100.0f);
        fullScreenShape.lineTo (0.0f, 100.0f);
        fullScreenShape.lineTo (0.0f, 0.0f);
        fullScreenShape.lineTo (100.0f, 0.0f);
        fullScreenShape.lineTo (100.0f, 45.0f);
        fullScreenShape.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);
        // paintButton() fills shapes, so the open line has to be turned into the area of its
        // stroke.
        juce::PathStrokeType (30.0f).createStrokedPath (fullScreenShape, fullScreenShape);

        return new LookAndFeel_V4_DocumentWindowButton ("maximise", juce::Colour (0xff0a830a), shape, fullScreenShape);
    }

    // Any other type gets no button.
    return nullptr;
}

//==============================================================================
void KovaCLAF_Base::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                   bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                                   bool isMouseDown)
{
    g.fillAll (bar.findColour (juce::ScrollBar::backgroundColourId));

    // The start and size of the thumb run along the bar's axis; the other two values come from the
    // bar's own area.
    const auto thumb = isScrollbarVertical ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize)
                                           : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height);
    auto colour = bar.findColour (juce::ScrollBar::thumbColourId);

    if (isMouseOver)
        colour = colour.brighter (0.25f);

    g.setColour (colour);

    // At rest the thumb is drawn 2 pixels in on each side, and it grows to its full area under the
    // mouse or while pressed: 10 wide becomes 6 at rest. The jmax below keeps a thumb narrower
    // than 4 from getting a negative size.
    if (isMouseOver || isMouseDown)
        g.fillRoundedRectangle (thumb.toFloat(), 2.0f);
    else
        g.fillRoundedRectangle ((float) thumb.getX() + 2.0f, (float) thumb.getY() + 2.0f,
                                (float) juce::jmax (0, thumb.getWidth() - 4), (float) juce::jmax (0, thumb.getHeight() - 4), 2.0f);
}

//==============================================================================
juce::Font KovaCLAF_Base::getAlertWindowTitleFont() { return faceAtPointHeight ("Medium", (float) getAlertWindowButtonHeight() * 0.58f); }
juce::Font KovaCLAF_Base::getAlertWindowMessageFont() { return faceAtPointHeight ("Medium", (float) getAlertWindowButtonHeight() * 0.57f); }
juce::Font KovaCLAF_Base::getAlertWindowFont() { return faceAtPointHeight ("Medium", (float) getAlertWindowButtonHeight() * 0.4f); }
// The three fonts above scale with this value: 28 gives 16.24 points for the title, 15.96 for the
// message and 11.2 for the remaining text.
int KovaCLAF_Base::getAlertWindowButtonHeight() { return 28; }

int KovaCLAF_Base::getAlertBoxWindowFlags()
{
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

void KovaCLAF_Base::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                  juce::TextLayout& textLayout)
{
    const auto width = alert.getWidth();
    const auto height = alert.getHeight();

    g.fillAll (juce::Colours::black);
    // Both points share one y, so the gradient runs horizontally. It ends at 1.2 times the width,
    // so the second colour is not fully reached: at a width of 400 the right edge is at 400 / 480,
    // about 83 percent.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1d4443), 0.0f, (float) (height / 2),
                                             juce::Colour (0xff315554), (float) (int) (width * 1.2), (float) (height / 2), false));
    g.fillRect (alert.getLocalBounds());

    // The icon may be 20 pixels taller than the alert but no larger than 130: a height of 100
    // gives 120, a height of 150 gives 130.
    auto iconSize = juce::jmin (height + 20, 130);

    // Extra components or a third button make the alert taller without making the text longer, so
    // the icon is then tied to the text: a text area 40 high limits it to 90.
    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        iconSize = juce::jmin (iconSize, textArea.getHeight() + 50);

    // Shifted up and left by a tenth of its size, so the icon is cut by the alert's corner; 130
    // gives an offset of -13.
    const juce::Rectangle<int> iconRect (-iconSize / 10, -iconSize / 10, iconSize, iconSize);
    auto indent = 0;

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        juce::Path icon;
        juce::juce_wchar character;
        juce::uint32 colour;

        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            character = '!';
            colour = 0x55ff5555;
            icon.addTriangle ((float) iconRect.getX() + (float) iconRect.getWidth() * 0.5f, (float) iconRect.getY(),
                              (float) iconRect.getRight(), (float) iconRect.getBottom(),
                              (float) iconRect.getX(), (float) iconRect.getBottom());
            icon = icon.createPathWithRoundedCorners (5.0f);
        }
        else
        {
            // Whatever is neither a warning nor information, the question included, gets the
            // question mark.
            const auto isInfo = alert.getAlertType() == juce::MessageBoxIconType::InfoIcon;
            character = isInfo ? 'i' : '?';
            colour = isInfo ? 0x605555ff : 0x40b69900;
            icon.addEllipse (iconRect.toFloat());
        }

        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (juce::Font ((float) iconRect.getHeight() * 0.9f, juce::Font::bold),
                              juce::String::charToString (character), (float) iconRect.getX(), (float) iconRect.getY(),
                              (float) iconRect.getWidth(), (float) iconRect.getHeight(), juce::Justification::centred, 1);
        glyphs.createPath (icon);

        // The character's outlines now lie in the same path as the shape behind them. With the
        // even-odd rule the overlap stays empty, so the character appears as a hole in the shape;
        // non-zero winding could fill it in.
        icon.setUsingNonZeroWinding (false);
        g.setColour (juce::Colour (colour));
        g.fillPath (icon);

        // Only an alert with an icon moves its text to the right; without one, the text starts at
        // the left of its area.
        indent = 80;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId).withAlpha ((juce::uint8) 0xcc));
    textLayout.draw (g, textArea.withTrimmedLeft (indent).toFloat());
}

juce::AlertWindow* KovaCLAF_Base::createAlertWindow (const juce::String& title, const juce::String& message,
                                                     const juce::String& button1, const juce::String& button2,
                                                     const juce::String& button3, juce::MessageBoxIconType iconType,
                                                     int numButtons, juce::Component* associatedComponent)
{
    // The classic key rules, and the size the alert computes for itself (no enlargement).
    auto* alert = LookAndFeel_V2::createAlertWindow (title, message, button1, button2, button3, iconType, numButtons,
                                                     associatedComponent);
    alert->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    alert->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
    return alert;
}

//==============================================================================
void KovaCLAF_Base::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                              juce::Image& cachedImage)
{
    // Blurring a shadow is costly, so it is rendered only when the image passed in is null and is
    // reused for as long as the box keeps that image. The image starts out transparent, so it
    // holds the shadow and nothing else.
    if (cachedImage.isNull())
    {
        cachedImage = juce::Image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics shadowGraphics (cachedImage);
        juce::DropShadow (juce::Colours::black, 8, { 0, 2 }).drawForPath (shadowGraphics, path);
    }

    // drawImageAt() applies the opacity of the current colour, so an opaque one is set before the
    // shadow is drawn.
    g.setColour (juce::Colours::black);
    g.drawImageAt (cachedImage, 0, 0);

    g.setColour (box.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (path);

    g.setColour (box.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (path, juce::PathStrokeType (2.5f));
}

int KovaCLAF_Base::getSliderPopupPlacement (juce::Slider&)
{
    return juce::BubbleComponent::above;
}

juce::Font KovaCLAF_Base::getSliderPopupFont (juce::Slider& slider)
{
    // A slider can carry its own share of the height in its "fontsize" property. A slider 60 high
    // gets 17 (17.4 rounded) by default, and 30 with a property of 0.5.
    const auto factor = (float) slider.getProperties().getWithDefault ("fontsize", 0.29);
    return juce::Font ("SemiBold", (float) juce::roundToInt ((float) slider.getHeight() * factor), juce::Font::bold);
}

void KovaCLAF_Base::drawLasso (juce::Graphics& g, juce::Component& lassoComp)
{
    g.fillAll (juce::Colour (0xff9acd32));
    // LassoComponent's lassoOutlineColourId; the class is a template, so its id is spelled out.
    constexpr int lassoOutlineColourId = 0x1000441;
    g.setColour (lassoComp.findColour (lassoOutlineColourId));
    g.drawRect (lassoComp.getLocalBounds(), 1);
}

void KovaCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip,
                                const juce::Rectangle<float>& body)
{
    // addBubble() draws the arrow only if the tip lies inside the area it is given, so that area
    // joins the body with a square of one pixel at the tip.
    const juce::Rectangle<float> tipSquare (tip.x, tip.y, 1.0f, 1.0f);
    const auto maximumArea = body.isEmpty() ? tipSquare : body.getUnion (tipSquare);
    // The arrow's base is at most a fifth of either side, so a small bubble is not swallowed by
    // it: a body of 60 by 30 gives the least of 15, 12 and 6, which is 6.
    const auto arrowBase = juce::jmin (15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f);

    juce::Path bubble;
    // Half a pixel is taken off each side so that the outline, 1 pixel wide and centred on the
    // path, stays within the body.
    bubble.addBubble (body.reduced (0.5f), maximumArea, tip, 2.0f, arrowBase);

    g.setColour (juce::Colour (0xffcccccc));
    g.fillPath (bubble);
    g.setColour (juce::Colour (0xffdddddd));
    g.strokePath (bubble, juce::PathStrokeType (1.0f));
}

//==============================================================================
LookAndFeel_V4_DocumentWindowButton::LookAndFeel_V4_DocumentWindowButton (const juce::String& name, juce::Colour c,
                                                                          const juce::Path& normal,
                                                                          const juce::Path& toggled)
    : juce::Button (name), colour (c), normalShape (normal), toggledShape (toggled)
{
}

// Paints a coloured dot over the title bar's background and adds the glyph only while the mouse is
// over the button.
void LookAndFeel_V4_DocumentWindowButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                                       bool shouldDrawButtonAsDown)
{
    // The grey remains only if there is no window above the button or its look is not a V4 one.
    // Otherwise the button takes the colour that drawDocumentWindowTitleBar() fills the bar with,
    // and blends into it.
    auto background = juce::Colour (0xff808080);

    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
        if (auto* v4 = dynamic_cast<juce::LookAndFeel_V4*> (&window->getLookAndFeel()))
            background = v4->getCurrentColourScheme().getUIColour (juce::LookAndFeel_V4::ColourScheme::widgetBackground);

    g.fillAll (background);

    // Disabled and pressed buttons share one appearance, the dot at 60 percent opacity (0x99 of
    // 0xff).
    const auto dotColour = (! isEnabled() || shouldDrawButtonAsDown) ? colour.withAlpha ((juce::uint8) 0x99) : colour;
    const auto h = (float) getHeight();
    // The button is wider than it is high, so the dot is fitted into a centred square of the
    // button's height. At a height of 26 the dot is about 14 across and the glyph at most 7.8.
    const auto square = juce::Rectangle<float> (h, h).withCentre (getLocalBounds().toFloat().getCentre());

    g.setColour (dotColour);
    g.fillEllipse (square.reduced (h * 0.23f));

    if (shouldDrawButtonAsHighlighted)
    {
        const auto& shape = getToggleState() ? toggledShape : normalShape;
        // The glyph is the dot's own colour with each channel cut to 40 percent, a red of 216
        // becoming 86, and with the alpha unchanged.
        const auto glyph = juce::Colour ((juce::uint8) (int) (colour.getRed() * 0.4f),
                                         (juce::uint8) (int) (colour.getGreen() * 0.4f),
                                         (juce::uint8) (int) (colour.getBlue() * 0.4f), colour.getAlpha());
        g.setColour (glyph);
        // The final true keeps the proportions, so a flat shape such as the minimise line is not
        // stretched into a square.
        g.fillPath (shape, shape.getTransformToScaleToFit (square.reduced (h * 0.35f), true));
    }
}
