/*
 * Opens a combo box's list as a child of the plug-in editor. Each opening refreshes the box's own
 * menu, finds the host component, then shows a copy of the menu sized from the host's width. The
 * choice comes back later through a callback, which resets the box before it changes the
 * selection.
 */
#include "gui/kit/KovaComboBox.h"

#include "gui/kit/KitHost.h"

PopupLayout computePopupLayout (int editorWidth, int numItems) noexcept
{
    PopupLayout layout;
    // The casts truncate: a width of 1100 gives 60 (from 60.5) here and 25 (from 25.3) for the
    // item height.
    layout.minimumWidth = juce::jmax (20, (int) ((double) editorWidth * 0.055));
    layout.itemHeight = juce::jmax (12, (int) ((double) editorWidth * 0.023));
    layout.minimumColumns = numItems <= 8 ? 1 : numItems <= 16 ? 2 : 4;
    return layout;
}

KovaComboBox::KovaComboBox (juce::String tooltip)
{
    if (tooltip.isNotEmpty())
        setTooltip (tooltip);
}

int KovaComboBox::countItems() const
{
    auto count = 0;

    for (juce::PopupMenu::MenuItemIterator it (*getRootMenu()); it.next();)
        if (! it.getItem().isSeparator)
            ++count;

    return count;
}

void KovaComboBox::showPopup()
{
    auto& items = *getRootMenu();

    if (countItems() == 0)
    {
        items.addItem (1, "----", false, false);
    }
    else
    {
        const auto selectedId = getSelectedId();

        // The recursive iterator reaches submenu entries too. ID 0 is never ticked, because
        // getSelectedId returns 0 when nothing is selected.
        for (juce::PopupMenu::MenuItemIterator it (items, true); it.next();)
        {
            auto& item = it.getItem();
            item.isTicked = item.itemID != 0 && item.itemID == selectedId;
        }
    }

    auto* host = findHostComponent (*this);

    if (host == nullptr)
    {
        // The base class marked its menu active before calling us; without this the box
        // would never open again.
        hidePopup();
        return;
    }

    const auto layout = computePopupLayout (host->getWidth(), countItems());
    // A copy, so the look-and-feel is set on it and not on the box's root menu.
    auto menu = items;
    menu.setLookAndFeel (&getLookAndFeel());

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withParentComponent (host)
                             .withItemThatMustBeVisible (getSelectedId())
                             .withMinimumWidth (layout.minimumWidth)
                             .withMaximumNumColumns (16)
                             .withMinimumNumColumns (layout.minimumColumns)
                             .withStandardItemHeight (layout.itemHeight);

    menu.showMenuAsync (options, [safeThis = juce::Component::SafePointer<KovaComboBox> (this)] (int result)
    {
        if (safeThis == nullptr)
            return;

        // Runs even for result 0, a dismissed menu, so that the box can open again.
        safeThis->hidePopup();

        if (result != 0)
            safeThis->setSelectedId (result, juce::sendNotificationAsync);
    });
}
