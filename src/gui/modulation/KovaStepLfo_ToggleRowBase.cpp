/*
 * Provides a row of per-step toggles that is operated as one surface: the buttons ignore the
 * mouse, and the row finds the toggle under the pointer and sets it. A press flips a toggle and
 * remembers the result, which applySwipeTo can then give to further toggles. A shape passed in at
 * construction decides the tree's type, property names, default and value format for
 * createStateTree, writeState and readState.
 */
#include "gui/modulation/KovaStepLfo_ToggleRowBase.h"

#include "gui/kit/ParameterAttachments.h"
#include "gui/modulation/StepLfoPanelSupport.h"

KovaStepLfo_ToggleRowBase::KovaStepLfo_ToggleRowBase (TreeShape treeShape, const juce::String& tooltip)
    : shape (std::move (treeShape))
{
    // This reads the member shape, since the constructor's argument has already been moved from.
    createStateTree();

    for (auto& toggle : toggles)
    {
        addAndMakeVisible (toggle);
        toggle.setButtonText ({});
        // Lets the press reach the row, which needs it to start a swipe.
        toggle.setInterceptsMouseClicks (false, false);
        toggle.setClickingTogglesState (true);
        toggle.setOpaque (true);
    }

    setOpaque (true);
    setTooltip (tooltip);
}

KovaStepLfo_ToggleRowBase::~KovaStepLfo_ToggleRowBase()
{
    attachments.clear();
}

// The toggles keep the bare pointer and do not own the look, so pass null before the look is
// destroyed.
void KovaStepLfo_ToggleRowBase::setToggleLook (juce::LookAndFeel* look)
{
    for (auto& toggle : toggles)
        toggle.setLookAndFeel (look);
}

void KovaStepLfo_ToggleRowBase::attach (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    attachments.clear();

    // Parameter ids count from 1, so toggle 0 binds to id + "1"; a toggle without a parameter
    // stays unbound.
    for (int i = 0; i < numSteps; ++i)
        if (auto a = makeAttachmentIfPresent<KovaButtonAttachment> (state, id + juce::String (i + 1), toggles[(size_t) i]))
            attachments.add (a.release());
}

juce::ValueTree KovaStepLfo_ToggleRowBase::createStateTree()
{
    stateTree = juce::ValueTree (shape.type);

    // With a fallback of true, each property starts as true when the shape stores bools and as 1
    // when it stores ints.
    for (int i = 1; i <= numSteps; ++i)
        stateTree.setProperty (shape.key + juce::String (i),
                               shape.storesBools ? juce::var (shape.fallback) : juce::var (shape.fallback ? 1 : 0), nullptr);

    return stateTree;
}

void KovaStepLfo_ToggleRowBase::writeState()
{
    if (! stateTree.isValid())
        createStateTree();

    for (int i = 0; i < numSteps; ++i)
    {
        const auto on = toggles[(size_t) i].getToggleState();
        stateTree.setProperty (shape.key + juce::String (i + 1), shape.storesBools ? juce::var (on) : juce::var (on ? 1 : 0),
                               nullptr);
    }
}

void KovaStepLfo_ToggleRowBase::readState (const juce::ValueTree& tree)
{
    // Shares data with the caller's tree, so a later writeState changes that tree too. An invalid
    // one leaves the toggles alone.
    stateTree = tree;

    if (! stateTree.isValid())
        return;

    for (int i = 0; i < numSteps; ++i)
        toggles[(size_t) i].setToggleState (steplfo::readFlag (stateTree, shape.key + juce::String (i + 1), shape.fallback),
                                            juce::sendNotificationSync);
}

juce::TextButton* KovaStepLfo_ToggleRowBase::toggleAt (juce::Point<int> position)
{
    for (auto& toggle : toggles)
        if (toggle.getBounds().contains (position))
            return &toggle;

    return nullptr;
}

// Sets the state of the swipe rather than flipping, so a swipe that began by turning a step on
// turns further steps on and leaves those already on unchanged.
void KovaStepLfo_ToggleRowBase::applySwipeTo (juce::TextButton& toggle)
{
    swipe.apply (*this, [&] { toggle.setToggleState (swipeState, juce::sendNotificationSync); });
}

void KovaStepLfo_ToggleRowBase::mouseDown (const juce::MouseEvent& e)
{
    currentToggle = toggleAt (e.getPosition());

    if (currentToggle == nullptr)
        return;

    swipe.start();
    swipe.apply (*this, [this] { currentToggle->setToggleState (! currentToggle->getToggleState(), juce::sendNotificationSync); });
    // Read after the flip: pressing a toggle that is off makes this true. Read before it, the
    // swipe would undo what the press did.
    swipeState = currentToggle->getToggleState();
}

void KovaStepLfo_ToggleRowBase::mouseUp (const juce::MouseEvent&)
{
    currentToggle = nullptr;
}

void KovaStepLfo_ToggleRowBase::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);
}

void KovaStepLfo_ToggleRowBase::resized()
{
    // Without columns the old bounds stay and laidOut is not set, so that flag tells whether
    // columns has held a real layout.
    if (const auto laidOutColumns = steplfo::rowColumns (*this))
    {
        columns = *laidOutColumns;

        for (size_t i = 0; i < columns.size(); ++i)
            toggles[i].setBounds (columns[i]);

        laidOut = true;
    }
}
