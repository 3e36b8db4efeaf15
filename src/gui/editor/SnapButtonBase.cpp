/*
 * Lets one snapshot button be dragged onto another to copy its snapshot. A drag carries a text
 * description whose position in dragDescriptions is the source index, and the target button uses
 * that to accept or refuse it. A drop only opens a KovaConfirmWndw in a call-out box; the copy
 * happens in choose, when OK is clicked. Indices count from 0 in the code and from 1 in the texts.
 */
#include "SnapButtonBase.h"

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"
#include "gui/editor/TabPanelBuildingBlocks.h"

// The clamp keeps index valid for whatever number is passed. Descriptions are added in order, so
// "snap1" sits at position 0 and stands for snapshot index 0.
SnapButtonBase::SnapButtonBase (int buttonIndex) : index (juce::jlimit (0, numSnapshots - 1, buttonIndex))
{
    for (int i = 1; i <= numSnapshots; ++i)
        dragDescriptions.add ("snap" + juce::String (i));
}

bool SnapButtonBase::holdAllowsDrag (const juce::MouseEvent& e) noexcept
{
    // A default Time means the event carries no press time, so no hold can be measured.
    if (e.mouseDownTime == juce::Time())
        return false;

    // Strictly longer: a hold of exactly holdBeforeDragMs does not start a drag yet.
    return (e.eventTime - e.mouseDownTime).inMilliseconds() > holdBeforeDragMs;
}

void SnapButtonBase::mouseDrag (const juce::MouseEvent& e)
{
    if (! holdAllowsDrag (e))
        return;

    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        if (! container->isDragAndDropActive())
            startSnapDrag (*container, getDragDescription());
}

void SnapButtonBase::startSnapDrag (juce::DragAndDropContainer& container, const juce::String& description)
{
    // ARGB is needed because an opaque component gives a snapshot without an alpha channel, and
    // the next line scales alpha.
    auto image = createComponentSnapshot (getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::ARGB);
    image.multiplyAllAlphas (0.9f);
    container.startDragging (description, this, juce::ScaledImage (image));
}

int SnapButtonBase::indexOfDescription (const SourceDetails& details) const
{
    // Gives -1 for a description that is not one of ours, which the callers use to ignore foreign
    // drags.
    return dragDescriptions.indexOf (details.description.toString());
}

bool SnapButtonBase::isInterestedInDragSource (const SourceDetails& details)
{
    const auto k = indexOfDescription (details);
    // A button refuses its own snapshot, as copying it onto itself would change nothing.
    return k >= 0 && isEnabled() && k != index;
}

void SnapButtonBase::itemDragEnter (const SourceDetails& details)
{
    if (indexOfDescription (details) >= 0)
        setState (buttonOver);
}

void SnapButtonBase::itemDragExit (const SourceDetails& details)
{
    if (indexOfDescription (details) >= 0)
        setState (buttonNormal);
}

void SnapButtonBase::itemDropped (const SourceDetails& details)
{
    const auto k = indexOfDescription (details);

    if (k < 0)
        return;

    // Both numbers are shifted for display: k = 0 dropped on index 3 asks about 1 into 4.
    const auto question = "Copy Snapshot from " + juce::String (k + 1) + " into " + juce::String (index + 1) + " ?";
    const KovaConfirmWndw::Colours colours { juce::Colour (0xffd35c37), juce::Colour (0xffdddddd), juce::Colour (0xff8c3d24),
                                             juce::Colour (0xffdd8165), juce::Colour (0xffdddddd), juce::Colour (0xffdddddd) };
    auto window = std::make_unique<KovaConfirmWndw> (k, index, this, question, colours);

    // Outside an editor no box is launched, and the unique_ptr deletes the window on return, so
    // nothing is asked or copied.
    if (auto* editor = findParentComponentOfClass<Kovastrata2_freeAudioProcessorEditor>())
    {
        const auto w = editor->getWidth();
        window->setSize ((int) (0.23 * w), (int) (0.11 * w));
        // The box becomes a child of the editor, so the area it points at must be in the editor's
        // coordinates.
        const auto area = editor->getLocalArea (this, getLocalBounds());
        // The box takes ownership of the window here; window is null afterwards, so its size had
        // to be set before.
        auto& box = juce::CallOutBox::launchAsynchronously (std::move (window), area, editor);
        box.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xffd35c37));
        box.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xffedbdaf));
    }

    // Takes back the hover look that itemDragEnter gave this button.
    setState (buttonNormal);
}

//==============================================================================
SnapButtonBase::KovaConfirmWndw::KovaConfirmWndw (int source, int targetSnapshot, SnapButtonBase* targetButton,
                                                  const juce::String& text, Colours c)
    : questionText (text), colours (c), sourceIndex (source), targetIndex (targetSnapshot), target (targetButton)
{
    for (auto* b : { &okButton, &cancelButton })
    {
        addAndMakeVisible (b);
        b->setLookAndFeel (&flatButtonLaf.get());
        b->setOpaque (true);
        b->setColour (juce::TextButton::buttonOnColourId, colours.buttonOn);
        b->setColour (juce::TextButton::buttonColourId, colours.button);
        b->setColour (juce::TextButton::textColourOffId, colours.buttonTextOff);
        b->setColour (juce::TextButton::textColourOnId, colours.buttonTextOn);
    }

    okButton.onClick = [this] { choose (true); };
    cancelButton.onClick = [this] { choose (false); };
    setOpaque (true);
}

SnapButtonBase::KovaConfirmWndw::~KovaConfirmWndw()
{
    // The buttons let go of the shared look and feel before the members are destroyed.
    okButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

void SnapButtonBase::KovaConfirmWndw::choose (bool copy)
{
    // Cancel, equal indices, a null target or no processor skip the copy, yet the box below is
    // dismissed in every case.
    if (copy && sourceIndex != targetIndex && target != nullptr)
        if (auto* processor = findEditorProcessor (*target))
            processor->copySnapshotData (sourceIndex, targetIndex); // holds the processor lock

    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

void SnapButtonBase::KovaConfirmWndw::paint (juce::Graphics& g)
{
    g.fillAll (colours.background);
    g.setColour (colours.text);
    g.setFont (juce::Font ("SemiBold", 10.0f, juce::Font::bold).withPointHeight (0.91f * (float) textArea.getHeight()));
    // One line only, squeezed down to a tenth of its normal width if need be, so a long question
    // is narrowed rather than wrapped.
    g.drawFittedText (questionText, textArea, juce::Justification::centred, 1, 0.1f);
}

void SnapButtonBase::KovaConfirmWndw::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();
    windowBounds = { 0, 0, W, H };

    // Fractions of the window size round down. For 230 by 110 the inset is 16 and the text area is
    // 198 by 17 at y 23.
    const auto inset = (int) (0.15 * H);
    textArea = { inset, (int) (0.21 * H), juce::jmax (0, W - 2 * inset), juce::jmax (0, (int) (0.155 * H)) };

    // Capped at H - 1 so that a very low window cannot push the button area past its bottom; free
    // then drops to 0 instead of going negative.
    const auto top = juce::jmin (textArea.getBottom() + 1, H - 1);
    const auto free = juce::jmax (0, H - 1 - top);
    const auto dx = (int) (0.1 * W);
    const auto dy = (int) (0.26 * free);
    // Continuing with 230 by 110: top is 41, free 68, dx 23 and dy 17, so the row is 184 by 34 at
    // (23, 58); the next line trims 3 from its top.
    juce::Rectangle<int> row { dx, top + dy, juce::jmax (0, W - 2 * dx), juce::jmax (0, free - 2 * dy) };
    row.removeFromTop ((int) (0.1 * row.getHeight()));

    const juce::Rectangle<int> ok { row.getX(), row.getY(), juce::jmax (0, (int) (0.435 * row.getWidth())), row.getHeight() };
    buttonRects.clearQuick();
    buttonRects.add (ok);
    // Same size as OK but aligned to the row's right end: with a row 184 wide both are 80, leaving
    // a gap of 24.
    buttonRects.add (ok.withX (row.getRight() - ok.getWidth()));
    okButton.setBounds (buttonRects[0]);
    cancelButton.setBounds (buttonRects[1]);
}
