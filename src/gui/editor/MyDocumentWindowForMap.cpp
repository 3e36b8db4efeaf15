/*
 * Hosts the map content in a window that is added to the editor on opening and removed on closing.
 * The same window object is reused, so openInside recomputes its bounds from the editor's current
 * size each time.
 */
#include "MyDocumentWindowForMap.h"

#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"

MyDocumentWindowForMap::MyDocumentWindowForMap (juce::Component& content)
    : juce::DocumentWindow ("Midi Input Map", juce::Colour (0xff000000), juce::DocumentWindow::closeButton, false)
{
    setLookAndFeel (&baseLaf.get());
    setComponentID ("midimap");
    content.setSize (100, 100);
    // Passing false stops the window from resizing to fit the content, whose size above is only
    // provisional until openInside sets the bounds.
    setContentNonOwned (&content, false);
    setAlwaysOnTop (true);
    setDropShadowEnabled (true);
    setDraggable (true);
    setUsingNativeTitleBar (false);
    setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, false);
}

MyDocumentWindowForMap::~MyDocumentWindowForMap()
{
    clearContentComponent();
    // baseLaf is destroyed before the DocumentWindow base, which must not be left pointing at it.
    setLookAndFeel (nullptr);
}

void MyDocumentWindowForMap::openInside (juce::Component& editor)
{
    const auto W = editor.getWidth();
    const auto H = editor.getHeight();
    const auto w = juce::jmax (0, (int) (W * 0.88));
    // Height also follows the editor's width, keeping the proportions fixed: an editor 1000 wide
    // gives 880 by 330.
    const auto h = juce::jmax (0, (int) (W * 0.33));
    setBounds (W / 2 - w / 2, H / 2 - h / 2, w, h);
    setVisible (true);
    // addChildComponent leaves visibility alone, so the window shows because of the setVisible
    // call before it.
    editor.addChildComponent (this);
    toFront (false);
}

void MyDocumentWindowForMap::closeButtonPressed()
{
    if (auto* editor = findParentComponentOfClass<Kovastrata2_freeAudioProcessorEditor>())
        editor->removeChildComponent (this);
}

void openMidiMapWindow (juce::Component& from)
{
    if (auto* editor = from.findParentComponentOfClass<Kovastrata2_freeAudioProcessorEditor>())
        if (auto* window = editor->getMapWindow())
            window->openInside (*editor);
}
