#include "HostedFormatHost.h"

#include "HostedStateChunk.h"
#include "HostedStateDocument.h"
#include "JuceHostSupport.h"
#include "Lv2Host.h"
#include "Lv2UiHost.h"
#include "Vst2Host.h"
#include "core/ParameterTable.h"
#include "gui/kit/ScopedWindowManager.h"
#include "support/MessageLoop.h"
#include "support/OpenEditor.h"

#include <mutex>

// The component and memory stream of the VST3 SDK that JUCE's hosting compiles.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

namespace
{
    constexpr int numSnapshots = 12;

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

    private:
        Vst2Host host { KOVA_VST2_PLUGIN_FILE };
        int snapshotIndex = -1;
        std::unique_ptr<HostWindow> window;
    };

    /** The VST3 through JUCE's hosting, but for the state: JUCE's hosting would order the state
        calls itself on its message thread, so they go to the plug-in's component directly. A
        parameter set on the GUI thread reaches the plug-in's IEditController::setParamNormalized
        at once; one set elsewhere reaches it from the GUI thread soon after, and the next
        block's parameter changes. */
    class Vst3FormatHost final : public FormatHost
    {
    public:
        Vst3FormatHost()
        {
            PluginLoader loader;
            instance = loader.createInstance (HostedFormat::vst3, error);

            if (instance == nullptr)
                return;

            snapshot = findParameter (*instance, "Snapshot");
            component = findComponent (*instance);

            if (snapshot == nullptr || component == nullptr)
            {
                error = "no Snapshot parameter or no IComponent";
                return;
            }

            streamBytes = saveStream();
            instance->setPlayHead (&playHead);
            instance->prepareToPlay (sampleRate, blockSize);
        }

        ~Vst3FormatHost() override
        {
            hideEditor();

            if (instance != nullptr)
                for (auto* parameter : instance->getParameters())
                    parameter->removeListener (&reports);

            if (error.isEmpty())
            {
                instance->releaseResources();
                instance->setPlayHead (nullptr);
            }
        }

        juce::String getError() const override { return error; }

        juce::MemoryBlock save() override { return findChunkWithin (saveStream()); }

        void restore (const juce::MemoryBlock& chunk) override
        {
            auto bytes = replaceChunkWithin (streamBytes, chunk);
            Steinberg::MemoryStream stream (bytes.getData(), (Steinberg::TSize) bytes.getSize());
            component->setState (&stream);
        }

        void restoreOnGuiThread (const juce::MemoryBlock& chunk) override
        {
            juce::MemoryBlock hostState;
            instance->getStateInformation (hostState);
            const auto changed = replacePluginChunk (HostedFormat::vst3, hostState, chunk);
            instance->setStateInformation (changed.getData(), (int) changed.getSize());
        }

        // The view sits in a window of the host's, as in the other formats: a window manager that
        // sizes a top-level window to the screen would otherwise trade sizes with the view for ever.
        void showEditor() override
        {
            editor = OpenEditor (instance->createEditorIfNeeded());

            if (editor != nullptr)
            {
                window = std::make_unique<HostWindow>();
                window->addAndMakeVisible (*editor);
            }
        }

        void hideEditor() override
        {
            editor.reset();
            window.reset();
        }
        void idle() override {}
        void processBlock() override { processEmptyBlock (*instance, buffer); }
        void selectSnapshot (int index) override { snapshot->setValue (normalisedSnapshot (index)); }
        void setParameter (int index, float normalised) override { instance->getParameters()[index]->setValue (normalised); }

        // JUCE's hosted parameters keep the host's side: a value set through them, or the plug-in's
        // performEdit, or what the edit controller gives after a state is restored.
        std::vector<float> getHostRecord() override
        {
            std::vector<float> record;

            for (const auto* parameter : instance->getParameters())
                record.push_back (parameter->getValue());

            return record;
        }

        void answerReportsWith (std::function<void()> answer) override
        {
            reports.set (std::move (answer));

            for (auto* parameter : instance->getParameters())
                parameter->addListener (&reports);
        }

    private:
        /** JUCE's hosting takes the plug-in's performEdit, beginEdit and endEdit on the plug-in's
            thread and tells the hosted parameter's listeners there. */
        class ReportListener final : public juce::AudioProcessorParameter::Listener
        {
        public:
            void set (std::function<void()> newAnswer)
            {
                const std::lock_guard<std::mutex> hold (lock);
                answer = std::move (newAnswer);
            }

            void parameterValueChanged (int, float) override { call(); }
            void parameterGestureChanged (int, bool) override { call(); }

        private:
            void call()
            {
                std::function<void()> toCall;

                {
                    const std::lock_guard<std::mutex> hold (lock);
                    toCall = answer;
                }

                if (toCall != nullptr)
                    toCall();
            }

            std::mutex lock;
            std::function<void()> answer;
        };

        static Steinberg::Vst::IComponent* findComponent (juce::AudioPluginInstance& plugin)
        {
            struct ComponentFinder : public juce::ExtensionsVisitor
            {
                void visitVST3Client (const VST3Client& client) override { found = client.getIComponentPtr(); }
                void* found = nullptr;
            } finder;

            plugin.getExtensions (finder);
            return static_cast<Steinberg::Vst::IComponent*> (finder.found);
        }

        juce::MemoryBlock saveStream()
        {
            Steinberg::MemoryStream stream;
            component->getState (&stream);
            return { stream.getData(), (size_t) stream.getSize() };
        }

        juce::String error;
        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::AudioProcessorParameter* snapshot = nullptr;
        Steinberg::Vst::IComponent* component = nullptr;
        juce::MemoryBlock streamBytes; // what the component writes around the chunk
        TestPlayHead playHead;
        juce::AudioBuffer<float> buffer { 2, blockSize };
        std::unique_ptr<HostWindow> window;
        OpenEditor editor; // closed before its window goes
        ReportListener reports;
    };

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
            ui.reset();
            window.reset();
        }

        void idle() override
        {
            if (ui != nullptr)
                ui->idle();
        }

        void processBlock() override { host.run (blockSize); }
        void selectSnapshot (int snapshot) override { host.setParameterInNextRun ("snapshot_snap", (float) snapshot); }

        void setParameter (int index, float normalised) override
        {
            const auto& table = ParameterTable::shared();
            host.setParameterInNextRun (table.getId (index), table.getRange (index).convertFrom0to1 (normalised));
        }

        void answerReportsWith (std::function<void()>) override {}

        std::vector<float> getHostRecord() override
        {
            const auto& table = ParameterTable::shared();
            std::vector<float> record ((size_t) ParameterTable::numParameters, -1.0f);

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
    runMessageLoopUntil ([] { return false; }, 10);
    idle();
}

HostWindow::HostWindow()
{
    setSize (1200, 800);
    addToDesktop (0);
    setVisible (true);
}

std::unique_ptr<ScopedWindowManager> startWindowManagerForEditors()
{
    if (ScopedWindowManager::displayMayAlreadyBeOpen())
        return nullptr;

    auto manager = std::make_unique<ScopedWindowManager>();
    return manager->isRunning() ? std::move (manager) : nullptr;
}
