#include "core/Kovastrata2_freeAudioProcessor.h"
#include "common/MidiNoteBytes.h"


namespace
{
    /** The marker written into a block in which the engine wrote nothing: the text meta event "d"
        (FF 01 01 64), as bytes, so that the audio thread only copies them. */
    struct MarkerBytes
    {
        const juce::uint8* data;
        int size;
    };

    MarkerBytes emptyBlockMarker() noexcept
    {
        static constexpr juce::uint8 bytes[] { 0xff, 0x01, 0x01, 'd' };
        return { bytes, (int) sizeof (bytes) };
    }
}

size_t Kovastrata2_freeAudioProcessor::maxEngineBlockMidiBytes() noexcept
{
    // JUCE stores an event as a 4-byte position, a 2-byte size and the message; the engine's
    // messages are at most 3 bytes. A sounding note's slot is freed only at a block's end, so in
    // one block each slot gives at most one note-on and one note-off: the note output's slots
    // and those of the rack's added and echoed notes. The controller effects tick at
    // most once a block: one message per CC slot, and mod wheel, pressure and bend. A block that
    // silences everything empties the buffer first and then writes 128 note-offs on each of the
    // 16 channels, which is more than any playing block.
    constexpr size_t bytesPerEvent = sizeof (juce::int32) + sizeof (juce::uint16) + 3;
    constexpr size_t controllerMessages = (size_t) MidiFxCcData::numSlots + 3;
    constexpr size_t playing = 2 * (size_t) NoteOutputTracker::capacity
                               + 2 * 2 * (size_t) KovaMidiFX_MainEngine::SoundingNotes::capacity
                               + controllerMessages;
    constexpr size_t silencing = 16 * 128;
    return std::max (playing, silencing) * bytesPerEvent;
}

int Kovastrata2_freeAudioProcessor::maxBlockMidiEvents() noexcept
{
    // The fewest bytes JUCE stores an event in: its position, its size and a one-byte message.
    constexpr size_t smallestEventBytes = sizeof (juce::int32) + sizeof (juce::uint16) + 1;
    return (int) (blockOutputBytes() / smallestEventBytes);
}

Kovastrata2_freeAudioProcessor::Kovastrata2_freeAudioProcessor (EditorFactory editorFactory)
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      KovaParamBase (static_cast<juce::AudioProcessor&> (*this)),
      makeEditor (std::move (editorFactory))
{
    getScaleTree().addListener (this);
    colorMode = 1;
    midiMapEvents.ensureStorageAllocated (MidiMapQueue::capacity);
    sliceMapEvents.ensureStorageAllocated (MidiMapQueue::capacity);
    MidiNoteBytes::reserveExactly (sliceOutput, maxEngineBlockMidiBytes());

    buildOwnerIds();
    resolveParameterRoutes();

    engine = std::make_unique<KovaQuilt2_MainEngine> (KovaQuilt2_MainEngine::Sources {
        seqCtrlParams, chainerParams, acidParams, darkParams, m5816Params, step16Params, hexaParams, euclidParams,
        midiTrigger, octData, harmonizerData, ccData, midiCtrlData, noteChanceData, noteEchoData, scaleData,
        transpData, veloData, getRackOrderValue(), midiRecData,
        ModulationRecords { modUnitParams, lfoParams, probLfoParams, stepLfoParams, mpeEnvParams, sahParams,
                            macroParams, modDisplayValues } });

    parametersCreated = false;
    createParameters (stateTag);
    engine->setHostStartSync (hostNeedsStartSync (juce::PluginHostType().type));
    parametersCreated = true;
    editHistory.restart (currentSnapshot.load());

    loadSettings();
    midiMapStateTree.addListener (this);
    getMidiFxTree().addListener (this);
    editorTrees = std::make_unique<EditorTreesHandOver> (EditorTreesHandOver::Trees { getMidiFxTree(), getScaleTree(), getUiStateTree() },
                                                         [this] { editorTreesRestored(); });

    juce::MultiTimer::startTimer (rackOrderTimer, 1000);
    juce::MultiTimer::startTimer (initialLoadTimer, 3000);
    juce::MultiTimer::startTimer (handOverTimer, 10);
    loadMidiMapBaseNotes();

    MessageThreadLockHolder::release();
}

Kovastrata2_freeAudioProcessor::~Kovastrata2_freeAudioProcessor()
{
    MessageThreadLockHolder::acquire();

    for (const auto timerId : { rackOrderTimer, presetModifiedTimer, allNotesOffTimer, initialLoadTimer, handOverTimer })
        juce::MultiTimer::stopTimer (timerId);

    editorTrees.reset();
    getScaleTree().removeListener (this);
    getMidiFxTree().removeListener (this);
    midiMapStateTree.removeListener (this);
    engine.reset();
}

void Kovastrata2_freeAudioProcessor::buildOwnerIds()
{
    acidParams.buildIds();
    darkParams.buildIds();
    m5816Params.buildIds();
    step16Params.buildIds();
    hexaParams.buildIds();
    euclidParams.buildIds();
    seqCtrlParams.buildIds();
    chainerParams.buildIds();
    modUnitParams.buildIds();
    midiTrigger.buildIds();

    for (int unit = 0; unit < numModUnits; ++unit)
    {
        const auto u = (size_t) unit;
        lfoParams[u].buildIds (unit);
        probLfoParams[u].buildIds (unit);
        stepLfoParams[u].buildIds (unit);
        mpeEnvParams[u].buildIds (unit);
        sahParams[u].buildIds (unit);
    }

    macroParams.buildIds();

    for (auto* model : getEffectModels())
        model->initialise();
}

std::array<MidiFxDataModelBase*, 10> Kovastrata2_freeAudioProcessor::getEffectModels() noexcept
{
    return { &octData, &harmonizerData, &ccData, &midiCtrlData, &noteChanceData,
             &noteEchoData, &scaleData, &transpData, &veloData, &midiRecData };
}

bool Kovastrata2_freeAudioProcessor::hostNeedsStartSync (juce::PluginHostType::HostType type) noexcept
{
    using Host = juce::PluginHostType;

    static constexpr Host::HostType startSyncHosts[] {
        Host::AppleLogic,
        Host::SteinbergCubase4, Host::SteinbergCubase5, Host::SteinbergCubase5Bridged,
        Host::SteinbergCubase6, Host::SteinbergCubase7, Host::SteinbergCubase8, Host::SteinbergCubase8_5,
        Host::SteinbergCubase9, Host::SteinbergCubase9_5, Host::SteinbergCubase10, Host::SteinbergCubase10_5,
        Host::SteinbergCubaseGeneric
    };

    return std::find (std::begin (startSyncHosts), std::end (startSyncHosts), type) != std::end (startSyncHosts);
}

//==============================================================================
void Kovastrata2_freeAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Room for a block again, also after the host's buffer took what was reserved here.
    if (! blockOutputHasRoom)
    {
        MidiNoteBytes::reserveExactly (blockOutput, blockOutputBytes());
        blockOutputHasRoom = true;
    }

    const auto largest = (juce::uint32) juce::jmax (0, maximumExpectedSamplesPerBlock);

    if (largest <= processSetup.maximumBlockSize && juce::approximatelyEqual (sampleRate, processSetup.sampleRate))
        return;

    processSetup.sampleRate = sampleRate;
    processSetup.maximumBlockSize = juce::jmax (processSetup.maximumBlockSize, largest);
    processSetup.numChannels = 2;

    // JUCE's LV2 wrapper reports a position only in blocks where the host sent one.
    transport.prepare (sampleRate, wrapperType == wrapperType_LV2);
    engine->prepare (processSetup);
}

bool Kovastrata2_freeAudioProcessor::shouldWriteEmptyBlockMarker() const noexcept
{
    // Only where no host is, for the player that counts empty blocks: a host may pass the meta
    // event on as the raw bytes FF 01 01 64 (an LV2 host does, and so does a VST 2.4 host such
    // as Qtractor), which a synth downstream reads as a System Reset.
    return wrapperType == wrapperType_Undefined;
}

void Kovastrata2_freeAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();

    const auto numSamples = buffer.getNumSamples();
    midiMapEvents.clearQuick();
    bypassed = false;

    if (numSamples < 1)
        return;

    auto* hostPlayHead = getPlayHead();
    const auto position = transport.positionForBlock (hostPlayHead != nullptr ? hostPlayHead->getPosition()
                                                                          : juce::Optional<juce::AudioPlayHead::PositionInfo>(),
                                                      numSamples);
    if (! midi.isEmpty())
        routeMidiInputNotes (midi);

    // The host's notes have become key-map events: the output takes their place, in the
    // engine's time order.
    midi.clear();
    auto& output = outputBufferFor (midi);
    const auto largest = juce::jmax (1, (int) processSetup.maximumBlockSize);

    if (numSamples <= largest)
        engine->renderBlock (output, midiMapEvents, numSamples, position);
    else
        for (int start = 0; start < numSamples; start += largest)
            renderSlice (output, start, juce::jmin (largest, numSamples - start), position);

    if (output.isEmpty() && shouldWriteEmptyBlockMarker())
    {
        const auto marker = emptyBlockMarker();
        output.addEvent (marker.data, marker.size, numSamples - 1);
    }

    handOverOutput (output, midi);
}

juce::MidiBuffer& Kovastrata2_freeAudioProcessor::outputBufferFor (juce::MidiBuffer& hostMidi) noexcept
{
    // JUCE's wrappers keep one buffer for the host's MIDI, made with 2,048 bytes: less than a
    // block that silences several channels writes. So a block is written into blockOutput, whose
    // storage the host's buffer then takes in exchange for its own; from the next block on that
    // buffer has the room, and the output goes straight into it. Storage only changes owner,
    // whole: nothing is shared, nothing grows here, and what the processor keeps is its own.
    // A host that hands a new buffer every block gets every event too, but takes the room with
    // it, so that blockOutput may have to grow until the next prepareToPlay.
    if (hostMidi.data.begin() != nullptr && addressOf (hostMidi) == roomWithHost)
        return hostMidi;

    blockOutput.clear();
    blockOutput.data.addArray (hostMidi.data.begin(), hostMidi.data.size()); // what a bypassed block passes on
    return blockOutput;
}

void Kovastrata2_freeAudioProcessor::handOverOutput (juce::MidiBuffer& output, juce::MidiBuffer& hostMidi) noexcept
{
    if (&output != &hostMidi)
    {
        hostMidi.swapWith (output);
        blockOutputHasRoom = false;
    }

    roomWithHost = addressOf (hostMidi);
}

std::uintptr_t Kovastrata2_freeAudioProcessor::addressOf (const juce::MidiBuffer& midi) noexcept
{
    return reinterpret_cast<std::uintptr_t> (midi.data.begin());
}

void Kovastrata2_freeAudioProcessor::renderSlice (juce::MidiBuffer& output, int start, int numSamples,
                                                  const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept
{
    // A host sent more than it announced: the engine's buffers hold only the prepared largest
    // block, so the block is rendered in slices, each with its own transport position and the
    // key-map events that fall in it.
    sliceMapEvents.clearQuick();

    for (auto event : midiMapEvents)
    {
        if (event.sampleOffset >= start && event.sampleOffset < start + numSamples)
        {
            event.sampleOffset -= start;
            sliceMapEvents.add (event);
        }
    }

    juce::Optional<juce::AudioPlayHead::PositionInfo> slicePosition;

    if (position.hasValue())
        slicePosition = HostTransport::advancedBy (*position, start, processSetup.sampleRate);

    sliceOutput.clear();
    engine->renderBlock (sliceOutput, sliceMapEvents, numSamples, slicePosition);
    output.addEvents (sliceOutput, 0, numSamples, start);
}

void Kovastrata2_freeAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    buffer.clear();

    // The host's MIDI passes untouched while bypassed, but notes still sounding when bypass
    // begins get their note-offs once, or they would hang.
    if (! bypassed)
    {
        bypassed = true;
        auto& output = outputBufferFor (midi);
        engine->silence (output);
        handOverOutput (output, midi);
    }
}

const juce::String Kovastrata2_freeAudioProcessor::getProgramName (int)
{
    // VST3 and LV2 hosts list the program by its name, and Steinberg's validator rejects an
    // empty one; the VST 2.4 entry keeps the empty name it always had.
    if (wrapperType == wrapperType_VST)
        return {};

    const auto name = getPresetName();
    return name.isNotEmpty() ? name : juce::String ("Default");
}

//==============================================================================
Kovastrata2_freeAudioProcessor::StateCallScope::StateCallScope (Kovastrata2_freeAudioProcessor& owner, Call call, Wait wait)
    : processor (owner),
      locked (wait == Wait::untilLocked ? (owner.stateCallLock.enter(), true) : owner.stateCallLock.tryEnter()),
      toldByItsThread (locked && call == Call::change)
{
    if (! locked)
        return;

    if (toldByItsThread)
        ++processor.changesToldByTheirThread;

    ++processor.stateCallDepth;

    // A change told by the timer leaves its values marked untold for it.
    if (call == Call::change)
        processor.stateChangedUnderLock = true;
}

Kovastrata2_freeAudioProcessor::StateCallScope::~StateCallScope()
{
    if (! locked)
        return;

    const auto outermost = --processor.stateCallDepth == 0;
    const auto changed = outermost && std::exchange (processor.stateChangedUnderLock, false);
    processor.stateCallLock.exit();

    if (changed)
        processor.afterStateChange();

    if (toldByItsThread)
        --processor.changesToldByTheirThread;
}

void Kovastrata2_freeAudioProcessor::afterStateChange() noexcept
{
    // A host may answer a value it hears of by waiting for a lock of its own, which one of its
    // threads may hold while it waits for stateCallLock in a save: so the host, and the window's
    // controls with it, hear of a change's values only now.
    try
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            editorTrees->applyPending();
    }
    catch (...)
    {
    }

    tellHostOfLaterValues();
}

juce::AudioProcessorEditor* Kovastrata2_freeAudioProcessor::createEditor()
{
    // A window that opens while a host's restore is on its way shows the restored state whole.
    editorTrees->applyPending();
    return makeEditor != nullptr ? makeEditor (*this) : nullptr;
}
