// The processor's state document: written for the host and presets, read back on restore.
// State text is untrusted; everything read from it is checked before it reaches a record.

#include "core/Kovastrata2_freeAudioProcessor.h"

#include "core/KovaStateChunk.h"
#include "core/StrictNumber.h"

#include <optional>

namespace
{
    using Processor = Kovastrata2_freeAudioProcessor;

    constexpr int allNotesOffDelayMs = 5;
    constexpr int initialLoadAfterRestoreMs = 500;
    constexpr int editorReloadCommand = 1;

    constexpr const char* defaultRackOrder = "MIDIFX:20 10 40";
    constexpr const char* defaultScaleLabel = "Scale";
    constexpr const char* missingPresetName = "--------";
    constexpr const char* envelopeTableKey = "mpetblstr1";

    double clampToRange (double value, const juce::NormalisableRange<float>& range) noexcept
    {
        return juce::jlimit ((double) range.start, (double) range.end, value);
    }

    /** The value to restore for parameter index: the document's number limited to the range, or
        the default when the attribute is missing or holds no finite number. */
    float readParameterValue (const juce::XmlElement& xml, const ParameterTable& table,
                              const juce::String& id, int index)
    {
        if (xml.hasAttribute (id))
            if (const auto value = parseStrictNumber (xml.getStringAttribute (id)))
                return (float) clampToRange (*value, table.getRange (index));

        return table.getDefault (index);
    }

    bool shouldRestoreParameter (const Processor::HostIndices& host, int index, bool fullLoad, bool effectLock) noexcept
    {
        if (fullLoad)
            return true;

        if (index == host.seqMidiChannel || index == host.recordLength)
            return false;

        return ! (effectLock && index >= host.firstEffect && index <= host.lastEffect);
    }

    /** The snapshot readers parse leniently; here every property that names a host parameter is
        brought into that parameter's range first, and one without a finite number is dropped so
        that the reader's fallback applies. */
    juce::ValueTree limitSnapshotTree (juce::ValueTree tree, const Processor& processor)
    {
        const auto& table = processor.getParameterTable();

        for (auto child : tree)
        {
            for (int p = child.getNumProperties(); --p >= 0;)
            {
                const auto name = child.getPropertyName (p);
                const auto index = processor.getIndexOfId (name.toString());

                if (index < 0)
                    continue;

                const auto text = child.getProperty (name).toString();
                const auto value = text.getDoubleValue();

                if (! std::isfinite (value))
                {
                    child.removeProperty (name, nullptr);
                    continue;
                }

                const auto limited = clampToRange (value, table.getRange (index));

                if (limited != value)
                    child.setProperty (name, limited, nullptr);
            }
        }

        return tree;
    }

    juce::ValueTree childTree (const juce::XmlElement& xml, const juce::String& type)
    {
        if (const auto* element = xml.getChildByName (type))
            return juce::ValueTree::fromXml (*element);

        return {};
    }

    void appendTree (juce::XmlElement& xml, const juce::ValueTree& tree)
    {
        if (tree.isValid())
            xml.addChildElement (tree.createXml().release());
    }

    /** The envelope table as 4096 little-endian bytes in base-64 text; a value that is not finite
        is written as 0. */
    juce::String encodeEnvelopeTable (const juce::Array<float>& table)
    {
        juce::MemoryBlock block;

        {
            juce::MemoryOutputStream out (block, false);

            for (int i = 0; i < MpeEnvParams::tableSize; ++i)
            {
                const auto value = table[i];
                out.writeFloat (std::isfinite (value) ? value : 0.0f);
            }
        }

        return block.toBase64Encoding();
    }

    /** "viewposfactorx" is the rack view's position as a fraction of its width. */
    double readViewPosition (const juce::String& text)
    {
        const auto value = parseStrictNumber (text);
        return value ? juce::jlimit (0.0, 1.0, *value) : 0.0;
    }
}

//==============================================================================
void Kovastrata2_freeAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    copyXmlToBinary (*createStateXml(), destData);
}

void Kovastrata2_freeAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A chunk that is refused changes nothing; the window of the first restore closes anyway.
    restoreStateFromXml (KovaStateChunk::unwrap (data, sizeInBytes).get());
    juce::MultiTimer::startTimer (initialLoadTimer, initialLoadAfterRestoreMs);
}

std::unique_ptr<juce::XmlElement> Kovastrata2_freeAudioProcessor::createStateXml()
{
    auto document = std::make_unique<juce::XmlElement> (stateTag);
    writeStateToXml (*document);
    return document;
}

juce::String Kovastrata2_freeAudioProcessor::getStateAsText()
{
    return createStateXml()->toString();
}

void Kovastrata2_freeAudioProcessor::writeStateToXml (juce::XmlElement& xml)
{
    // The version text "1.0.24" read as a number keeps its leading "1.0".
    xml.setAttribute ("pluginVersion", juce::String (KOVA_PLUGIN_VERSION).getDoubleValue());
    xml.setAttribute ("presetName", presetName.toString());

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        xml.setAttribute (getIdList()[i], (double) getParameterByIndex (i));

    seqCtrlParams.saveSnapshots();
    appendTree (xml, seqCtrlParams.snapshotTree);
    hexaParams.saveSnapshots();
    appendTree (xml, hexaParams.snapshotTree);
    appendTree (xml, getUiStateTree());
    appendTree (xml, getMidiFxTree());
    appendTree (xml, getScaleTree());

    auto& envelope = mpeEnvParams[0];

    {
        const juce::ScopedLock sl (envelope.lock);
        appendTree (xml, envelope.pointsTree);
    }

    xml.setAttribute (envelopeTableKey, encodeEnvelopeTable (envelope.getSavedTable()));
}

void Kovastrata2_freeAudioProcessor::restoreStateFromXml (const juce::XmlElement* xml)
{
    // Anything but a state document (a preset of another kind, a stray file) changes nothing.
    if (xml == nullptr || ! xml->hasTagName (stateTag))
        return;

    restoringState = true;
    const auto fullLoad = initialLoadPending.load();
    const auto effectLock = isEffectLockOn();

    presetName = xml->getStringAttribute ("presetName", missingPresetName);

    const auto& parameterTable = getParameterTable();

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (shouldRestoreParameter (hostIndices, i, fullLoad, effectLock))
            setParameterByIndex (i, readParameterValue (*xml, parameterTable, getIdList()[i], i));

    if (const auto tree = childTree (*xml, seqCtrlParams.snapshotTree.getType().toString()); tree.isValid())
        seqCtrlParams.loadSnapshots (limitSnapshotTree (tree, *this));

    if (const auto tree = childTree (*xml, hexaParams.snapshotTree.getType().toString()); tree.isValid())
        hexaParams.loadSnapshots (limitSnapshotTree (tree, *this));

    if (fullLoad || ! effectLock)
    {
        if (const auto* rack = xml->getChildByName ("midifx"))
        {
            auto& midifx = getMidiFxTree();
            midifx.setProperty ("midifx_order", rack->getStringAttribute ("midifx_order", defaultRackOrder), nullptr);
            midifx.setProperty ("viewposfactorx", readViewPosition (rack->getStringAttribute ("viewposfactorx", "0.0")), nullptr);
            midifx.setProperty ("midifx_scalelabel", rack->getStringAttribute ("midifx_scalelabel", defaultScaleLabel), nullptr);
            applyRackOrder();
        }

        if (const auto scale = childTree (*xml, "scale"); scale.isValid())
        {
            getScaleTree().copyPropertiesAndChildrenFrom (scale, nullptr);
            scaleData.setScaleText (getScaleTree().getProperty ("scale_map", juce::String()).toString());
        }
    }

    if (const auto uistate = childTree (*xml, "uistate"); uistate.isValid())
        getUiStateTree().copyPropertiesAndChildrenFrom (uistate, nullptr);

    auto& envelope = mpeEnvParams[0];

    {
        // Points and table change together: the envelope editor checks, under this lock, whether
        // the points it shows are still the record's before it stores or hands over a table.
        const juce::ScopedLock sl (envelope.lock);

        if (const auto points = childTree (*xml, envelope.pointsTree.getType().toString()); points.isValid())
            envelope.pointsTree.copyPropertiesAndChildrenFrom (points, nullptr);

        envelope.loadCurveTableText (xml->getStringAttribute (envelopeTableKey));
    }

    if (auto* editor = getActiveEditor())
        editor->postCommandMessage (editorReloadCommand);

    if (! fullLoad)
        juce::MultiTimer::startTimer (allNotesOffTimer, allNotesOffDelayMs);

    restoringState = false;
    initialLoadPending = false;
}
