#pragma once

#include "gui/kit/KovaCLAF_Base.h"
#include "gui/kit/resources/SpinLockedShared.h"

// The label looks of the bottom and menu bars, the effect units and the modulation editors. Each
// fills the label with its background colour and draws in its own font; one shared instance per
// class. [message thread]

/** The bottom bar's info icon: no text. */
class KovaCLAF_InfoSvgLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** The bottom bar's tooltip line: squeezed down to a tenth of its width before it is cut. */
class KovaCLAF_TooltipLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
};

/** Slider captions, faded while the label or a parent is disabled. */
class KovaCLAF_SliderLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** The menu bar's preset-name field: a framed plate. */
class KovaCLAF_MenuLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Effect-unit titles in JUCE's default typeface. */
class KovaCLAF_FxUnitLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Captions of the clock panel and macro buttons. */
class KovaCLAF_MacroButtonLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Parameter captions of the sequencer panels. */
class KovaCLAF_ParamLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Section titles whose face and size come from "fontface" (Medium) and "fontsize" (0.8). */
class KovaCLAF_SecLabel4 : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Boxed section titles of the modulation editors. */
class KovaMod2_CLAF_SectionLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Description lines of the modulation editors. */
class KovaMod2_CLAF_DescriptLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Parameter captions of the modulation editors. */
class KovaMod2_CLAF_ParamLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Step LEDs of the step LFO: a framed lamp lit by the background colour; no text. */
class KovaMod2_CLAF_StepLedLabel : public KovaCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Acquire the shared section-title look: the returned holder is the reference. */
SpinLockedShared<KovaMod2_CLAF_SectionLabel> acquireSharedSectionLabelLaf();
