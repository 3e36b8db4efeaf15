#include "KitFixture.h"
#include "ScopedWindowManager.h"

#include "gui/kit/controls/KovaModulatableKnob.h"
#include "gui/kit/controls/KovaModulatableNumbBox.h"
#include "support/CaseName.h"

#include <atomic>
#include <thread>
#include "support/PluginTimers.h"

namespace
{
    juce::DragAndDropTarget::SourceDetails dragOf (const juce::String& description)
    {
        return { juce::var (description), nullptr, {} };
    }

    /** A modulatable knob placed in the open editor and bound to seq_velo. */
    struct BoundKnob
    {
        explicit BoundKnob (KitFixture& f) : editor (f.openEditor())
        {
            editor->addAndMakeVisible (knob);
            knob.setBounds (10, 10, 60, 100);
            knob.attachModulatableKnob (f.state, "seq_velo");
            dispatchPendingMessages();
        }

        ~BoundKnob() { dispatchPendingMessages(); }

        OpenEditor editor;
        KovaModulatableKnob knob;
    };
}

TEST_F (KitFixture, OneAttachBindsTheParameterAndItsFourCompanions)
{
    setParam ("seq_velo", 0.25f);
    setParam ("seq_velo_modsrc1", 3.0f);
    setParam ("seq_velo_moddep1", 0.5f);
    setParam ("seq_velo_modsrc2", 7.0f);
    setParam ("seq_velo_moddep2", -0.25f);

    BoundKnob b (*this);
    double values[5] {};
    b.knob.getAllValues (values);
    EXPECT_DOUBLE_EQ (values[0], -0.25);
    EXPECT_DOUBLE_EQ (values[1], 7.0);
    EXPECT_DOUBLE_EQ (values[2], 0.5);
    EXPECT_DOUBLE_EQ (values[3], 3.0);
    EXPECT_DOUBLE_EQ (values[4], 0.25);

    // Source 3 shows "3" in unit 3's colour brightened; the ring colours follow the sources.
    auto& depth = b.knob.getModSlot (0).getDepthKnob();
    EXPECT_EQ (depth.getTextValueSuffix(), "3");
    EXPECT_EQ (argb (depth.findColour (juce::Slider::textBoxTextColourId)), argb (juce::Colour (0xffbbac41).brighter (0.35f)));
    EXPECT_EQ (argb (b.knob.getMainKnob().findColour (juce::Slider::textBoxHighlightColourId)), "0xffbbac41");
    EXPECT_EQ (argb (b.knob.getMainKnob().findColour (juce::Slider::trackColourId)), "0xffe74236");
}

TEST_F (KitFixture, MenuChoicesWriteTheSourceAndClearZeroesSourceAndDepth)
{
    BoundKnob b (*this);
    auto& slot = b.knob.getModSlot (0);

    slot.applyModSourceMenuResult (7); // "Macro 2"
    dispatchPendingMessages();
    EXPECT_EQ (param ("seq_velo_modsrc1"), 6.0f);
    EXPECT_EQ (slot.getDepthKnob().getTextValueSuffix(), "2");
    EXPECT_EQ (argb (slot.getDepthKnob().findColour (juce::Slider::textBoxTextColourId)), "0xffe74236");

    slot.setDepth (0.4);
    dispatchPendingMessages();
    EXPECT_NEAR (param ("seq_velo_moddep1"), 0.4f, 1e-6);

    slot.applyModSourceMenuResult (1); // "Clear"
    dispatchPendingMessages();
    EXPECT_EQ (param ("seq_velo_modsrc1"), 0.0f);
    EXPECT_EQ (param ("seq_velo_moddep1"), 0.0f);
    EXPECT_EQ (slot.getDepthKnob().getTextValueSuffix(), "");
    EXPECT_TRUE (b.knob.getMainKnob().findColour (juce::Slider::textBoxHighlightColourId).isTransparent());

    slot.applyModSourceMenuResult (0); // dismissed
    dispatchPendingMessages();
    EXPECT_EQ (param ("seq_velo_modsrc1"), 0.0f);
}

/** A slot brings a depth without a source back to 0 as it attaches, which is no step of the undo
    history, and when the user takes the source away. A source the host takes away (automation, a restore) only changes what the slot
    shows: the depth is the host's too, and a write of the slot's own could land after the host
    had set the next state. */
TEST_F (KitFixture, OnlyTheAttachAndTheUsersChoiceClearADepthWithoutASource)
{
    setParam ("seq_velo_modsrc1", 0.0f);
    setParam ("seq_velo_moddep1", 0.6f);
    setParam ("seq_velo_modsrc2", 4.0f);
    setParam ("seq_velo_moddep2", 0.3f);
    BoundKnob b (*this);
    EXPECT_EQ (param ("seq_velo_moddep1"), 0.0f);
    EXPECT_NEAR (param ("seq_velo_moddep2"), 0.3f, 1e-6);

    // The slot only appeared: no action of the user's, nothing to take back.
    processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);
    EXPECT_FALSE (processor.getUndoManager().canUndo());

    setParam ("seq_velo_modsrc2", 0.0f);
    dispatchPendingMessages();
    EXPECT_NEAR (param ("seq_velo_moddep2"), 0.3f, 1e-6);
    EXPECT_EQ (b.knob.getModSlot (1).getDepthKnob().getTextValueSuffix(), "");
    EXPECT_TRUE (b.knob.getMainKnob().findColour (juce::Slider::trackColourId).isTransparent());

    auto& slot = b.knob.getModSlot (0);
    slot.itemDropped (dragOf ("Mod2"));
    slot.setDepth (0.5);
    dispatchPendingMessages();
    EXPECT_EQ (param ("seq_velo_modsrc1"), 2.0f);
    EXPECT_NEAR (param ("seq_velo_moddep1"), 0.5f, 1e-6);

    slot.setSource (0.0);
    dispatchPendingMessages();
    EXPECT_EQ (param ("seq_velo_modsrc1"), 0.0f);
    EXPECT_EQ (param ("seq_velo_moddep1"), 0.0f);
}

/** The user's choice of a source, dropped or from the menu, is an edit of its own, as a knob's
    turn is: the host hears a gesture around it, and Undo takes it back alone. */
TEST_F (KitFixture, AChosenSourceIsAnEditOfItsOwn)
{
    struct Gestures final : public juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { begun.push_back (index); }
        std::vector<int> begun;
    };

    BoundKnob b (*this);
    auto& slot = b.knob.getModSlot (0);
    const auto tick = [this] { processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer); };
    auto& value = b.knob.getMainKnob();
    const auto source = processor.getParameterTable().indexOf ("seq_velo_modsrc1");

    for (const auto drop : { true, false })
    {
        SCOPED_TRACE (drop ? "dropped" : "from the menu");
        const auto before = param ("seq_velo");

        {
            // The user turns the knob first: the edit the choice must not join.
            const juce::Slider::ScopedDragNotification turn (value);
            value.setValue (drop ? 0.7 : 0.2, juce::sendNotificationSync);
        }

        tick();

        Gestures gestures;
        processor.addListener (&gestures);

        if (drop)
            slot.itemDropped (dragOf ("Mod2"));
        else
            slot.applyModSourceMenuResult (4); // "Mod Unit 3"

        processor.removeListener (&gestures);
        tick();
        EXPECT_EQ (gestures.begun, std::vector<int> { source });
        EXPECT_EQ (param ("seq_velo_modsrc1"), drop ? 2.0f : 3.0f);

        processor.undo();
        EXPECT_EQ (param ("seq_velo_modsrc1"), drop ? 0.0f : 2.0f);
        EXPECT_FLOAT_EQ (param ("seq_velo"), drop ? 0.7f : 0.2f);

        processor.undo();
        EXPECT_FLOAT_EQ (param ("seq_velo"), before);
        processor.redo();
        processor.redo();
        EXPECT_EQ (param ("seq_velo_modsrc1"), drop ? 2.0f : 3.0f);
    }
}

/** The user turns a knob. The host holds the report of its value in its answer while another of
    its threads sets the same parameter, recording its value as it sets it, and records the knob's
    value only then: the host heard the knob last. The host's set is the one the plug-in keeps and
    plays, and the plug-in never tells it back: the host shows the knob's value, the last it heard,
    until it sets again, as with any plug-in. */
TEST_F (KitFixture, AHostsSetThatCrossesAKnobsReportIsKeptAndNeverToldBack)
{
    class HoldingHost final : public juce::AudioProcessorListener
    {
    public:
        HoldingHost (juce::AudioProcessor& p, juce::AudioProcessorParameter& target, float valueToSet)
            : processor (p), parameter (target), hostValue (valueToSet)
        {
            processor.addListener (this);
        }

        ~HoldingHost() override { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            // The host's own set comes back through the wrapper, which tells the host nothing of it.
            if (index != parameter.getParameterIndex() || std::this_thread::get_id() == settingThread)
                return;

            if (value == hostValue)
                ++reportsOfHostsValue;

            if (std::exchange (setWhileAnswering, false))
            {
                std::thread ([this]
                {
                    settingThread = std::this_thread::get_id();
                    record = hostValue;
                    parameter.setValueNotifyingHost (hostValue);
                }).join();
            }

            record = value;
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        float getRecord() const { return record; }
        int getReportsOfHostsValue() const { return reportsOfHostsValue; }

    private:
        juce::AudioProcessor& processor;
        juce::AudioProcessorParameter& parameter;
        const float hostValue;
        bool setWhileAnswering = true;
        std::atomic<float> record { -1.0f };
        std::atomic<int> reportsOfHostsValue { 0 };
        std::atomic<std::thread::id> settingThread {};
    };

    BoundKnob b (*this);
    auto& velocity = *state.getParameter ("seq_velo");
    const HoldingHost holdingHost (processor, velocity, 0.8f);
    const auto played = [this] { return processor.seqCtrlParams.snapshots[(size_t) processor.getCurrentSnapshot()][SeqCtrlGroup::velo].value.load(); };

    b.knob.getMainKnob().setValue (0.3, juce::sendNotificationSync);
    ASSERT_FLOAT_EQ (holdingHost.getRecord(), 0.3f) << "the host recorded the knob's value last";

    // Past every tick that could tell a host's set back.
    ASSERT_TRUE (runMessageLoopPastPluginTimers());

    EXPECT_EQ (holdingHost.getReportsOfHostsValue(), 0) << "the plug-in told the host its own set back";
    EXPECT_FLOAT_EQ (holdingHost.getRecord(), 0.3f) << "the host shows what it heard last";
    EXPECT_FLOAT_EQ (velocity.getValue(), 0.8f) << "the host's set is the one the plug-in keeps";
    EXPECT_FLOAT_EQ (played(), 0.8f) << "the engine plays the host's value";
}

TEST_F (KitFixture, TheSourceMenuHasThirteenItemsAndOpensInsideTheEditor)
{
    KOVA_SKIP_WITHOUT_DISPLAY();
    const auto menu = FxModKnob::buildModSourceMenu();
    juce::StringArray texts;
    juce::Array<int> ids;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        texts.add (it.getItem().text);
        ids.add (it.getItem().itemID);
    }

    EXPECT_EQ (texts.joinIntoString (","), "Clear,Mod Unit 1,Mod Unit 2,Mod Unit 3,Mod Unit 4,Macro 1,Macro 2,Macro 3,"
                                           "Macro 4,Macro 5,Macro 6,Macro 7,Macro 8");
    EXPECT_EQ (ids.getFirst(), 1);
    EXPECT_EQ (ids.getLast(), 13);

    auto editor = openEditor();
    auto knob = std::make_unique<KovaModulatableKnob>();
    editor->addAndMakeVisible (*knob);
    knob->setBounds (10, 10, 60, 100);

    const auto children = editor->getNumChildComponents();
    knob->getModSlot (1).showModSourceMenu();
    EXPECT_GT (editor->getNumChildComponents(), children); // the menu is a child of the editor

    // The slot goes while its menu is open: the late result must not touch it.
    knob.reset();
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    dispatchPendingMessages();
}

TEST_F (KitFixture, ASlotOutsideAnEditorOpensNoMenu)
{
    FxModKnob slot;
    slot.setSize (20, 20);
    slot.showModSourceMenu();
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
}

TEST_F (KitFixture, DropsAcceptExactlyTheTwelveNamesAndLightTheSlot)
{
    BoundKnob b (*this);
    auto& slot = b.knob.getModSlot (1);

    EXPECT_TRUE (slot.isInterestedInDragSource (dragOf ("Mod1")));
    EXPECT_TRUE (slot.isInterestedInDragSource (dragOf ("Macro8")));
    EXPECT_FALSE (slot.isInterestedInDragSource (dragOf ("macro8")));
    EXPECT_FALSE (slot.isInterestedInDragSource (dragOf ("Mod5")));

    slot.itemDragEnter (dragOf ("Mod1"));
    EXPECT_EQ (argb (slot.getDepthKnob().findColour (juce::Slider::backgroundColourId)), "0xff3a93bc");
    slot.itemDragExit (dragOf ("Mod1"));
    EXPECT_EQ (argb (slot.getDepthKnob().findColour (juce::Slider::backgroundColourId)), "0xff000000");

    slot.itemDropped (dragOf ("macro8"));
    dispatchPendingMessages();
    EXPECT_EQ (param ("seq_velo_modsrc2"), 0.0f);

    slot.itemDropped (dragOf ("Macro8"));
    dispatchPendingMessages();
    EXPECT_EQ (param ("seq_velo_modsrc2"), 12.0f);
    EXPECT_EQ (argb (b.knob.getMainKnob().findColour (juce::Slider::trackColourId)), "0xffe74236");

    b.knob.setEnabled (false);
    EXPECT_FALSE (slot.isInterestedInDragSource (dragOf ("Mod1")));
}

TEST_F (KitFixture, DepthsArePublishedEasedAsRingProperties)
{
    BoundKnob b (*this);
    auto& props = b.knob.getMainKnob().getProperties();

    b.knob.publishModDepth (0, 0.5);
    EXPECT_NEAR ((double) props["Mod1"], 0.4061, 1e-3);
    b.knob.publishModDepth (1, -1.0);
    EXPECT_DOUBLE_EQ ((double) props["Mod2"], -1.0);
    b.knob.publishModDepth (1, 0.0);
    EXPECT_DOUBLE_EQ ((double) props["Mod2"], 0.0);

    // Through the slot: a depth change reaches the property once the message loop ran.
    b.knob.getModSlot (0).setSource (1.0);
    b.knob.getModSlot (0).setDepth (-0.5);
    dispatchPendingMessages();
    EXPECT_NEAR ((double) props["Mod1"], -0.4061, 1e-3);
}

TEST_F (KitFixture, KnobDefaultsSnapsAndPartValues)
{
    KovaModulatableKnob knob;
    auto& main = knob.getMainKnob();
    EXPECT_EQ (main.getName(), "----");
    EXPECT_EQ (main.getTooltip(), "FX Knob  :  ");
    EXPECT_EQ (knob.getModSlot (0).getDepthKnob().getTooltip(), FxModKnob::depthTooltip);
    EXPECT_EQ (knob.getModSlot (0).getDepthKnob().getTooltip(),
               "Mod depth of this parameter, right click/drag&drop to assign a mod source");

    EXPECT_EQ (main.snapValue (0.505, juce::Slider::absoluteDrag), 0.505);
    knob.setKnobName ("Shuffle");
    EXPECT_EQ (main.snapValue (0.505, juce::Slider::absoluteDrag), 0.5);
    EXPECT_EQ (knob.getModSlot (0).getDepthKnob().snapValue (0.503, juce::Slider::absoluteDrag), 0.5);
    EXPECT_EQ (knob.getModSlot (0).getDepthKnob().snapValue (0.0, juce::Slider::absoluteDrag), 0.0);

    // A depth is recalled only into a slot with a source.
    knob.setPartValue (1, 0.7);
    dispatchPendingMessages();
    EXPECT_EQ (knob.getModSlot (0).getDepth(), 0.0);
    knob.getModSlot (0).setSource (2.0);
    knob.setPartValue (1, 0.7);
    dispatchPendingMessages();
    EXPECT_DOUBLE_EQ (knob.getModSlot (0).getDepth(), 0.7);

    const double recalled[5] = { -0.3, 5.0, 0.2, 4.0, 0.9 };
    knob.setAllValues (recalled);
    dispatchPendingMessages();
    double read[5] {};
    knob.getAllValues (read);

    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR (read[i], recalled[i], 1e-9) << i;

    knob.resetModulation (0.1);
    dispatchPendingMessages();
    knob.getAllValues (read);
    EXPECT_EQ (read[1], 0.0);
    EXPECT_EQ (read[3], 0.0);
    EXPECT_EQ (read[0], 0.0);

    knob.setEnabled (false);
    EXPECT_FALSE (knob.getModSlot (0).isEnabled());
}

TEST_F (KitFixture, SlotLabelsOutsideTheTableReadEmpty)
{
    EXPECT_EQ (FxModKnob::labelFor (13), "");
    EXPECT_EQ (FxModKnob::labelFor (-1), "");
    EXPECT_EQ (FxModKnob::labelFor (12), "8");
    EXPECT_EQ (FxModKnob::labelFor (4), "4");
}

//==============================================================================
struct LayoutCase
{
    const char* name;
    int kind; // 0 under, 1 compact, 2 beside, 3 two-slot box, 4 one-slot box, 5 pair side by side, 6 pair stacked
    int w, h;
    juce::Rectangle<int> slot0, slot1, mainArea;
};

class KitLayoutTest : public KitFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P (KitLayoutTest, PlacesTheSlots)
{
    const auto& c = GetParam();

    if (c.kind <= 2)
    {
        KovaModulatableKnob knob;
        knob.layoutMode = c.kind == 2 ? 1 : 0;

        if (c.kind == 1)
            knob.setCompactLayout();

        knob.setSize (c.w, c.h);
        EXPECT_EQ (knob.getSlotArea (0), c.slot0);
        EXPECT_EQ (knob.getSlotArea (1), c.slot1);
        EXPECT_EQ (knob.getKnobArea(), c.mainArea);
        EXPECT_EQ (knob.getModSlot (1).getBounds(), c.slot1);
    }
    else if (c.kind <= 4)
    {
        KovaModulatableNumbBox box ("Gate", c.kind == 3 ? 2 : 1);
        box.setSize (c.w, c.h);
        EXPECT_EQ (box.getSlotAreas()[0], c.slot0);
        EXPECT_EQ (box.getSlotAreas().size(), c.kind == 3 ? 2 : 1);

        if (c.kind == 3)
        {
            EXPECT_EQ (box.getSlotAreas()[1], c.slot1);
        }

        EXPECT_EQ (box.getBoxArea(), c.mainArea);
        EXPECT_EQ (box.getModSlot (1).isVisible(), c.kind == 3);
    }
    else
    {
        KovaPairOfModKnobs pair (c.kind == 5);
        pair.setSize (c.w, c.h);
        EXPECT_EQ (pair.getSlotAreas()[0], c.slot0);
        EXPECT_EQ (pair.getSlotAreas()[1], c.slot1);
    }
}

INSTANTIATE_TEST_SUITE_P (Controls, KitLayoutTest,
    ::testing::Values (LayoutCase { "KnobUnder", 0, 60, 100, { 3, 72, 23, 23 }, { 34, 72, 23, 23 }, { 0, 0, 60, 67 } },
                       LayoutCase { "KnobCompact", 1, 60, 100, { 1, 65, 28, 28 }, { 31, 65, 28, 28 }, { 0, 0, 60, 60 } },
                       LayoutCase { "KnobBeside", 2, 100, 60, { 73, 8, 25, 24 }, { 73, 32, 25, 24 }, { 0, 0, 68, 60 } },
                       LayoutCase { "KnobTooNarrow", 0, 2, 100, { 0, 50, 0, 0 }, { 2, 50, 0, 0 }, { 0, 0, 2, 2 } },
                       LayoutCase { "BoxTwoSlots", 3, 100, 20, { 64, 1, 16, 18 }, { 81, 1, 16, 18 }, { 0, 0, 62, 20 } },
                       LayoutCase { "BoxOneSlot", 4, 100, 20, { 80, 1, 18, 18 }, {}, { 0, 0, 76, 20 } },
                       LayoutCase { "PairSideBySide", 5, 40, 30, { 1, 1, 18, 28 }, { 21, 1, 18, 28 }, {} },
                       LayoutCase { "PairStacked", 6, 40, 30, { 0, 0, 40, 15 }, { 0, 15, 40, 15 }, {} }),
    caseName);

TEST_F (KitFixture, AOneSlotBoxAttachesOnlyTheFirstCompanions)
{
    setParam ("seq_velo_modsrc2", 9.0f);
    KovaModulatableNumbBox box ("Velo", 1);
    box.attachModulatableNumbBox (state, "seq_velo");
    dispatchPendingMessages();

    box.setPartValue (4, 2.0); // the hidden second slot: reaches no parameter
    box.setPartValue (3, 5.0);
    dispatchPendingMessages();
    EXPECT_EQ (param ("seq_velo_modsrc2"), 9.0f);
    EXPECT_EQ (param ("seq_velo_modsrc1"), 5.0f);
    EXPECT_EQ (box.getModSlot (0).getDepthKnob().getTextValueSuffix(), "1");

    box.applyLookAndFeel();
    EXPECT_NE (dynamic_cast<KovaCLAF_MinMaxNumbBoxSlider*> (&box.getNumberBox().getLookAndFeel()), nullptr);
}
