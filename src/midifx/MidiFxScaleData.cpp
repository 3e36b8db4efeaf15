#include "midifx/MidiFxScaleData.h"

#include "midifx/TokenText.h"

// Scale texts start with a six-character tag ("SCALE:") that the reader skips whatever it holds.
static constexpr int scaleTagLength = 6;

MidiFxScaleData::ScaleMap MidiFxScaleData::parseScaleText (const juce::String& text)
{
    ScaleMap entries { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } };
    const auto p = TokenText::afterTag (text, scaleTagLength);

    if (p.isEmpty())
        return entries;

    // Adjacent separators make empty tokens (entry 0), as a token split would.
    size_t i = 0;
    TokenText::readTokens (p, (int) entries.size(), [&entries, &i] (int v) { entries[i++] = juce::jlimit (mutedEntry, highestEntry, v); });
    return entries;
}

MidiFxScaleData::MidiFxScaleData (juce::ValueTree tree)
    : scaleTree (std::move (tree))
{
    // The identity map waits from the start, so the engine's first block takes it.
    mapHandOver.publish (map);
    scaleTree.addListener (this);
}

MidiFxScaleData::~MidiFxScaleData()
{
    scaleTree.removeListener (this);
}

void MidiFxScaleData::initialise()
{
    static const juce::Identifier treeType { MidiFxUnitInfo::treeType (MidiFxUnitType::Scale) };

    resetTree (treeType);

    static ParamBindings::SharedTables<1> tables;

    bindings.buildShared (tables, 0, *this, [this]
    {
        bindings.add ("fx_scale_onoff", ParamBinding::toggle (on));
        bindGroup ("fx_scale_root", rootKey);
        bindings.add ("fx_scale_rootshft", ParamBinding::toggle (rootShift));
    });
}

void MidiFxScaleData::updateModActiveFlags (int group)
{
    if (group == 0)
        rootKey.updateModActive();
}

void MidiFxScaleData::writeToTree()
{
    if (! stateTree.isValid())
        return;

    writeBound ("fx_scale_root");
    writeSlot ("fx_scale_root", 1);
    writeSlot ("fx_scale_root", 2);
    writeBound ("fx_scale_rootshft");
    stateTree.setProperty ("fx_scale_table", getScaleText(), nullptr);
}

void MidiFxScaleData::setScaleText (const juce::String& text)
{
    // Parsed before the lock is taken, so that other writers wait as little as possible.
    setScale (text, parseScaleText (text));
}

void MidiFxScaleData::setScale (const juce::String& text, const ScaleMap& parsed) noexcept
{
    // Declared before the lock, so the replaced text is released after the lock is; the assignment
    // under the lock only shares text's storage, so nothing is freed or allocated while it is held.
    juce::String previous;
    const juce::ScopedLock sl (lock);

    if (text == scaleText)
        return;

    previous.swapWith (scaleText);
    scaleText = text;

    if (text.isEmpty())
        return;

    map = parsed;
    mapHandOver.publish (map);
}

bool MidiFxScaleData::tryTakeMap (ScaleMap& dest) noexcept
{
    if (! mapHandOver.pull())
        return false;

    dest = mapHandOver.current();
    return true;
}

MidiFxScaleData::ScaleMap MidiFxScaleData::getMap() const
{
    const juce::ScopedLock sl (lock);
    return map;
}

juce::String MidiFxScaleData::getScaleText() const
{
    const juce::ScopedLock sl (lock);
    return scaleText;
}

void MidiFxScaleData::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Only the map text of the scale tree itself is a scale text; other properties are not.
    static const juce::Identifier scaleMapProperty { "scale_map" };

    if (tree == scaleTree && property == scaleMapProperty)
        setScaleText (scaleTree.getProperty (property).toString());
}
