/*
 * Puts three format-specific hosts behind the FormatHost interface, so that a test can save,
 * restore, edit and run the plug-in without knowing its format. FormatHost::create picks the
 * adapter, and getError must be asked before the rest is used, because a failed load leaves the
 * VST adapters with a snapshot index of -1. State travels as the plug-in's bare chunk, which each
 * adapter converts to and from what its host's state call handles. An editor lives in a HostWindow
 * made when it is shown and destroyed after the editor is closed. HostAudioThread runs blocks on
 * its own thread while the test's GUI thread calls driveGuiThread.
 */
#include "HostedFormatHost.h"

#include "HostedStateChunk.h"
#include "HostedStateDocument.h"
#include "Lv2Host.h"
#include "Lv2UiHost.h"
#include "Vst2Host.h"
#include "Vst3Host.h"
#include "core/ParameterTable.h"
#include "gui/kit/ScopedWindowManager.h"
#include "support/MessageLoop.h"

#include <chrono>

namespace
{
    constexpr int numSnapshots = 12;

    // Spreads snapshots 0 to 11 evenly over 0..1 by dividing by 11, not 12, so the last one lands
    // exactly on 1: snapshot 5 gives 5 / 11, about 0.4545.
    float normalisedSnapshot (int snapshot) { return (float) snapshot / (float) (numSnapshots - 1); }

    class Vst2FormatHost final : public FormatHost
    {
    public:
        Vst2FormatHost()
        {
            if (host.getEffect() == nullptr)
                return;

            host.open ((float) sampleRate, blockSize);
            host.start();
            snapshotIndex = host.findParameter ("Snapshot");
        }

        // The body runs before the members are destroyed, so the editor closes while both the
        // plug-in and its window still exist.
        ~Vst2FormatHost() override { hideEditor(); }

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
            // The window doubles as the flag for an open editor, so hiding twice, or hiding and
            // then destroying, sends effEditClose once.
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
        void selectSnapshot (int snapshot) override { host.setParameter (snapshotIndex, normalisedSnapshot (snapshot)); }
        void setParameter (int index, float normalised) override { host.setParameter (index, normalised); }
        void answerReportsWith (std::function<void()> answer) override { host.answerReportsWith (std::move (answer)); }
        std::vector<float> getHostRecord() override { return host.getParameterRecord(); }
        int getReportsOnUnknownThreads() const override { return host.getReportsOnUnknownThreads(); }

    private:
        Vst2Host host { KOVA_VST2_PLUGIN_FILE };
        int snapshotIndex = -1;
        std::unique_ptr<HostWindow> window;
    };

    /** The VST3 in a host of the tests' own that drives it as Ardour does: its own controls set
        the edit controller and queue the value for the next block; it hears the plug-in's values
        through performEdit and its blocks' output parameter changes, and the view runs on its
        GUI thread's run loop. */
    class Vst3FormatHost final : public FormatHost
    {
    public:
        Vst3FormatHost()
        {
            if (! host.getError().empty())
                return;

            snapshotIndex = host.findParameter ("Snapshot");
            // Kept as a template: restores swap their chunk into these bytes and never have to ask
            // the component for its state first. They are only read after construction, so several
            // restores can share them.
            streamBytes = HostedStateDocument::fromBytes (host.getState());
        }

        ~Vst3FormatHost() override { hideEditor(); }

        juce::String getError() const override
        {
            if (! host.getError().empty())
                return host.getError();

            return snapshotIndex < 0 ? "no Snapshot parameter" : juce::String();
        }

        juce::MemoryBlock save() override { return findChunkWithin (HostedStateDocument::fromBytes (host.getState())); }

        void restore (const juce::MemoryBlock& chunk) override
        {
            // Leaves the edit controller without the new state, unlike restoreOnGuiThread, which
            // goes through setState.
            host.setComponentStateOnly (HostedStateDocument::toBytes (replaceChunkWithin (streamBytes, chunk)));
        }

        void restoreOnGuiThread (const juce::MemoryBlock& chunk) override
        {
            host.setState (HostedStateDocument::toBytes (replaceChunkWithin (streamBytes, chunk)));
        }

        // The view sits in a window of the host's, as in the other formats.
        void showEditor() override
        {
            window = std::make_unique<HostWindow>();

            // A view that fails to open leaves no empty window behind.
            if (! host.showEditor ((std::uintptr_t) window->getWindowHandle()))
                window.reset();
        }

        void hideEditor() override
        {
            // Called even when no editor was shown, as from the destructor, so the host has to
            // accept that. The view goes before the window it sits in.
            host.hideEditor();
            window.reset();
        }

        void idle() override { host.idle(); }
        void processBlock() override { host.process (blockSize); }
        void selectSnapshot (int snapshot) override { host.setParameter (snapshotIndex, normalisedSnapshot (snapshot)); }
        void setParameter (int index, float normalised) override { host.setParameter (index, normalised); }
        void answerReportsWith (std::function<void()> answer) override { host.answerReportsWith (std::move (answer)); }

        std::vector<float> getHostRecord() override
        {
            const auto record = host.getParameterRecord();
            return { record.begin(), record.end() };
        }

        int getReportsOnUnknownThreads() const override { return host.getReportsOnUnknownThreads(); }

        std::optional<ReportPaths> getReportPaths (int index) const override
        {
            const auto offGuiThread = host.getNumPerformEditsOffUiThread (index);
            // The GUI thread's share is the total less the calls from other threads: 5
            // performEdits with 2 off the GUI thread give 3 and 2.
            return ReportPaths { host.getNumPerformEdits (index) - offGuiThread, offGuiThread, host.getNumOutputParameterChanges (index) };
        }

    private:
        Vst3Host host { KOVA_VST3_BUNDLE, sampleRate, blockSize };
        int snapshotIndex = -1;
        juce::MemoryBlock streamBytes; // what the component writes around the chunk
        std::unique_ptr<HostWindow> window;
    };

    // Addresses parameters by id and in their own units, where the VST adapters use indices and
    // normalised values, so the parameter table translates in both directions.
    class Lv2FormatHost final : public FormatHost
    {
    public:
        ~Lv2FormatHost() override { hideEditor(); }

        juce::String getError() const override { return host.getError(); }

        juce::MemoryBlock save() override { return HostedStateDocument::fromLv2String (host.save()); }
        void restore (const juce::MemoryBlock& chunk) override { host.restoreFromAnyThread (HostedStateDocument::toLv2String (chunk)); }

        void showEditor() override
        {
            window = std::make_unique<HostWindow>();
            ui = std::make_unique<Lv2UiHost> (host.getInstanceHandle(), window->getWindowHandle());
        }

        void hideEditor() override
        {
            // The UI was built on the window's handle, so it has to go first.
            ui.reset();
            window.reset();
        }

        void idle() override
        {
            if (ui != nullptr)
                ui->idle();
        }

        void processBlock() override { host.run (blockSize); }
        // Sends the plain number: snapshot 5 goes out as 5.0, not as 5 / 11.
        void selectSnapshot (int snapshot) override { host.setParameterInNextRun ("snapshot_snap", (float) snapshot); }

        void setParameter (int index, float normalised) override
        {
            const auto& table = ParameterTable::shared();
            // On a linear range of 0 to 200, for example, a normalised 0.25 is sent as 50.
            host.setParameterInNextRun (table.getId (index), table.getRange (index).convertFrom0to1 (normalised));
        }

        void answerReportsWith (std::function<void()>) override {}

        std::vector<float> getHostRecord() override
        {
            const auto& table = ParameterTable::shared();
            // -1 lies outside 0..1, so a parameter not heard of yet can't be mistaken for one at
            // its minimum.
            std::vector<float> record ((size_t) ParameterTable::numParameters, -1.0f);

            // Ids that the table doesn't know give a negative index and are skipped.
            for (const auto& [id, value] : host.getHostsRecord())
                if (const auto index = table.indexOf (id); index >= 0)
                    record[(size_t) index] = table.getRange (index).convertTo0to1 (value);

            return record;
        }

    private:
        Lv2Host host;
        std::unique_ptr<HostWindow> window;
        std::unique_ptr<Lv2UiHost> ui;
    };
}

std::unique_ptr<FormatHost> FormatHost::create (Format format)
{
    switch (format)
    {
        case Format::vst2: return std::make_unique<Vst2FormatHost>();
        case Format::vst3: return std::make_unique<Vst3FormatHost>();
        case Format::lv2:  return std::make_unique<Lv2FormatHost>();
    }

    return nullptr;
}

void FormatHost::driveGuiThread()
{
    // The condition never holds, so the loop runs for its full 10 ms.
    runMessageLoopUntil ([] { return false; }, 10);
    idle();
}

// The thread starts inside the constructor. It is the last member declared, so the host reference,
// the stop flag and the counter are ready before its first block.
HostAudioThread::HostAudioThread (FormatHost& hostToRun)
    : host (hostToRun),
      thread ([this]
      {
          while (! stopping)
          {
              host.processBlock();
              // Counted after the block returns, so a count of n means n finished blocks.
              ++numBlocks;
              std::this_thread::sleep_for (std::chrono::milliseconds (10));
          }
      })
{
}

HostAudioThread::~HostAudioThread()
{
    stopping = true;
    // Waits for the current block and sleep to end, so the host must outlive this object.
    // Destroying the thread unjoined would terminate the process.
    thread.join();
}

HostWindow::HostWindow()
{
    setSize (1200, 800);
    // Creates the native window, without which there is no handle to embed an editor in.
    addToDesktop (0);
    setVisible (true);
}

std::unique_ptr<ScopedWindowManager> startWindowManagerForEditors()
{
    if (ScopedWindowManager::displayMayAlreadyBeOpen())
        return nullptr;

    auto manager = std::make_unique<ScopedWindowManager>();
    // The caller owns the manager and keeps it as long as editors are shown. One that didn't start
    // is destroyed here. The explicit move is needed because a conditional expression doesn't move
    // a local by itself.
    return manager->isRunning() ? std::move (manager) : nullptr;
}
