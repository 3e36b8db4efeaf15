#include <gtest/gtest.h>

#include "HostedFormatHost.h"
#include "HostedStateDocument.h"
#include "HostedTwoSnapshots.h"
#include "gui/kit/ScopedWindowManager.h"
#include "support/CaseName.h"

#include <atomic>
#include <chrono>
#include <cmath>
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
    using Format = FormatHost::Format;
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

    using TwoSnapshots::chosen;

    /** A host's audio thread: a block about every 10 ms, and snapshot 1 selected just before
        one when asked for. */
    class AudioThread
    {
    public:
        explicit AudioThread (FormatHost& hostToRun)
            : host (hostToRun), thread ([this] { run(); })
        {
        }

        ~AudioThread()
        {
            stopping = true;
            thread.join();
        }

        void requestSelection() noexcept { selectionRequested = true; }

    private:
        void run()
        {
            while (! stopping)
            {
                if (selectionRequested.exchange (false))
                    host.selectSnapshot (chosen);

                host.processBlock();
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }
        }

        FormatHost& host;
        std::atomic<bool> stopping { false }, selectionRequested { false };
        std::thread thread;
    };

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
    const auto windowManager = editorShown ? startWindowManagerForEditors() : std::unique_ptr<ScopedWindowManager>();

    if (editorShown && windowManager == nullptr)
        GTEST_SKIP() << "needs matchbox-window-manager, a display and a process of its own (as ctest runs it)";

    auto host = FormatHost::create (selection.format);
    ASSERT_TRUE (host->getError().isEmpty()) << host->getError();

    host->restoreOnGuiThread (TwoSnapshots::make (host->save()));
    ASSERT_NEAR (HostedStateDocument::readNumber (host->save(), "seq_velo").value_or (-1.0), TwoSnapshots::firstVelocity, 1.0e-6);

    const auto driveGuiThread = [&]
    {
        host->driveGuiThread();

        if (guiThreadRunsBlocks)
            host->processBlock();
    };

    const auto settle = [&] { for (int i = 0; i < 20; ++i) driveGuiThread(); };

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
        case Selector::guiThread:   host->selectSnapshot (chosen); break;
        case Selector::ownThread:   std::thread ([&] { host->selectSnapshot (chosen); }).join(); break;
        case Selector::audioThread: audioThread.emplace (*host).requestSelection(); break;
    }

    // A watchdog, not a timing: the values come within a few timer ticks or never.
    std::optional<double> velocity;
    const auto end = juce::Time::getMillisecondCounter() + 10000;

    while (juce::Time::getMillisecondCounter() < end)
    {
        velocity = HostedStateDocument::readNumber (host->save(), "seq_velo");

        if (velocity.has_value() && std::abs (*velocity - TwoSnapshots::chosenVelocity) < 1.0e-6)
            break;

        driveGuiThread();
    }

    audioThread.reset();
    ASSERT_TRUE (velocity.has_value());
    EXPECT_NEAR (*velocity, TwoSnapshots::chosenVelocity, 1.0e-6) << "seq_velo did not take snapshot 1's value within 10 s";
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedSnapshotThreadsTest, ::testing::ValuesIn (selectionCases()),
                          caseName);
