/*
 * Lets a block of radio buttons edit one parameter value. A click runs through buttonClicked into
 * the hidden slider, whose attachment passes it on; a parameter change returns through
 * sliderValueChanged and, after a timer tick or asynchronous update, reaches updateFromSlider,
 * which lights the button. Both directions compare with selectedIndex, so a change does not echo
 * back. The derived rows hand texts, joined edges and options to the base constructor and supply
 * layoutChildren, which resized calls before it places the children.
 */
#include "SelectorRows.h"
#include "gui/kit/ParameterAttachments.h"

namespace
{
    constexpr int left = juce::Button::ConnectedOnLeft, right = juce::Button::ConnectedOnRight,
                  top = juce::Button::ConnectedOnTop, bottom = juce::Button::ConnectedOnBottom;

    juce::String directionTooltip (bool isDirection)
    {
        return isDirection ? "Changes the running direction" : "Sets the row octave +/- 1octave";
    }
}

// The derived constructors fill Settings by position, so their values must follow the order of the
// struct. connectedEdges needs an entry for each text, as it is indexed without a check.
SelectorRowBase::SelectorRowBase (const Settings& s) : asyncUpdate (s.asyncUpdate)
{
    buttonTexts = s.texts;

    for (int i = 0; i < buttonTexts.size(); ++i)
    {
        auto* b = buttons.add (std::make_unique<juce::TextButton>());
        addAndMakeVisible (b);
        // JUCE applies a radio group among the children of one parent, so rows sharing this id do
        // not switch off each other's buttons.
        b->setRadioGroupId (selectorRadioGroupId);
        b->setLookAndFeel (&seqDirButtonLaf.get());
        b->setClickingTogglesState (true);
        b->setOpaque (true);

        if (s.tooltip.isNotEmpty())
            b->setTooltip (s.tooltip);

        b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
        b->setColour (juce::TextButton::buttonColourId, (*themePalette)[5 + schemeIndex]);
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff909090));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        b->setButtonText (buttonTexts[i]);
        b->onClick = [this, b] { buttonClicked (b); };

        // A row without the property must override indexOfButton, as KnobRangeButton does, because
        // the base version would then read 0 for each button.
        if (s.indexProperty)
            b->getProperties().set ("index", i);

        if (s.fontSizeFactor > 0.0)
            b->getProperties().set ("fontsizefactor", s.fontSizeFactor);

        b->setConnectedEdges (s.connectedEdges[(size_t) i]);
    }

    hiddenSlider.setName (s.sliderName);
    hiddenSlider.addListener (this);
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);

    if (s.pair != Settings::Pair::none)
    {
        modKnobs = std::make_unique<KovaPairOfModKnobs> (s.pair == Settings::Pair::sideBySide);
        addAndMakeVisible (*modKnobs);
        modKnobs->setBackgroundColour ((*themePalette)[5 + schemeIndex]);

        if (s.pairOutline)
            modKnobs->setModKnobOutlineColour ((*themePalette)[110]);
    }

    setOpaque (true);
}

SelectorRowBase::~SelectorRowBase()
{
    // Pending callbacks are stopped first, so that none reaches a half destroyed row. The
    // attachments go while their slider still exists, and the buttons drop the shared look before
    // its holder is released.
    stopTimer (0);
    cancelPendingUpdate();
    hiddenSlider.removeListener (this);

    while (! attachmentHolders.empty())
        attachmentHolders.pop_back();

    for (auto* b : buttons)
        b->setLookAndFeel (nullptr);
}

void SelectorRowBase::attachSelectorRow (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    if (auto attachment = makeAttachmentIfPresent<KovaSliderAttachment> (state, parameterId, hiddenSlider))
        attachmentHolders.push_back (std::move (attachment));

    if (modKnobs != nullptr)
        modKnobs->attachPairOfModKnobs (state, parameterId);
}

// The buttons keep their indices and the selection stays. If there are fewer texts than buttons,
// the remaining captions become empty, since StringArray returns an empty string out of range.
void SelectorRowBase::setTexts (const juce::StringArray& texts, const juce::String& tooltip)
{
    buttonTexts = texts;

    for (int i = 0; i < buttons.size(); ++i)
    {
        buttons[i]->setButtonText (buttonTexts[i]);
        buttons[i]->setTooltip (tooltip);
    }
}

int SelectorRowBase::indexOfButton (juce::Button& b) const
{
    return b.getProperties()["index"].toString().getIntValue();
}

void SelectorRowBase::buttonClicked (juce::Button* b)
{
    // Radio buttons being switched off can report a click too; skipping them lets the newly lit
    // one alone set the value.
    if (b == nullptr || ! b->getToggleState())
        return;

    const auto j = indexOfButton (*b);

    if (j >= 0 && j != selectedIndex)
    {
        // Set before the slider, whose synchronous notification schedules updateFromSlider; that
        // then finds the index unchanged and does nothing.
        selectedIndex = j;
        hiddenSlider.setValue (j, juce::sendNotificationSync);
    }
}

void SelectorRowBase::sliderValueChanged (juce::Slider*)
{
    if (asyncUpdate)
        triggerAsyncUpdate();
    else
        startTimer (0, 100);
}

void SelectorRowBase::timerCallback (int timerID)
{
    if (timerID == 0)
        updateFromSlider();
}

void SelectorRowBase::handleAsyncUpdate()
{
    updateFromSlider();
}

void SelectorRowBase::updateFromSlider()
{
    const auto j = (int) hiddenSlider.getValue();

    if (j != selectedIndex && j >= 0 && j < buttons.size())
    {
        selectedIndex = j;
        // The radio group switches the former button off. Without a notification buttonClicked
        // does not run, so nothing is written back to the slider.
        buttons[j]->setToggleState (true, juce::dontSendNotification);
    }
}

void SelectorRowBase::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);
}

void SelectorRowBase::resized()
{
    layoutChildren();

    // GlobalStepButton leaves buttonBounds empty and places its buttons itself, so the loop does
    // nothing there.
    for (int i = 0; i < buttonBounds.size() && i < buttons.size(); ++i)
        buttons[i]->setBounds (buttonBounds[i]);

    if (modKnobs != nullptr)
        modKnobs->setBounds (modKnobArea);
}

// Keeps a 1 pixel border and gives the share fk of the width to the pair; fb is a button's share
// of the rest, fe its share of the height. With 102 x 42 and SeqDirButton's 0.18, 0.328, 0.48: w
// is 100, h 40, k 18, a 82, b 26, ox 2, e 19 and oy 1, so button 4 lands at (29, 21) sized 26 x
// 19. The pair starts as (83, 1, 18, 40) and, with m and d both 1, ends as (85, 2, 15, 38).
void SelectorRowBase::layoutBlock (float fk, float fb, float fe)
{
    layoutBounds = getLocalBounds();
    const auto w = getWidth() >= 3 ? getWidth() - 2 : 0;
    const auto h = juce::jmax (0, getHeight() - 2);

    buttonBounds.clear();
    const auto k = juce::jmin (w, (int) (fk * (float) w));
    const auto a = w - k;
    modKnobArea = { 1 + a, 1, k, h };

    const auto b = juce::jmax (0, (int) (fb * (float) a));
    const auto ox = (int) (0.5f * (float) (a - 3 * b));
    const auto e = fe > 0.0f ? (int) (fe * (float) h) : h;
    const auto oy = fe > 0.0f ? (int) (0.5f * (float) (h - 2 * e)) : 0;

    for (int i = 0; i < buttons.size(); ++i)
        buttonBounds.add ({ 1 + ox + (i % 3) * b, 1 + oy + (i / 3) * e, b, e });

    const auto m = juce::jmin (k, (int) (0.1f * (float) k));
    const auto d = (int) (0.03f * (float) h);
    modKnobArea.removeFromLeft (m);
    modKnobArea = { modKnobArea.getX() + d, modKnobArea.getY() + 1, juce::jmax (0, modKnobArea.getWidth() - 2 * d),
                    juce::jmax (0, modKnobArea.getHeight() - 2) };
}

//==============================================================================
GlobalStepButton::GlobalStepButton()
    : SelectorRowBase ({ { "Global", "Step" }, "Global/Step", {}, { bottom, top }, true, 0.77, Settings::Pair::none, false, false })
{
}

void GlobalStepButton::layoutChildren()
{
    layoutBounds = getLocalBounds();
    const auto w = getWidth() >= 3 ? getWidth() - 2 : 0;
    const auto h = juce::jmax (0, getHeight() - 2);
    // At a height of 43, h is 41 and c is 20; the lower button takes the remaining 21, so rounding
    // leaves no gap.
    const auto c = juce::jmin (h, (int) (0.5f * (float) h));
    buttonBounds.clearQuick();
    buttons[0]->setBounds (1, 1, w, c);
    buttons[1]->setBounds (1, 1 + c, w, h - c);
}

KnobRangeButton::KnobRangeButton()
    : SelectorRowBase ({ { "1oct", "2oct", "3oct", "4oct", "5oct" }, "Seq Dir", "Sets the octave range of step knobs",
                         { left | right, left | right, left | right, left | right, left | right }, false, 0.0,
                         Settings::Pair::stacked, false, true })
{
}

void KnobRangeButton::layoutChildren()
{
    layoutBlock (0.18f, 0.33f, 0.49f);
}

// Looks the caption up, so the captions must differ from one another. An unknown one gives -1,
// which buttonClicked ignores.
int KnobRangeButton::indexOfButton (juce::Button& b) const
{
    return buttonTexts.indexOf (b.getButtonText());
}

DarkSeqDirTpButton::DarkSeqDirTpButton()
    : SelectorRowBase ({ { ">", "<", "?" }, "Seq Dir", directionTooltip (true), { right, left | right, left }, true, 0.0,
                         Settings::Pair::sideBySide, true, false })
{
}

void DarkSeqDirTpButton::buildDarkSeqDirTpButton (bool direction)
{
    isDirection = direction;
    setTexts (direction ? juce::StringArray { ">", "<", "?" } : juce::StringArray { "-1", "0", "+1" }, directionTooltip (direction));
}

void DarkSeqDirTpButton::layoutChildren()
{
    layoutBlock (0.28f, 0.328f, 0.0f);
}

SeqDirButton::SeqDirButton()
    : SelectorRowBase ({ { ">", "<", "><1", "><2", "R1", "R2" }, "Seq Dir", "Direction: Sets the running direction",
                         { right | bottom, left | right | bottom, left | bottom, right | top, left | right | top, left | top },
                         true, 0.0, Settings::Pair::stacked, true, false })
{
}

void SeqDirButton::layoutChildren()
{
    layoutBlock (0.18f, 0.328f, 0.48f);
}
