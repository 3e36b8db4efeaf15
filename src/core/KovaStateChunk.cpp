#include "core/KovaStateChunk.h"

#include "core/KovaTextGate.h"
#include "core/KovaValueTreeHandler.h"
#include "core/KovaXmlNames.h"
#include "core/ParameterTable.h"
#include "core/PresetArchive.h"
#include "core/StateBounds.h"
#include "engine/HexaParams.h"
#include "engine/SeqCtrlParams.h"
#include "modulation/MpeEnvParams.h"

#include <cstring>

namespace
{
    constexpr int headerSize = 8;

    /** A snapshot set's tree: its type, a child per snapshot, each with the properties the
        default snapshot is written with. */
    void addSnapshotNames (KovaXmlNames& names, const juce::ValueTree& snapshotTree,
                           const juce::ValueTree& defaultSnapshotTree, int numSnapshots)
    {
        names.add (snapshotTree.getType());

        for (int i = 0; i < numSnapshots; ++i)
            names.add (SnapshotTrees::childType (i));

        for (int i = 0; i < defaultSnapshotTree.getNumProperties(); ++i)
            names.add (defaultSnapshotTree.getPropertyName (i));
    }

    KovaXmlNames makeEnvelopeNames()
    {
        // A state holds the first unit's envelope.
        KovaXmlNames names;
        names.add (MpeEnvParams::pointsTreeType (0));

        for (int number = 1; number <= StateBounds::maxEnvelopePoints; ++number)
            names.add (MpeEnvParams::pointType (number));

        // The envelope's readers take a point of any type, and states of version 1.0.24 hold
        // their points as "point".
        names.add (juce::Identifier ("point"));

        for (const auto* key : MpeEnvParams::pointKeys)
            names.add (juce::Identifier (key));

        for (const auto* key : MpeEnvParams::presetKeys)
            names.add (juce::Identifier (key));

        return names;
    }

    KovaXmlNames makeStateNames()
    {
        KovaXmlNames names { PresetArchive::stateRootTag, KovaStateChunk::versionKey,
                             KovaStateChunk::presetNameKey, KovaStateChunk::envelopeTableKey };
        names.add (ParameterTable::shared().getIds());

        const SeqCtrlParams seqCtrl;
        addSnapshotNames (names, seqCtrl.snapshotTree, seqCtrl.defaultSnapshotTree, SeqCtrlParams::numSnapshots);
        const HexaParams hexa;
        addSnapshotNames (names, hexa.snapshotTree, hexa.defaultSnapshotTree, HexaParams::numSnapshots);

        names.addTree (KovaValueTreeHandler::createDefaultUiState());
        names.addTree (KovaValueTreeHandler::createDefaultMidiFxTree());
        names.addTree (KovaValueTreeHandler::createDefaultScaleTree());
        names.add (KovaStateChunk::envelopeNames());
        return names;
    }
}

const KovaXmlNames& KovaStateChunk::envelopeNames()
{
    static const auto names = makeEnvelopeNames();
    return names;
}

const KovaXmlNames& KovaStateChunk::documentNames()
{
    static const auto names = makeStateNames();
    return names;
}

std::unique_ptr<juce::XmlElement> KovaStateChunk::parseText (const juce::String& text)
{
    return KovaTextGate::parseXml (text, documentNames());
}

std::unique_ptr<juce::XmlElement> KovaStateChunk::unwrap (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerSize)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    const auto count = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (count <= 0)
        return {};

    // A zero-terminated copy: the framework's UTF-8 decoder reads past a sequence cut off at the
    // end of its buffer, and the text itself ends at the first zero byte. Text past the cap is
    // refused whole rather than cut, which would restore half a state.
    const auto length = (size_t) juce::jmin ((int) count, sizeInBytes - headerSize);

    if (length > (size_t) maxTextBytes)
        return {};

    juce::MemoryBlock copy (length + 1, true);
    copy.copyFrom (bytes + headerSize, 0, length);

    const auto* text = static_cast<const char*> (copy.getData());

    if (const auto decoded = KovaTextGate::decodeUtf8 (text, std::strlen (text)))
        return parseText (*decoded);

    return {};
}
