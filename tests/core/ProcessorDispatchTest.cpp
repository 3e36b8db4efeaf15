/*
 * Drives a real processor through a test host and checks where a parameter change ends up: in
 * which owner, in which snapshot, and in what the host gets to see. Two views of the owners carry
 * most of the checks: the id lists say who should take an id, and byte hashes taken before and
 * after a change say who did. Later tests write into snapshots directly, then select, copy or
 * reset them and compare the host's parameters with the stored fields. Changes go to the selected
 * snapshot, so the order of selecting and setting matters throughout.
 */
#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"

#include <map>
#include <string_view>

namespace
{
    // Names a model by its first id. The hashes and the id lists both build their keys here, so a
    // model has the same name in both, and two models need different first ids to stay apart.
    juce::String effectModelName (const MidiFxDataModelBase& model) { return "fx:" + model.getParameterIds()[0]; }

    /** A hash of an object's bytes: it changes whenever any field of the object is stored. The
        records are atomics, id lists and shared handles, so nothing else moves their bytes. */
    size_t hashBytes (const void* data, size_t size)
    {
        // The length is passed explicitly, so zero bytes inside the object do not end the hash
        // early, and nothing is copied.
        return std::hash<std::string_view>() (std::string_view (static_cast<const char*> (data), size));
    }

    // The hash is shallow: for a handle or a list it covers the bytes of the handle, not the data
    // it points to.
    template <typename T>
    size_t hashOf (const T& object) { return hashBytes (&object, sizeof (T)); }

    /** Which part of which owner holds what: one entry per record, one per snapshot of the
        owners that keep snapshots ("hexa/4"), and one for those owners' fields outside them. */
    using Fingerprint = std::map<juce::String, size_t>;

    // Splits the owner's bytes into what lies before its snapshots, the snapshots, and what lies
    // after them. This relies on the snapshots being stored inside the owner itself, so that their
    // address and size mark the gap to leave out.
    template <typename Owner>
    void addSnapshotOwner (Fingerprint& f, const juce::String& name, const Owner& owner)
    {
        const auto* begin = reinterpret_cast<const char*> (&owner);
        const auto* snapshotsBegin = reinterpret_cast<const char*> (&owner.snapshots);
        const auto* snapshotsEnd = snapshotsBegin + sizeof (owner.snapshots);
        // The factor keeps the two halves from being interchangeable: hashes 2 and 3 give 2 * 31 +
        // 3 = 65, the other way round 3 * 31 + 2 = 95. Overflow just wraps, which does no harm to
        // a hash.
        f[name] = hashBytes (begin, (size_t) (snapshotsBegin - begin)) * 31 + hashBytes (snapshotsEnd, (size_t) (begin + sizeof (Owner) - snapshotsEnd));

        for (size_t s = 0; s < owner.snapshots.size(); ++s)
            f[name + "/" + juce::String ((int) s)] = hashOf (owner.snapshots[s]);
    }

    // The names must match those in ownerLists(), because a test compares the owner's name found
    // there with the part that changed here. A new owner has to be added in both places.
    Fingerprint fingerprint (Kovastrata2_freeAudioProcessor& p)
    {
        Fingerprint f;
        addSnapshotOwner (f, "seqctrl", p.seqCtrlParams);
        addSnapshotOwner (f, "hexa", p.hexaParams);
        addSnapshotOwner (f, "acid", p.acidParams);
        addSnapshotOwner (f, "dark", p.darkParams);
        addSnapshotOwner (f, "m5816", p.m5816Params);
        addSnapshotOwner (f, "step16", p.step16Params);
        addSnapshotOwner (f, "euclid", p.euclidParams);

        // Names count units from one and arrays from zero, so "lfo2" is lfoParams[1].
        for (size_t u = 0; u < 4; ++u)
        {
            const auto unit = juce::String ((int) u + 1);
            f["lfo" + unit] = hashOf (p.lfoParams[u]);
            f["plfo" + unit] = hashOf (p.probLfoParams[u]);
            f["slfo" + unit] = hashOf (p.stepLfoParams[u]);
            f["mpe" + unit] = hashOf (p.mpeEnvParams[u]);
            f["sah" + unit] = hashOf (p.sahParams[u]);
        }

        f["macro"] = hashOf (p.macroParams);
        f["modunit"] = hashOf (p.modUnitParams);
        f["chainer"] = hashOf (p.chainerParams);
        f["trigger"] = hashOf (p.midiTrigger);

        // The parameter is generic so that the hash sees the concrete model type. Through a
        // reference to the base class, sizeof would cover the base part alone and changes to
        // derived fields would go unseen.
        const auto addModel = [&f] (const auto& model) { f[effectModelName (model)] = hashOf (model); };
        addModel (p.octData);
        addModel (p.harmonizerData);
        addModel (p.ccData);
        addModel (p.midiCtrlData);
        addModel (p.noteChanceData);
        addModel (p.noteEchoData);
        addModel (p.scaleData);
        addModel (p.transpData);
        addModel (p.veloData);
        addModel (p.midiRecData);
        return f;
    }

    /** The names of the parts whose hash differs, comma separated. */
    std::string changedParts (const Fingerprint& before, const Fingerprint& after)
    {
        // Stays empty when nothing changed, which gives an empty string, so a test can also expect
        // "no part".
        juce::StringArray changed;

        // The map is sorted by name, so the joined text has a stable order. Both fingerprints must
        // have the same keys: at() throws if a name is missing from the earlier one.
        for (const auto& [name, hash] : after)
            if (before.at (name) != hash)
                changed.add (name);

        return changed.joinIntoString (",").toStdString();
    }

    // The test framework builds a new fixture for each test, so a snapshot selected or a value set
    // in one test is gone in the next.
    struct DispatchFixture : public ::testing::Test
    {
        // Must be declared before the reference below: members are initialised in order of
        // declaration, and the reference is taken from the host.
        HostHarness host { 48000.0, 512 };
        Kovastrata2_freeAudioProcessor& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();

        int indexOf (const juce::String& id) const { return processor.getParameterTable().indexOf (id); }

        /** Every id list of every parameter owner, in dispatch order. */
        std::vector<std::pair<juce::String, const juce::StringArray*>> ownerLists()
        {
            auto& p = processor;
            // The lists are pointers into the owners, not copies, so they are valid for as long as
            // the processor lives.
            std::vector<std::pair<juce::String, const juce::StringArray*>> lists {
                { "seqctrl", &p.seqCtrlParams.getIds() }, { "acid", &p.acidParams.getIds() }, { "dark", &p.darkParams.getIds() },
                { "m5816", &p.m5816Params.getIds() }, { "step16", &p.step16Params.getIds() }, { "hexa", &p.hexaParams.getIds() },
                { "euclid", &p.euclidParams.getIds() }, { "macro", &p.macroParams.getIds() }, { "modunit", &p.modUnitParams.getIds() },
                { "chainer", &p.chainerParams.getIds() }, { "trigger", &p.midiTrigger.getIds() }
            };

            // Grouped by unit here. The tests that read these lists ask whether one contains an
            // id, and with a single owner per id the order has no effect on the answer.
            for (size_t u = 0; u < 4; ++u)
            {
                const auto unit = juce::String ((int) u + 1);
                lists.push_back ({ "lfo" + unit, &p.lfoParams[u].getIds() });
                lists.push_back ({ "plfo" + unit, &p.probLfoParams[u].getIds() });
                lists.push_back ({ "slfo" + unit, &p.stepLfoParams[u].getIds() });
                lists.push_back ({ "mpe" + unit, &p.mpeEnvParams[u].getIds() });
                lists.push_back ({ "sah" + unit, &p.sahParams[u].getIds() });
            }

            for (auto* model : p.getEffectModels())
                lists.push_back ({ effectModelName (*model), &model->getParameterIds() });

            return lists;
        }
    };
}

// Counts the owners of each id instead of stopping at the first, so an id claimed twice fails just
// like one that nobody claims.
TEST_F (DispatchFixture, EveryHostParameterHasExactlyOneOwner)
{
    const auto lists = ownerLists();

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto id = processor.getParameterTable().getId (i);
        juce::StringArray owners;

        for (const auto& [name, ids] : lists)
            if (ids->contains (id))
                owners.add (name);

        // The randomise buttons and the step LFO's wave brush and step locks are parameters of
        // the editor alone: no record reads them.
        const auto editorOnly = id.startsWith ("rnd_button") || id == "mod1_slfo_wave" || id.startsWith ("mod1_slfo_lk");
        // Zero is a requirement too: the test fails if a record starts to own one of the editor's
        // ids.
        const auto expected = editorOnly ? 0 : 1;
        EXPECT_EQ (owners.size(), expected) << i << " " << id << " owned by " << owners.joinIntoString (",");
    }
}

// First pins the order of the owners, then compares the stored route of each index with the result
// of searching the id lists in that order.
TEST_F (DispatchFixture, EveryHostParameterIsRoutedToTheOwnerTheWalkByIdChooses)
{
    // The owners in the order the dispatch offers an id to them.
    auto& p = processor;
    std::vector<const ParamBindings*> expectedOrder { &p.seqCtrlParams.bindings, &p.acidParams.bindings, &p.darkParams.bindings,
                                                      &p.m5816Params.bindings, &p.step16Params.bindings, &p.hexaParams.bindings,
                                                      &p.euclidParams.bindings };

    // One loop per kind, because the order runs through all four units of a kind before the next
    // kind starts.
    for (size_t u = 0; u < 4; ++u) expectedOrder.push_back (&p.lfoParams[u].bindings);
    for (size_t u = 0; u < 4; ++u) expectedOrder.push_back (&p.probLfoParams[u].bindings);
    for (size_t u = 0; u < 4; ++u) expectedOrder.push_back (&p.stepLfoParams[u].bindings);
    for (size_t u = 0; u < 4; ++u) expectedOrder.push_back (&p.mpeEnvParams[u].bindings);
    for (size_t u = 0; u < 4; ++u) expectedOrder.push_back (&p.sahParams[u].bindings);

    for (const auto* owner : { &p.macroParams.bindings, &p.modUnitParams.bindings, &p.chainerParams.bindings, &p.midiTrigger.bindings })
        expectedOrder.push_back (owner);

    // The list type is spelled out because the elements point to different model classes, from
    // which no common type could be deduced.
    for (const MidiFxDataModelBase* model : std::initializer_list<const MidiFxDataModelBase*> {
             &p.octData, &p.harmonizerData, &p.ccData, &p.midiCtrlData, &p.noteChanceData,
             &p.noteEchoData, &p.scaleData, &p.transpData, &p.veloData, &p.midiRecData })
        expectedOrder.push_back (&model->bindings);

    // Compares addresses, so both identity and position count. It stops the test on failure, since
    // the walk below would otherwise follow a wrong order.
    ASSERT_EQ (p.getOwnersInDispatchOrder(), expectedOrder);

    const auto& table = p.getParameterTable();

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto id = table.getId (i);
        // Stays null for an id without an owner, and the route must then be null as well.
        const ParamBindings* walked = nullptr;

        // The walk by string that every change took before the routes existed: the first owner wins.
        for (const auto* owner : expectedOrder)
        {
            if (owner->getIds().contains (id))
            {
                walked = owner;
                break;
            }
        }

        const auto route = p.getParameterRoute (i);
        EXPECT_EQ (route.owner, walked) << i << " " << id;

        // The position is an index into the owner's own id list, so it has a meaning only where
        // there is an owner.
        if (route.owner != nullptr)
        {
            EXPECT_EQ (route.owner->getIds()[route.position], id) << i;
        }
    }

    // Valid indexes run from 0 to numParameters - 1. The first index outside at either end must
    // give a route without an owner.
    EXPECT_EQ (p.getParameterRoute (-1).owner, nullptr);
    EXPECT_EQ (p.getParameterRoute (ParameterTable::numParameters).owner, nullptr);
}

TEST_F (DispatchFixture, AnIdThatIsNoHostParameterStillReachesItsOwner)
{
    // Unit 2's records own ids that no host parameter carries; a change by id finds them by the walk.
    processor.parameterChanged ("mod2_lfo_rate", 0.9f);
    processor.parameterChanged ("euclid_trk3_pulse", 5.0f);

    // "mod2" is element 1. Element 0 must keep its 0.5, which shows that the change did not go to
    // the first unit instead. In the same way "trk3" is tracks[2], in snapshot 0 because nothing
    // else was selected.
    EXPECT_FLOAT_EQ (processor.lfoParams[1].rate.load(), 0.9f);
    EXPECT_FLOAT_EQ (processor.lfoParams[0].rate.load(), 0.5f);
    EXPECT_FLOAT_EQ (processor.euclidParams.snapshots[0].tracks[2][EuclidGroup::pulse].value.load(), 5.0f);
}

TEST_F (DispatchFixture, EveryHostParameterLandsInItsOwnerAndTheSelectedSnapshotOnly)
{
    // Any choice but 0 would do: a write that ignored the selection and went to the first snapshot
    // would then show up under the wrong name.
    constexpr int selected = 4;
    processor.setParameterByIndex (indexOf ("snapshot_snap"), (float) selected);
    const auto lists = ownerLists();
    const auto& table = processor.getParameterTable();

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto id = table.getId (i);

        // Selecting a snapshot moves the selection itself; its own test covers it.
        if (id == "snapshot_snap")
            continue;

        // An id without an owner leaves this empty, and the test then expects that no part changes
        // at all.
        juce::String owner;

        for (const auto& [name, ids] : lists)
            if (ids->contains (id))
                owner = name;

        // A snapshot writes its values as properties named by their ids, so the trees tell which
        // ids are kept per snapshot. An id of "hexa" found there is expected in "hexa/4", one not
        // found there in "hexa".
        juce::ValueTree seqCtrlTree ("t"), hexaTree ("t");
        processor.seqCtrlParams.snapshots[selected].writeToTree (seqCtrlTree);
        processor.hexaParams.snapshots[selected].writeToTree (hexaTree);
        const auto perSnapshot = seqCtrlTree.hasProperty (id) || hexaTree.hasProperty (id);
        const auto expected = (perSnapshot ? owner + "/" + juce::String (selected) : owner).toStdString();

        // The other end of the range from the default, so that every field sees a change.
        const auto range = table.getRange (i);
        // With a range of 0 to 1, a default of 0.5 gives 1, and a default of 1 gives 0. Writing
        // the default itself could leave the bytes as they were and look like a lost change.
        const auto value = table.getDefault (i) != range.end ? range.end : range.start;

        // Taken anew for each parameter, so that the changes of earlier rounds are part of the
        // baseline.
        const auto before = fingerprint (processor);
        processor.setParameterByIndex (i, value);
        EXPECT_EQ (changedParts (before, fingerprint (processor)), expected) << i << " " << id << " = " << value;

        // The hashes show where something moved; this part shows that the right value arrived.
        // Writing into the same trees again replaces the values from before the change.
        if (perSnapshot)
        {
            processor.seqCtrlParams.snapshots[selected].writeToTree (seqCtrlTree);
            processor.hexaParams.snapshots[selected].writeToTree (hexaTree);
            const auto& tree = seqCtrlTree.hasProperty (id) ? seqCtrlTree : hexaTree;
            EXPECT_NEAR ((double) tree[juce::Identifier (id)], value, 1.0e-6) << id;
        }
    }
}

TEST_F (DispatchFixture, HostChangesLandInTheOwnersField)
{
    // The reader returns float whatever the field's type is, so that one comparison serves all
    // cases.
    struct Case { const char* id; float value; std::function<float (Kovastrata2_freeAudioProcessor&)> read; };

    // Ids count from one and fields from zero: "hexa_pitch3" is read from pitch[2] and
    // "mod_macro2" from value[1]. Snapshot 0 is read because it is the one selected at the start.
    const std::vector<Case> cases {
        { "seq_gate", 0.8f, [] (auto& p) { return p.seqCtrlParams.snapshots[0][SeqCtrlGroup::gate].value.load(); } },
        { "seq_midich", 5.0f, [] (auto& p) { return (float) p.seqCtrlParams.midiChannel.load(); } },
        { "hexa_pitch3", 7.0f, [] (auto& p) { return p.hexaParams.snapshots[0].pitch[2].load(); } },
        { "hexa_trigprob", 0.25f, [] (auto& p) { return (float) p.hexaParams.snapshots[0].trigProb.load(); } },
        { "mod_macro2", 0.75f, [] (auto& p) { return p.macroParams.value[1].load(); } },
        { "snapshot_chainer_size", 7.0f, [] (auto& p) { return (float) p.chainerParams.size.load(); } },
        { "miditrig_mode", 2.0f, [] (auto& p) { return (float) p.midiTrigger.mode.load(); } },
        { "fx_oct", -2.0f, [] (auto& p) { return p.octData.amount.load(); } },
        { "fx_tp", 5.0f, [] (auto& p) { return p.transpData.amount.load(); } },
    };

    for (const auto& c : cases)
    {
        // The MIDI channel is the one case whose field differs from the parameter: 5 from the host
        // is stored as 6.
        processor.setParameterByIndex (indexOf (c.id), c.value);
        EXPECT_FLOAT_EQ (c.read (processor), juce::String (c.id) == "seq_midich" ? c.value + 1.0f : c.value) << c.id;
    }
}

TEST_F (DispatchFixture, ChangesGoIntoTheSelectedSnapshotOnly)
{
    // Must come first, since the two changes after it go to whichever snapshot is selected at that
    // moment.
    processor.setParameterByIndex (indexOf ("snapshot_snap"), 3.0f);
    processor.setParameterByIndex (indexOf ("seq_gate"), 0.9f);
    processor.setParameterByIndex (indexOf ("hexa_pitch1"), 11.0f);

    EXPECT_FLOAT_EQ (processor.seqCtrlParams.snapshots[3][SeqCtrlGroup::gate].value.load(), 0.9f);
    EXPECT_FLOAT_EQ (processor.seqCtrlParams.snapshots[0][SeqCtrlGroup::gate].value.load(), 0.5f);
    EXPECT_FLOAT_EQ (processor.hexaParams.snapshots[3].pitch[0].load(), 11.0f);
    EXPECT_FLOAT_EQ (processor.hexaParams.snapshots[0].pitch[0].load(), 0.0f);
}

TEST_F (DispatchFixture, SelectingASnapshotShowsItsValuesToTheHost)
{
    auto& p = processor;
    // The last argument picks the snapshot, here 3 while 0 is selected. These writes go straight
    // to the owners, so the host's parameters do not show them until the selection below.
    p.seqCtrlParams.setParameter ("seq_gate", 0.9, 3);
    p.seqCtrlParams.setParameter ("seq_pshift", 7.0, 3);
    p.seqCtrlParams.setParameter ("seq_pshift_moddep2", -0.5, 3);
    p.seqCtrlParams.setParameter ("seqctrl_velo_globalstep", 1.0, 3);
    p.hexaParams.setParameter ("hexa_pitch1", 4.0f, 3);
    p.hexaParams.setParameter ("hexa_pitch1_modsrc2", 6.0f, 3);
    p.hexaParams.setParameter ("hexa_pitch1_moddep1", 0.3f, 3);
    p.hexaParams.setParameter ("hexa_pitch1_moddep2", 0.4f, 3);
    p.hexaParams.setParameter ("hexa_stepoct5_moddep1", -0.2f, 3);
    p.hexaParams.setParameter ("hexa_slurprob_modsrc1", 12.0f, 3);

    // The id arrives as a host would send it; a fraction selects by truncation.
    p.parameterChanged ("snapshot_snap", 3.7f);

    EXPECT_EQ (p.getCurrentSnapshot(), 3);
    EXPECT_FLOAT_EQ (p.getParameterByIndex (indexOf ("seq_gate")), 0.9f);
    // Fixed numbers on purpose of the check: they tie ids to places in the table, with 77 for
    // "seq_pshift" and 82 for "hexa_pitch1". Moving a parameter in the table makes these lines
    // fail.
    EXPECT_FLOAT_EQ (p.getParameterByIndex (77), 7.0f);
    EXPECT_FLOAT_EQ (p.getParameterByIndex (81), -0.5f);
    EXPECT_FLOAT_EQ (p.getParameterByIndex (75), 1.0f);
    EXPECT_FLOAT_EQ (p.getParameterByIndex (82), 4.0f);
    EXPECT_FLOAT_EQ (p.getParameterByIndex (90), 6.0f);
    EXPECT_NEAR (p.getParameterByIndex (91), 0.3f, 1.0e-6f);
    EXPECT_NEAR (p.getParameterByIndex (92), 0.4f, 1.0e-6f);
    EXPECT_NEAR (p.getParameterByIndex (indexOf ("hexa_stepoct5_moddep1")), -0.2f, 1.0e-6f);
    EXPECT_FLOAT_EQ (p.getParameterByIndex (indexOf ("hexa_slurprob_modsrc1")), 12.0f);

    // Snapshot 0 is untouched by the push.
    EXPECT_FLOAT_EQ (p.seqCtrlParams.snapshots[0][SeqCtrlGroup::gate].value.load(), 0.5f);
    EXPECT_FLOAT_EQ (p.hexaParams.snapshots[0].pitch[0].load(), 0.0f);
}

namespace
{
    /** What a host sees: every notification per parameter index, with the last normalised value. */
    struct HostView : public juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float normalised) override
        {
            // A missing entry starts at zero, so the first notification makes it one.
            ++notifications[index];
            lastValue[index] = normalised;
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        std::map<int, int> notifications;
        std::map<int, float> lastValue;
    };
}

TEST_F (DispatchFixture, SelectingASnapshotNotifiesTheHostOfEveryValueOnceWithoutFeedback)
{
    // Both ends are included, which makes 182 - 5 + 1 = 178 parameters that a selection pushes to
    // the host.
    constexpr int firstPushed = 5, lastPushed = 182;
    const auto& table = processor.getParameterTable();
    const auto snapIndex = indexOf ("snapshot_snap");

    // Snapshot 2 gets the other end of every range; snapshot 0 keeps its defaults.
    std::map<int, float> snapshotTwo;
    // Selected first so that the loop below fills snapshot 2.
    processor.setParameterByIndex (snapIndex, 2.0f);

    for (int i = firstPushed; i <= lastPushed; ++i)
    {
        const auto range = table.getRange (i);
        snapshotTwo[i] = table.getDefault (i) != range.end ? range.end : range.start;
        processor.setParameterByIndex (i, snapshotTwo[i]);
    }

    processor.setParameterByIndex (snapIndex, 0.0f);
    // Taken with snapshot 0 selected again, so the selection is the sole difference expected
    // later. A value written back during the push would add a name such as "seqctrl/2" to the
    // changed parts.
    const auto before = fingerprint (processor);

    HostView hostView;
    // Added only now, so that the notifications from the preparation above are not counted.
    processor.addListener (&hostView);
    processor.setParameterByIndex (snapIndex, 2.0f);
    // Called directly, so the test needs no running timer. It comes before the counts are read, so
    // a value reported both at the selection and here would count as two.
    processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);
    // The listener is a local object and the processor outlives it, so it has to be taken off
    // before the test ends.
    processor.removeListener (&hostView);

    for (int i = firstPushed; i <= lastPushed; ++i)
    {
        EXPECT_EQ (hostView.notifications[i], 1) << table.getId (i);
        EXPECT_NEAR (hostView.lastValue[i], table.getRange (i).convertTo0to1 (snapshotTwo[i]), 1.0e-6f) << table.getId (i);
    }

    // Only the selection itself was notified besides the pushed range, once: no feedback.
    EXPECT_EQ (hostView.notifications[snapIndex], 1);
    // 182 - 5 + 2 = 179: the 178 pushed parameters and the selection itself. One more index would
    // mean that the host was told of something outside the range.
    EXPECT_EQ (hostView.notifications.size(), (size_t) (lastPushed - firstPushed + 2));

    // Neither snapshot was written into; only the selection moved.
    EXPECT_EQ (changedParts (before, fingerprint (processor)), "seqctrl");
    EXPECT_EQ (processor.getCurrentSnapshot(), 2);
}

namespace
{
    /** A host whose wrapper drops what the plug-in reports inside the host's own parameter call,
        as JUCE's VST3 wrapper does on the thread of a host's setParamNormalized. */
    struct HostDroppingReportsInItsCall : public HostView
    {
        void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float normalised) override
        {
            if (! inItsCall)
                HostView::audioProcessorParameterChanged (p, index, normalised);
        }

        // Plays the host's side of a change. The notification arrives inside the call and is
        // dropped, so the host's own value is noted by hand afterwards, without being counted as a
        // notification.
        void set (juce::AudioProcessorParameter& parameter, float normalised)
        {
            inItsCall = true;
            parameter.setValueNotifyingHost (normalised);
            inItsCall = false;
            lastValue[parameter.getParameterIndex()] = normalised;
        }

        bool inItsCall = false;
    };
}

TEST_F (DispatchFixture, ASnapshotTheHostSelectsOnTheMessageThreadReachesTheHostOnceItsCallHasReturned)
{
    // Put straight into snapshot 1, so the host has heard nothing of these values before it
    // selects that snapshot.
    processor.seqCtrlParams.setParameter ("seq_dir", 4.0, 1);
    processor.seqCtrlParams.setParameter ("seq_velo", 0.9, 1);
    processor.hexaParams.setParameter ("hexa_pitch1", 5.0f, 1);

    HostDroppingReportsInItsCall hostView;
    processor.addListener (&hostView);
    auto& snapshot = *static_cast<juce::RangedAudioParameter*> (processor.getParameters()[indexOf ("snapshot_snap")]);
    hostView.set (snapshot, snapshot.convertTo0to1 (1.0f));
    // Runs after set() has returned, so reports made from here get through. Those made during the
    // call were dropped.
    processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);
    processor.removeListener (&hostView);

    // Without a report the host's value would read as 0, while these three parameters are away
    // from the low end or the value they had before.
    for (const auto* id : { "seq_dir", "seq_velo", "hexa_pitch1" })
        EXPECT_EQ (hostView.lastValue[indexOf (id)], processor.getParameters()[indexOf (id)]->getValue()) << id;

    EXPECT_FLOAT_EQ (processor.getParameterByIndex (indexOf ("seq_dir")), 4.0f);
}

TEST_F (DispatchFixture, ACopyOntoTheSelectedSnapshotShowsItAndAnyCopyMarksThePreset)
{
    auto& p = processor;
    p.setPresetName ("Copied");
    p.seqCtrlParams.setParameter ("seq_dir", 3.0, 4);
    p.hexaParams.setParameter ("hexa_pitch1", 6.0f, 4);

    // Sets the name again before each edit, so a star left by an earlier edit cannot pass for a
    // new one. The timer callback is called by hand because the star is looked for right after it.
    const auto markedAfter = [&p] (auto&& edit)
    {
        p.setPresetName ("Copied");
        edit();
        p.timerCallback (Kovastrata2_freeAudioProcessor::presetModifiedTimer);
        return p.getPresetName() == "Copied*";
    };

    // The control case: naming the preset and running the timer must not add the star on their
    // own.
    EXPECT_FALSE (markedAfter ([] {}));

    // Onto another snapshot: the parameters stay.
    EXPECT_TRUE (markedAfter ([&p] { p.copySnapshotData (4, 7); }));
    // Snapshot 0 is still selected, so its value of 0 stays although snapshot 4 holds 3.
    EXPECT_FLOAT_EQ (p.getParameterByIndex (indexOf ("seq_dir")), 0.0f);

    // Onto the selected one: the parameters, and the host, show what the engine now plays.
    HostView hostView;
    p.addListener (&hostView);
    EXPECT_TRUE (markedAfter ([&p] { p.copySnapshotData (4, 0); }));
    p.removeListener (&hostView);

    for (const auto& [id, value] : { std::pair ("seq_dir", 3.0f), std::pair ("hexa_pitch1", 6.0f) })
    {
        const auto index = indexOf (id);
        EXPECT_FLOAT_EQ (p.getParameterByIndex (index), value) << id;
        EXPECT_FLOAT_EQ (hostView.lastValue[index], p.getParameters()[index]->getValue()) << id;
    }
}

TEST_F (DispatchFixture, DepthsSurviveAnySnapshotRoundTrip)
{
    auto& p = processor;
    p.setParameterByIndex (indexOf ("seq_shuffle_moddep1"), 0.5f);
    p.setParameterByIndex (indexOf ("hexa_pitch2_moddep1"), 0.4f);
    // Read back from the field instead of assumed to be 0.5, so the test holds whatever scale the
    // field uses. The indexes [1][0] stand for the second pitch and its first depth.
    const auto shuffleUsed = p.seqCtrlParams.snapshots[0][SeqCtrlGroup::shuffle].depth[0].load();
    const auto pitchUsed = p.hexaParams.snapshots[0].pitchDepth[1][0].load();

    // Each round pushes the depths out to the parameters again. Repeating it lets a small
    // conversion loss, or a value fed back into the snapshot, add up until the checks notice.
    for (int round = 0; round < 5; ++round)
    {
        p.setParameterByIndex (indexOf ("snapshot_snap"), 1.0f);
        p.setParameterByIndex (indexOf ("snapshot_snap"), 0.0f);
    }

    EXPECT_NEAR (p.getParameterByIndex (indexOf ("seq_shuffle_moddep1")), 0.5f, 1.0e-6f);
    EXPECT_NEAR (p.getParameterByIndex (indexOf ("hexa_pitch2_moddep1")), 0.4f, 1.0e-6f);
    EXPECT_FLOAT_EQ (p.seqCtrlParams.snapshots[0][SeqCtrlGroup::shuffle].depth[0].load(), shuffleUsed);
    EXPECT_FLOAT_EQ (p.hexaParams.snapshots[0].pitchDepth[1][0].load(), pitchUsed);
}

TEST_F (DispatchFixture, UnownedIdsChangeNothing)
{
    // The whole saved state serves as the measure here, so a change in any saved part would be
    // noticed, whichever owner it belongs to.
    const auto before = host.saveState();

    processor.parameterChanged ("no_such_parameter", 1.0f);
    processor.setParameterByIndex (indexOf ("rnd_button3"), 1.0f);
    EXPECT_EQ (processor.getParameterByIndex (indexOf ("rnd_button3")), 1.0f);
    // The parameter does hold its value, as the line above shows, so it is put back before the
    // second state is saved.
    processor.setParameterByIndex (indexOf ("rnd_button3"), 0.0f);

    EXPECT_EQ (before, host.saveState());
}

TEST_F (DispatchFixture, CopyAndResetOfSnapshots)
{
    processor.setParameterByIndex (indexOf ("seq_velo"), 0.2f);
    processor.setParameterByIndex (indexOf ("hexa_pitch4"), 9.0f);
    // Copies from snapshot 0, which is selected and was just edited, to 7, which is not. The
    // values are therefore read from the fields, not from the host's parameters.
    processor.copySnapshotData (0, 7);

    EXPECT_FLOAT_EQ (processor.seqCtrlParams.snapshots[7][SeqCtrlGroup::velo].value.load(), 0.2f);
    EXPECT_FLOAT_EQ (processor.hexaParams.snapshots[7].pitch[3].load(), 9.0f);

    processor.resetSnapshotData();
    // The defaults, 0.5 and 0, have to return in a snapshot that is not selected as well.
    EXPECT_FLOAT_EQ (processor.seqCtrlParams.snapshots[7][SeqCtrlGroup::velo].value.load(), 0.5f);
    EXPECT_FLOAT_EQ (processor.hexaParams.snapshots[7].pitch[3].load(), 0.0f);
}

TEST_F (DispatchFixture, InitPresetShowsTheDefaultsNotTheOldSnapshots)
{
    auto& p = processor;

    // Edits the selected snapshot at the start and another one. The loop ends with 3 selected, so
    // the check for 0 below proves that the selection is reset too.
    for (const auto snapshot : { 0.0f, 3.0f })
    {
        p.setParameterByIndex (indexOf ("snapshot_snap"), snapshot);
        p.setParameterByIndex (indexOf ("seq_gate"), 0.9f);
        p.setParameterByIndex (indexOf ("seq_pshift"), 5.0f);
        p.setParameterByIndex (indexOf ("seq_shuffle_moddep1"), 0.6f);
        p.setParameterByIndex (indexOf ("hexa_pitch2"), 7.0f);
    }

    p.loadInitPreset();

    EXPECT_EQ (p.getCurrentSnapshot(), 0);
    const auto& table = p.getParameterTable();

    // The same range that a selection pushes: the host must see defaults in all of it, not values
    // left over from the edits.
    for (int i = 5; i <= 182; ++i)
        EXPECT_NEAR (p.getParameterByIndex (i), table.getDefault (i), 1.0e-5f) << table.getId (i);

    // Snapshot 7 was never touched: the edited snapshots must equal it again.
    const auto treeOf = [&p] (int snapshot)
    {
        // Both owners write into one tree, so a single text comparison covers all that the
        // snapshot stores.
        juce::ValueTree tree ("t");
        p.seqCtrlParams.snapshots[(size_t) snapshot].writeToTree (tree);
        p.hexaParams.snapshots[(size_t) snapshot].writeToTree (tree);
        return tree.toXmlString();
    };

    EXPECT_EQ (treeOf (0), treeOf (7));
    EXPECT_EQ (treeOf (3), treeOf (7));
}

