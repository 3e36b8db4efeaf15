/*
 * Shows an enlarged editor for one step unit: a count box, sub-step and join buttons, and a drawn
 * preview of the cells. Until attachments exist, changes are copied straight into the unit's own
 * controls. A change also starts a short timer, whose callback lays the popup out again, renders
 * the preview and refreshes the unit. The unit is held through a pointer that can become null, so
 * it is checked before each use.
 */
#include "gui/sequencers/m5816/M5816Seq_StepActPopup.h"

#include <future>

namespace
{
    constexpr int refreshTimer = 0;
    constexpr int firstLayoutMs = 10;
    // Starting a running timer restarts it, so changes less than 30 ms apart end in one layout and
    // one render.
    constexpr int changeDelayMs = 30;
}

using Popup = M5816Seq_StepActUnit::StepActPopupWndw;

Popup::StepActPopupWndw (int scheme, M5816Seq_StepActUnit& unit)
    : owner (&unit)
{
    schemeIndex = scheme;
    const auto panel = themePalette->scheme (5, scheme);
    const auto text = (*themePalette)[111].brighter (1.3f);

    addAndMakeVisible (caption);
    caption.setText ("Step Count", juce::dontSendNotification);
    caption.setLookAndFeel (&paramLabelLaf.get());
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::backgroundColourId, panel);
    caption.setColour (juce::Label::textColourId, text);
    caption.setOpaque (true);

    addAndMakeVisible (countBox);
    countBox.setLookAndFeel (&stepMenuLaf.get());
    countBox.setColour (juce::ComboBox::backgroundColourId, panel);
    countBox.setColour (juce::ComboBox::textColourId, text);
    countBox.setColour (juce::ComboBox::outlineColourId, (*themePalette)[111].brighter (0.7f));
    substeps::fillCountBox (countBox);
    // Unbound ids leave the popup to carry the unit's state both ways.
    countBox.setSelectedId (unit.getCountBox().getSelectedId(), juce::dontSendNotification);
    countBox.onChange = [this]
    {
        // With attachments present the copy is skipped, and the parameters carry the value
        // instead.
        if (auto* u = owner.getComponent(); u != nullptr && boxAttachments.empty())
            u->getCountBox().setSelectedId (countBox.getSelectedId());

        startTimer (refreshTimer, changeDelayMs);
    };

    const auto setupButton = [&] (juce::TextButton& button, juce::TextButton& unitButton, bool isJoin)
    {
        addAndMakeVisible (button);
        substeps::setupToggle (button, isJoin);
        button.setLookAndFeel (&stepActLaf.get());
        const auto on = panel.brighter (1.3f);
        button.setColour (juce::TextButton::buttonOnColourId, on);
        button.setColour (juce::TextButton::buttonColourId, panel);
        button.setColour (juce::TextButton::textColourOffId, on.brighter (0.3f));
        button.setColour (juce::TextButton::textColourOnId, on.brighter (1.9f));
        button.setOpaque (true);
        button.setToggleState (unitButton.getToggleState(), juce::dontSendNotification);
        button.onClick = [this, &button, &unitButton]
        {
            // unitButton is a reference into the unit, so the owner check must come before it is
            // touched.
            if (owner.getComponent() != nullptr && buttonAttachments.empty())
                unitButton.setToggleState (button.getToggleState(), juce::sendNotificationSync);
        };
        button.onStateChange = [this] { startTimer (refreshTimer, changeDelayMs); };
    };

    for (int k = 0; k < substeps::maxSubSteps; ++k)
    {
        setupButton (subStepButtons[(size_t) k], unit.getSubStepButton (k), false);

        // There is one join fewer than there are sub-steps, as join k sits between sub-steps k and
        // k + 1.
        if (k < substeps::maxJoins)
            setupButton (joinButtons[(size_t) k], unit.getJoinButton (k), true);
    }

    addAndMakeVisible (closeButton);
    closeButton.setLookAndFeel (&closeLaf.get());
    closeButton.setColour (juce::TextButton::buttonOnColourId, panel.brighter (1.0f));
    closeButton.setColour (juce::TextButton::buttonColourId, panel);
    closeButton.setColour (juce::TextButton::textColourOffId, panel.brighter (1.0f));
    closeButton.setColour (juce::TextButton::textColourOnId, panel);
    closeButton.onClick = [this]
    {
        if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
            box->dismiss();
    };

    setOpaque (true);
    startTimer (refreshTimer, firstLayoutMs);
}

Popup::~StepActPopupWndw()
{
    stopTimer (refreshTimer);

    // Every component given a look in the constructor is listed here, to be detached before the
    // shared looks are released. A new one must be added to the list.
    for (auto* c : std::initializer_list<juce::Component*> { &subStepButtons[0], &subStepButtons[1], &subStepButtons[2],
                                                             &subStepButtons[3], &joinButtons[0], &joinButtons[1],
                                                             &joinButtons[2], &countBox, &caption, &closeButton })
        c->setLookAndFeel (nullptr);

    refreshOwner();
}

void Popup::attachParameters (juce::AudioProcessorValueTreeState& state, int index)
{
    substeps::attachStep (state, index, countBox, subStepButtons, joinButtons, boxAttachments, buttonAttachments);
}

void Popup::releaseOwner()
{
    // The bindings go first and the owner is cleared before the box is dismissed. Dismissal is
    // asynchronous, so the popup lives on for a while, and its callbacks and destructor must then
    // find no owner.
    boxAttachments.clear();
    buttonAttachments.clear();
    owner = nullptr;

    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

void Popup::refreshOwner()
{
    if (auto* unit = owner.getComponent(); unit != nullptr && unit->isShowing())
    {
        unit->layoutUnit();
        unit->repaint();
    }
}

juce::Image Popup::getPreview() const
{
    // The lock covers copying the image handle. The copy shares the pixels and keeps them alive
    // after preview is replaced.
    const juce::ScopedLock sl (popupLock);
    return preview;
}

void Popup::paint (juce::Graphics& g)
{
    const juce::ScopedLock sl (popupLock);
    g.fillAll ((*themePalette)[0]);

    if (preview.isValid())
        g.drawImageAt (preview, 0, 0);
}

void Popup::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto x = (int) ((float) w * 0.1f), y = (int) ((float) h * 0.08f);
    const auto rw = juce::jmax (0, (int) ((float) w * 0.82f)), rh = juce::jmax (0, (int) ((float) h * 0.19f));

    const auto cw = juce::jmin ((int) ((float) rw * 0.55f), rw);
    caption.setBounds (x, y + 1, juce::jmax (0, cw), juce::jmax (0, rh - 2));

    // The count box and close button share what the caption leaves. At 300 by 200, rw is 246 and
    // cw 135, so r is 111, v 94 and side 38. The count box then runs from 182 to 243 and the close
    // button starts at 259.
    const auto r = rw - cw;
    const auto v = juce::jmin ((int) ((float) r * 0.85f), r);
    const auto side = juce::jmin (v, rh);
    closeButton.setBounds (w - (int) ((float) side * 1.08f), (int) ((float) h * 0.02f), side, rh);
    countBox.setBounds (x + cw + (r - v), y, juce::jmax (0, (int) ((float) (v - side) * 1.1f)), rh);

    strip = { (int) ((float) w * 0.1f), countBox.getBottom() + (int) ((float) h * 0.1f),
              juce::jmax (0, (int) ((float) w * 0.8f)), juce::jmax (0, (int) ((float) h * 0.05f)) };
    const auto y1 = strip.getBottom() + (int) ((float) h * 0.11f);
    const auto h1 = juce::jmax (0, (int) ((float) h * 0.185f));
    const auto h2 = juce::jmax (0, (int) ((float) h1 * 0.8f));
    const auto y2 = y1 + h1 + (int) ((float) h * 0.06f);

    // An empty selection has id 0 and is treated as 1.
    const auto id = juce::jlimit (1, 7, countBox.getSelectedId());
    cells.clearQuick();

    // All buttons are hidden first, since a smaller count than last time would otherwise leave old
    // ones on show.
    for (auto& b : subStepButtons)
        b.setVisible (false);

    for (auto& b : joinButtons)
        b.setVisible (false);

    // Id 4 gets a single wide cell and no buttons. A strip 240 wide gives a margin of 24 and a
    // cell of 192.
    if (id == 4)
    {
        const auto m = (int) ((float) strip.getWidth() * 0.1f);
        cells.add (juce::Rectangle<int> (strip.getX() + m, strip.getY(), juce::jmax (0, strip.getWidth() - 2 * m), strip.getHeight()).toFloat());
    }
    else
    {
        const auto n = substeps::cellsFor (id - 1);
        const auto sw = strip.getWidth();
        // Each cell takes 90% of an equal share, and the group is centred in the strip. With sw
        // 240, n 2 and the strip at x 30, c is 108 and gap is 12. The 12 pixels left over are
        // halved, so the cells start at 36 and 156.
        const auto c = (int) ((double) sw * (1.0 / n) * 0.9);
        const auto gap = juce::jmax (1, (int) ((float) sw * 0.05f));
        const auto firstX = strip.getX() + (int) ((float) (sw - n * c - (n - 1) * gap) * 0.5f);

        for (int k = 0; k < n; ++k)
        {
            const juce::Rectangle<int> cell (firstX + k * (c + gap), strip.getY(), juce::jmax (0, c), strip.getHeight());
            cells.add (cell.toFloat());
            subStepButtons[(size_t) k].setBounds (cell.getX(), y1, cell.getWidth(), h1);
            subStepButtons[(size_t) k].setVisible (true);

            if (k < n - 1)
            {
                // A join starts at the middle of its cell and is one cell wide, so it reaches into
                // the next. For the cell at 36, 108 wide, it runs from 90 to 198.
                joinButtons[(size_t) k].setBounds (cell.getX() + (int) ((float) cell.getWidth() * 0.5f), y2, cell.getWidth(), h2);
                joinButtons[(size_t) k].setVisible (true);
            }
        }
    }

    // The button states are read here on the calling thread, and the worker gets copies of them
    // and of the cells. The wait means the new preview is ready before repaint, and the size
    // cannot change under the worker. Never call resized() while holding popupLock: the worker
    // needs that lock and the wait would not end.
    const auto states = substeps::statesOf (subStepButtons, joinButtons);
    std::async (std::launch::async, [this, copy = cells, states] { renderPreview (copy, states); }).wait();
    repaint();
}

void Popup::renderPreview (juce::Array<juce::Rectangle<float>> cellsCopy, substeps::States states)
{
    const juce::ScopedLock sl (popupLock);
    // Clearing first means that an empty cell list leaves an invalid image, and paint then only
    // fills the background.
    preview = {};

    if (! cellsCopy.isEmpty())
        preview = substeps::render (getWidth(), getHeight(), getBackgroundColour(), cellsCopy, states);
}

void Popup::timerCallback (int timerID)
{
    if (timerID != refreshTimer)
        return;

    // Stopping the timer makes it fire once per start. resized() is called directly because a
    // changed count or toggle alters the layout or preview without altering the popup's size.
    stopTimer (refreshTimer);
    resized();
    refreshOwner();
}
