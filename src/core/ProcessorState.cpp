// The processor's state document: written for the host and presets, read back on restore.
// State text is untrusted; everything read from it is checked before it reaches a record.

#include "core/Kovastrata2_freeAudioProcessor.h"

#include "core/KovaStateChunk.h"
#include "core/StateBounds.h"
#include "core/StrictNumber.h"
#include "core/StoresPin.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace
{
    using Processor = Kovastrata2_freeAudioProcessor;

    constexpr int editorReloadCommand = 1;

    constexpr const char* defaultRackOrder = "MIDIFX:20 10 40";
    constexpr const char* defaultScaleLabel = "Scale";
    constexpr const char* missingPresetName = "--------";

    double clampToRange (double value, const juce::NormalisableRange<float>& range) noexcept
    {
        return juce::jlimit ((double) range.start, (double) range.end, value);
    }

    /** A snapshot holds a few hundred properties and the uistate a handful: more are not ours. */
    constexpr int maxSnapshotProperties = 512;
    constexpr int maxUiStateProperties = 64;
    /** Every uistate value is an int: "-2147483648" is the longest there is. */
    constexpr int maxUiStateTextLength = 32;

    const juce::Identifier scaleMapKey ("scale_map");
    const juce::Identifier rackOrderKey ("midifx_order");
    const juce::Identifier scaleLabelKey ("midifx_scalelabel");

    using ParameterTexts = std::vector<std::optional<juce::String>>;

    /** Each parameter's attribute text by host index, found in one pass over the document's
        attributes (a lookup per parameter would scan them all 390 times). */
    ParameterTexts findParameterTexts (const juce::XmlElement& xml, const Processor& processor)
    {
        juce::NamedValueSet attributes;
        attributes.setFromXmlAttributes (xml);
        ParameterTexts texts ((size_t) ParameterTable::numParameters);

        for (const auto& attribute : attributes)
        {
            // The set decodes a "base64:" name into binary data; no parameter has such a name.
            if (attribute.value.isBinaryData())
                continue;

            const auto index = processor.getIndexOfId (attribute.name.toString());

            if (index >= 0 && ! texts[(size_t) index].has_value())
                texts[(size_t) index] = attribute.value.toString();
        }

        return texts;
    }

    /** The value to restore for parameter index: the document's number limited to the range; a
        missing attribute, or one without a finite number, reads as 0 limited to the range. */
    float readParameterValue (const std::optional<juce::String>& text, const ParameterTable& table, int index)
    {
        const auto value = text.has_value() ? parseStrictNumber (*text).value_or (0.0) : 0.0;
        return (float) clampToRange (value, table.getRange (index));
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
        that the reader's fallback applies. A snapshot with far more properties than one holds is
        dropped whole (it resets, as a missing one does): looking its values up would cost a scan
        of all of them each. */
    juce::ValueTree limitSnapshotTree (juce::ValueTree tree, const Processor& processor)
    {
        const auto& table = processor.getParameterTable();

        for (int c = tree.getNumChildren(); --c >= 0;)
            if (tree.getChild (c).getNumProperties() > maxSnapshotProperties)
                tree.removeChild (c, nullptr);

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

    /** True for a short finite number that an int holds, as every uistate value is (its readers
        take them as int). */
    bool isWholeNumberText (const juce::String& text)
    {
        if (text.length() > maxUiStateTextLength)
            return false;

        const auto value = parseStrictNumber (text);
        return value.has_value() && std::abs (*value) <= (double) std::numeric_limits<int>::max();
    }

    /** The uistate to restore: the document's first maxUiStateProperties properties, each a
        finite number within the int range or else its default (one without a default is left
        out, so that its reader's fallback applies). The tree holds no children; nothing reads
        them, so the document's are not kept. */
    juce::ValueTree limitUiStateTree (const juce::ValueTree& stored)
    {
        const auto defaults = KovaValueTreeHandler::createDefaultUiState();
        juce::ValueTree tree (stored.getType());

        for (int p = 0; p < juce::jmin (stored.getNumProperties(), maxUiStateProperties); ++p)
        {
            const auto name = stored.getPropertyName (p);

            if (isWholeNumberText (stored[name].toString()))
                tree.setProperty (name, stored[name], nullptr);
            else if (defaults.hasProperty (name))
                tree.setProperty (name, defaults[name], nullptr);
        }

        return tree;
    }

    /** One envelope point as kept: its factors when they are short finite numbers (the editor
        reads a missing one as 0) and its break flag when it is short. */
    juce::ValueTree limitPoint (const juce::ValueTree& stored)
    {
        juce::ValueTree point (stored.getType());

        const auto isShort = [&stored] (const char* key)
        {
            return stored.hasProperty (key) && stored[key].toString().length() <= StateBounds::maxPointTextLength;
        };

        for (const auto* factor : { "xfactor", "yfactor" })
            if (isShort (factor) && parseStrictNumber (stored[factor].toString()).has_value())
                point.setProperty (factor, stored[factor], nullptr);

        if (isShort ("breakflag"))
            point.setProperty ("breakflag", StateBounds::writableText (stored["breakflag"].toString()), nullptr);

        return point;
    }

    /** The envelope's point tree to keep: its own properties within bounds and its first
        maxEnvelopePoints points, each as limitPoint keeps it. */
    juce::ValueTree limitPointsTree (const juce::ValueTree& stored)
    {
        auto tree = StateBounds::boundedTree (stored, StateBounds::pointsTreeBounds);

        for (int i = 0; i < juce::jmin (stored.getNumChildren(), StateBounds::maxEnvelopePoints); ++i)
            tree.appendChild (limitPoint (stored.getChild (i)), nullptr);

        return tree;
    }

    /** The scale tree to keep: its map when it is no longer than a map can be, and what else it
        carries within bounds. */
    juce::ValueTree limitScaleTree (const juce::ValueTree& stored)
    {
        auto tree = StateBounds::boundedTree (stored, StateBounds::scaleBounds);
        const auto map = stored[scaleMapKey].toString();

        if (stored.hasProperty (scaleMapKey) && map.length() <= StateBounds::maxScaleMapLength)
            tree.setProperty (scaleMapKey, StateBounds::writableText (map), nullptr);

        return tree;
    }

    /** The rack's tree to save: its order and label bounded as a restore bounds them. */
    juce::ValueTree limitRackTree (const juce::ValueTree& rack)
    {
        auto tree = rack.createCopy();
        tree.setProperty (rackOrderKey, StateBounds::boundedText (rack[rackOrderKey], StateBounds::maxRackTextLength, defaultRackOrder), nullptr);
        tree.setProperty (scaleLabelKey, StateBounds::boundedText (rack[scaleLabelKey], StateBounds::maxRackTextLength, defaultScaleLabel), nullptr);
        return tree;
    }

    /** The tree as ValueTree::createXml writes it, with each element owned until it is placed:
        JUCE's own holds them in plain pointers, so a save that runs out of memory would leak what
        it had made. The state's trees are a few levels deep. */
    std::unique_ptr<juce::XmlElement> createXmlOf (const juce::ValueTree& tree)
    {
        auto xml = std::make_unique<juce::XmlElement> (tree.getType());

        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            const auto name = tree.getPropertyName (i);
            const auto& value = tree[name];

            if (const auto* binary = value.getBinaryData())
                xml->setAttribute ("base64:" + name.toString(), binary->toBase64Encoding());
            else
                xml->setAttribute (name, value.toString());
        }

        for (const auto& child : tree)
            xml->addChildElement (createXmlOf (child).release());

        return xml;
    }

    void appendTree (juce::XmlElement& xml, const juce::ValueTree& tree)
    {
        if (tree.isValid())
            xml.addChildElement (createXmlOf (tree).release());
    }

    /** The envelope table as 4096 little-endian bytes in base-64 text; a value that is not finite
        is written as 0. */
    juce::String encodeEnvelopeTable (const juce::Array<float>& table)
    {
        // The block is sized once and filled in place: a stream's destructor trims its block,
        // which may allocate where a failure cannot be caught.
        juce::MemoryBlock block ((size_t) MpeEnvParams::tableSize * sizeof (float));
        auto* bytes = static_cast<char*> (block.getData());

        for (int i = 0; i < MpeEnvParams::tableSize; ++i)
        {
            const auto value = std::isfinite (table[i]) ? table[i] : 0.0f;
            juce::uint32 bits = 0;
            std::memcpy (&bits, &value, sizeof (bits));
            bits = juce::ByteOrder::swapIfBigEndian (bits);
            std::memcpy (bytes + (size_t) i * sizeof (bits), &bits, sizeof (bits));
        }

        return block.toBase64Encoding();
    }

    /** Whether the rack's tree has the effect lock on: a preset load then keeps the rack. */
    bool rackHasEffectLock (const juce::ValueTree& midifx)
    {
        return midifx.getProperty ("midifx_lock", 0).toString().getIntValue() > 0;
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
    // A save that cannot be made (memory running out) gives the host no state: neither a part of
    // one nor an exception, which would end a host that does not catch it.
    try
    {
        copyXmlToBinary (*createStateXml(), destData);
    }
    catch (...)
    {
        destData.reset();
    }
}

void Kovastrata2_freeAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
}

bool Kovastrata2_freeAudioProcessor::restoreState (const void* data, int sizeInBytes) noexcept
{
    auto accepted = false;

    // Nothing may leave a host's restore as an exception: a failure keeps the current state.
    try
    {
        accepted = restoreStateFromXml (KovaStateChunk::unwrap (data, sizeInBytes).get());
    }
    catch (...)
    {
        accepted = false;
    }

    // A chunk that is refused changes nothing; the window of the first restore closes anyway,
    // 500 ms from now. Starting a timer may allocate where nothing can catch a failure, so the
    // running hand-over timer starts it.
    initialLoadTimerRequested = true;
    return accepted;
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

EditorTreesHandOver::Trees Kovastrata2_freeAudioProcessor::editorTreesToSave()
{
    // The live trees on the message thread, once they have taken any restore still on its way;
    // elsewhere, or while they could not take it, the newest copies.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        editorTrees->applyPending();

        if (! editorTrees->isPending())
            return { getMidiFxTree(), getScaleTree(), getUiStateTree() };
    }

    return editorTrees->getNewest();
}

void Kovastrata2_freeAudioProcessor::writeStateToXml (juce::XmlElement& xml)
{
    // A save holds the state before a restore or after it, never a part of each.
    const StateCallScope stateCall (*this, StateCallScope::Call::save, StateCallScope::Wait::untilLocked);

    // The version text "1.0.24" read as a number keeps its leading "1.0".
    xml.setAttribute (KovaStateChunk::versionKey, juce::String (KOVA_PLUGIN_VERSION).getDoubleValue());
    xml.setAttribute (KovaStateChunk::presetNameKey, StateBounds::boundedText (getPresetName(), StateBounds::maxPresetNameLength, missingPresetName));

    const auto selected = snapshotNumberOf (getParameterByIndex (hostIndices.snapshot));

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        xml.setAttribute (getIdList()[i], savedValue (i, selected));

    seqCtrlParams.saveSnapshots();
    appendTree (xml, seqCtrlParams.snapshotTree);
    hexaParams.saveSnapshots();
    appendTree (xml, hexaParams.snapshotTree);

    const auto trees = editorTreesToSave();

    appendTree (xml, trees.uistate);
    appendTree (xml, limitRackTree (trees.midifx));
    appendTree (xml, limitScaleTree (trees.scale));

    auto& envelope = mpeEnvParams[0];

    {
        const juce::ScopedLock sl (envelope.lock);
        appendTree (xml, limitPointsTree (envelope.pointsTree));
    }

    xml.setAttribute (KovaStateChunk::envelopeTableKey, encodeEnvelopeTable (envelope.getSavedTable()));
}

/** A state document read and converted, ready to apply: nothing of it is applied before all of
    it has been read. A tree that the document lacks is invalid and leaves its part as it is. */
struct Kovastrata2_freeAudioProcessor::ReadState
{
    juce::String presetName;
    std::vector<float> parameterValues;
    std::unique_ptr<SeqCtrlParams::Snapshots> seqCtrlSnapshots;
    std::unique_ptr<HexaParams::Snapshots> hexaSnapshots;

    struct Rack
    {
        juce::String order, scaleLabel;
        double viewPosition = 0.0;
    };

    std::optional<Rack> rack;
    juce::ValueTree scale, uistate, envelopePoints;
    std::optional<MpeEnvParams::Table> envelopeTable;

    // Made from the document and the editor's trees as the restore leaves them.
    bool effectLock = false;
    EditorTreesHandOver::Trees editorTrees;
    std::optional<KovaMidiFX_MainEngine::Order> rackOrder;
    std::optional<std::pair<juce::String, MidiFxScaleData::ScaleMap>> scaleMap;
};

Kovastrata2_freeAudioProcessor::ReadState Kovastrata2_freeAudioProcessor::readState (const juce::XmlElement& xml) const
{
    ReadState read;
    read.presetName = StateBounds::boundedText (xml.getStringAttribute (KovaStateChunk::presetNameKey, missingPresetName),
                                                StateBounds::maxPresetNameLength, missingPresetName);

    const auto& parameterTable = getParameterTable();
    const auto texts = findParameterTexts (xml, *this);

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        read.parameterValues.push_back (readParameterValue (texts[(size_t) i], parameterTable, i));

    if (const auto tree = childTree (xml, seqCtrlParams.snapshotTree.getType().toString()); tree.isValid())
    {
        read.seqCtrlSnapshots = std::make_unique<SeqCtrlParams::Snapshots>();
        seqCtrlParams.readSnapshots (limitSnapshotTree (tree, *this), *read.seqCtrlSnapshots);
    }

    if (const auto tree = childTree (xml, hexaParams.snapshotTree.getType().toString()); tree.isValid())
    {
        read.hexaSnapshots = std::make_unique<HexaParams::Snapshots>();
        hexaParams.readSnapshots (limitSnapshotTree (tree, *this), *read.hexaSnapshots);
    }

    if (const auto* rack = xml.getChildByName ("midifx"))
        read.rack = ReadState::Rack {
            StateBounds::boundedText (rack->getStringAttribute (rackOrderKey, defaultRackOrder), StateBounds::maxRackTextLength, defaultRackOrder),
            StateBounds::boundedText (rack->getStringAttribute (scaleLabelKey, defaultScaleLabel), StateBounds::maxRackTextLength, defaultScaleLabel),
            readViewPosition (rack->getStringAttribute ("viewposfactorx", "0.0"))
        };

    if (const auto scale = childTree (xml, "scale"); scale.isValid())
        read.scale = limitScaleTree (scale);

    if (const auto uistate = childTree (xml, "uistate"); uistate.isValid())
        read.uistate = limitUiStateTree (uistate);

    if (const auto points = childTree (xml, mpeEnvParams[0].pointsTree.getType().toString()); points.isValid())
        read.envelopePoints = limitPointsTree (points);

    read.envelopeTable = MpeEnvParams::decodeCurveTableText (xml.getStringAttribute (KovaStateChunk::envelopeTableKey));
    return read;
}

bool Kovastrata2_freeAudioProcessor::restoreStateFromXml (const juce::XmlElement* xml)
{
    // Anything but a state document (a preset of another kind, a stray file) changes nothing.
    if (xml == nullptr || ! xml->hasTagName (stateTag))
        return false;

    // Restores are numbered as they start: of two at once, the later one wins whole.
    const auto ticket = ++restoresStarted;

    // Everything that can fail (memory running out) happens before the first change: the whole
    // document is read and converted, and the editor's trees, the rack order and the scale map
    // are made from it. A failure keeps the current state whole.
    std::optional<ReadState> read;

    try
    {
        read = readState (*xml);
    }
    catch (...)
    {
        return false;
    }

    // The trees are made from the newest ones, and the state changes, with no other restore or
    // save in between. The audio thread never takes this lock, nothing under it waits for the
    // message thread, and the host hears of the restored values once it is free.
    const StateCallScope stateCall (*this, StateCallScope::Call::change, StateCallScope::Wait::untilLocked);

    // A restore that started later has been applied already: this older one changes nothing.
    if (ticket < lastRestoreApplied)
        return true;

    const auto fullLoad = initialLoadPending.load();

    try
    {
        prepareTrees (*read, fullLoad);
    }
    catch (...)
    {
        return false;
    }

    if (! applyState (*read, fullLoad))
        return false;

    lastRestoreApplied = ticket;
    return true;
}

void Kovastrata2_freeAudioProcessor::prepareTrees (ReadState& read, bool fullLoad) const
{
    read.editorTrees = editorTrees->prepare ([&read, fullLoad] (EditorTreesHandOver::Trees& trees)
    {
        // The lock as the newest trees have it: a preset keeps a locked rack.
        read.effectLock = rackHasEffectLock (trees.midifx);

        if (fullLoad || ! read.effectLock)
        {
            if (read.rack.has_value())
            {
                trees.midifx.setProperty (rackOrderKey, read.rack->order, nullptr);
                trees.midifx.setProperty ("viewposfactorx", read.rack->viewPosition, nullptr);
                trees.midifx.setProperty (scaleLabelKey, read.rack->scaleLabel, nullptr);
            }

            if (read.scale.isValid())
                trees.scale.copyPropertiesAndChildrenFrom (read.scale, nullptr);
        }

        if (read.uistate.isValid())
            trees.uistate.copyPropertiesAndChildrenFrom (read.uistate, nullptr);
    });

    if (fullLoad || ! read.effectLock)
    {
        if (read.rack.has_value())
            read.rackOrder = KovaMidiFX_MainEngine::Order::parse (read.rack->order);

        if (read.scale.isValid())
        {
            const auto text = read.editorTrees.scale.getProperty (scaleMapKey, juce::String()).toString();
            read.scaleMap.emplace (text, MidiFxScaleData::parseScaleText (text));
        }
    }
}

bool Kovastrata2_freeAudioProcessor::applyEnvelopePoints (const juce::ValueTree& points)
{
    auto& envelope = mpeEnvParams[0];

    // The envelope editor checks, under this lock, whether the points it shows are still the
    // record's before it stores or hands over a table: points and table change together.
    const juce::ScopedLock sl (envelope.lock);

    if (! points.isValid())
        return true;

    // The editor shares this tree, so it is changed in place, which allocates: a failure puts
    // back the points it had (a copy costs as much, and the next restore will not wait for it).
    const auto before = envelope.pointsTree.createCopy();

    try
    {
        envelope.pointsTree.copyPropertiesAndChildrenFrom (points, nullptr);
        return true;
    }
    catch (...)
    {
        try
        {
            envelope.pointsTree.copyPropertiesAndChildrenFrom (before, nullptr);
        }
        catch (...)
        {
        }

        return false;
    }
}

bool Kovastrata2_freeAudioProcessor::applyState (ReadState& read, bool fullLoad)
{
    // The envelope's points first: the one change that can fail, and is undone when it does.
    try
    {
        if (! applyEnvelopePoints (read.envelopePoints))
            return false;
    }
    catch (...)
    {
        return false;
    }

    // The restore's own parameter sets are not edits: they neither mark the preset nor push a
    // snapshot. Only this thread is marked, so that an edit made meanwhile elsewhere counts.
    restoringThread = juce::Thread::getCurrentThreadId();
    editsMadeAtRestore = editsMade.load();

    // Cleared on every way out, so that the parameter dispatch and the snapshot push go on.
    const juce::ScopeGuard restored { [this]
    {
        restoringThread = nullptr;
        initialLoadPending = false;
    } };

    auto& envelope = mpeEnvParams[0];

    if (read.envelopeTable.has_value())
    {
        const juce::ScopedLock sl (envelope.lock);
        envelope.handOverTable (read.envelopeTable->data(), MpeEnvParams::tableSize);
    }

    setPresetName (read.presetName);

    // The parameters take the selected snapshot's values here: a push asked for before the
    // restore would only set them again.
    pushRequested = false;

    // The document's snapshot is selected first, as the parameter reads the number, and this
    // thread's sets go into it: the values of a document without snapshot trees land there and
    // nowhere else.
    const auto restoresSnapshot = shouldRestoreParameter (hostIndices, hostIndices.snapshot, fullLoad, read.effectLock);
    const auto snapshotValue = valueAsTaken (hostIndices.snapshot, read.parameterValues[(size_t) hostIndices.snapshot]);
    const auto selected = restoresSnapshot ? snapshotNumberOf (snapshotValue) : currentSnapshot.load();
    const StoresPin pin (pinnedThread, pinnedSnapshot, selected);

    if (restoresSnapshot)
        setParameterByIndex (hostIndices.snapshot, snapshotValue, HostNotice::later);

    // A set on another thread that chose the snapshot selected before has stored by now, and
    // every later one stores into the selected snapshot: the snapshots copied in now keep the
    // document's values but for what such a set stores into the selected one, which also reaches
    // its parameter, or is overwritten in both by the values set below.
    waitForEarlierSets();

    if (read.seqCtrlSnapshots != nullptr)
        std::copy (read.seqCtrlSnapshots->begin(), read.seqCtrlSnapshots->end(), seqCtrlParams.snapshots.begin());

    if (read.hexaSnapshots != nullptr)
        std::copy (read.hexaSnapshots->begin(), read.hexaSnapshots->end(), hexaParams.snapshots.begin());

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (i != hostIndices.snapshot && shouldRestoreParameter (hostIndices, i, fullLoad, read.effectLock))
            setParameterByIndex (i, restoredValue (read, i, selected), HostNotice::later);

    // The engine plays the restored rack order and scale map from its next block, whichever
    // thread this is; the editor's trees follow on the message thread.
    if (read.rackOrder.has_value())
        engine->getRack().setOrder (*read.rackOrder);

    if (read.scaleMap.has_value())
        scaleData.setScale (read.scaleMap->first, read.scaleMap->second);

    editorTrees->commit (std::move (read.editorTrees));

    // Held notes are silenced 5 ms from the hand-over timer's next tick, which starts the timer:
    // starting one here may allocate where a failure ends the host.
    if (! fullLoad)
        allNotesOffTimerRequested = true;

    stateLoaded();
    return true;
}

double Kovastrata2_freeAudioProcessor::savedValue (int index, int snapshot) const
{
    // A value that lives in a snapshot is saved as the selected snapshot stores it, which is what
    // plays: a push on its way from a selection made off the message thread has not brought it
    // into the parameter yet.
    if (livesInSnapshot (index))
    {
        const auto& route = routes[(size_t) index];
        return route.owner->load (route.position, snapshot);
    }

    return (double) getParameterByIndex (index);
}

float Kovastrata2_freeAudioProcessor::restoredValue (const ReadState& read, int index, int snapshot) const noexcept
{
    // A value that lives in a snapshot is the one the document's snapshot tree holds for the
    // snapshot it selects, which the engine plays: a document saved while a push was on its way
    // holds the newly selected snapshot beside the old one's parameter values.
    if (livesInSnapshot (index))
    {
        const auto& route = routes[(size_t) index];
        const auto hasTree = route.owner == &seqCtrlParams.bindings ? read.seqCtrlSnapshots != nullptr
                           : route.owner == &hexaParams.bindings    ? read.hexaSnapshots != nullptr
                                                                    : false;

        if (hasTree)
            return (float) route.owner->load (route.position, snapshot);
    }

    return read.parameterValues[(size_t) index];
}

void Kovastrata2_freeAudioProcessor::editorTreesRestored()
{
    applyRackOrder();

    if (auto* editor = getActiveEditor())
        editor->postCommandMessage (editorReloadCommand);
}
