/*
 * Builds one page that shows how the root look draws window-level things. Some are live children
 * of the stage: a document window, title bar buttons and a call-out box. The others (scroll bars,
 * a value bubble, a lasso and an optional alert box) are painted by calling the look's draw
 * methods from the stage's drawOver callback, with member components passed as arguments. Setting
 * KOVA_GALLERY_WINDOWS to 1 turns the alert box on; otherwise a line of text takes its place.
 */
#include "GalleryPage.h"

#include "gui/kit/KovaCLAF_Base.h"
#include "gui/kit/resources/SpinLockedShared.h"

namespace
{
    // Exists only to be passed to drawBubble, which requires a BubbleComponent. The overrides make
    // the class concrete; drawDirect gives the bubble's body and tip itself, so the 80 x 20 size
    // plays no part there.
    struct SampleBubble : public juce::BubbleComponent
    {
        void getContentSize (int& w, int& h) override { w = 80; h = 20; }
        void paintContent (juce::Graphics&, int, int) override {}
    };

    struct Swatch : public juce::Component
    {
        explicit Swatch (juce::Colour c) : colour (c) {}
        void paint (juce::Graphics& g) override { g.fillAll (colour); }
        juce::Colour colour;
    };

    /** The window-level things the root look dresses, drawn through the look itself. */
    class WindowsStage : public Stage
    {
    public:
        WindowsStage() : Stage (760, 520)
        {
            // With the native title bar off, the look paints the bar and supplies its buttons,
            // which is what this page is meant to show.
            window.setUsingNativeTitleBar (false);
            window.setTitleBarHeight (26);
            window.setLookAndFeel (&look.get());
            addAndMakeVisible (window);
            window.setBounds (20, 20, 360, 120);
            addCaption ("title bar: icon only, no name", { 20, 142, 360, 14 });

            const char* kinds[] = { "close", "minimise", "maximise" };
            const int types[] = { juce::DocumentWindow::closeButton, juce::DocumentWindow::minimiseButton, juce::DocumentWindow::maximiseButton };

            for (int i = 0; i < 3; ++i)
            {
                for (int state = 0; state < 2; ++state)
                {
                    // The look returns a new button that the caller owns; the unique_ptr takes it
                    // and then passes it on to the stage. Pairs are 110 px apart with 50 px
                    // between the two states, so the last button starts at 420 + 220 + 50 = 690.
                    std::unique_ptr<juce::Button> button (look->createDocumentWindowButton (types[i]));
                    auto& placed = place (std::move (button), { 420 + i * 110 + state * 50, 20, 40, 40 },
                                          state == 0 ? juce::String (kinds[i]) : juce::String ("highlighted"));
                    // After placing: a button recomputes its state from the mouse when it is added.
                    placed.setState (state == 0 ? juce::Button::buttonNormal : juce::Button::buttonOver);
                }
            }

            // The size must be set before the box is made, because the box works out its own
            // bounds from its content. Given a parent, the box also adds itself to it and becomes
            // visible, so no addAndMakeVisible follows.
            callOutContent.setSize (160, 50);
            callOut = std::make_unique<juce::CallOutBox> (callOutContent, juce::Rectangle<int> { 520, 200, 40, 20 }, this);
            callOut->setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xffd35c37));
            callOut->setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xffdddddd));
            addCaption ("call-out box", { 460, 320, 200, 14 });

            drawOver = [this] (juce::Graphics& g) { drawDirect (g); };
        }

        ~WindowsStage() override
        {
            window.setLookAndFeel (nullptr);
        }

    private:
        void drawDirect (juce::Graphics& g)
        {
            // Scroll bars: idle and under the mouse.
            for (int over = 0; over < 2; ++over)
            {
                // Undoes the origin and clip after each pass, so the bars land at x = 40 and x =
                // 80 instead of the second being offset from the first.
                juce::Graphics::ScopedSaveState save (g);
                g.setOrigin (40 + over * 40, 180);
                g.reduceClipRegion (0, 0, 14, 160);
                scrollBar.setColour (juce::ScrollBar::backgroundColourId, juce::Colour (0xff1e2123));
                scrollBar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff616263));
                // The thumb is given in pixels, from 30 to 90 along the 160 px track, whatever
                // range scrollBar itself holds.
                look->drawScrollbar (g, scrollBar, 0, 0, 14, 160, true, 30, 60, over == 1, false);
            }

            g.setColour (juce::Colour (0xffcccccc));
            g.setFont (juce::Font ("Medium", 12.0f, juce::Font::plain));
            g.drawText ("scroll bars", 10, 344, 90, 14, juce::Justification::centred);

            // A value bubble pointing down at its slider.
            look->drawBubble (g, bubble, { 180.0f, 260.0f }, { 130.0f, 210.0f, 100.0f, 36.0f });
            g.setColour (juce::Colour (0xff202020));
            g.setFont (juce::Font ("SemiBold", 16.0f, juce::Font::bold));
            // Uses the same rectangle as the bubble's body, so the text is centred in it. The body
            // ends at y = 246 and the tip lies 14 px below, at (180, 260), on the body's centre
            // line.
            g.drawText ("0.447Hz", 130, 210, 100, 36, juce::Justification::centred);
            g.setColour (juce::Colour (0xffcccccc));
            g.setFont (juce::Font ("Medium", 12.0f, juce::Font::plain));
            g.drawText ("bubble", 130, 270, 100, 14, juce::Justification::centred);

            // The lasso.
            {
                juce::Graphics::ScopedSaveState save (g);
                g.setOrigin (280, 200);
                g.reduceClipRegion (0, 0, 120, 80);
                // The lasso component is never added to the stage; it only gives the look a size
                // and a colour to draw with.
                lasso.setSize (120, 80);
                lasso.setColour (0x1000441, juce::Colour (0xffffffff));
                look->drawLasso (g, lasso);
            }

            // The saved state ended with the block above, so this text uses the colour and font
            // set for the bubble's caption.
            g.drawText ("lasso", 280, 284, 120, 14, juce::Justification::centred);

            // An alert box needs a desktop window, so it is drawn only where a window manager runs.
            if (juce::SystemStats::getEnvironmentVariable ("KOVA_GALLERY_WINDOWS", {}) == "1")
                drawAlert (g);
            else
                g.drawText ("(alert box: run under a window manager, see run-gallery.sh)", 20, 380, 500, 14, juce::Justification::left);
        }

        // Makes a fresh alert on each paint and frees it on return. It is painted as a picture,
        // children included, and is never shown or run, so its buttons do nothing.
        void drawAlert (juce::Graphics& g)
        {
            std::unique_ptr<juce::AlertWindow> alert (look->createAlertWindow ("Overwrite", "Overwrite existing file?",
                                                                               "Overwrite", "Save as new", {},
                                                                               juce::MessageBoxIconType::WarningIcon, 2, nullptr));
            alert->setLookAndFeel (&look.get());
            juce::Graphics::ScopedSaveState save (g);
            g.setOrigin (20, 370);
            // Comes after setOrigin, so the alert's local bounds clip it at its place on the
            // stage.
            g.reduceClipRegion (alert->getLocalBounds());
            alert->paintEntireComponent (g, false);
            alert->setLookAndFeel (nullptr);
        }

        // Declared before the components that use it, so it is destroyed after them.
        SpinLockedShared<KovaCLAF_Base> look;
        juce::DocumentWindow window { "Kit window", juce::Colour (0xff202020), juce::DocumentWindow::allButtons, false };
        juce::ScrollBar scrollBar { true };
        SampleBubble bubble;
        juce::Component lasso;
        // The box shows its content but does not own it.
        Swatch callOutContent { juce::Colour (0xff414b64) };
        // Declared after callOutContent, so the box is destroyed first and never refers to content
        // that is gone.
        std::unique_ptr<juce::CallOutBox> callOut;
    };
}

GalleryPage makeWindowsPage()
{
    return { "windows", [] (GalleryContext&) { return std::unique_ptr<juce::Component> (new WindowsStage()); }, {} };
}
