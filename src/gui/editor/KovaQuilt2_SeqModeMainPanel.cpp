/*
 * Assembles the sequencer area, computes its layout and draws its background into a cached image.
 * The constructor binds the strips and pages to the parameters, fills both tab components,
 * restores the stored lower page and then applies the colour scheme. Resizing computes the areas
 * first, renders the background from them and places the children last. Panels of the other
 * sequencers are built on first request and then take part in recolouring and in the global/step
 * switching. The floating modulation window belongs to this panel but is a child of the editor
 * while it is open.
 */
#include "gui/editor/KovaQuilt2_SeqModeMainPanel.h"

#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"

namespace
{
    /** Tab bars never show: a depth other than 0 is set back to 0, which lays the tabs out again. */
    void hideTabBar (juce::TabbedComponent& tabs)
    {
        if (tabs.getTabBarDepth() != 0)
            tabs.setTabBarDepth (0);
    }

    /** The M5816 control strip, whose global/step switches enable rows of other panels. */
    M5816Seq_CtrlPanel& m5816StripOf (CtrlPanel& holder)
    {
        // Relies on the M5816 strip being at index 2 of the further strips; if their order
        // changes, this index has to change with it.
        return *dynamic_cast<M5816Seq_CtrlPanel*> (holder.getFurtherStrips()[2]);
    }

    /** A rounded rectangle with only some corners rounded. */
    void addRoundedArea (juce::Path& path, juce::Rectangle<float> r, bool left, bool right)
    {
        // The flags run top left, top right, bottom left, bottom right, so left and right each
        // control both corners of their side.
        path.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 4.0f, 4.0f, left, right, left, right);
    }
}

// The parameter state and the engine position are kept as references, and the Euclid parameters as
// a pointer, because hidden panels are built from them long after construction. What they refer to
// must outlive this panel.
KovaQuilt2_SeqModeMainPanel::KovaQuilt2_SeqModeMainPanel (const Sources& sources)
    : parameterState (sources.state),
      enginePosition (sources.enginePosition),
      euclidParams (sources.euclid),
      hexaPanel (sources.enginePosition),
      snapshotPanel (sources.chainerPosition, sources.midiMapState),
      modulationStrip (sources.uiState, sources.modDisplay),
      midiTriggerPanel (sources.midiMapState),
      midiMapPanel (sources.midiMapState),
      floatingEditor (sources.lfo, sources.probLfo, sources.stepLfo, sources.mpeEnv, sources.sah),
      uiStateTree (sources.uiState)
{
    auto& state = sources.state;

    addAndMakeVisible (clockSetPanel);
    clockSetPanel.attachParameters (state);
    addAndMakeVisible (ctrlPanel);
    ctrlPanel.getHexaStrip().attachParameters (state);

    // Binding comes before the global/step switches are read further down, so those reads see the
    // parameter values.
    for (auto* strip : ctrlPanel.getFurtherStrips())
        strip->attachParameters (state);

    addAndMakeVisible (selector);
    sequencerTabs.setLookAndFeel (&tabLook.get());
    lowerTabs.setLookAndFeel (&tabLook.get());
    addAndMakeVisible (sequencerTabs);
    sequencerTabs.setOutline (0);
    // The last argument keeps the tab component from deleting the page, which is a member here.
    // The lower tabs are filled the same way.
    sequencerTabs.addTab ("Hexa", (*themePalette)[9 + schemeIndex], &hexaPanel, false);

    hexaPanel.attachParameters (state);

    // The switches are listened to through their hidden sliders; the destructor removes the same
    // two listeners.
    for (int which = 0; which < 2; ++which)
        m5816StripOf (ctrlPanel).getGlobalStepButton (which).getHiddenSlider().addListener (this);

    applyGlobalStepStates();
    snapshotPanel.attachParameters (state);
    midiTriggerPanel.attachParameters (state);
    modulationStrip.attachAll (state);
    floatingEditor.attachAll (state);

    addAndMakeVisible (lowerTabs);
    lowerTabs.setColour (juce::TabbedComponent::backgroundColourId, (*themePalette)[5 + schemeIndex]);
    lowerTabs.setOutline (0);
    const auto lowerColour = (*themePalette)[5 + schemeIndex];
    lowerTabs.addTab ("Mod", lowerColour, &modulationStrip, false);
    lowerTabs.addTab ("Snap", lowerColour, &snapshotPanel, false);
    lowerTabs.addTab ("Trig Mode", lowerColour, &midiTriggerPanel, false);
    lowerTabs.addTab ("Midi Map", lowerColour, &midiMapPanel, false);

    // showFloatingModWindow looks for this ID among the editor's children to tell whether the
    // window is open, so both strings must match.
    floatingWindow.setComponentID ("floatmodwndw");
    floatingEditor.setBounds (floatingEditor.getX(), floatingEditor.getY(), 100, 100);
    // The window does not own its content. The editor is a member declared after the window and is
    // destroyed before it, which is why the destructor detaches it explicitly.
    floatingWindow.setContentNonOwned (&floatingEditor, false);
    floatingWindow.setDropShadowEnabled (true);
    floatingWindow.setDraggable (true);
    floatingWindow.setUsingNativeTitleBar (false);
    floatingWindow.setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, false);

    addAndMakeVisible (modeButtons);

    // The stored page; the selector's click stores it back.
    const auto page = juce::jlimit (0, 3, (int) uiStateTree.getProperty (lowerTabKey, 0));
    lowerTabs.setCurrentTabIndex (page);
    // The notification is synchronous, so the selector's click handling has finished before the
    // constructor goes on. A stored page outside the range is clamped first: 7 becomes 3.
    selector.getButton (page).setToggleState (true, juce::sendNotificationSync);

    setOpaque (true);
    // The tabs above were given colours before the requested scheme was set, so the scheme is
    // applied once everything it reaches exists.
    schemeIndex = sources.colourScheme;
    applyColourScheme();
}

KovaQuilt2_SeqModeMainPanel::~KovaQuilt2_SeqModeMainPanel()
{
    for (int which = 0; which < 2; ++which)
        m5816StripOf (ctrlPanel).getGlobalStepButton (which).getHiddenSlider().removeListener (this);

    // An open window is still a child of the editor, which must not keep it once this panel is
    // gone.
    if (auto* parent = floatingWindow.getParentComponent())
        parent->removeChildComponent (&floatingWindow);

    floatingWindow.clearContentComponent();
    // The pages are taken out of the tabs while they still exist. This matters for the Hexa panel,
    // which is declared after its tab component and so destroyed before it.
    lowerTabs.clearTabs();
    sequencerTabs.clearTabs();
    // The shared look must no longer be in use by the tabs when it is released.
    lowerTabs.setLookAndFeel (nullptr);
    sequencerTabs.setLookAndFeel (nullptr);
}

void KovaQuilt2_SeqModeMainPanel::applyColourScheme()
{
    // Palette entries are found as a fixed base plus schemeIndex: base 1 is the background, 5 the
    // lower pages and 9 the sequencer area.
    backgroundColour = (*themePalette)[1 + schemeIndex].getARGB();

    for (int i = 0; i < sequencerTabs.getNumTabs(); ++i)
        if (sequencerTabs.getTabContentComponent (i) != nullptr)
            sequencerTabs.setTabBackgroundColour (i, (*themePalette)[9 + schemeIndex]);

    for (int i = 0; i < lowerTabs.getNumTabs(); ++i)
        lowerTabs.setTabBackgroundColour (i, (*themePalette)[5 + schemeIndex]);

    hexaPanel.schemeIndex = schemeIndex;
    hexaPanel.applyColourScheme();

    // Panels not built yet are left out; they pick up the current scheme when hiddenPanel creates
    // them.
    for (auto* panel : builtHiddenPanels())
    {
        panel->schemeIndex = schemeIndex;
        panel->applyColourScheme();
    }

    repaint();
}

std::vector<KovaStrata2_GuiBase*> KovaQuilt2_SeqModeMainPanel::builtHiddenPanels() const
{
    std::vector<KovaStrata2_GuiBase*> panels;

    // Slots that are still empty are skipped, so callers can use the result without null checks.
    for (auto* panel : std::initializer_list<KovaStrata2_GuiBase*> { acidPanel.get(), darkPanel.get(), m5816Panel.get(),
                                                                      step16Panel.get(), euclidPanel.get() })
        if (panel != nullptr)
            panels.push_back (panel);

    return panels;
}

template <typename Panel, typename... Args>
Panel& KovaQuilt2_SeqModeMainPanel::hiddenPanel (std::unique_ptr<Panel>& slot, Args&&... constructorArgs)
{
    // The slot is a reference to the member itself, so once it is filled applyGlobalStepStates
    // finds the new panel through that member. That call therefore comes after the assignment, and
    // without it the new rows would ignore the switches until the next change or layout. Later
    // requests skip the block and return the same panel.
    if (slot == nullptr)
    {
        slot = std::make_unique<Panel> (std::forward<Args> (constructorArgs)...);
        slot->attachParameters (parameterState);
        slot->schemeIndex = schemeIndex;
        slot->applyColourScheme();
        applyGlobalStepStates();
    }

    return *slot;
}

KovaQuilt2_AcidPanel& KovaQuilt2_SeqModeMainPanel::getAcidPanel() { return hiddenPanel (acidPanel, enginePosition); }
KovaQuilt2_DarkPanel& KovaQuilt2_SeqModeMainPanel::getDarkPanel() { return hiddenPanel (darkPanel, enginePosition); }
KovaQuilt2_M5816Panel& KovaQuilt2_SeqModeMainPanel::getM5816Panel() { return hiddenPanel (m5816Panel, enginePosition); }
KovaQuilt2_Step16Panel& KovaQuilt2_SeqModeMainPanel::getStep16Panel() { return hiddenPanel (step16Panel, enginePosition); }

KovaQuilt2_EuclidPanel& KovaQuilt2_SeqModeMainPanel::getEuclidPanel()
{
    // The Euclid panel takes its parameters ahead of the position. The arguments matter only on
    // the first call, when the panel is built.
    return hiddenPanel (euclidPanel, euclidParams, enginePosition);
}

void KovaQuilt2_SeqModeMainPanel::paint (juce::Graphics& g)
{
    // The plain fill covers the panel while there is no rendered image yet.
    g.fillAll (juce::Colour (backgroundColour));

    const juce::ScopedLock lock (backgroundLock);

    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, getLocalBounds().toFloat());
}

void KovaQuilt2_SeqModeMainPanel::resized()
{
    // The order matters: placeChildren uses the integer bounds that layoutPanels has just
    // computed.
    layoutPanels();
    placeChildren();
}

void KovaQuilt2_SeqModeMainPanel::layoutPanels()
{
    hideTabBar (sequencerTabs);
    hideTabBar (lowerTabs);

    const auto W = (float) getWidth(), H = (float) getHeight();

    auto body = juce::Rectangle<float> (0.0f, 0.0f, W, H);
    body.removeFromRight (1.0f);
    // The left column is 17 percent of the full width, limited to what the body has left. At 1000
    // by 600 it is 170 wide, the bottom strip is 101.4 high and the spacing o is 4.25. The strip
    // is cut after the column, so it spans the right part only.
    auto left = body.removeFromLeft ((float) juce::jmin (0.17 * (double) getWidth(), (double) body.getWidth()));
    auto bottom = body.removeFromBottom (0.169f * body.getHeight());
    const auto o = 0.025f * left.getWidth();

    left = left.reduced (o);
    body = body.reduced (o);
    // Takes back the left inset, because the column's own inset already separates the two;
    // otherwise the gap would be 2 * o.
    body.setLeft (body.getX() - o);

    // The strip gets its own inset, is raised slightly towards the body, and then has its other
    // edges tied to the column and the body so that the outlines line up.
    bottom = bottom.reduced (o);
    bottom.setTop (bottom.getY() - 0.3f * o);
    bottom.setBottom (left.getBottom());
    bottom.setLeft (body.getX() - 1.0f);
    bottom.setRight (body.getRight());

    auto mode = bottom.removeFromLeft (0.18f * bottom.getWidth());
    mode.setTop (mode.getY() - 0.85f * o);
    mode.removeFromRight (0.0135f * mode.getWidth());

    // The left edge returns to that of the body, then the box is inset by one pixel at the sides
    // and two at top and bottom.
    const auto modeRounded = mode.withLeft (body.getX()).toNearestInt();
    modeBounds = { modeRounded.getX() + 1, modeRounded.getY() + 2, juce::jmax (0, modeRounded.getWidth() - 2),
                   juce::jmax (0, modeRounded.getHeight() - 4) };

    // Nine percent of what remains after the mode display, about 7.4 percent of the whole strip.
    // The gap to the lower pages is a tenth of that slice, but at least one pixel.
    auto selectorRect = bottom.removeFromLeft (0.09f * bottom.getWidth());
    selectorRect.removeFromRight (juce::jmax (0.1f * selectorRect.getWidth(), 1.0f));

    left.removeFromRight (juce::jmax (0.015f * left.getWidth(), 1.0f));
    left.setBottom (body.getBottom());

    // The clock bar uses the column's width and the strip's vertical range, so the left side
    // splits at the same height as the right.
    const juce::Rectangle<float> clock (left.getX(), bottom.getY(), left.getWidth(), bottom.getHeight());

    clockBounds = clock.reduced (4.0f).toNearestInt();
    ctrlBounds = left.reduced (4.4f).toNearestInt();
    sequencerBounds = body.reduced (4.4f).toNearestInt();
    lowerBounds = bottom.reduced (4.4f).toNearestInt();
    selectorBounds = selectorRect.reduced (4.0f).toNearestInt();
    // Replaces the vertical position set above: the mode display is centred on the lower pages,
    // and just its height is kept.
    modeBounds.setY (lowerBounds.getY() + lowerBounds.getHeight() / 2 - modeBounds.getHeight() / 2);

    const auto tw = sequencerBounds.getWidth(), th = sequencerBounds.getHeight();
    // Leaves 22 percent free at each side and 8 percent above and below. A sequencer area of 810
    // by 410 gives a window of 454 by 346, centred on the whole panel and not on that area.
    const auto fw = juce::jmax (tw - 2 * (int) (0.22f * (float) tw), 0);
    const auto fh = juce::jmax (th - 2 * (int) (0.08f * (float) th), 0);
    floatingBounds = { getWidth() / 2 - fw / 2, getHeight() / 2 - fh / 2, fw, fh };

    // The background is drawn from these stored areas, so they have to be set before
    // renderBackground runs.
    bodyArea = body;
    leftArea = left;
    bottomArea = bottom;
    selectorArea = selectorRect;
    clockArea = clock;
    renderBackground();
    applyGlobalStepStates();
}

void KovaQuilt2_SeqModeMainPanel::applyGlobalStepStates()
{
    for (int which = 0; which < 2; ++which)
    {
        // Index 0 is the velocity switch and 1 the gate switch. A value of 1 enables the matching
        // row in the panels built so far, while the Euclid panel receives the value itself and
        // decides for its knobs.
        const auto step = (int) m5816StripOf (ctrlPanel).getGlobalStepButton (which).getHiddenSlider().getValue();

        if (m5816Panel != nullptr)
            (which == 0 ? m5816Panel->veloRow : m5816Panel->gateRow).setEnabled (step == 1);

        if (step16Panel != nullptr)
            (which == 0 ? step16Panel->veloRow : step16Panel->gateRow).setEnabled (step == 1);

        if (euclidPanel != nullptr)
            euclidPanel->setGlobalStepKnobsEnabled (which, step);
    }
}

void KovaQuilt2_SeqModeMainPanel::sliderValueChanged (juce::Slider*)
{
    // The slider that moved is not examined: both switches are read again, which gives the same
    // result whichever one changed.
    applyGlobalStepStates();
}

void KovaQuilt2_SeqModeMainPanel::placeChildren()
{
    clockSetPanel.setBounds (clockBounds);
    ctrlPanel.setBounds (ctrlBounds);
    sequencerTabs.setBounds (sequencerBounds);
    lowerTabs.setBounds (lowerBounds);
    selector.setBounds (selectorBounds);
    modeButtons.setBounds (modeBounds);

    // The window's coordinates are the editor's while it is shown; it sizes its content itself.
    floatingWindow.setBounds (floatingBounds);
}

void KovaQuilt2_SeqModeMainPanel::renderBackground()
{
    const auto& palette = *themePalette;
    // At least one pixel each way, so that a panel without a size still gets a valid image.
    juce::Image image (juce::Image::RGB, juce::jmax (getWidth(), 1), juce::jmax (getHeight(), 1), true);

    {
        // The inner scope ends the drawing context before the finished image is handed over.
        juce::Graphics g (image);
        g.fillAll (palette[1 + schemeIndex]);

        g.setColour (palette[5 + schemeIndex]);
        g.fillRoundedRectangle (leftArea, 4.0f);
        g.fillRoundedRectangle (clockArea, 4.0f);

        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle (leftArea, 4.0f, 1.5f);
        g.drawRoundedRectangle (clockArea, 4.0f, 1.5f);

        g.setColour (palette[9 + schemeIndex]);
        g.fillRoundedRectangle (bodyArea, 4.0f);
        g.setColour (palette[5 + schemeIndex]);
        g.drawRoundedRectangle (bodyArea, 4.0f, 2.0f);

        // The lower pages and the selector as one shape, joined between them.
        juce::Path lower;
        // The outer corners are rounded and the facing ones stay square, so that the two areas can
        // be joined.
        addRoundedArea (lower, bottomArea, false, true);
        addRoundedArea (lower, selectorArea, true, false);
        g.fillPath (lower);
        // Reaches ten pixels into both areas to close the gap left between them by the layout.
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (selectorArea.getRight() - 10.0f, selectorArea.getY(),
                                                                 bottomArea.getX() + 10.0f, selectorArea.getBottom()));

        g.setColour (juce::Colour (0x59ffffff));
        // The divider stands two pixels right of the selector and covers the middle 80 percent of
        // its height.
        const auto x = selectorArea.getRight() + 2.0f;
        g.drawLine (x, selectorArea.getY() + 0.1f * selectorArea.getHeight(), x,
                    selectorArea.getY() + 0.9f * selectorArea.getHeight(), 0.5f);
    }

    // Drawing is finished by now, so the lock is held for the exchange alone and paint never waits
    // for a render.
    const juce::ScopedLock lock (backgroundLock);
    backgroundImage = image;
}

void KovaQuilt2_SeqModeMainPanel::showFloatingModWindow (int unit)
{
    auto* editor = findParentEditor (this);

    // Without an editor there is nothing to hold the window, and a unit outside the title list is
    // ignored.
    if (editor == nullptr || ! juce::isPositiveAndBelow (unit, unitTitles.size()))
        return;

    // The window is found only while it is a child of the editor, so this means it is open. With
    // unit 2 showing, a request for 1 switches the content and the title in place, while a second
    // request for 2 closes the window.
    if (editor->findChildWithID ("floatmodwndw") != nullptr)
    {
        if (unit != floatingEditor.getSelectedUnit())
        {
            floatingEditor.selectUnit (unit);
            floatingWindow.setName (unitTitles[unit]);
            floatingEditor.repaint();
        }
        else
        {
            editor->removeChildComponent (&floatingWindow);
        }

        return;
    }

    // Dragged off to the right: bring it back to its place.
    if (floatingWindow.getX() >= floatingBounds.getRight())
        floatingWindow.setBounds (floatingBounds);

    // Unit and title are set before the window joins the editor, so it never appears with the
    // previous unit.
    floatingEditor.selectUnit (unit);
    floatingWindow.setName (unitTitles[unit]);
    floatingWindow.setAlwaysOnTop (true);
    floatingWindow.setVisible (true);
    editor->addChildComponent (floatingWindow);
}

void KovaQuilt2_SeqModeMainPanel::selectLowerTab (int index)
{
    index = juce::jlimit (0, 3, index);
    lowerTabs.setCurrentTabIndex (index);
    // This is the key the constructor reads to restore the page. The null undo manager keeps page
    // changes out of any undo history.
    uiStateTree.setProperty (lowerTabKey, index, nullptr);
}

void KovaQuilt2_SeqModeMainPanel::updatePitchNames()
{
    // Goes to the Hexa panel alone; the hidden panels are not told.
    hexaPanel.hexagon.updatePitchNames();
}
