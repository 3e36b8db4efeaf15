#include <gtest/gtest.h>

#include "HostedStateChunk.h"
#include "HostedStateDocument.h"
#include "JuceHostSupport.h"
#include "Lv2Host.h"
#include "Lv2UiHost.h"
#include "Vst2Host.h"
#include "support/CaseName.h"
#include "gui/kit/ScopedWindowManager.h"
#include "support/MessageLoop.h"
#include "support/OpenEditor.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

// A snapshot selected through the built formats loads its values, whichever thread of the host
// selects it and wherever JUCE's message loop runs at the moment: on the plug-in's own message
// thread while no editor is shown, on the host's GUI thread (effEditIdle, the VST3 run loop, the
// LV2 UI's idle) while one is, and again on its own thread once the editor has closed.
namespace
{
    enum class Format { vst2, vst3, lv2 };
    enum class Editor { closed, open, closedAfterOpen };

    /** The thread that selects: the host's GUI thread, a thread of the host's own that sets the
        parameter and ends, or the audio thread as automation just before a block. LV2 reaches
        parameters only through run(): its GUI-thread case runs the blocks there. */
    enum class Selector { guiThread, ownThread, audioThread };

    struct SelectionCase
    {
        Format format;
        Editor editor;
        Selector selector;
        std::string name;
    };

    void PrintTo (const SelectionCase& selectionCase, std::ostream* stream) { *stream << selectionCase.name; }

    // The snapshots as the user numbers them, 1..12, are the parameter's 0..11.
    constexpr int numSnapshots = 12;
    constexpr int firstSnapshot = 5;           // "snapshot 6"
    constexpr int chosenSnapshot = 0;          // "snapshot 1"
    constexpr double firstVelocity = 0.9;
    constexpr double chosenVelocity = 0.5;
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;

    /** A state whose snapshots 1 and 6 hold different velocities, with snapshot 6 selected. */
    juce::MemoryBlock withTwoSnapshots (const juce::MemoryBlock& chunk)
    {
        auto document = HostedStateDocument::read (chunk);

        if (document == nullptr)
            return {};

        document->setAttribute ("snapshot_snap", firstSnapshot);
        document->setAttribute ("seq_velo", firstVelocity);

        auto* snapshots = document->getChildByName ("SeqCtrl_Snapshot");

        if (snapshots == nullptr)
            return {};

        snapshots->deleteAllChildElements();
        snapshots->createNewChildElement ("snap" + juce::String (chosenSnapshot + 1))->setAttribute ("seq_velo", chosenVelocity);
        snapshots->createNewChildElement ("snap" + juce::String (firstSnapshot + 1))->setAttribute ("seq_velo", firstVelocity);
        return HostedStateDocument::write (*document);
    }

    /** A window of the host's, for the plug-in's editor to be embedded in. */
    struct HostWindow : public juce::Component
    {
        HostWindow()
        {
            setSize (1200, 800);
            addToDesktop (0);
            setVisible (true);
        }
    };

    /** What the test does with the plug-in in each format, as that format's host does it. All
        but select and processBlock are called on the host's GUI thread (the test's). */
    class SnapshotHost
    {
    public:
        virtual ~SnapshotHost() = default;

        virtual juce::String getError() const = 0;
        virtual juce::MemoryBlock save() = 0;
        virtual void restore (const juce::MemoryBlock& chunk) = 0;
        virtual void showEditor() = 0;
        virtual void hideEditor() = 0;
        /** The GUI thread's share of the plug-in's work while its editor is shown, or nothing. */
        virtual void idle() = 0;

        virtual void prepareToProcess() {}
        virtual void releaseAfterProcessing() {}
        virtual void processBlock() = 0;

        /** Selects snapshot 1 on the calling thread, as this host does from there. */
        virtual void select() = 0;
    };

    class Vst2SnapshotHost final : public SnapshotHost
    {
    public:
        Vst2SnapshotHost()
        {
            if (host.getEffect() == nullptr)
                return;

            host.open ((float) sampleRate, blockSize);
            host.start();
            snapshotIndex = host.findParameter ("Snapshot");
        }

        ~Vst2SnapshotHost() override { hideEditor(); }

        juce::String getError() const override
        {
            if (host.getEffect() == nullptr)
                return host.getError();

            return snapshotIndex < 0 ? "no Snapshot parameter" : juce::String();
        }

        juce::MemoryBlock save() override { return HostedStateDocument::fromBytes (host.getChunk()); }
        void restore (const juce::MemoryBlock& chunk) override { host.setChunk (HostedStateDocument::toBytes (chunk)); }

        void showEditor() override
        {
            window = std::make_unique<HostWindow>();
            ERect* rect = nullptr;
            host.dispatch (effEditGetRect, 0, 0, &rect);
            host.dispatch (effEditOpen, 0, 0, window->getWindowHandle());
        }

        void hideEditor() override
        {
            if (window == nullptr)
                return;

            host.dispatch (effEditClose);
            window.reset();
        }

        void idle() override
        {
            if (window != nullptr)
                host.idle();
        }

        void processBlock() override { host.process (blockSize); }

        void select() override
        {
            host.setParameter (snapshotIndex, (float) chosenSnapshot / (float) (numSnapshots - 1));
        }

    private:
        Vst2Host host { KOVA_VST2_PLUGIN_FILE };
        int snapshotIndex = -1;
        std::unique_ptr<HostWindow> window;
    };

    /** The VST3 through JUCE's hosting: a parameter set on the GUI thread reaches the plug-in's
        IEditController::setParamNormalized at once, one set elsewhere on the host's GUI thread
        soon after and in the next block's parameter changes. */
    class Vst3SnapshotHost final : public SnapshotHost
    {
    public:
        Vst3SnapshotHost()
        {
            PluginLoader loader;
            instance = loader.createInstance (HostedFormat::vst3, error);

            if (instance != nullptr)
            {
                snapshot = findParameter (*instance, "Snapshot");
                instance->setPlayHead (&playHead);
            }
        }

        ~Vst3SnapshotHost() override
        {
            hideEditor();

            if (instance != nullptr)
                instance->setPlayHead (nullptr);
        }

        juce::String getError() const override
        {
            if (instance == nullptr)
                return error;

            return snapshot == nullptr ? "no Snapshot parameter" : juce::String();
        }

        juce::MemoryBlock save() override
        {
            juce::MemoryBlock hostState;
            instance->getStateInformation (hostState);
            return findPluginChunk (HostedFormat::vst3, hostState);
        }

        void restore (const juce::MemoryBlock& chunk) override
        {
            juce::MemoryBlock hostState;
            instance->getStateInformation (hostState);
            const auto changed = replacePluginChunk (HostedFormat::vst3, hostState, chunk);
            instance->setStateInformation (changed.getData(), (int) changed.getSize());
        }

        void showEditor() override
        {
            editor = OpenEditor (instance->createEditorIfNeeded());

            if (editor != nullptr)
            {
                editor->addToDesktop (0);
                editor->setVisible (true);
            }
        }

        void hideEditor() override { editor.reset(); }
        void idle() override {}

        void prepareToProcess() override
        {
            instance->prepareToPlay (sampleRate, blockSize);
        }

        void releaseAfterProcessing() override { instance->releaseResources(); }
        void processBlock() override { processEmptyBlock (*instance, buffer); }
        void select() override { snapshot->setValue ((float) chosenSnapshot / (float) (numSnapshots - 1)); }

    private:
        juce::String error;
        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::AudioProcessorParameter* snapshot = nullptr;
        TestPlayHead playHead;
        juce::AudioBuffer<float> buffer { 2, blockSize };
        OpenEditor editor;
    };

    /** The LV2 through its descriptors: the snapshot is chosen by a patch:Set in a run's input. */
    class Lv2SnapshotHost final : public SnapshotHost
    {
    public:
        ~Lv2SnapshotHost() override { hideEditor(); }

        juce::String getError() const override { return host.getError(); }

        juce::MemoryBlock save() override { return HostedStateDocument::fromLv2String (host.save()); }
        void restore (const juce::MemoryBlock& chunk) override { host.restore (HostedStateDocument::toLv2String (chunk)); }

        void showEditor() override
        {
            window = std::make_unique<HostWindow>();
            ui = std::make_unique<Lv2UiHost> (host.getInstanceHandle(), window->getWindowHandle());
        }

        void hideEditor() override
        {
            ui.reset();
            window.reset();
        }

        void idle() override
        {
            if (ui != nullptr)
                ui->idle();
        }

        void processBlock() override { host.run (blockSize); }
        void select() override { host.setParameterInNextRun ("snapshot_snap", (float) chosenSnapshot); }

    private:
        Lv2Host host;
        std::unique_ptr<HostWindow> window;
        std::unique_ptr<Lv2UiHost> ui;
    };

    std::unique_ptr<SnapshotHost> makeHost (Format format)
    {
        switch (format)
        {
            case Format::vst2: return std::make_unique<Vst2SnapshotHost>();
            case Format::vst3: return std::make_unique<Vst3SnapshotHost>();
            case Format::lv2:  return std::make_unique<Lv2SnapshotHost>();
        }

        return nullptr;
    }

    /** A host's audio thread: a block about every 10 ms, and the selection just before one when
        asked for. */
    class AudioThread
    {
    public:
        explicit AudioThread (SnapshotHost& hostToRun) : host (hostToRun)
        {
            host.prepareToProcess();
            thread = std::thread ([this] { run(); });
        }

        ~AudioThread()
        {
            stopping = true;
            thread.join();
            host.releaseAfterProcessing();
        }

        void requestSelection() noexcept { selectionRequested = true; }

    private:
        void run()
        {
            while (! stopping)
            {
                if (selectionRequested.exchange (false))
                    host.select();

                host.processBlock();
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }
        }

        SnapshotHost& host;
        std::atomic<bool> stopping { false }, selectionRequested { false };
        std::thread thread;
    };

    /** About 10 ms of what a host's GUI thread does: its own message loop, the plug-in's idle
        call while its editor is shown, and the blocks where they run there. */
    void driveGuiThread (SnapshotHost& host, bool runsBlocks)
    {
        runMessageLoopUntil ([] { return false; }, 10);
        host.idle();

        if (runsBlocks)
            host.processBlock();
    }

    std::vector<SelectionCase> selectionCases()
    {
        const std::pair<Format, const char*> formats[] { { Format::vst2, "Vst2" }, { Format::vst3, "Vst3" }, { Format::lv2, "Lv2" } };
        const std::pair<Editor, const char*> editors[] { { Editor::closed, "EditorClosed" }, { Editor::open, "EditorOpen" },
                                                         { Editor::closedAfterOpen, "EditorClosedAgain" } };
        const std::pair<Selector, const char*> selectors[] { { Selector::guiThread, "FromGuiThread" },
                                                             { Selector::ownThread, "FromHostThread" },
                                                             { Selector::audioThread, "FromAudioThread" } };
        std::vector<SelectionCase> cases;

        for (const auto& [format, formatName] : formats)
            for (const auto& [editor, editorName] : editors)
                for (const auto& [selector, selectorName] : selectors)
                    if (! (format == Format::lv2 && selector == Selector::ownThread))
                        cases.push_back ({ format, editor, selector, std::string (formatName) + editorName + selectorName });

        return cases;
    }
}

class HostedSnapshotThreadsTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P (HostedSnapshotThreadsTest, SelectedSnapshotLoadsItsValues)
{
    const auto& selection = GetParam();
    const auto editorShown = selection.editor != Editor::closed;
    // LV2's GUI-thread case is a host that runs the plug-in there.
    const auto guiThreadRunsBlocks = selection.format == Format::lv2 && selection.selector == Selector::guiThread;

    // The editor's windows need a window manager on the virtual display, started before JUCE opens it.
    std::optional<ScopedWindowManager> windowManager;

    if (editorShown)
    {
        if (ScopedWindowManager::displayMayAlreadyBeOpen())
            GTEST_SKIP() << "needs a process of its own (as ctest runs it)";

        windowManager.emplace();

        if (! windowManager->isRunning())
            GTEST_SKIP() << "needs matchbox-window-manager and a display";
    }

    auto host = makeHost (selection.format);
    ASSERT_TRUE (host->getError().isEmpty()) << host->getError();

    host->restore (withTwoSnapshots (host->save()));
    ASSERT_NEAR (HostedStateDocument::readNumber (host->save(), "seq_velo").value_or (-1.0), firstVelocity, 1.0e-6);

    const auto settle = [&] { for (int i = 0; i < 20; ++i) driveGuiThread (*host, guiThreadRunsBlocks); };

    if (editorShown)
    {
        host->showEditor();
        settle();
    }

    if (selection.editor == Editor::closedAfterOpen)
    {
        host->hideEditor();
        settle();
    }

    std::optional<AudioThread> audioThread;

    switch (selection.selector)
    {
        case Selector::guiThread:   host->select(); break;
        case Selector::ownThread:   std::thread ([&] { host->select(); }).join(); break;
        case Selector::audioThread: audioThread.emplace (*host).requestSelection(); break;
    }

    // A watchdog, not a timing: the values come within a few timer ticks or never.
    std::optional<double> velocity;
    const auto end = juce::Time::getMillisecondCounter() + 10000;

    while (juce::Time::getMillisecondCounter() < end)
    {
        velocity = HostedStateDocument::readNumber (host->save(), "seq_velo");

        if (velocity.has_value() && std::abs (*velocity - chosenVelocity) < 1.0e-6)
            break;

        driveGuiThread (*host, guiThreadRunsBlocks);
    }

    audioThread.reset();
    ASSERT_TRUE (velocity.has_value());
    EXPECT_NEAR (*velocity, chosenVelocity, 1.0e-6) << "seq_velo did not take snapshot 1's value within 10 s";
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedSnapshotThreadsTest, ::testing::ValuesIn (selectionCases()),
                          caseName);
