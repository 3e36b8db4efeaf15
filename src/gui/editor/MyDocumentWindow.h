#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The title-barred window that carries the floating modulation editor inside the plug-in
    window. It is a child of the editor only while shown. [message thread] */
class MyDocumentWindow : public juce::DocumentWindow
{
public:
    using juce::DocumentWindow::DocumentWindow;

    /** Takes the window out of the editor; the sequencer-mode panel keeps it for the next request. */
    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyDocumentWindow)
};
