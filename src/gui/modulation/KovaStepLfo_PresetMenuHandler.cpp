/*
 * Converts between five live panels and one XML element. Saving has each panel refresh its tree
 * and then adds the trees as children; loading hands each child to the panel at the same position.
 * Child tags aren't checked here, so the list in createPresetXml and the indexes in applyPresetXml
 * must change together.
 */
#include "gui/modulation/KovaStepLfo_PresetMenuHandler.h"

KovaStepLfo_PresetMenuHandler::KovaStepLfo_PresetMenuHandler()
    : ModPresetHandlerBase (Kind::stepLfo, ".kovastplfo3")
{
}

KovaStepLfo_PresetMenuHandler::~KovaStepLfo_PresetMenuHandler() = default;

std::unique_ptr<juce::XmlElement> KovaStepLfo_PresetMenuHandler::createPresetXml (bool forFile, const juce::String& name)
{
    auto preset = std::make_unique<juce::XmlElement> (forFile ? "steplfo3" : "steplfo");
    preset->setAttribute ("presetname", name);

    // The trees are snapshots, so without these calls the preset would hold older values than the
    // controls show.
    stepPanel.writeState();
    lockPanel.writeState();
    ratePanel.writeState();
    onOffPanel.writeState();
    controlPanel.writeState();

    for (const auto& tree : { stepPanel.getStateTree(), lockPanel.getStateTree(), ratePanel.getStateTree(),
                              onOffPanel.getStateTree(), controlPanel.getStateTree() })
        if (auto child = tree.createXml())
            preset->addChildElement (child.release());

    return preset;
}

void KovaStepLfo_PresetMenuHandler::applyPresetXml (const juce::XmlElement& preset, bool)
{
    const auto childTree = [&preset] (int k)
    {
        const auto* child = preset.getChildElement (k);
        return child != nullptr ? juce::ValueTree::fromXml (*child) : juce::ValueTree();
    };

    // Any root tag loads, so a clipboard text saved as a file reads like a preset file.
    if (preset.getNumChildElements() > 0)
        stepPanel.readState (childTree (0));

    // Panels without a child keep their settings: a preset with three children leaves the on/off
    // row and the control panel as they are.
    if (preset.getNumChildElements() > 1)
        lockPanel.readState (childTree (1));

    if (preset.getNumChildElements() > 2)
        ratePanel.readState (childTree (2));

    if (preset.getNumChildElements() > 3)
        onOffPanel.readState (childTree (3));

    if (preset.getNumChildElements() > 4)
        controlPanel.readState (childTree (4));

    // A missing attribute reads as an empty string, which then replaces the earlier name.
    presetName = preset.getStringAttribute ("presetname");
}
