#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The popup of a kit combo box, sized from the editor's width W for n items. */
struct PopupLayout
{
    int minimumWidth = 20;   ///< max (20, (int) (W * 0.055))
    int itemHeight = 12;     ///< max (12, (int) (W * 0.023))
    int minimumColumns = 1;  ///< 1 up to 8 items, 2 up to 16, else 4
};

PopupLayout computePopupLayout (int editorWidth, int numItems) noexcept;

/** The kit's drop-down list: its popup opens inside the plug-in editor (a child of it, sized
    from its width, in 1, 2 or 4 columns), never as a free desktop window. [message thread] */
class KovaComboBox : public juce::ComboBox
{
public:
    explicit KovaComboBox (juce::String tooltip = {});

    /** Ticks the selected item (or adds one greyed "----" to an empty box) and opens the menu
        inside the editor; outside an editor nothing opens. The choice arrives asynchronously. */
    void showPopup() override;

private:
    int countItems() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaComboBox)
};
