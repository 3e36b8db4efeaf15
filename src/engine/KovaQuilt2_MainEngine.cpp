#include "engine/KovaQuilt2_MainEngine.h"

#include <algorithm>

#include "common/MidiTriggerSettings.h"
#include "engine/KovaQuilt2_HexaEngine.h"
#include "engine/StepBoundaries.h"

namespace
{
    constexpr double hostStartWindow = 0.09;    // quarter notes after a beat (or bar) line in which a synced start may begin
    constexpr double loopNearEnd = 0.05;        // quarter notes before the loop end at which the wrap is armed
    constexpr double wrapLookAhead = 0.015;     // cycles past the wrapped phase at which the loop's first step is sought
    constexpr int mainEngineMaxNoteEvents = 100;

    // The MIDI trigger's modes as MidiTriggerSettings stores them, and the value that stands for
    // "trigger off" within a block.
    constexpr int triggerOff = -1;
    constexpr int toggleTrigger = 0;  // each key-down starts or stops the sequence
    constexpr int gateTrigger = 1;    // the sequence runs while the key is held
    constexpr int restartTrigger = 2; // each key-down plays one step
    constexpr size_t maxEchoNoteOffs = 256;
}

KovaQuilt2_MainEngine::KovaQuilt2_MainEngine (const Sources& s)
    : sources (s),
      modHandler (sources.modulation),
      rack (s.octData, s.harmonizerData, s.ccData, s.midiCtrlData, s.noteChanceData,
            s.noteEchoData, s.scaleData, s.transpData, s.veloData, s.rackOrder),
      recorder (s.recorderData)
{
    noteEvents.reserve (mainEngineMaxNoteEvents);
    noteOffs.reserve (NoteOutputTracker::capacity);
    echoNoteOffs.reserve (maxEchoNoteOffs);

    engines.push_back (std::make_unique<KovaQuilt2_AcidEngine> (s.acid));
    engines.push_back (std::make_unique<KovaQuilt2_DarkEngine> (s.dark));
    engines.push_back (std::make_unique<KovaQuilt2_M5816Engine> (s.m5816));
    engines.push_back (std::make_unique<KovaQuilt2_Step16Engine> (s.step16));
    engines.push_back (std::make_unique<KovaQuilt2_HexaEngine> (s.hexa));
    engines.push_back (std::make_unique<KovaQuilt2_EuclidEngine> (s.euclid));

    // Until the host reports a usable tempo, everything clocks from the fallback tempo; a host at
    // that very tempo is never a change, so the recorder and the modulators hear of it here.
    tempo = StepClock::fallbackBpm;
    recorder.setBpm (tempo);
    modHandler.setBpm (tempo);
    tracker.setMidiChannel (1);
    prepare ({ 1000.0, 4, 2 });
}

KovaQuilt2_MainEngine::~KovaQuilt2_MainEngine() = default;

KovaQuilt2_HexaEngine& KovaQuilt2_MainEngine::getHexaEngine() noexcept
{
    return static_cast<KovaQuilt2_HexaEngine&> (hexaEngine());
}

//==============================================================================
void KovaQuilt2_MainEngine::prepare (const juce::dsp::ProcessSpec& setup)
{
    sampleRate = setup.sampleRate;

    if ((int) setup.maximumBlockSize > preparedBlockSize)
    {
        preparedBlockSize = (int) setup.maximumBlockSize;
        modSources.prepare (preparedBlockSize);
        phases.prepare (preparedBlockSize);
        stepStarts.reserve ((size_t) preparedBlockSize + 1);
    }

    auto engineSetup = setup;
    engineSetup.maximumBlockSize = (juce::uint32) preparedBlockSize;

    rack.prepare (engineSetup);

    for (auto& engine : engines)
    {
        engine->prepare (engineSetup);
        engine->setModulationBlock ({ modSources, preparedBlockSize });
    }

    modHandler.prepare (engineSetup);
    clock.prepare (engineSetup);
    recorder.prepare (engineSetup);
    reset();

    // The first playing block after a prepare is a transport start like any after a stop: it
    // resets again and takes the start options ("seq_clkstrthostsync") of that moment, not of
    // the moment the host prepared, which may come before the state is restored.
    resetOnStart = true;
}

void KovaQuilt2_MainEngine::reset()
{
    // The note output keeps its sounding notes here, so the rack keeps its added ones: both end
    // with their note-offs after a restart.
    rack.resetEffects();
    modHandler.reset();

    resetOnStart = false;
    currentStep = noStep;
    cycleCount = 0;
    clock.resetPhase();
    stepCounter = 0;
    triggerRunning = false;
    catchUpPending = sources.seqCtrl.startPosHostSync.load();

    for (auto& engine : engines)
        engine->reset();

    recorder.startTake();
}

//==============================================================================
void KovaQuilt2_MainEngine::renderBlock (juce::MidiBuffer& midiOut,
                                         const juce::Array<MidiMapEvent>& mapEvents,
                                         int numSamples,
                                         const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept
{
    jassert (numSamples <= preparedBlockSize);
    numSamples = juce::jmin (numSamples, preparedBlockSize);

    auto& seqCtrl = sources.seqCtrl;
    const auto channel = seqCtrl.midiChannel.load();
    tracker.setMidiChannel (channel);

    const auto keySnapshot = applySnapshotKeys (mapEvents);
    const auto blockSnapshot = stepSnapshot (keySnapshot);
    const StepClock::Settings clockSettings { seqCtrl.clockDivision.load(), seqCtrl.clockType.load() };
    const auto stepTicks = StepClock::stepLengthTicks (clockSettings.division, clockSettings.type);

    if (! position.hasValue() || ! position->getIsPlaying() || ! position->getPpqPosition().hasValue())
    {
        renderStopped (midiOut, numSamples);
        return;
    }

    if (numSamples <= 0)
        return;

    const auto& info = *position;
    const auto p = *info.getPpqPosition();

    if (const auto bpm = info.getBpm(); bpm.hasValue() && std::isfinite (*bpm) && *bpm > 0.0 && *bpm != tempo)
    {
        tempo = *bpm;
        clock.setBpm (tempo);
        recorder.setBpm (tempo);
        modHandler.setBpm (tempo);
    }

    if (! decideStart (p))
    {
        renderStopped (midiOut, numSamples);
        return;
    }

    const auto loop = lookAheadToLoopEnd (info, p, numSamples);
    modHandler.beginBlock (modSources, (float) p, true, loop.wrapIndex, loopEndArmed, numSamples);
    const ModSourceView modBlock { modSources, numSamples };

    // The phases, and so the swing, follow the snapshot chosen at the block's start.
    const auto shuffle = modulateSwing (seqCtrl.snapshots[(size_t) blockSnapshot], modBlock);

    if (seqCtrl.dirty.exchange (false))
        clock.markDirty();

    clock.renderPhases (phases, p, blockSnapshot, clockSettings, numSamples);
    applySwing (shuffle, numSamples);

    const auto blockStep = detectSteps (loop, numSamples);

    // The trigger settings are read once, so that the step decisions and the note output agree
    // even when the settings change during the block. The trigger keys act on the whole block.
    const auto triggerOn = sources.trigger.on.load();
    const auto triggerMode = triggerOn ? sources.trigger.mode.load() : triggerOff;
    const auto keyDownSample = applyTriggerKey (mapEvents, triggerMode);

    const BlockSetup block { keySnapshot, blockSnapshot, stepTicks, channel, triggerOn, triggerMode,
                             modBlock, mapEvents, numSamples };
    const auto clockSteps = std::count_if (stepStarts.begin(), stepStarts.end(), [] (const StepStart& s) { return s.clockFires; });

    if (triggerMode == restartTrigger || clockSteps == 0)
    {
        // One pass: the restart trigger's own step (clock steps are not played in that mode),
        // or the rest of a block in which no step starts.
        if (loop.wrapIndex != -1)
            cycleCount = 0;

        StepPass pass;
        pass.index = blockStep;

        if (triggerMode == restartTrigger && keyDownSample >= 0)
        {
            pass.fired = true;
            pass.offset = keyDownSample;

            if (pass.index == noStep)
                pass.index = juce::jmax (0, currentStep);
        }

        playStep (pass, block, true, midiOut);
    }
    else
    {
        // Every step that starts in the block plays, each at its own first sample.
        const auto sounding = triggerMode == triggerOff || triggerRunning;
        auto first = true;

        for (const auto& start : stepStarts)
        {
            if (start.startsLoop)
                cycleCount = 0;

            if (! start.clockFires)
                continue;

            playStep ({ sounding, start.index, start.offset }, block, first, midiOut);
            first = false;
        }
    }

    noteOffs.clear();
    echoNoteOffs.clear();
    tracker.collectDueNoteOffs (noteOffs, numSamples);
    rack.processNoteOffs (midiOut, noteOffs, echoNoteOffs, channel, numSamples);
    tracker.writeDueNoteOffs (midiOut);

    recorder.captureBlock (midiOut, phases.getView (numSamples), p, numSamples);
    modHandler.endBlock (modSources);

    if (allNotesOffRequested.exchange (false))
    {
        midiOut.clear();
        tracker.allNotesOff (midiOut, rack.getSoundingChannels());
    }
}

void KovaQuilt2_MainEngine::playStep (const StepPass& pass, const BlockSetup& block, bool firstOfBlock, juce::MidiBuffer& midiOut) noexcept
{
    const auto& chainer = sources.chainer;
    const auto snapshot = firstOfBlock ? block.firstSnapshot : stepSnapshot (block.keySnapshot);

    if (chainer.on && snapshot != lastChainerSnapshot)
    {
        lastChainerSnapshot = snapshot;
        hexaEngine().reset();
    }

    const auto& control = sources.seqCtrl.snapshots[(size_t) snapshot];

    if (firstOfBlock && block.triggerMode == triggerOff && catchUpPending)
    {
        catchUpPending = false;
        catchUp (pass, block.stepTicks, snapshot, control, block.numSamples);
    }

    const auto resetCount = (int) control[SeqCtrlGroup::reset].value.load();
    const auto outcome = stepPlayedEngine (pass, block.stepTicks, resetCount, snapshot, control, block.numSamples);

    if (outcome.fired)
    {
        chainerPositionDisplay = chainer.on ? chainerPosition() : noStep;
        stopCountdownArmed = true;
        stopCountdown = stopCountdownSamples;

        if (! outcome.noAdvance)
            ++stepCounter;

        if (pass.index == StepBoundaries::lastStep)
            ++cycleCount;
    }

    tracker.assignIds (noteEvents);
    rack.renderBlock ({ block.modBlock, block.mapEvents, clock.getSamplesPerBeat(), block.channel, block.numSamples }, midiOut, noteEvents);
    // Every pass hands its list on, the rest of a block without a step included: each rest
    // stretches a held slur by a sixteenth, so that it lasts until the next sounding note.
    tracker.emitNotes (midiOut, noteEvents, block.triggerOn, block.triggerMode, triggerRunning, clock.getSamplesPerTick(), block.numSamples);
}

int KovaQuilt2_MainEngine::chainerPosition() const noexcept
{
    const auto& chainer = sources.chainer;
    const auto divisor = 1 << (juce::jlimit (0, 4, chainer.stepInc.load()) + 2);
    return (stepCounter / divisor) % (juce::jlimit (0, 15, chainer.size.load()) + 1);
}

int KovaQuilt2_MainEngine::applySnapshotKeys (const juce::Array<MidiMapEvent>& mapEvents) noexcept
{
    auto& seqCtrl = sources.seqCtrl;
    auto snapshot = juce::jlimit (0, SeqCtrlParams::numSnapshots - 1, seqCtrl.currentSnapshot.load());

    for (const auto& event : mapEvents)
    {
        if (event.type != MidiMapEvent::snapshotKey)
            continue;

        const auto key = juce::jlimit (0, SeqCtrlParams::numSnapshots - 1, event.note - sources.chainer.snapshotKeyBase.load());

        if (key != snapshot)
        {
            seqCtrl.currentSnapshot.exchange (key);
            snapshot = key;
        }
    }

    return snapshot;
}

int KovaQuilt2_MainEngine::stepSnapshot (int keySnapshot) const noexcept
{
    const auto& chainer = sources.chainer;

    // The chainer's steps hold 0..15 but there are twelve snapshots.
    if (chainer.on)
        return juce::jlimit (0, SeqCtrlParams::numSnapshots - 1, chainer.steps[(size_t) chainerPosition()].load());

    return keySnapshot;
}

bool KovaQuilt2_MainEngine::decideStart (double p) noexcept
{
    if (p < 0.0)
        return false;

    auto start = true;

    if (hostStartSync)
    {
        if (firstBlockAfterStop)
        {
            firstBlockAfterStop = false;
            startSynced = false;
            const auto fraction = (double) (p - std::floor ((float) p));

            if (firstStartAfterLoad)
            {
                start = std::fmod (p, 4.0) < hostStartWindow;

                if (start)
                    firstStartAfterLoad = false;
            }
            else
            {
                start = fraction < hostStartWindow;
            }

            startSynced = start;
        }
        else
        {
            start = startSynced;
        }
    }

    // No clock sync here: renderPhases syncs the phase to this position before anything reads it.
    if (start && resetOnStart)
        reset();

    return start;
}

KovaQuilt2_MainEngine::LoopLookAhead KovaQuilt2_MainEngine::lookAheadToLoopEnd (const juce::AudioPlayHead::PositionInfo& info,
                                                                              double p, int numSamples) noexcept
{
    LoopLookAhead result;
    result.windowStart = numSamples;
    const auto points = info.getLoopPoints();

    if (! info.getIsLooping() || ! points.hasValue() || p < points->ppqStart || p > points->ppqEnd)
        return result;

    const auto beatsPerSample = tempo / 60.0 / sampleRate;
    const auto last = p + (numSamples - 1) * beatsPerSample;

    result.loopStart = points->ppqStart;
    result.loopEnd = points->ppqEnd;
    result.nearEnd = points->ppqEnd - last < loopNearEnd;

    // The first sample within the look-ahead of the loop end: the positions only rise, so the
    // samples inside it form the block's end.
    auto inWindow = [&] (int i) { return points->ppqEnd - (p + i * beatsPerSample) < loopNearEnd; };
    int lo = 0, hi = numSamples;

    while (lo < hi)
    {
        const auto mid = lo + (hi - lo) / 2;

        if (inWindow (mid))
            hi = mid;
        else
            lo = mid + 1;
    }

    result.windowStart = lo;

    if (result.nearEnd)
        loopEndArmed = true;

    if (loopEndArmed)
    {
        if (last > points->ppqEnd)
        {
            result.wrapIndex = numSamples - 1;

            for (int i = 0; i < numSamples; ++i)
            {
                if (p + (i + 1) * beatsPerSample > points->ppqEnd)
                {
                    result.wrapIndex = i;
                    break;
                }
            }

            loopEndArmed = false;
        }

        if (p == points->ppqStart || p - points->ppqStart < 0.5)
            loopEndArmed = false;
    }

    return result;
}

double KovaQuilt2_MainEngine::modulateSwing (const SeqCtrlSnapshot& control, ModSourceView modBlock) const noexcept
{
    const auto& shuffle = control[SeqCtrlGroup::shuffle];
    auto s = (double) shuffle.value.load();

    if (shuffle.modActive)
    {
        const auto m = depthCurves->modulationSum (modBlock,
                                                   shuffle.source[0].load(), shuffle.depth[0].load(),
                                                   shuffle.source[1].load(), shuffle.depth[1].load(), -1);
        s = SwingCurve::modulateShuffle (s, m);
    }

    return s;
}

void KovaQuilt2_MainEngine::applySwing (double shuffle, int numSamples) noexcept
{
    if (SwingCurve::isStraight (shuffle))
        return;

    swingWarp.setSwingPoint (swingCurve.swingPoint (shuffle));
    swingWarp.apply (phases.getWritePointer(), numSamples);
}

int KovaQuilt2_MainEngine::detectSteps (const LoopLookAhead& loop, int numSamples) noexcept
{
    stepStarts.clear();
    const auto* phase = phases.getReadPointer();
    const auto wraps = loop.wrapIndex != -1;

    // When the host wraps in this block, the phases from the wrap on run past the loop end: only
    // the steps before it are real.
    const auto limit = wraps ? juce::jlimit (0, numSamples, loop.wrapIndex) : numSamples;

    // A block that lands on a sixteenth line (a start or a jump there) plays that line's step from
    // the sample where it begins, not the step before it for the few samples until then.
    auto previous = currentStep;
    const auto onStart = [this, phase, &previous] (int step, int sample)
    {
        if (StepBoundaries::isPastNextLine (phase[sample], step) || step == previous)
            return;

        stepStarts.push_back ({ step, sample });
        previous = step;
    };

    // Most blocks lie within one step: a block that moves the clock less than half a cycle and
    // ends in the step it begins in cannot have left that step and come back to it, so only its
    // first sample can start a step.
    const auto first = limit > 0 ? StepBoundaries::stepOfPhase (phase[0]) : StepBoundaries::noStep;

    if (limit > 0 && (double) limit * clock.getRate() < 0.5 && StepBoundaries::stepOfPhase (phase[limit - 1]) == first)
    {
        if (first != StepBoundaries::noStep && first != currentStep)
            onStart (first, 0);
    }
    else
    {
        StepBoundaries::find (phase, limit, currentStep, onStart);
    }

    if (loop.nearEnd)
        withholdNearLoopEnd (loop);

    if (! stepStarts.empty())
        currentStep = stepStarts.back().index;

    if (wraps)
    {
        addLoopStart (loop, numSamples);
        return currentStep;
    }

    return loop.nearEnd ? currentStep : StepBoundaries::stepOfPhase (phase[numSamples - 1]);
}

void KovaQuilt2_MainEngine::withholdNearLoopEnd (const LoopLookAhead& loop) noexcept
{
    // Near the loop end the host's wrap decides the next step, so a step that would begin within
    // the look-ahead does not. A block with a single step start withholds it wherever it lies (the
    // block does not move on to the step it ends in); of several, those before the look-ahead play.
    if (stepStarts.size() == 1)
    {
        stepStarts.clear();
        return;
    }

    stepStarts.erase (std::remove_if (stepStarts.begin(), stepStarts.end(),
                                      [&loop] (const StepStart& s) { return s.offset >= loop.windowStart; }),
                      stepStarts.end());
}

void KovaQuilt2_MainEngine::addLoopStart (const LoopLookAhead& loop, int numSamples) noexcept
{
    // The host wraps its loop in this block: land on the step nearest the phase the clock
    // reaches after the wrap, and fire it only when the loop start lies close to a step
    // boundary. The phases ran on past the loop end, so the loop's length comes off: for a
    // loop that is not a whole number of cycles the step after the loop end is not the step
    // the loop starts on.
    const auto loopCycles = (loop.loopEnd - loop.loopStart) * clock.getSamplesPerBeat() * clock.getRate();
    const auto wrapped = clock.getPhase() - loopCycles + wrapLookAhead;
    const auto y = (wrapped - std::floor (wrapped)) * StepBoundaries::stepScale;
    auto d = std::fmod (y, 1.0);

    if (d > 0.9)
        d = 1.0 - d;

    currentStep = (int) std::floor (y + 0.5);

    if (currentStep > StepBoundaries::lastStep)
        currentStep = 0;

    stepStarts.push_back ({ currentStep, juce::jmin (loop.wrapIndex, numSamples - 1), d < 0.35, true });
}

int KovaQuilt2_MainEngine::applyTriggerKey (const juce::Array<MidiMapEvent>& mapEvents, int mode) noexcept
{
    if (mode < 0)
        return -1;

    const MidiMapEvent* last = nullptr;

    for (const auto& event : mapEvents)
        if (event.type == MidiMapEvent::triggerKey)
            last = &event;

    if (last == nullptr)
        return -1;

    if (last->isOn == 1)
        triggerRunning = mode == toggleTrigger ? ! triggerRunning : true;
    else if (mode == gateTrigger)
        triggerRunning = false;

    return last->isOn == 1 && last->sampleOffset >= 0 ? last->sampleOffset : -1;
}

void KovaQuilt2_MainEngine::catchUp (const StepPass& pass, double stepTicks, int snapshot, const SeqCtrlSnapshot& control, int numSamples) noexcept
{
    // Start-position sync: walk the sequence silently as often as the song is steps into the
    // cycle, so that the step that sounds next is the one a start from the top would reach.
    const auto steps = juce::jmax (0, pass.index);
    const auto resetCount = (int) control[SeqCtrlGroup::reset].value.load();

    for (int i = 0; i < steps; ++i)
        stepPlayedEngine (pass, stepTicks, resetCount, snapshot, control, numSamples);

    noteEvents.clear();
    stepCounter = steps;
}

KovaQuilt2_MainEngine::StepOutcome KovaQuilt2_MainEngine::stepPlayedEngine (const StepPass& pass, double stepTicks, int resetCount,
                                                                           int snapshot, const SeqCtrlSnapshot& control,
                                                                           int numSamples) noexcept
{
    noteEvents.clear();

    SeqStepContext context { control };
    context.trigger = pass.fired;
    context.stepIndex = pass.index;
    context.samplesPerTick = clock.getSamplesPerTick();
    context.cycleCount = cycleCount;
    context.stepTicks = stepTicks;
    context.sampleOffset = pass.offset;
    context.stepCounter = stepCounter;
    context.resetCount = resetCount;
    context.snapshot = snapshot;
    context.numSamples = numSamples;

    SeqStepResult result { noteEvents, context };
    hexaEngine().step (context, result);

    if (result.stepDisplay != SeqStepResult::keepDisplay)
        currentStepDisplay.exchange (result.stepDisplay);

    return { result.trigger, result.noAdvance };
}

void KovaQuilt2_MainEngine::renderStopped (juce::MidiBuffer& midiOut, int numSamples) noexcept
{
    resetOnStart = true;
    firstBlockAfterStop = true;
    chainerPositionDisplay = noStep;

    if (numSamples > 0 && stopCountdownArmed)
    {
        stopCountdown -= numSamples;

        if (stopCountdown < 0)
        {
            recorder.finishTake();
            tracker.allNotesOff (midiOut, rack.getSoundingChannels());
            tracker.reset();
            rack.forgetSoundingNotes();
            stopCountdownArmed = false;
        }
    }

    recorder.signalStopped();
}

void KovaQuilt2_MainEngine::silence (juce::MidiBuffer& midiOut) noexcept
{
    if (tracker.getNumPending() > 0 || rack.getNumSoundingNotes() > 0)
        tracker.allNotesOff (midiOut, rack.getSoundingChannels());

    tracker.reset();
    rack.forgetSoundingNotes();
}
