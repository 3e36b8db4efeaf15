#include "gui/modulation/ModPresetHandlerBase.h"

ModPresetHandlerBase::ModPresetHandlerBase (Kind handlerKind, const juce::String& extension)
    : presetExtension (extension), kind (handlerKind)
{
}

ModPresetHandlerBase::~ModPresetHandlerBase() = default;

void ModPresetHandlerBase::buildPresetMenu (juce::PopupMenu& menu)
{
    menu.addItem (1000, "Save");
    menu.addItem (1001, "Save as...");
    menu.addItem (1002, "Copy to Clipboard");
    menu.addItem (1003, "Paste From Clipboard");
    menu.addSeparator();
    menu.addSeparator();
    menu.addItem (1004, "Open Preset Folder");
    menu.addItem (1005, "Set Preset Folder");
}

void ModPresetHandlerBase::handleMenuResult (int menuId, juce::Component* alertAnchor)
{
    juce::ignoreUnused (menuId, alertAnchor);
}
