#include "midifx/KovaMidiFX_MainEngine.h"

#include <algorithm>

#include "common/MidiNoteBytes.h"
#include "midifx/FxMath.h"
#include "midifx/TokenText.h"

namespace
{
constexpr int numChannels = 16;
constexpr int typeBits = 4;

// A token is MidiFxUnitInfo::orderToken (type) plus the panel's minimised digit, which plays no part here.
int typeOfToken (int v) noexcept
{
    return juce::jlimit (0, MidiFxUnitInfo::numTypes - 1, v / 10 - 1);
}

// The effects that do nothing but edit the notes that sound: a pass without one (the rest of a
// block in which no step starts) is not handed to them.
bool editsOnlyPlayedNotes (int type) noexcept
{
    return type == (int) MidiFxUnitType::Transpose || type == (int) MidiFxUnitType::Octave;
}

juce::uint16 channelBit (int channel) noexcept
{
    return (juce::uint16) (1u << MidiNoteBytes::statusChannel (channel));
}

bool isNoteOnOf (const juce::MidiMessageMetadata& m, juce::uint8 status, juce::uint8 key) noexcept
{
    return m.numBytes >= 3 && m.data[0] == status && m.data[1] == key && m.data[2] > 0;
}

// MidiBuffer keeps insertion order within a sample and can only append behind it; a note-off that
// falls on the sample of a note-on of its own key would end that new note. In that case the
// note-off is added as usual and its bytes are then rotated in front of that note-on, in place:
// no second buffer, and nothing but the room the note-off itself takes.
void addNoteOffAhead (juce::MidiBuffer& midiOut, int channel, int note, int sample) noexcept
{
    const auto key = (juce::uint8) (note & 0x7f);
    const auto noteOnStatus = (juce::uint8) (0x90 | MidiNoteBytes::statusChannel (channel));
    constexpr auto none = std::numeric_limits<size_t>::max();

    // An event's bytes follow its header (position and size); the first event starts at byte 0.
    const auto* base = midiOut.data.begin();
    const auto header = midiOut.isEmpty() ? (size_t) 0 : (size_t) ((*midiOut.cbegin()).data - base);
    const auto eventStart = [base, header] (const juce::MidiMessageMetadata& m) { return (size_t) (m.data - base) - header; };

    auto clashAt = none;
    auto it = midiOut.findNextSamplePosition (sample);

    for (; it != midiOut.cend() && (*it).samplePosition == sample; ++it)
        if (clashAt == none && isNoteOnOf (*it, noteOnStatus, key))
            clashAt = eventStart (*it);

    // Where addEvent puts the note-off: behind the last event of its sample.
    const auto insertedAt = it != midiOut.cend() ? eventStart (*it) : (size_t) midiOut.data.size();
    const auto sizeBefore = (size_t) midiOut.data.size();
    MidiNoteBytes::writeNoteOff (midiOut, channel, note, sample);

    if (clashAt == none)
        return;

    auto* bytes = midiOut.data.begin();
    const auto eventSize = (size_t) midiOut.data.size() - sizeBefore;
    std::rotate (bytes + clashAt, bytes + insertedAt, bytes + insertedAt + eventSize);
}
} // namespace

//==============================================================================
KovaMidiFX_MainEngine::Order KovaMidiFX_MainEngine::Order::parse (const juce::String& text)
{
    Order order;
    const auto p = TokenText::afterTag (text, prefixLength);

    // Nothing but separators after the prefix counts as no token at all.
    auto rest = p;

    while (! rest.isEmpty() && TokenText::isSeparator (*rest))
        ++rest;

    if (rest.isEmpty())
        return order;

    // A separator at the end leaves an empty last token, read as 0.
    TokenText::readTokens (p, maxLength, [&order] (int v) { order.types[(size_t) order.length++] = typeOfToken (v); });
    return order;
}

KovaMidiFX_MainEngine::Order KovaMidiFX_MainEngine::Order::defaultOrder() noexcept
{
    Order order;
    order.types[0] = (int) MidiFxUnitType::Transpose;
    order.types[1] = (int) MidiFxUnitType::Octave;
    order.types[2] = (int) MidiFxUnitType::Scale;
    order.length = 3;
    return order;
}

juce::uint64 KovaMidiFX_MainEngine::Order::pack() const noexcept
{
    static_assert (maxLength * typeBits <= 64 && MidiFxUnitInfo::numTypes < (1 << typeBits) - 1);

    if (length <= 0)
        return noEffectsPacked;

    auto bits = emptyPacked;

    for (int i = 0; i < length; ++i)
    {
        const auto shift = (juce::uint64) (i * typeBits);
        bits = (bits & ~((juce::uint64) 0xf << shift)) | ((juce::uint64) types[(size_t) i] << shift);
    }

    return bits;
}

KovaMidiFX_MainEngine::Order KovaMidiFX_MainEngine::Order::unpack (juce::uint64 bits) noexcept
{
    Order order;

    for (; order.length < maxLength; ++order.length)
    {
        const auto type = (int) ((bits >> (order.length * typeBits)) & 0xf);

        if (type >= MidiFxUnitInfo::numTypes)
            break;

        order.types[(size_t) order.length] = type;
    }

    return order;
}

bool KovaMidiFX_MainEngine::Order::operator== (const Order& other) const noexcept
{
    return length == other.length && std::equal (types.begin(), types.begin() + length, other.types.begin());
}

//==============================================================================
KovaMidiFX_MainEngine::SoundingNotes::SoundingNotes()
{
    entries.reserve ((size_t) capacity);
}

bool KovaMidiFX_MainEngine::SoundingNotes::endingFor (Entry& entry,
                                                       const std::vector<NoteEvent>& sources,
                                                       int numSamples) const noexcept
{
    const auto source = std::find_if (sources.begin(), sources.end(),
                                      [&entry] (const NoteEvent& e) { return e.id == entry.sourceId; });

    if (source == sources.end())
        return false;

    // The note output writes a note when it has a key, a length and a velocity byte above 0.
    const auto sounds = source->note >= 0 && source->lengthSamples >= 0 && MidiNoteBytes::velocityByte (source->velocity) > 0;

    if (sounds)
    {
        entry.sourceKey = source->note;
        entry.sourceStart = blockStart + juce::jlimit (0, numSamples - 1, source->sampleOffset);
        entry.release = never;
    }
    else
    {
        entry.release = juce::jmax (entry.start + 1,
                                    blockStart + juce::jmax (0, source->sampleOffset) + juce::jmax (0, source->lengthSamples));
    }

    return true;
}

void KovaMidiFX_MainEngine::SoundingNotes::start (juce::MidiBuffer& midiOut,
                                                  const std::vector<FxNote>& notes,
                                                  const std::vector<NoteEvent>* sources,
                                                  int channel,
                                                  int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    for (const auto& n : notes)
    {
        // A note whose velocity byte rounds to 0 is silent: it is not lifted to the lowest velocity.
        if (n.note < 0 || n.sampleOffset < 0 || FxMath::isSilentVelocity (n.velocity) || size() >= capacity)
            continue;

        const auto offset = juce::jmin (n.sampleOffset, numSamples - 1);

        Entry entry;
        entry.sourceId = n.sourceId;
        entry.note = n.note & 0x7f;
        entry.channel = juce::jlimit (1, numChannels, channel);
        entry.start = blockStart + offset;

        if (sources != nullptr && ! endingFor (entry, *sources, numSamples))
            continue;

        const juce::uint8 noteOn[] = { (juce::uint8) (0x90 | MidiNoteBytes::statusChannel (channel)),
                                       (juce::uint8) entry.note,
                                       MidiNoteBytes::velocityByte (n.velocity) };
        midiOut.addEvent (noteOn, 3, offset);
        entries.push_back (entry);
    }
}

void KovaMidiFX_MainEngine::SoundingNotes::release (int sourceId, int heldKey, int offSample, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    const auto offTime = blockStart + offSample;
    const auto releaseTime = blockStart + juce::jlimit (0, numSamples - 1, offSample - 1);

    for (auto& e : entries)
    {
        const auto tiedIntoHeld = heldKey >= 0 && e.sourceKey == heldKey && e.sourceStart < offTime;

        // Never before the sample after its own note-on, so a note-off cannot precede its note-on.
        if (e.sourceId == sourceId || tiedIntoHeld)
            e.release = juce::jmin (e.release, juce::jmax (releaseTime, e.start + 1));
    }
}

void KovaMidiFX_MainEngine::SoundingNotes::releaseAll() noexcept
{
    for (auto& e : entries)
        e.release = juce::jmin (e.release, juce::jmax (blockStart, e.start + 1));
}

void KovaMidiFX_MainEngine::SoundingNotes::endBlock (juce::MidiBuffer& midiOut, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    const auto blockEnd = blockStart + numSamples;
    endedChannels = 0;

    for (const auto& e : entries)
    {
        if (e.release < blockEnd)
        {
            addNoteOffAhead (midiOut, e.channel, e.note, (int) juce::jmax ((juce::int64) 0, e.release - blockStart));
            endedChannels |= channelBit (e.channel);
        }
    }

    entries.erase (std::remove_if (entries.begin(), entries.end(), [blockEnd] (const Entry& e) { return e.release < blockEnd; }),
                   entries.end());
    blockStart = blockEnd;
}

juce::uint16 KovaMidiFX_MainEngine::SoundingNotes::channels() const noexcept
{
    auto result = endedChannels;

    for (const auto& e : entries)
        result |= channelBit (e.channel);

    return result;
}

//==============================================================================
KovaMidiFX_MainEngine::KovaMidiFX_MainEngine (MidiFxOctData& octData,
                                              MidiFxHarmonizerData& harmonizerData,
                                              MidiFxCcData& ccData,
                                              MidiFxMidiCtrlData& midiCtrlData,
                                              MidiFxNoteChanceData& noteChanceData,
                                              MidiFxNoteEchoData& noteEchoData,
                                              MidiFxScaleData& scaleData,
                                              MidiFxTranspData& transpData,
                                              MidiFxVeloData& veloData,
                                              juce::Value& value)
    : oct (octData),
      harmonizer (harmonizerData),
      transp (transpData),
      trigChance (noteChanceData),
      noteEcho (noteEchoData),
      velo (veloData),
      scaler (scaleData),
      midiCtrl (midiCtrlData),
      cc (ccData),
      effectsByType { { &oct, &transp, &harmonizer, &scaler, &velo, &trigChance, &noteEcho, &midiCtrl, &cc } }
{
    addedNotes.reserve ((size_t) maxFxNotesPerBlock);
    echoNotes.reserve ((size_t) maxFxNotesPerBlock);

    orderValue.referTo (value);
    orderValue.addListener (this);

    // A text already in the Value (set before the engine existed) is taken at once; until one
    // arrives the default order runs.
    if (orderValue.toString().isNotEmpty())
        setOrderText (orderValue.toString());
}

KovaMidiFX_MainEngine::~KovaMidiFX_MainEngine()
{
    orderValue.removeListener (this);
}

void KovaMidiFX_MainEngine::prepare (const juce::dsp::ProcessSpec& newSetup)
{
    for (auto* effect : effectsByType)
        effect->prepare (newSetup);
}

void KovaMidiFX_MainEngine::reset()
{
    resetEffects();
    forgetSoundingNotes();
}

void KovaMidiFX_MainEngine::resetEffects() noexcept
{
    echoSounding.releaseAll();
    noteEcho.reset();
    midiCtrl.reset();
    cc.reset();
}

void KovaMidiFX_MainEngine::forgetSoundingNotes() noexcept
{
    addedSounding.clear();
    echoSounding.clear();
}

void KovaMidiFX_MainEngine::setOrderText (const juce::String& text)
{
    setOrder (Order::parse (text));
}

void KovaMidiFX_MainEngine::valueChanged (juce::Value& value)
{
    setOrderText (value.toString());
}

void KovaMidiFX_MainEngine::takePendingOrder() noexcept
{
    if (pendingOrder.load() == Order::emptyPacked)
        return;

    const auto bits = pendingOrder.exchange (Order::emptyPacked);

    if (bits != Order::emptyPacked)
        activeOrder = Order::unpack (bits);
}

void KovaMidiFX_MainEngine::renderBlock (const MidiFxContext& context, juce::MidiBuffer& midiOut, std::vector<NoteEvent>& noteEvents) noexcept
{
    jassert (context.numSamples <= (int) context.modBlock.getNumSamples() || context.modBlock.getNumChannels() == 0);

    takePendingOrder();

    addedNotes.clear();
    echoNotes.clear();
    MidiFxResult result { midiOut, noteEvents, addedNotes, echoNotes };

    if (! blockStarted)
        ++blockNumber;

    blockStarted = true;
    auto pass = context;
    pass.blockNumber = blockNumber;

    for (int i = 0; i < activeOrder.length; ++i)
    {
        const auto type = activeOrder.types[(size_t) i];

        if (! editsOnlyPlayedNotes (type) || KovaMidiFxProcBase::hasPlayedNotes (result))
            effectsByType[(size_t) type]->processNotes (pass, result);
    }

    // The notes are final now: echoes of notes that will not sound get their own lengths.
    noteEcho.settleSources (noteEvents);

    if (! addedNotes.empty())
        addedSounding.start (midiOut, addedNotes, &noteEvents, context.channel, context.numSamples);

    if (! echoNotes.empty())
        echoSounding.start (midiOut, echoNotes, nullptr, context.channel, context.numSamples);
}

void KovaMidiFX_MainEngine::processNoteOffs (juce::MidiBuffer& midiOut,
                                             std::vector<NoteOffEvent>& noteOffs,
                                             std::vector<EchoNoteOff>& echoNoteOffs,
                                             int channel,
                                             int numSamples) noexcept
{
    blockStarted = false;

    // The echo schedules its own note-offs whether or not it is in the order.
    noteEcho.processNoteOffs (midiOut, noteOffs, echoNoteOffs, channel, numSamples);

    for (const auto& e : noteOffs)
        addedSounding.release (e.sourceId, e.note, e.sampleOffset, numSamples);

    for (const auto& x : echoNoteOffs)
        echoSounding.release (x.sourceId, -1, x.sampleOffset, numSamples);

    addedSounding.endBlock (midiOut, numSamples);
    echoSounding.endBlock (midiOut, numSamples);
}
