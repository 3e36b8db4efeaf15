#pragma once

#include "gui/kit/KovaCLAF_Base.h"
#include "gui/kit/resources/SpinLockedShared.h"

// The kit's combo-box styles and the flat popup-menu items of the modulation editors. One shared
// instance per class. [message thread]

/** Combo-box text placement shared by the styles. */
struct KitComboTextLayout
{
    juce::Rectangle<int> bounds;
    juce::Justification justification;
    float pointHeight;
};

/** Base of the four styles: places the text and picks the font from one layout rule. */
class KitComboStyle : public KovaCLAF_Base
{
public:
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    /** The label bounds, justification and font point height for a box of this size. */
    virtual KitComboTextLayout textLayoutFor (int width, int height) const = 0;
};

/** The CC unit's box: plain, with an arrow pair. */
class KovaCLAF_CcMenu : public KitComboStyle
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox&) override;
    KitComboTextLayout textLayoutFor (int width, int height) const override;
};

/** Framed boxes of the sequencer panels, with an arrow pair. */
class KovaCLAF_SeqStepMenu : public KitComboStyle
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox&) override;
    KitComboTextLayout textLayoutFor (int width, int height) const override;
};

/** Flat boxes of the modulation editors, text on the left; draws their popup items too. */
class KovaMod2_CLAF_FlatMenu : public KitComboStyle
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox&) override;
    KitComboTextLayout textLayoutFor (int width, int height) const override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    /** The item font height for an item area of this height: (int) (0.75 h), at most (h - 2) / 1.2. */
    static float popupItemFontHeight (int itemHeight);
};

/** The step-rate boxes: a box with its bottom-right corner cut, no arrows. */
class KovaMod2_CLAF_StepLfoFlatMenu : public KovaMod2_CLAF_FlatMenu
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox&) override;
    KitComboTextLayout textLayoutFor (int width, int height) const override;

    /** Never rescaled: each paint fills a copy fitted to its box, so a zero-size box cannot
        collapse it for later ones. */
    const juce::Path boxShape = makeBoxShape();

    static juce::Path makeBoxShape();
};

/** Acquire the shared looks: the returned holder is the reference. */
SpinLockedShared<KovaMod2_CLAF_FlatMenu> acquireSharedFlatMenuLaf();
SpinLockedShared<KovaMod2_CLAF_StepLfoFlatMenu> acquireSharedStepLfoFlatMenuLaf();
