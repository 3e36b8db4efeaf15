/*
 * Builds the panel that ties eight knobs to MIDI controllers: four slots on each of two pages,
 * with a page bar above a tabbed view. The panel hands attach, reset and state-reading calls down
 * through the pages to the slots, which find their parameters by ids made from their slot number.
 * The numbers are given in the panel's constructor and must be in place before attach, which only
 * reads the ids. A page click goes from the bar's button to its hidden slider, bound to the page
 * parameter, and then up to the panel, which turns the tab.
 */
#include "gui/midifx/KovaMidiFX_CC.h"

#include "gui/kit/ParameterAttachments.h"
#include "gui/midifx/MidiFxColours.h"
#include "gui/midifx/MidiFxUnitControls.h"
#include "midifx/MidiFxCcData.h"

namespace Controls = MidiFxUnitControls;

namespace
{
    // Menu entries a stored target can name: index 0 for no controller, then 1 to 128 for CC 0 to
    // CC 127.
    constexpr int numTargets = 129;
}

CcCtrlUnit::CcCtrlUnit()
{
    const auto& p = *themePalette;

    addAndMakeVisible (valueKnob);
    valueKnob.setKnobName ("1");
    valueKnob.setBackgroundColour (p[112]);
    valueKnob.getMainKnob().setColour (juce::Slider::thumbColourId, p[118]);
    valueKnob.setModKnobOutlineColour (p[119]);
    valueKnob.getMainKnob().setPopupDisplayEnabled (true, true, nullptr, 2000);
    valueKnob.setKnobTooltip ("CC Ctrl: Sets the value to send assigned cc");
    Controls::setFreeRange (valueKnob.getMainKnob(), 0.0, 1.0, 0.0, 0.0);
    valueKnob.getMainKnob().setValue (0.0, juce::dontSendNotification);

    addAndMakeVisible (targetBox);
    targetBox.setName ("CC");
    targetBox.setLookAndFeel (&menuLaf.get());
    targetBox.setEditableText (false);
    targetBox.setJustificationType (juce::Justification::centredLeft);
    targetBox.setScrollWheelEnabled (false);
    targetBox.setOpaque (true);
    targetBox.setColour (juce::ComboBox::backgroundColourId, MidiFxColours::lightened (p[111], 0.4f));
    targetBox.setColour (juce::ComboBox::textColourId, MidiFxColours::darkened (p[111], 0.6666667f));
    targetBox.setColour (juce::ComboBox::outlineColourId, MidiFxColours::lightened (p[111], 0.5263158f));
    targetBox.setTooltip ("Target CC: Sets the target CC number");
    fillTargetMenu (targetBox);
    targetBox.setSelectedId (1, juce::dontSendNotification);

    for (auto* box : { &rangeBox, &minBox })
    {
        addAndMakeVisible (*box);
        Controls::styleBoxSlider (*box, numbBoxLaf.get(), box == &rangeBox ? "Rng" : "Min", p[112], p);
        // The knob's text is the value these two give it.
        box->onValueChange = [this] { valueKnob.getMainKnob().repaint(); };
    }

    Controls::setFreeRange (rangeBox, 0.0, 1.0, 0.0, 1.0);
    rangeBox.setValue (1.0, juce::dontSendNotification);
    Controls::setFreeRange (minBox, 0.0, 1.0, 0.0, 0.0);
    // Gives the slot the name "1" and a full set of ids from the start; the page that owns it
    // numbers it again through setPageIndex.
    setControlIndex (0);
    installTexts();
    setOpaque (true);
}

// The attachments refer to the boxes, so they go first. The boxes then drop their look-and-feels,
// which JUCE expects before a look-and-feel is destroyed.
CcCtrlUnit::~CcCtrlUnit()
{
    targetAttachment.reset();
    sliderAttachments.clear();
    targetBox.setLookAndFeel (nullptr);
    rangeBox.setLookAndFeel (nullptr);
    minBox.setLookAndFeel (nullptr);
}

// JUCE's combo box keeps id 0 for "nothing selected", so ids start at 1 and CC m gets m + 2. Items
// are counted through the sub-menus in order, which makes the item index id - 1: CC 74 has id 76
// and index 75. readState relies on this, so an item added or moved here changes what stored
// targets mean.
void CcCtrlUnit::fillTargetMenu (juce::ComboBox& box)
{
    auto* menu = box.getRootMenu();
    menu->clear();
    menu->addItem (1, "----------");

    for (int a = 0; a < 128; a += 16)
    {
        juce::PopupMenu sub;

        for (int m = a; m < a + 16; ++m)
            sub.addItem (m + 2, "CC " + juce::String (m));

        menu->addSubMenu ("CC " + juce::String (a) + " - " + juce::String (a + 15), sub);
    }
}

// Renames the knob and rebuilds the ids but leaves existing bindings alone, so it has to run
// before attach. Index 4 gives the name "5", "fx_ccctrl_val5" and "fx_ccctrl_target5".
void CcCtrlUnit::setControlIndex (int index)
{
    controlIndex = index;
    const auto n = juce::String (index + 1);
    valueKnob.setKnobName (n);
    const auto val = "fx_ccctrl_val" + n;
    // The order matters, because the ids are used by position: 0 is the value, 1 to 4 the
    // modulation depths and sources, 5 the range, 6 the minimum and 7 the target.
    ids = { val, val + "_moddep1", val + "_moddep2", val + "_modsrc1", val + "_modsrc2", val + "max", val + "min",
            "fx_ccctrl_target" + n };
}

void CcCtrlUnit::installTexts()
{
    // Reads both boxes each time the text is asked for, so the knob's text follows them without
    // being installed again.
    valueKnob.getMainKnob().textFromValueFunction = [this] (double x)
    { return juce::String (Controls::sentControllerValue (x, rangeBox.getValue(), minBox.getValue())); };
    rangeBox.textFromValueFunction = [] (double x) { return Controls::rangeText (x); };
    minBox.textFromValueFunction = [] (double x) { return Controls::minimumText (x); };
}

void CcCtrlUnit::attach (juce::AudioProcessorValueTreeState& state)
{
    valueKnob.attachModulatableKnob (state, ids[0]);
    // The old bindings go before new ones are made, so that no box is tied to two attachments at
    // once.
    sliderAttachments.clear();

    for (auto [box, id] : { std::pair { &rangeBox, ids[5] }, std::pair { &minBox, ids[6] } })
        if (auto a = makeAttachmentIfPresent<KovaSliderAttachment> (state, id, *box))
            sliderAttachments.push_back (std::move (a));

    targetAttachment.reset();
    targetAttachment = makeAttachmentIfPresent<KovaComboBoxAttachment> (state, ids[7],
                                                                                                        targetBox);
    // A JUCE slider attachment puts the parameter's own text function on its slider, so the texts
    // of this unit are set again after binding.
    installTexts();
}

void CcCtrlUnit::readState (const juce::ValueTree& unitTree)
{
    Controls::readKnob (valueKnob, unitTree, ids[0]);
    Controls::readSlider (rangeBox, unitTree, ids[5]);
    Controls::readSlider (minBox, unitTree, ids[6]);

    // The stored number is a menu index, not a controller number: 0 selects "----------", 75
    // selects CC 74 and 200 falls back to "----------". When no finite number can be read, the
    // menu keeps its selection.
    double target = 0.0;

    if (Controls::readFinite (unitTree, ids[7], target))
    {
        // A target outside the menu means no controller.
        if (target >= 0.0 && target < (double) numTargets)
            targetBox.setSelectedItemIndex ((int) target, juce::sendNotification);
        else
            targetBox.setSelectedId (1, juce::sendNotification);
    }
}

// Every change notifies, so that bound parameters follow the reset. The two sliders report within
// the call, while JUCE's combo box reports a plain sendNotification later, from the message loop.
void CcCtrlUnit::resetControl()
{
    targetBox.setSelectedId (1, juce::sendNotification);
    valueKnob.resetModulation (0.0);
    rangeBox.setValue (1.0, juce::sendNotificationSync);
    minBox.setValue (0.0, juce::sendNotificationSync);
}

void CcCtrlUnit::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[112]);
}

// Stacks knob, menu, range and minimum, giving rounding leftovers to the lower rows. At a height
// of 100 the knob takes 57, the menu gets y 58 and height 13, the range box y 73 and height 12,
// and the minimum box y 87 and height 13, ending exactly at the bottom. The clamps keep heights
// from going negative in a tiny slot.
void CcCtrlUnit::resized()
{
    const auto W = getWidth(), H = getHeight();
    const auto kh = juce::jmin (H, (int) (0.57f * (float) H));
    const auto r1 = H - kh;
    const auto f = juce::jmin (r1, (int) (0.333333f * (float) r1));
    const auto r2 = r1 - f;
    const auto g = juce::jmax (1, (int) (0.09f * (float) r2));
    const auto h2 = juce::jmin (r2, (int) (0.5f * (float) r2));

    valueKnob.setBounds (0, 0, W, kh);
    targetBox.setBounds (0, kh + juce::jmin (f, 1), W, f - juce::jmin (f, 1));
    rangeBox.setBounds (0, kh + f + g, W, juce::jmax (0, h2 - g));
    minBox.setBounds (0, kh + f + h2 + g, W, juce::jmax (0, r2 - h2 - g));
}

//==============================================================================
CcPageUnit::CcPageUnit()
{
    for (auto& c : controls)
        addAndMakeVisible (c);

    setOpaque (true);
}

void CcPageUnit::setPageIndex (int page)
{
    pageIndex = page;

    // Page 1 numbers its slots 4 to 7, which show as "5" to "8".
    for (int k = 0; k < 4; ++k)
        controls[(size_t) k].setControlIndex (4 * page + k);
}

void CcPageUnit::attach (juce::AudioProcessorValueTreeState& state)
{
    for (auto& c : controls)
        c.attach (state);
}

void CcPageUnit::readState (const juce::ValueTree& unitTree)
{
    for (auto& c : controls)
        c.readState (unitTree);
}

void CcPageUnit::resetControls()
{
    for (auto& c : controls)
        c.resetControl();
}

void CcPageUnit::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[111]);
}

// Leaves a one-pixel border and centres the four columns. A width of 402 gives W = 400, columns of
// 91, gaps of 8 and a margin of 6, so the slots start at x = 7, 106, 205 and 304.
void CcPageUnit::resized()
{
    const auto W = juce::jmax (0, getWidth() - 2), H = juce::jmax (0, getHeight() - 2);
    const auto c = (int) (0.228f * (float) W);
    const auto g = juce::jmax (1, (int) (0.021f * (float) W));
    const auto m = (int) ((float) (W - 4 * c - 3 * g) * 0.5f);

    for (int k = 0; k < 4; ++k)
        controls[(size_t) k].setBounds (m + 1 + k * (c + g), 1, c, H);
}

//==============================================================================
CcPageButton::CcPageButton()
{
    const auto& p = *themePalette;

    for (int k = 0; k < 2; ++k)
    {
        auto& b = buttons[(size_t) k];
        addAndMakeVisible (b);
        // JUCE applies a radio group among siblings only, so the id links just the two buttons of
        // this bar.
        b.setRadioGroupId (1000);
        b.setLookAndFeel (&pageLaf.get());
        b.setClickingTogglesState (true);
        b.setTooltip ("Page Button: Changes window panel page");
        b.setOpaque (true);
        b.setColour (juce::TextButton::buttonColourId, p[111]);
        b.setColour (juce::TextButton::buttonOnColourId, p[115]);
        b.setColour (juce::TextButton::textColourOffId, MidiFxColours::darkened (p[115], 0.8333333f));
        b.setColour (juce::TextButton::textColourOnId, p[114]);
        b.setButtonText (labels[k]);
        b.onClick = [this, &b] { buttonClicked (&b); };
        b.setConnectedEdges (k == 0 ? juce::Button::ConnectedOnRight : juce::Button::ConnectedOnLeft);
    }

    buttons[0].setToggleState (true, juce::dontSendNotification);
    pageSlider.setName ("CC Page");
    pageSlider.addListener (this);
    pageSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    pageSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    MidiFxUnitControls::setFreeRange (pageSlider, 0.0, 1.0, 1.0, 0.0);
    setOpaque (true);
}

CcPageButton::~CcPageButton()
{
    attachments.clear();
    pageSlider.removeListener (this);

    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void CcPageButton::attach (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    attachments.clear();

    if (auto a = makeAttachmentIfPresent<KovaSliderAttachment> (state, id, pageSlider))
        attachments.push_back (std::move (a));

    // Taken straight from the slider, since the asynchronous update would come later. The button
    // is lit silently, so binding does not turn the tab.
    currentPage = juce::jlimit (0, 1, (int) pageSlider.getValue());
    buttons[(size_t) currentPage].setToggleState (true, juce::dontSendNotification);
}

void CcPageButton::buttonClicked (juce::Button* button)
{
    // Lighting one radio button makes JUCE send a click from the button it turns off as well; that
    // one is ignored here.
    if (button == nullptr || ! button->getToggleState())
        return;

    const auto page = labels.indexOf (button->getButtonText());

    if (page >= 0 && page != currentPage)
    {
        // Set before the slider moves, so the update the slider triggers finds the page unchanged
        // and does nothing.
        currentPage = page;
        pageSlider.setValue (page, juce::sendNotificationSync);
    }

    // Runs even when the page number is unchanged: a page set from outside lights its button but
    // leaves the tab, and a click on that lit button then brings the page forward.
    if (auto* unit = findParentComponentOfClass<KovaMidiFX_CC>())
        unit->showPage (juce::jlimit (0, 3, page));
}

void CcPageButton::sliderValueChanged (juce::Slider*)
{
    // Changes that arrive before the message loop runs merge into one update, which reads the
    // slider's latest value.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void CcPageButton::handleAsyncUpdate()
{
    const auto page = (int) pageSlider.getValue();

    if ((page == 0 || page == 1) && page != currentPage)
    {
        currentPage = page;
        buttons[(size_t) page].setToggleState (true, juce::dontSendNotification);
    }
}

void CcPageButton::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[111]);
}

void CcPageButton::resized()
{
    layoutChildren();
}

// The buttons touch, so their connected edges meet. A width of 102 gives W = 100, buttons of 49
// and a margin of 1: they span x = 2 to 51 and 51 to 100.
void CcPageButton::layoutChildren()
{
    const auto W = juce::jmax (0, getWidth() - 2);
    const auto b = (int) (0.49f * (float) W);
    const auto m = (int) ((float) (W - 2 * b) * 0.5f);
    buttons[0].setBounds (m + 1, 1, b, juce::jmax (0, getHeight() - 2));
    buttons[1].setBounds (m + 1 + b, 1, b, juce::jmax (0, getHeight() - 2));
}

//==============================================================================
KovaMidiFX_CC::KovaMidiFX_CC (MidiFxCcData& data)
{
    setUnitIdentity (MidiFxUnitType::MidiCC, "CC", 0.28, &data);

    for (int p = 0; p < 2; ++p)
        pages[(size_t) p].setPageIndex (p);

    const auto tabColour = (*themePalette)[111];
    // The last argument keeps ownership here: the pages are members, so the tabbed view must not
    // delete them.
    tabs.addTab ("Page 1", tabColour, &pages[0], false);
    tabs.addTab ("Page 2", tabColour, &pages[1], false);
    tabs.setOutline (0);
    tabs.setTabBarDepth (0);
    addAndMakeVisible (tabs);
    tabs.setLookAndFeel (&tabbedLaf.get());
    addAndMakeVisible (pageBar);
    setOpaque (true);
}

KovaMidiFX_CC::~KovaMidiFX_CC()
{
    tabs.clearTabs();
    tabs.setLookAndFeel (nullptr);
}

void KovaMidiFX_CC::attachCcUnit (juce::AudioProcessorValueTreeState& state)
{
    attachPower (state, "fx_ccctrl_onoff");
    pageBar.attach (state, "fx_ccctrl_page");

    for (auto& page : pages)
        page.attach (state);

    // Applied directly, so the pages match the power button even if binding did not change its
    // state.
    setUnitEnabled (powerButton.getToggleState());
}

void KovaMidiFX_CC::showPage (int index)
{
    if (juce::isPositiveAndBelow (index, tabs.getNumTabs()))
        tabs.setCurrentTabIndex (index);
}

void KovaMidiFX_CC::resetUnit()
{
    resetHeader();
    // The notification runs buttonClicked, which moves the page slider and shows the first tab; a
    // button already lit sends nothing.
    pageBar.getButton (0).setToggleState (true, juce::sendNotification);

    for (auto& page : pages)
        page.resetControls();
}

void KovaMidiFX_CC::readUnitState (const juce::ValueTree& unitTree)
{
    applyHeaderState (unitTree);

    for (auto& page : pages)
        page.readState (unitTree);
}

// Leaves the power button out, so a unit that is off can be switched on again.
void KovaMidiFX_CC::setUnitEnabled (bool on)
{
    pageBar.setEnabled (on);

    for (auto& page : pages)
        page.setEnabled (on);
}

void KovaMidiFX_CC::paint (juce::Graphics& g)
{
    paintWithPlate (g, {});
}

void KovaMidiFX_CC::resized()
{
    layoutHeader();

    // The page bar does the switching, so the view's own tab bar is held at depth 0 and the pages
    // get its whole area.
    if (tabs.getTabBarDepth() != 0)
    {
        tabs.setTabBarDepth (0);
        tabs.resized();
    }

    if (isMinimised())
        return;

    // Splits the body between page bar and pages. A body 210 high gives d = 26 and c = 182: the
    // bar is 22 high from y = 2, and the pages are 182 - 9 = 173 high from y = 27.
    const auto R = bodyArea;
    const auto d = juce::jmin (R.getHeight(), 1 + (int) (0.12f * (float) R.getHeight()));
    const auto c = juce::jmax (0, R.getHeight() - d - 2);
    const auto side = (int) (0.1f * (float) R.getWidth());
    pageBar.setBounds (R.getX() + side, R.getY() + 2, juce::jmax (0, R.getWidth() - 2 * side), juce::jmax (0, d - 4));
    tabs.setBounds (R.getX() + 2, R.getY() + d + 1, juce::jmax (0, R.getWidth() - 4), c - juce::jmin (c, (int) (0.05f * (float) c)));
}
