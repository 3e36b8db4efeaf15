/*
 * Draws one step of the M5816 action row from hidden controls, and builds the row of such units. A
 * change to a hidden control restarts a short timer; when it fires, layoutUnit recomputes the
 * geometry and renders the sub-steps into an image, which paint then puts under the caption. A
 * press builds the editing popup, binds it to the same step and gives it to a call-out, while the
 * unit keeps a weak pointer so that its destructor can release the popup. The row shifts by
 * reading all units before it writes the rotated states back.
 */
#include "gui/sequencers/m5816/M5816Seq_StepActUnit.h"

#include <future>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/kit/PanelHost.h"
#include "gui/sequencers/m5816/M5816Seq_StepActPopup.h"

namespace
{
    constexpr int redrawTimer = 0;
    constexpr int redrawDelayMs = 100;
}

M5816Seq_StepActUnit::M5816Seq_StepActUnit (int index)
    : stepIndex (index)
{
    countBox.setName ("StepCount");
    // Nothing is selected until a binding sets the count: "Count /4" over four cells.
    substeps::fillCountBox (countBox);
    // Starting a running timer begins its countdown again, so changes at 0, 40 and 90 ms give a
    // single redraw at about 190 ms.
    countBox.onChange = [this] { startTimer (redrawTimer, redrawDelayMs); };

    const auto redrawLater = [this] { startTimer (redrawTimer, redrawDelayMs); };

    for (auto& button : subStepButtons)
    {
        substeps::setupToggle (button, false);
        button.onStateChange = redrawLater;
    }

    for (auto& button : joinButtons)
    {
        substeps::setupToggle (button, true);
        button.onStateChange = redrawLater;
    }

    setOpaque (true);
}

M5816Seq_StepActUnit::~M5816Seq_StepActUnit()
{
    stopTimer (redrawTimer);

    // The call-out belongs to the modal manager and may outlive this unit.
    if (auto* popup = getOpenPopup())
        popup->releaseOwner();
}

M5816Seq_StepActUnit::StepActPopupWndw* M5816Seq_StepActUnit::getOpenPopup() const noexcept
{
    // The header only declares the popup class, so the pointer is held as a plain component and
    // cast here, where the definition is included. The result is null before the first press and
    // once the popup has been deleted.
    return dynamic_cast<StepActPopupWndw*> (openPopup.getComponent());
}

void M5816Seq_StepActUnit::attachParameters (juce::AudioProcessorValueTreeState& state, int index)
{
    substeps::attachStep (state, index, countBox, subStepButtons, joinButtons, boxAttachments, buttonAttachments);
}

substeps::States M5816Seq_StepActUnit::getStates() const
{
    // Reads all the toggles whatever the count, so sub-steps beyond the current count keep their
    // state when the step is shifted.
    return substeps::statesOf (subStepButtons, joinButtons);
}

void M5816Seq_StepActUnit::layoutUnit()
{
    const auto w = getWidth(), h = getHeight();
    const juce::Rectangle<int> inner (1, 1, juce::jmax (0, w - 2), juce::jmax (0, h - 2));

    outline.clear();
    outline.addRoundedRectangle (inner.toFloat(), 4.0f);

    auto rest = inner;
    captionArea = rest.removeFromTop (juce::jmin (inner.getHeight(), (int) ((float) inner.getHeight() * 0.43f)));
    subStepArea = rest.toFloat();
    popupSize = { 0, 0, juce::jmax (0, (int) ((float) w * 3.0f)), juce::jmax (0, (int) ((float) h * 2.8f)) };

    const auto n = substeps::cellsFor (getCountIndex());
    const auto areaW = (double) subStepArea.getWidth();
    // The cells share 70 % of the width and a gap is a third of a cell, at least 2 px; what is
    // left is split between both sides. With w = 50 and a count of 4, areaW is 48, a cell 8.4, a
    // gap about 2.8, and the first cell starts at x = 4.
    const auto c = (1.0 / n) * 0.7 * areaW;
    const auto gap = juce::jmax (2.0, c * 0.3333);
    auto x = (double) subStepArea.getX() + (areaW - n * c - (n - 1) * gap) * 0.5;
    cells.clearQuick();

    for (int k = 0; k < n; ++k, x += c + gap)
        cells.add (juce::Rectangle<double> (x, subStepArea.getY(), juce::jmax (0.0, c), subStepArea.getHeight()).toFloat());

    subStepImage = substeps::render (w, h, getBackgroundColour(), cells, getStates());
}

void M5816Seq_StepActUnit::paint (juce::Graphics& g)
{
    const juce::ScopedLock sl (unitLock);
    const auto bg = getBackgroundColour();
    g.fillAll (bg);

    g.setFont (juce::Font ("SemiBold", (float) captionArea.getHeight() * 0.88f, juce::Font::plain));
    g.setColour (bg.brighter (1.5f));
    g.drawFittedText (getCaption(), captionArea, juce::Justification::centredBottom, 1, 0.5f);

    // The image is null until the first layoutUnit.
    if (subStepImage.isValid())
        g.drawImage (subStepImage, subStepArea.toNearestIntEdges().toFloat(), juce::RectanglePlacement::stretchToFit);

    if (! outline.isEmpty() && isMouseButtonDown())
    {
        // The cast selects the 0 to 255 overload, so 76 means about 30 % opacity; a plain int
        // would be ambiguous with the float one.
        g.setColour (bg.brighter (1.8f).withAlpha ((juce::uint8) 76));
        g.fillPath (outline);
    }
}

void M5816Seq_StepActUnit::resized()
{
    layoutUnit();
}

void M5816Seq_StepActUnit::mouseDown (const juce::MouseEvent&)
{
    auto popup = std::make_unique<StepActPopupWndw> (schemeIndex, *this);

    if (auto* host = findParentComponentOfClass<PanelHost>())
    {
        auto& window = host->getHostComponent();
        popup->attachParameters (host->getProcessor().getValueTreeState(), stepIndex);
        popup->setSize (popupSize.getWidth(), popupSize.getHeight());
        popup->schemeIndex = schemeIndex;
        // Must be stored before the move below, which empties the unique_ptr and passes ownership
        // to the call-out. Without a PanelHost above the unit, the popup is simply destroyed when
        // this method returns.
        openPopup = popup.get();
        auto& box = juce::CallOutBox::launchAsynchronously (std::move (popup), window.getLocalArea (this, getLocalBounds()), &window);
        box.setColour (0x1000af0, (*themePalette)[0]);
    }

    repaint();
}

void M5816Seq_StepActUnit::mouseUp (const juce::MouseEvent&)
{
    repaint();
}

void M5816Seq_StepActUnit::timerCallback (int timerID)
{
    if (timerID != redrawTimer)
        return;

    // The timer is periodic: without this stop the unit would be rendered again every 100 ms.
    stopTimer (redrawTimer);
    layoutUnit();
    repaint();
}

void M5816Seq_StepActUnit::applyColourScheme()
{
    backgroundColour = themePalette->scheme (9, schemeIndex).getARGB();
    repaint();
}

//==============================================================================
M5816Seq_StepAct16Panel::M5816Seq_StepAct16Panel()
{
    for (int i = 0; i < stepgrid::numSteps; ++i)
        addAndMakeVisible (units.add (std::make_unique<M5816Seq_StepActUnit> (i)));

    setOpaque (true);
}

void M5816Seq_StepAct16Panel::shiftSteps (int direction)
{
    const juce::ScopedLock sl (rowLock);

    struct Record
    {
        int countId = 0;
        substeps::States states;
    };

    std::array<Record, stepgrid::numSteps> records;

    // Everything is read before anything is written, since writing one unit would destroy the
    // state its neighbour still has to receive.
    for (size_t i = 0; i < records.size(); ++i)
        records[i] = { units[(int) i]->getCountBox().getSelectedId(), units[(int) i]->getStates() };

    stepgrid::rotate (records, direction);

    for (size_t i = 0; i < records.size(); ++i)
    {
        auto& unit = *units[(int) i];
        // Only the notification is deferred: the new id is selected at once, so layoutUnit below
        // already sees the right count.
        unit.getCountBox().setSelectedId (records[i].countId, juce::sendNotificationAsync);

        for (int k = 0; k < substeps::maxSubSteps; ++k)
            unit.getSubStepButton (k).setToggleState (records[i].states.on[(size_t) k], juce::sendNotificationSync);

        for (int k = 0; k < substeps::maxJoins; ++k)
            unit.getJoinButton (k).setToggleState (records[i].states.joined[(size_t) k], juce::sendNotificationSync);

        unit.layoutUnit();
        unit.repaint();
    }
}

void M5816Seq_StepAct16Panel::resized()
{
    // Leaves 1 px free on both sides: a 40 px column gives a 38 px unit starting at columnX + 1.
    const auto w0 = juce::jmax (0, stepgrid::firstWidth (columns) - 2);

    for (int k = 0; k < units.size(); ++k)
        units[k]->setBounds (stepgrid::columnX (columns, k) + 1, 0, w0, juce::jmax (0, getHeight()));
}

void M5816Seq_StepAct16Panel::applyColourScheme()
{
    backgroundColour = themePalette->scheme (9, schemeIndex).getARGB();

    for (auto* unit : units)
    {
        // Has to precede the call below, which picks the unit's colour by this index.
        unit->schemeIndex = schemeIndex;
        unit->applyColourScheme();
    }

    repaint();
}
