#include "../modulation/ModPresetFixture.h"
#include "ParametersInSnapshots.h"
#include "support/PluginTimers.h"

#include "gui/kit/controls/FxModKnob.h"
#include "gui/kit/controls/ResetKnob.h"
#include "gui/midifx/KovaMidiFX_RackContentPanel.h"
#include "gui/modulation/MomentaryButton.h"

#include <cxxabi.h>
#include <functional>
#include <set>

// Every action of the user's in the open editor, in the main window and in the modulation unit's
// window, is one step of the undo history, whatever it changes: a control dragged, clicked or
// chosen, a command that sets many values, a stroke of the mouse over several controls. Undo then
// brings back every host parameter, the selected snapshot and every snapshot's stored values as
// they were before it, Redo as they were after it. A set that is not marked as the user's makes no
// step at all, and fails here as a change without a step.
namespace
{
    /** What Undo and Redo are to bring back. */
    struct Contents
    {
        int selected = 0;
        std::vector<float> parameters;
        std::vector<double> stored;   // snapshot by snapshot, each value that lives in a snapshot
    };

    bool same (double a, double b) { return std::abs (a - b) < 1.0e-5; }

    juce::String typeNameOf (const juce::Component& c)
    {
        auto status = 0;
        std::unique_ptr<char, void (*) (void*)> name { abi::__cxa_demangle (typeid (c).name(), nullptr, nullptr, &status), std::free };
        return status == 0 ? juce::String (name.get()) : juce::String (typeid (c).name());
    }

    /** The control's type and name, and the types of the panels it sits in. */
    std::string describe (const juce::Component& c)
    {
        juce::StringArray path;

        for (auto* p = c.getParentComponent(); p != nullptr && path.size() < 3; p = p->getParentComponent())
            path.insert (0, typeNameOf (*p));

        auto text = typeNameOf (c);

        if (const auto name = c.getName().isNotEmpty() ? c.getName() : c.getComponentID(); name.isNotEmpty())
            text << " \"" << name << "\"";

        if (auto* button = dynamic_cast<const juce::Button*> (&c); button != nullptr && button->getButtonText().isNotEmpty())
            text << " [" << button->getButtonText() << "]";

        return (path.joinIntoString (" > ") + " > " + text).toStdString();
    }

    /** The window a control sits in. */
    enum class Window
    {
        main,
        modulation
    };
}

class UndoSteps : public ModPresetFixture
{
protected:
    const ParameterTable& table = processor.getParameterTable();
    juce::UndoManager& undoManager = processor.getUndoManager();
    const std::vector<int> inSnapshots = parametersInSnapshots (processor);

    UndoSteps()
    {
        // Not on the desktop, yet visible, so that the mouse finds what it reaches in it.
        editor->setVisible (true);
        settle();
        undoManager.clearUndoHistory();
    }

    void tick() { processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer); }

    /** Lets what an action left for later land, as the window's timers and message loop do: the
        asynchronous notifications, then the hand-over timer's tick, which takes the user's edits
        into the history, and after a step taken back, tells the controls of the values it set. */
    void settle()
    {
        dispatchPendingMessages();
        tick();
        dispatchPendingMessages();
    }

    Contents capture() const
    {
        Contents found;
        found.selected = processor.getCurrentSnapshot();

        for (int i = 0; i < ParameterTable::numParameters; ++i)
            found.parameters.push_back (processor.getParameterByIndex (i));

        for (int s = 0; s < SeqCtrlParams::numSnapshots; ++s)
        {
            for (const auto index : inSnapshots)
            {
                const auto route = processor.getParameterRoute (index);
                found.stored.push_back (route.owner->load (route.position, s));
            }
        }

        return found;
    }

    /** Where found differs from expected, by id and snapshot; empty where nowhere. */
    std::string differences (const Contents& found, const Contents& expected) const
    {
        juce::StringArray text;

        if (found.selected != expected.selected)
            text.add ("snapshot " + juce::String (found.selected + 1) + " selected instead of " + juce::String (expected.selected + 1));

        for (int i = 0; i < ParameterTable::numParameters; ++i)
            if (! same (found.parameters[(size_t) i], expected.parameters[(size_t) i]))
                text.add (table.getId (i) + " " + juce::String (found.parameters[(size_t) i]) + " instead of "
                          + juce::String (expected.parameters[(size_t) i]));

        for (size_t k = 0; k < found.stored.size(); ++k)
            if (! same (found.stored[k], expected.stored[k]))
                text.add (table.getId (inSnapshots[k % inSnapshots.size()]) + " in snapshot " + juce::String ((int) (k / inSnapshots.size()) + 1)
                          + " " + juce::String (found.stored[k]) + " instead of " + juce::String (expected.stored[k]));

        return text.joinIntoString ("; ").toStdString();
    }

    int steps() const { return undoManager.getUndoDescriptions().size(); }

    /** Runs act as the user's action and checks the step it makes, Undo and Redo; then takes the
        step back, so that the next action starts where this one did. False when act changed
        nothing. */
    bool checkAction (const std::string& what, const std::function<void()>& act)
    {
        settle();
        undoManager.clearUndoHistory();
        const auto before = capture();

        act();
        settle();
        const auto after = capture();
        const auto made = steps();

        if (differences (after, before).empty())
        {
            EXPECT_EQ (made, 0) << what << " changes nothing, yet makes a step";
            return false;
        }

        EXPECT_EQ (made, 1) << what << " makes " << made << " undo steps of its change: " << differences (after, before);

        processor.undo();
        settle();
        EXPECT_EQ (differences (capture(), before), "") << "Undo of " << what;

        processor.redo();
        settle();
        EXPECT_EQ (differences (capture(), after), "") << "Redo of " << what;

        processor.undo();
        settle();
        return true;
    }

    //==============================================================================
    juce::Component& modWindow() { return seqMode().getFloatingWindow(); }

    void closeModWindow()
    {
        if (auto* parent = modWindow().getParentComponent())
            parent->removeChildComponent (&modWindow());
    }

    /** The unit window on unit 1 showing its type's panel. */
    void showModType (int type)
    {
        if (modWindow().getParentComponent() == nullptr)
            seqMode().showFloatingModWindow (0);
        else if (floating().getSelectedUnit() != 0)
            floating().selectUnit (0);

        if ((int) param ("mod_unit1_type") != type)
            setParam ("mod_unit1_type", (float) type);

        settle();
        ASSERT_TRUE (waitFor ([this, type] { return unitEditor().getTabs().getCurrentTabIndex() == type; }));
    }

    /** Closes what a click left open over the panels (the reset count's entry window). */
    void closeCallOuts()
    {
        if (auto* box = findChild<juce::CallOutBox> (*editor))
        {
            box->dismiss();
            runMessageLoopUntil ([this] { return findChild<juce::CallOutBox> (*editor) == nullptr; });
        }
    }

    void showLowerPage (int page)
    {
        closeModWindow();
        seqMode().selectLowerTab (page);
        settle();
    }

    //==============================================================================
    /** The component the mouse reaches at the middle of c: c, a child of c, or, where c takes no
        clicks, the ancestor that takes them for it; null when c has no size or another component
        covers it there. */
    juce::Component* reachedAt (juce::Component& c)
    {
        if (c.getLocalBounds().isEmpty())
            return nullptr;

        auto& top = *editor;
        auto* hit = top.getComponentAt (top.getLocalPoint (&c, c.getLocalBounds().getCentre()));
        auto self = false, children = false;
        c.getInterceptsMouseClicks (self, children);

        if (hit != nullptr && (hit == &c || c.isParentOf (hit) || (! self && hit->isParentOf (&c))))
            return hit;

        return nullptr;
    }

    /** A click of the mouse at the middle of c, on what the mouse reaches there. */
    static void click (juce::Component& hit, juce::Component& c, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        const auto at = hit.getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
        const auto saved = juce::ModifierKeys::currentModifiers;
        juce::ModifierKeys::currentModifiers = mods;
        hit.mouseDown (kitMouseEvent (hit, at, mods));
        juce::ModifierKeys::currentModifiers = {};
        hit.mouseUp (kitMouseEvent (hit, at, {}));
        juce::ModifierKeys::currentModifiers = saved;
    }

    /** A press at from and a drag to to, in hit's coordinates, then the release. */
    static void stroke (juce::Component& hit, juce::Point<float> from, const std::vector<juce::Point<float>>& through)
    {
        hit.mouseDown (kitMouseEvent (hit, from));

        for (const auto& to : through)
            hit.mouseDrag (kitMouseEvent (hit, to, juce::ModifierKeys::leftButtonModifier, from));

        hit.mouseUp (kitMouseEvent (hit, through.empty() ? from : through.back(), {}, from));
    }

    /** The value a drive of slider goes to: a quarter of its length from the end it is further from. */
    static double otherValueOf (juce::Slider& slider, double value)
    {
        const auto proportion = slider.valueToProportionOfLength (value);
        return slider.proportionOfLengthToValue (proportion < 0.5 ? 0.75 : 0.25);
    }

    /** Drives c as the user does: a drag of a slider, a choice in a combo box, a click of a button,
        a source chosen in a modulation slot's menu; false when the mouse cannot reach it. */
    bool drive (juce::Component& c)
    {
        auto* hit = reachedAt (c);

        if (hit == nullptr)
            return false;

        if (auto* slot = dynamic_cast<FxModKnob*> (&c))
        {
            // The menu's first item clears the slot, the second chooses unit 1.
            slot->applyModSourceMenuResult (slot->hasSource() ? 1 : 2);
            return true;
        }

        if (auto* slider = dynamic_cast<juce::Slider*> (&c))
        {
            if (slider->isTwoValue() || slider->isThreeValue())
            {
                const juce::Slider::ScopedDragNotification drag (*slider);
                const auto target = otherValueOf (*slider, slider->getMinValue());
                slider->setMinValue (juce::jmin (target, slider->getMaxValue()), juce::sendNotificationSync, true);
                return true;
            }

            if (hit == slider || slider->isParentOf (hit))
            {
                const juce::Slider::ScopedDragNotification drag (*slider);
                slider->setValue (otherValueOf (*slider, slider->getValue()), juce::sendNotificationSync);
                return true;
            }

            // A row that hands its presses and drags to the bar under the pointer.
            const auto area = hit->getLocalArea (slider, slider->getLocalBounds()).toFloat();
            const auto proportion = slider->valueToProportionOfLength (slider->getValue()) < 0.5 ? 0.8f : 0.2f;
            const auto to = slider->isHorizontal() ? juce::Point<float> (area.getX() + proportion * area.getWidth(), area.getCentreY())
                                                   : juce::Point<float> (area.getCentreX(), area.getBottom() - proportion * area.getHeight());
            stroke (*hit, area.getCentre(), { to });
            return true;
        }

        if (auto* combo = dynamic_cast<juce::ComboBox*> (&c))
        {
            combo->setSelectedItemIndex ((combo->getSelectedItemIndex() + 1) % juce::jmax (1, combo->getNumItems()), juce::sendNotificationSync);
            return true;
        }

        click (*hit, c);
        return true;
    }

    /** The controls a user sets values with, visible now under root: sliders, combo boxes, the
        buttons that hold a state and the modulation slots, whose source the user chooses. */
    void collectControls (juce::Component& root, std::vector<juce::Component*>& found)
    {
        for (auto* child : root.getChildren())
        {
            if (! child->isVisible() || isLeftOut (*child))
                continue;

            if (isControl (*child))
                found.push_back (child);

            if (dynamic_cast<juce::Slider*> (child) == nullptr && dynamic_cast<juce::ComboBox*> (child) == nullptr)
                collectControls (*child, found);
        }
    }

    /** Whether c and every component it sits in are visible, up to the editor. */
    bool isShown (juce::Component& c)
    {
        for (auto* p = &c; p != nullptr && p != editor; p = p->getParentComponent())
            if (! p->isVisible())
                return false;

        return editor->isParentOf (&c);
    }

    bool isLeftOut (juce::Component& c)
    {
        // The bar's commands (Undo itself among them), the floating window, swept on its own, and
        // an effect unit's minimise toggle, which only folds the unit's controls away.
        auto* unit = c.findParentComponentOfClass<KovaMidiFxPanelBase>();
        return &c == &editor->getMainPanel()->getMenuBar() || (&c == &modWindow() && sweeping == Window::main)
               || (unit != nullptr && &c == &unit->getMinimiseButton());
    }

    static bool isControl (juce::Component& c)
    {
        if (dynamic_cast<juce::Slider*> (&c) != nullptr || dynamic_cast<juce::ComboBox*> (&c) != nullptr
            || dynamic_cast<FxModKnob*> (&c) != nullptr)
            return true;

        // A tab's button chooses what a unit is, a parameter's value too.
        auto* button = dynamic_cast<juce::Button*> (&c);
        return button != nullptr
               && (button->getClickingTogglesState() || dynamic_cast<MomentaryButton*> (button) != nullptr
                   || dynamic_cast<juce::TabBarButton*> (button) != nullptr);
    }

    //==============================================================================
    struct Page
    {
        Window window;
        std::string name;
        std::function<void()> show;
    };

    std::vector<Page> pages()
    {
        std::vector<Page> all;
        const char* const lowerPages[] { "Mod page", "Snap page", "Trig Mode page", "Midi Map page" };

        for (int p = 0; p < 4; ++p)
            all.push_back ({ Window::main, lowerPages[p], [this, p] { showLowerPage (p); } });

        const char* const types[] { "LFO", "Prob LFO", "Step LFO", "MPE envelope", "S&H" };

        for (int t = 0; t < 5; ++t)
            all.push_back ({ Window::modulation, types[t], [this, t] { showModType (t); } });

        return all;
    }

    Window sweeping = Window::main;
};

TEST_F (UndoSteps, EveryControlOfBothWindowsIsOneStepThatUndoAndRedoTakeBackAndBringAgainWhole)
{
    std::set<juce::Component*> swept;
    std::map<Window, int> covered;
    auto unchanged = 0, unreached = 0;

    for (const auto& page : pages())
    {
        SCOPED_TRACE (page.name);
        sweeping = page.window;
        page.show();

        std::vector<juce::Component*> controls;
        collectControls (page.window == Window::main ? static_cast<juce::Component&> (*editor) : modWindow(), controls);
        auto onPage = 0;
        EXPECT_FALSE (controls.empty()) << page.name << " shows no control";

        for (auto* control : controls)
        {
            if (! swept.insert (control).second)
                continue;

            juce::Component::SafePointer<juce::Component> safe (control);
            page.show();

            if (safe == nullptr || ! isShown (*safe))
                continue;

            auto reached = true;

            if (checkAction (describe (*safe), [&] { reached = drive (*safe); }))
                ++onPage;
            else
                ++(reached ? unchanged : unreached);

            closeCallOuts();
        }

        covered[page.window] += onPage;
    }

    // Left unchanged: a choice already made, a momentary press; out of reach: a control laid out
    // with no size.
    std::cout << "[ sweep    ] main window: " << covered[Window::main] << " controls, modulation window: "
              << covered[Window::modulation] << " controls; " << unchanged << " left unchanged, " << unreached
              << " out of the mouse's reach" << std::endl;
}

//==============================================================================
namespace
{
    /** The menus' item ids the commands below choose: an effect unit's and the rack's "Initialize",
        and an effect unit's "Delete This FX". */
    constexpr int unitInitialise = 1004, unitDelete = 1005, rackInitialise = 1004;
}

class UndoStepCommands : public UndoSteps
{
protected:
    KovaMidiFX_RackContentPanel& rack() { return *editor->getMainPanel()->getRackWindow().getRackContent(); }
    KovaMod_StepLfoPanel& stepLfo() { return unitEditor().getStepLfoPanel(); }

    /** Values the commands set back: as the host sets them, no step of the user's. */
    void setAwayFromDefaults (const std::initializer_list<std::pair<const char*, float>>& values)
    {
        for (const auto& [id, value] : values)
            setParam (id, value);

        settle();
        undoManager.clearUndoHistory();
    }

    void setEffectsAwayFromDefaults()
    {
        setAwayFromDefaults ({ { "fx_oct_onoff", 0.0f }, { "fx_oct", 2.0f }, { "fx_oct_modsrc1", 3.0f }, { "fx_oct_moddep1", 0.5f },
                               { "fx_tp_onoff", 0.0f }, { "fx_tp", -5.0f }, { "fx_tp_modsrc2", 6.0f }, { "fx_tp_moddep2", -0.25f },
                               { "fx_scale_onoff", 0.0f }, { "fx_scale_root", 4.0f }, { "fx_scale_rootshft", 1.0f } });
    }

    void setStepsAwayFromDefaults()
    {
        for (int s = 1; s <= 16; ++s)
        {
            const auto n = juce::String (s);
            setParam ("mod1_slfo_vl" + n, 0.1f + 0.05f * (float) s);
            setParam ("mod1_slfo_w" + n, (float) (s % 12));
            setParam ("mod1_slfo_on" + n, (float) (s % 2));
            setParam ("mod1_slfo_m1_r" + n, (float) (s + 3));
            setParam ("mod1_slfo_m2_r" + n, 0.04f * (float) s);
        }

        settle();
        undoManager.clearUndoHistory();
    }

    /** A click through the mouse on c, which must be reached. */
    void clickOn (juce::Component& c, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        auto* hit = reachedAt (c);
        ASSERT_NE (hit, nullptr) << describe (c) << " is out of the mouse's reach";
        click (*hit, c, mods);
    }

    /** Checks a command that must change something. */
    void checkCommand (const std::string& what, const std::function<void()>& act)
    {
        EXPECT_TRUE (checkAction (what, act)) << what << " changes nothing";
    }

    /** A stroke of the mouse over row, through the middle of each of items in turn, at heights
        that differ from one item to the next. */
    void checkStroke (const std::string& what, juce::Component& row, const std::vector<juce::Component*>& items)
    {
        std::vector<juce::Point<float>> through;

        for (size_t k = 0; k < items.size(); ++k)
        {
            const auto area = row.getLocalArea (items[k], items[k]->getLocalBounds()).toFloat();
            through.push_back ({ area.getCentreX(), area.getY() + area.getHeight() * (k % 2 == 0 ? 0.3f : 0.7f) });
        }

        checkCommand (what, [&] { stroke (row, through.front(), { through.begin() + 1, through.end() }); });
    }
};

TEST_F (UndoStepCommands, EachCommandOfTheMainWindowIsOneStep)
{
    showLowerPage (0);
    auto& hexa = seqMode().getHexaPanel();

    checkCommand ("Hexa R, left click: random pitches", [&] { clickOn (hexa.hexagon.getRandomButton()); });

    auto& reset = dynamic_cast<ResetKnob&> (seqMode().getCtrlPanel().getHexaStrip().getKnob (5));
    checkCommand ("a reset count typed into its window", [&]
    {
        clickOn (reset.getMainKnob());
        auto* window = findChild<KovaResetCountWndw> (*editor);
        ASSERT_NE (window, nullptr);
        window->getEditor().setText ("300");
        window->applyResetCountEntry();
    });

    setAwayFromDefaults ({ { "hexa_pitch2", 5.0f }, { "hexa_pitch2_modsrc1", 2.0f }, { "hexa_pitch2_moddep1", 0.5f } });
    checkCommand ("Hexa R, right click: pitches and their modulation cleared", [&] { clickOn (hexa.hexagon.getRandomButton(), rightClick); });

    // Clear chosen in a slot's menu takes the depth with the source: one step for both.
    setAwayFromDefaults ({ { "seq_velo_modsrc1", 2.0f }, { "seq_velo_moddep1", 0.5f } });
    auto& slot = seqMode().getCtrlPanel().getHexaStrip().getKnob (2).getModSlot (0);
    checkCommand ("Clear chosen for a slot with a source and a depth", [&] { slot.applyModSourceMenuResult (1); });

    for (auto* weights : { &hexa.stepAction, &hexa.centerStepAction, &hexa.stepOctave })
    {
        std::vector<juce::Component*> bars;

        for (int c = 0; c < weights->getCount(); ++c)
            bars.push_back (&weights->getBar (c));

        checkStroke ("a stroke over the Hexa weights " + weights->getTitle().getText().toStdString(), *weights, bars);
    }

    for (auto* unit : std::initializer_list<KovaMidiFxPanelBase*> { &rack().getOctUnit(), &rack().getTranspUnit(), &rack().getScaleUnit() })
    {
        setEffectsAwayFromDefaults();
        checkCommand ("Initialize of " + describe (*unit), [&] { unit->handleUnitMenuResult (unitInitialise); });
    }

    setEffectsAwayFromDefaults();
    checkCommand ("the rack's Initialize", [&] { editor->getMainPanel()->getRackWindow().handleRackMenuResult (rackInitialise); });

    // Deleting a unit resets it, and takes it out of the rack: the last command here.
    setEffectsAwayFromDefaults();
    checkCommand ("Delete This FX", [&] { rack().getOctUnit().handleUnitMenuResult (unitDelete); });
}

TEST_F (UndoStepCommands, EachCommandOfTheStepLfoIsOneStep)
{
    showModType (2);
    auto& controls = stepLfo().getControlPanel();
    stepLfo().handleMenuResult (ModPresetHandlerBase::copyId, nullptr);
    const char* const rows[] { "Val", "Wave", "OnOff", "Rate" };

    for (int row = 0; row < 4; ++row)
    {
        checkCommand (std::string ("R of ") + rows[row], [&] { clickOn (controls.getPair (row).getRandomizeButton()); });

        setStepsAwayFromDefaults();
        checkCommand (std::string ("C of ") + rows[row], [&] { clickOn (controls.getPair (row).getClearButton()); });
    }

    setStepsAwayFromDefaults();

    for (int arrow = 0; arrow < 2; ++arrow)
        checkCommand ("shift arrow " + std::to_string (arrow), [&] { clickOn (controls.getArrow (arrow)); });

    // The steps as they were at first, taken from the clipboard as a preset.
    setStepsAwayFromDefaults();
    checkCommand ("Paste From Clipboard", [&] { stepLfo().handleMenuResult (ModPresetHandlerBase::pasteId, nullptr); });
}

TEST_F (UndoStepCommands, AStrokeOverSeveralControlsIsOneStep)
{
    showModType (1);
    auto& weights = unitEditor().getProbLfoPanel().getWeights();
    std::vector<juce::Component*> bars;

    for (int k = 0; k < KovaProbLFO_WaveProbSliderPanel::numBars; ++k)
        bars.push_back (&weights.getBar (k));

    checkStroke ("a stroke over the Prob LFO's wave weights", weights, bars);

    showModType (2);
    std::vector<juce::Component*> amps, onOff, locks;

    for (int s = 0; s < 16; ++s)
    {
        amps.push_back (&stepLfo().getStepPanel().getAmpSlider (s));
        onOff.push_back (&stepLfo().getOnOffPanel().getToggle (s));
        locks.push_back (&stepLfo().getLockPanel().getToggle (s));
    }

    checkStroke ("a stroke over the step values", stepLfo().getStepPanel(), amps);
    checkStroke ("a swipe over the step on/off toggles", stepLfo().getOnOffPanel(), onOff);
    checkStroke ("a swipe over the step locks", stepLfo().getLockPanel(), locks);
}

/** A load begins a new history: neither the initialise command nor a restore, nor what the
    editor does right after them (the rack reset, the reload of its panels), leaves a step. */
TEST_F (UndoStepCommands, ALoadAndWhatTheEditorDoesAfterItLeaveNoStep)
{
    showLowerPage (0);
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    const auto editThenExpectNoStepAfter = [this] (const std::string& what, const std::function<void()>& load)
    {
        auto& gate = seqMode().getCtrlPanel().getHexaStrip().getKnob (3).getMainKnob();
        setEffectsAwayFromDefaults();
        drive (gate);
        settle();
        ASSERT_TRUE (undoManager.canUndo());

        load();
        ASSERT_TRUE (runMessageLoopPastPluginTimers());
        settle();
        EXPECT_FALSE (undoManager.canUndo()) << what << " leaves " << steps() << " steps";
    };

    editThenExpectNoStepAfter ("the initialise command", [this] { editor->handleMenuCommand (KovaMainMenuHandler::initialiseCommand); });
    editThenExpectNoStepAfter ("a restore", [&] { processor.setStateInformation (saved.getData(), (int) saved.getSize()); });
}
