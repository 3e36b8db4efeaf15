/*
 * Makes a block's modulation sources on demand. beginBlock keeps the block's arguments and unit
 * types and makes the macros; a reader asking for a unit's channel then leads to renderSource,
 * which runs that unit with the kept arguments. endBlock publishes the display levels and moves on
 * the units still pending. prepare has to come first, as its largest block limits every later one.
 */
#include "modulation/KovaQuilt2_ModHandler.h"

namespace
{
    constexpr float displaySeconds = 0.04f;
    constexpr float displayNudge = 1.0e-7f; // makes every publication differ from the last
}

KovaQuilt2_ModHandler::KovaQuilt2_ModHandler (const ModulationRecords& r)
    : records (r), macros (r.macros)
{
    for (int i = 0; i < numUnits; ++i)
    {
        units[(size_t) i] = std::make_unique<KovaQuilt2_ModUnitEngine> (i, r);
        units[(size_t) i]->shareScratch (scratch);
    }

    random.setSeedRandomly();
}

void KovaQuilt2_ModHandler::prepare (const juce::dsp::ProcessSpec& spec)
{
    setup = spec;

    // Sized anew by the units, so that a smaller largest block gives the memory back.
    scratch.release();

    for (auto& unit : units)
        unit->prepare (spec);

    macros.prepare (spec);
    // Cut to whole samples: the float 0.04 lies just under 0.04, so 48000 Hz gives 1919, not 1920.
    displayHold = (int) (spec.sampleRate * (double) displaySeconds);
}

void KovaQuilt2_ModHandler::reset()
{
    for (auto& unit : units)
        unit->reset();
}

void KovaQuilt2_ModHandler::setBpm (double bpm) noexcept
{
    for (auto& unit : units)
        unit->setBpm ((float) bpm);
}

void KovaQuilt2_ModHandler::seedRandom (juce::int64 seed) noexcept
{
    random.setSeed (seed);

    for (auto& unit : units)
        for (int type = 0; type < KovaQuilt2_ModUnitEngine::numEngines; ++type)
            unit->getEngine (type).seedRandom (seed + type);
}

void KovaQuilt2_ModHandler::beginBlock (ModSourceBuffer& sources, float position, bool playing,
                                        int loopIndex, bool loopEndArmed, int numSamples) noexcept
{
    // Closes a block the caller left open, so its unread units still move on before the arguments
    // are replaced.
    endBlock (sources);
    jassert (numSamples <= sources.getMaximumBlockSize());
    numSamples = juce::jlimit (0, juce::jmin (sources.getMaximumBlockSize(), (int) setup.maximumBlockSize), numSamples);

    if (numSamples == 0)
        return;

    block = { position, playing, loopIndex, loopEndArmed, numSamples };
    blockOpen = true;
    sources.beginBlock (numSamples, *this);

    for (int i = 0; i < numUnits; ++i)
    {
        // Read once per block, so a type changed meanwhile cannot make renderSource and endBlock
        // run different engines.
        blockTypes[(size_t) i] = records.units.type[(size_t) i].load();

        if (! records.units.on[(size_t) i].load())
            sources.setConstant (i, 0.0f);
    }

    macros.render (sources, ModSourceBuffer::firstMacroChannel, numSamples);
}

void KovaQuilt2_ModHandler::renderSource (ModSourceBuffer& sources, int channel) noexcept
{
    if (! juce::isPositiveAndBelow (channel, numUnits))
        return;

    auto* data = sources.startFilling (channel);
    units[(size_t) channel]->generate (blockTypes[(size_t) channel],
                                       juce::dsp::AudioBlock<float> (&data, 1, (size_t) block.numSamples),
                                       block.position, block.playing, block.loopIndex, block.loopEndArmed,
                                       block.numSamples);
}

void KovaQuilt2_ModHandler::endBlock (ModSourceBuffer& sources) noexcept
{
    // Clearing the flag here makes a second call do nothing, so no unit moves on twice.
    if (! std::exchange (blockOpen, false))
        return;

    // Must precede the pending test: a unit generated for the display has already moved through
    // this block.
    publishDisplay (sources);

    for (int i = 0; i < numUnits; ++i)
        if (sources.isPending (i))
            units[(size_t) i]->advance (blockTypes[(size_t) i], block.position, block.playing, block.loopIndex,
                                        block.loopEndArmed, block.numSamples);

    sources.endBlock();
}

void KovaQuilt2_ModHandler::publishDisplay (ModSourceBuffer& sources) noexcept
{
    // With a hold of 1919 and blocks of 512, the count goes 1407, 895, 383, -129, so every fourth
    // block publishes. The overshoot is dropped, not carried over.
    displayCountdown -= block.numSamples;

    if (displayCountdown > 0)
        return;

    displayCountdown = displayHold;

    // Nothing shows the levels: the units need not be made for them.
    if (! records.display.shown.load())
        return;

    const auto nudge = random.nextFloat() * displayNudge;

    for (int i = 0; i < numUnits; ++i)
    {
        const auto highest = sources.highest (i, block.numSamples);
        records.display.values[(size_t) i].exchange (juce::jlimit (0.0f, 1.0f, highest + nudge));
    }
}
