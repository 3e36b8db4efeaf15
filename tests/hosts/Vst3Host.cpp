/*
 * Loads a VST3 bundle's Linux module, creates its component and controller, and drives them as a
 * host would: parameter sets, audio blocks, state and an X11 editor. Vst3Host's methods go through
 * Impl, which is also the component handler the plug-in reports to. A set lands in the record,
 * then in the next block's input, on the controller, or both; performEdit, output changes and a
 * restart with changed values flow back into that record. No lock is held while the plug-in or a
 * caller's answer runs. The plug-in's descriptors and timers are served only from idle(), so it
 * has to be called repeatedly.
 */
#include "Vst3Host.h"

#include "KnownThreads.h"

#include <juce_core/juce_core.h>

// The SDK's interfaces as JUCE bundles them; the interface ids, the memory stream and the SDK's
// host application (IMessage and IAttributeList for the plug-in) are compiled with JUCE's own
// VST3 hosting in this binary. The host application's header goes first: JUCE's header ends by
// undefining the SDK's class macros that it uses.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wzero-as-null-pointer-constant", "-Wextra-semi",
                                     "-Wunused-parameter", "-Wsign-conversion", "-Wconversion", "-Wundef", "-Wextra")
#include <public.sdk/source/vst/hosting/hostclasses.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unordered_map>

using namespace Steinberg;

namespace
{
    // Compares the ids' bytes: a TUID is a plain array, so == on two of them would compare
    // addresses.
    bool isInterface (const TUID queried, const FUID& interfaceId)
    {
        return FUnknownPrivate::iidEqual (queried, interfaceId);
    }

    /** The COM methods of an object the host owns and lends the plug-in for a call or for the
        host's lifetime: the plug-in's references neither keep it alive nor free it. */
    template <typename Interface>
    class HostOwned : public Interface
    {
    public:
        // Answers for the one interface and for FUnknown. No reference is added for the pointer
        // handed out, since the counts below are constants.
        tresult PLUGIN_API queryInterface (const TUID queried, void** object) override
        {
            if (isInterface (queried, Interface::iid) || isInterface (queried, FUnknown::iid))
            {
                *object = static_cast<Interface*> (this);
                return kResultOk;
            }

            *object = nullptr;
            return kNoInterface;
        }

        // The count never reaches zero, so a smart pointer of the plug-in's that lets go of the
        // object has no effect on it.
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }
    };

    //==============================================================================
    /** One parameter's points within a block; room for as many as a block of a test has. */
    class ParameterQueue final : public HostOwned<Vst::IParamValueQueue>
    {
    public:
        // Makes the queue ready for another parameter without allocating. The old points stay in
        // the array, but numPoints = 0 puts them out of reach of getPoint().
        void reset (Vst::ParamID newId) noexcept
        {
            id = newId;
            numPoints = 0;
        }

        Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override { return numPoints; }

        tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value) override
        {
            if (index < 0 || index >= numPoints)
                return kResultFalse;

            sampleOffset = points[(size_t) index].offset;
            value = points[(size_t) index].value;
            return kResultOk;
        }

        // Gives back in index the slot the value went to. With (0, 0.3) as the last point, adding
        // (0, 0.6) leaves one point of 0.6 and the same index; adding (64, 0.6) makes a second
        // one. A full queue refuses the point and leaves index untouched.
        tresult PLUGIN_API addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index) override
        {
            // A point at the offset of the last one replaces it; points come in time order.
            if (numPoints > 0 && points[(size_t) numPoints - 1].offset == sampleOffset)
            {
                points[(size_t) numPoints - 1].value = value;
                index = numPoints - 1;
                return kResultOk;
            }

            if (numPoints == (int32) points.size())
                return kResultFalse;

            points[(size_t) numPoints] = { sampleOffset, value };
            index = numPoints++;
            return kResultOk;
        }

    private:
        struct Point
        {
            int32 offset = 0;
            Vst::ParamValue value = 0.0;
        };

        Vst::ParamID id = 0;
        // A fixed array, so adding a point on the audio thread never allocates; the 17th distinct
        // point is refused.
        std::array<Point, 16> points {};
        int32 numPoints = 0;
    };

    /** The parameter changes of one block, in either direction; allocated up front, so that the
        audio thread only fills them. */
    class ParameterChanges final : public HostOwned<Vst::IParameterChanges>
    {
    public:
        // The vector never grows after this, so the queue pointers handed to the plug-in stay
        // valid. mapParameters() passes the parameter count, which leaves room for one queue per
        // parameter.
        explicit ParameterChanges (size_t capacity) : queues (capacity) {}

        // Only the count goes back to zero; a queue is emptied when addParameterData() hands it
        // out again.
        void clear() noexcept { numUsed = 0; }

        int32 PLUGIN_API getParameterCount() override { return numUsed; }

        Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
        {
            return index >= 0 && index < numUsed ? &queues[(size_t) index] : nullptr;
        }

        // Looks for the id among the queues in use before it takes a new one, so a parameter has
        // one queue per block however often it is added. Returns null, with index untouched, once
        // every queue is taken.
        Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override
        {
            for (int32 i = 0; i < numUsed; ++i)
            {
                if (queues[(size_t) i].getParameterId() == id)
                {
                    index = i;
                    return &queues[(size_t) i];
                }
            }

            if (numUsed == (int32) queues.size())
                return nullptr;

            index = numUsed++;
            // The queue may still hold an earlier block's id and points, so it is reset before the
            // caller sees it.
            queues[(size_t) index].reset (id);
            return &queues[(size_t) index];
        }

    private:
        std::vector<ParameterQueue> queues;
        int32 numUsed = 0;
    };

    /** A block's events, in either direction. */
    class EventList final : public HostOwned<Vst::IEventList>
    {
    public:
        // Room is taken once here, and clear() keeps it, so a block's events need no allocation.
        EventList() { events.reserve (1024); }

        void clear() noexcept { events.clear(); }

        int32 PLUGIN_API getEventCount() override { return (int32) events.size(); }

        tresult PLUGIN_API getEvent (int32 index, Vst::Event& event) override
        {
            if (index < 0 || index >= getEventCount())
                return kResultFalse;

            event = events[(size_t) index];
            return kResultOk;
        }

        tresult PLUGIN_API addEvent (Vst::Event& event) override
        {
            // Refusing at capacity is what keeps push_back from reallocating on the audio thread;
            // further events of that block are turned down with kResultFalse.
            if (events.size() == events.capacity())
                return kResultFalse;

            events.push_back (event);
            return kResultOk;
        }

    private:
        std::vector<Vst::Event> events;
    };

    //==============================================================================
    class TestHostApplication final : public Vst::HostApplication
    {
    public:
        tresult PLUGIN_API getName (Vst::String128 name) override
        {
            const std::u16string text = u"KOVA Test Host";
            std::copy (text.begin(), text.end(), name);
            // std::copy leaves out the terminator, so it is written separately. The 14 characters
            // and the zero fit well within String128.
            name[text.size()] = 0;
            return kResultOk;
        }
    };

    /** The frame around the plug-in's view, which also hands the plug-in the host's run loop:
        the file descriptors and timers the plug-in registers are served by runOnce() on the
        host's GUI thread. */
    class RunLoopFrame final : public IPlugFrame, public Linux::IRunLoop
    {
    public:
        // A plain pointer that holds no reference. It must be set before the view is attached, or
        // resizeView() would reject a request made from inside attached().
        void setView (IPlugView* newView) noexcept { view = newView; }

        // The object has two interface bases at different addresses, so each id needs its own
        // cast. Both bases derive from FUnknown, and that id always gets the IPlugFrame side, so
        // the object has one identity.
        tresult PLUGIN_API queryInterface (const TUID queried, void** object) override
        {
            if (isInterface (queried, IPlugFrame::iid) || isInterface (queried, FUnknown::iid))
                *object = static_cast<IPlugFrame*> (this);
            else if (isInterface (queried, Linux::IRunLoop::iid))
                *object = static_cast<Linux::IRunLoop*> (this);
            else
                *object = nullptr;

            return *object != nullptr ? kResultOk : kNoInterface;
        }

        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

        // A host confirms the size the view asks for.
        tresult PLUGIN_API resizeView (IPlugView* resized, ViewRect* newSize) override
        {
            if (resized == nullptr || resized != view || newSize == nullptr)
                return kInvalidArgument;

            // A view may ask for a size again from inside onSize(). The nested request is
            // confirmed without another onSize(), which would otherwise recurse without end.
            if (! inOnSize)
            {
                inOnSize = true;
                resized->onSize (newSize);
                inOnSize = false;
            }

            return kResultTrue;
        }

        tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
        {
            if (handler == nullptr)
                return kInvalidArgument;

            const std::lock_guard<std::mutex> hold (lock);
            // Adds an entry per call, so one handler may watch several descriptors and one
            // descriptor may have several handlers.
            handlers.push_back ({ fd, handler });
            return kResultTrue;
        }

        tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
        {
            const std::lock_guard<std::mutex> hold (lock);
            // Removes the handler from every descriptor it was registered for. An unknown handler
            // removes nothing and still gets kResultTrue.
            handlers.erase (std::remove_if (handlers.begin(), handlers.end(), [handler] (const auto& h) { return h.handler == handler; }),
                            handlers.end());
            return kResultTrue;
        }

        tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override
        {
            // An interval of zero is refused, as such a timer would be due at every runOnce().
            if (handler == nullptr || milliseconds == 0)
                return kInvalidArgument;

            const std::lock_guard<std::mutex> hold (lock);
            const auto interval = std::chrono::milliseconds (milliseconds);
            // The first call comes one full interval after registration, not at the next
            // runOnce().
            timers.push_back ({ handler, interval, Clock::now() + interval });
            return kResultTrue;
        }

        tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
        {
            const std::lock_guard<std::mutex> hold (lock);
            timers.erase (std::remove_if (timers.begin(), timers.end(), [handler] (const auto& t) { return t.handler == handler; }),
                          timers.end());
            return kResultTrue;
        }

        /** Serves each descriptor that is readable now, then each timer that is due. A handler may
            register and unregister others from its callback (JUCE's wrapper moves all its
            descriptors so): each is called only while it is still registered. */
        void runOnce()
        {
            // Both helpers return copies and have released the lock by the time a handler runs. A
            // handler that registers or unregisters takes the same non-recursive mutex, so holding
            // it here would deadlock, and iterating over the live vector would break when it
            // changes.
            for (const auto fd : readableDescriptors())
                for (auto* handler : handlersOf (fd))
                    if (isRegistered (fd, handler))
                        handler->onFDIsSet (fd);

            // dueTimers() has already set the next due times, so a timer that unregisters itself
            // in onTimer() leaves nothing to update afterwards.
            for (auto* timer : dueTimers())
                if (isRegistered (timer))
                    timer->onTimer();
        }

    private:
        using Clock = std::chrono::steady_clock;

        struct Registration
        {
            Linux::FileDescriptor fd;
            Linux::IEventHandler* handler;
        };

        struct Timer
        {
            Linux::ITimerHandler* handler;
            Clock::duration interval;
            Clock::time_point due;
        };

        std::vector<Linux::FileDescriptor> readableDescriptors() const
        {
            std::vector<pollfd> polled;

            {
                const std::lock_guard<std::mutex> hold (lock);

                // A descriptor with two handlers is polled once. Listed twice, it would come back
                // twice as readable, and runOnce() would call both handlers twice.
                for (const auto& registration : handlers)
                    if (std::none_of (polled.begin(), polled.end(), [&] (const pollfd& p) { return p.fd == registration.fd; }))
                        polled.push_back ({ registration.fd, POLLIN, 0 });
            }

            std::vector<Linux::FileDescriptor> readable;

            // The timeout of 0 makes poll() return at once, so the GUI thread never waits here.
            // With nothing ready, or on an error, no descriptor is served this time and the timers
            // still get their turn.
            if (polled.empty() || poll (polled.data(), (nfds_t) polled.size(), 0) <= 0)
                return readable;

            for (const auto& p : polled)
                if ((p.revents & POLLIN) != 0)
                    readable.push_back (p.fd);

            return readable;
        }

        std::vector<Linux::IEventHandler*> handlersOf (Linux::FileDescriptor fd) const
        {
            const std::lock_guard<std::mutex> hold (lock);
            std::vector<Linux::IEventHandler*> found;

            for (const auto& registration : handlers)
                if (registration.fd == fd)
                    found.push_back (registration.handler);

            return found;
        }

        bool isRegistered (Linux::FileDescriptor fd, Linux::IEventHandler* handler) const
        {
            const std::lock_guard<std::mutex> hold (lock);
            return std::any_of (handlers.begin(), handlers.end(), [&] (const auto& h) { return h.fd == fd && h.handler == handler; });
        }

        bool isRegistered (Linux::ITimerHandler* handler) const
        {
            const std::lock_guard<std::mutex> hold (lock);
            return std::any_of (timers.begin(), timers.end(), [&] (const auto& t) { return t.handler == handler; });
        }

        // Collects the timers that are due and moves each on before its callback runs. The next
        // time counts from now, not from the missed one: a 20 ms timer due at 100 and seen at 150
        // is called once and is next due at 170, with no burst to catch up.
        std::vector<Linux::ITimerHandler*> dueTimers()
        {
            const std::lock_guard<std::mutex> hold (lock);
            const auto now = Clock::now();
            std::vector<Linux::ITimerHandler*> due;

            for (auto& timer : timers)
            {
                if (timer.due <= now)
                {
                    due.push_back (timer.handler);
                    timer.due = now + timer.interval;
                }
            }

            return due;
        }

        // Borrowed from Impl, which holds the reference; null while no view is attached or being
        // attached.
        IPlugView* view = nullptr;
        bool inOnSize = false;

        mutable std::mutex lock; // the plug-in registers on whichever thread runs its messages
        std::vector<Registration> handlers;
        std::vector<Timer> timers;
    };

    // Builds the binary's path from the bundle's own name: "plugins/Kova.vst3/" gives
    // "plugins/Kova.vst3/Contents/x86_64-linux/Kova.so".
    std::filesystem::path findModuleBinary (const std::string& bundlePath)
    {
        auto bundle = std::filesystem::path (bundlePath).lexically_normal();

        // A trailing slash leaves an empty last component, and the stem taken below would then be
        // empty too.
        if (bundle.filename().empty())
            bundle = bundle.parent_path();

        return bundle / "Contents" / "x86_64-linux" / bundle.stem().concat (".so");
    }

    std::string toAscii (const Vst::String128 text)
    {
        std::string result;

        for (size_t i = 0; i < 128 && text[i] != 0; ++i)
            result.push_back (text[i] < 128 ? (char) text[i] : '?');

        return result;
    }
}

//==============================================================================
struct Vst3Host::Impl final : public HostOwned<Vst::IComponentHandler>
{
    // Each stage runs only if the one before it succeeded. A failure leaves its reason in error
    // and the later members null or empty, which the destructor copes with.
    Impl (const std::string& bundlePath, double sampleRateToUse, int maxBlockSizeToUse)
        : sampleRate (sampleRateToUse), maxBlockSize (maxBlockSizeToUse)
    {
        // Noted before the module loads, so that reports the plug-in makes on this thread during
        // setup count as coming from a known one.
        knownThreads.noteThisThread();

        if (loadModule (findModuleBinary (bundlePath)) && createComponentAndController())
        {
            connectAndSync();
            prepareProcessing();
        }
    }

    ~Impl()
    {
        // The view goes before the controller that created it is terminated, and before tearDown()
        // unloads the code it runs on.
        hideEditor();
        tearDown();
    }

    //==============================================================================
    bool loadModule (const std::filesystem::path& binary)
    {
        // RTLD_NOW makes an unresolved symbol fail here, with a reason, instead of at its first
        // call. RTLD_LOCAL keeps the plug-in's symbols from being used by libraries loaded after
        // it.
        library = dlopen (binary.c_str(), RTLD_NOW | RTLD_LOCAL);

        if (library == nullptr)
        {
            // dlerror() may return null, from which no std::string can be made.
            const char* reason = dlerror();
            return fail (reason != nullptr ? reason : "dlopen failed");
        }

        using ModuleEntry = bool (PLUGIN_API*) (void*);
        using GetPluginFactory = IPluginFactory* (PLUGIN_API*) ();

        // The module's entry is optional, but a module that has one must be entered first.
        if (const auto entry = reinterpret_cast<ModuleEntry> (dlsym (library, "ModuleEntry")))
        {
            if (! entry (library))
                return fail ("ModuleEntry failed");

            // Set only after the entry succeeded, since tearDown() calls ModuleExit on the
            // strength of it.
            moduleEntered = true;
        }

        const auto getFactory = reinterpret_cast<GetPluginFactory> (dlsym (library, "GetPluginFactory"));

        if (getFactory == nullptr)
            return fail ("no GetPluginFactory");

        // The false adopts the reference that GetPluginFactory already returns; adding another
        // would leave the factory unreleased.
        factory = IPtr<IPluginFactory> (getFactory(), false);
        return factory != nullptr || fail ("GetPluginFactory returned no factory");
    }

    bool createComponentAndController()
    {
        PClassInfo info {};
        bool found = false;

        // Stops at the first audio effect class. The loop ends before another getClassInfo() call,
        // so info still describes the match and its cid can be used below.
        for (int32 i = 0; i < factory->countClasses() && ! found; ++i)
            found = factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0;

        if (! found)
            return fail ("the factory has no audio effect class");

        component = createInstance<Vst::IComponent> (info.cid);

        if (component == nullptr || component->initialize (hostApplication) != kResultOk)
            return fail ("the component could not be created or initialised");

        TUID controllerId {};

        // The controller has to be a class of its own that the factory can create; a component
        // that names none ends the setup here.
        if (component->getControllerClassId (controllerId) != kResultOk)
            return fail ("the component names no controller");

        controller = createInstance<Vst::IEditController> (controllerId);

        if (controller == nullptr || controller->initialize (hostApplication) != kResultOk)
            return fail ("the controller could not be created or initialised");

        // Asks the component for a further interface of the same object, and is null if it has
        // none. It holds a reference, which tearDown() drops before it terminates the component.
        processor = FUnknownPtr<Vst::IAudioProcessor> (component);
        return processor != nullptr || fail ("the component is no IAudioProcessor");
    }

    // Creates an object of the class and asks for it as Interface. The factory returns it with a
    // reference, which the pointer adopts; a refusal gives a null pointer for the caller to
    // report.
    template <typename Interface>
    IPtr<Interface> createInstance (const TUID classId)
    {
        Interface* created = nullptr;

        if (factory->createInstance (classId, Interface::iid, reinterpret_cast<void**> (&created)) != kResultOk)
            return {};

        return IPtr<Interface> (created, false);
    }

    /** Connects the two halves both ways, hands the controller the host's component handler and
        the component's state, and reads what the controller then holds. */
    void connectAndSync()
    {
        // Connection points are optional: if either half lacks one, neither is connected and the
        // setup goes on.
        componentConnection = FUnknownPtr<Vst::IConnectionPoint> (component);
        controllerConnection = FUnknownPtr<Vst::IConnectionPoint> (controller);

        if (componentConnection != nullptr && controllerConnection != nullptr)
        {
            componentConnection->connect (controllerConnection);
            controllerConnection->connect (componentConnection);
        }

        // Has to come before the handler is set. performEdit() looks ids up in this map and writes
        // to vectors sized here, so an edit reported earlier would find no index and be missed.
        mapParameters();
        controller->setComponentHandler (this);

        MemoryStream stream;

        if (component->getState (&stream) == kResultOk)
        {
            // getState() left the position at the end of what it wrote, and the controller would
            // find nothing to read from there.
            stream.seek (0, IBStream::kIBSeekSet, nullptr);
            controller->setComponentState (&stream);
        }

        // Comes last, so that the record starts from the values the controller took from the
        // component's state.
        readRecordFromController();
    }

    void mapParameters()
    {
        // A negative count is taken as none, as it is cast to size_t below.
        const auto count = std::max (0, (int) controller->getParameterCount());

        for (int32 index = 0; index < count; ++index)
        {
            Vst::ParameterInfo info {};
            controller->getParameterInfo (index, info);
            ids.push_back (info.id);
            titles.push_back (toAscii (info.title));
            // The host counts parameters in the controller's order, while the plug-in reports by
            // id; this map leads from the one to the other. Should two parameters share an id, the
            // later index is kept.
            indexOfId[info.id] = index;
        }

        // These vectors run parallel to ids, so an index that passes isIndex() is valid in each of
        // them.
        record.assign ((size_t) count, 0.0);
        performEdits.assign ((size_t) count, 0);
        performEditsOffUiThread.assign ((size_t) count, 0);
        outputChanges.assign ((size_t) count, 0);
        // setParameter() keeps at most one entry per id, so the list never outgrows this and the
        // UI thread doesn't allocate while it holds pendingLock.
        pending.reserve ((size_t) count);
        inputChanges = std::make_unique<ParameterChanges> ((size_t) count);
        outputChangesOfBlock = std::make_unique<ParameterChanges> ((size_t) count);
    }

    // The order is part of the interface: the processor learns the rate and the largest block
    // while inactive, then the buses are switched on, then the component, then processing.
    void prepareProcessing()
    {
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maxBlockSize, sampleRate };

        if (processor->canProcessSampleSize (Vst::kSample32) != kResultTrue || processor->setupProcessing (setup) != kResultOk)
        {
            fail ("the processor takes no 32-bit realtime processing");
            return;
        }

        makeAudioBuses (Vst::kInput, inputs);
        makeAudioBuses (Vst::kOutput, outputs);
        activateBuses (true);
        component->setActive (true);
        processor->setProcessing (true);
        // Set after the last step, so tearDown() leaves the processor alone if the setup above was
        // refused.
        processing = true;
    }

    /** Every audio bus of a direction, its channels held by the host. */
    struct AudioBuses
    {
        // The three levels point into one another: buffers hold addresses of the arrays in
        // pointers, which hold addresses of the samples in channels. They are built once and must
        // not be resized while the plug-in uses them.
        std::vector<std::vector<float>> channels;
        std::vector<std::vector<float*>> pointers;
        std::vector<Vst::AudioBusBuffers> buffers;
    };

    // Lays the channels of all buses out in one row, then deals them out. Buses of 2 and 1
    // channels make three vectors: the first bus points to 0 and 1, the second to 2.
    void makeAudioBuses (Vst::BusDirection direction, AudioBuses& buses)
    {
        std::vector<int32> channelsOfBus;

        for (int32 bus = 0; bus < component->getBusCount (Vst::kAudio, direction); ++bus)
        {
            Vst::BusInfo info {};
            component->getBusInfo (Vst::kAudio, direction, bus, info);
            channelsOfBus.push_back (std::max (0, (int) info.channelCount));
        }

        for (const auto numChannels : channelsOfBus)
            for (int32 channel = 0; channel < numChannels; ++channel)
                buses.channels.emplace_back ((size_t) maxBlockSize, 0.0f);

        // Taken once every channel exists, as adding to the vector could invalidate the iterator.
        auto channel = buses.channels.begin();

        for (const auto numChannels : channelsOfBus)
        {
            auto& pointers = buses.pointers.emplace_back();

            for (int32 i = 0; i < numChannels; ++i)
                pointers.push_back ((channel++)->data());
        }

        for (auto& pointers : buses.pointers)
        {
            Vst::AudioBusBuffers buffers {};
            buffers.numChannels = (int32) pointers.size();
            // The array's address is read only now that the bus has all its pointers; adding one
            // more could have moved it.
            buffers.channelBuffers32 = pointers.data();
            buses.buffers.push_back (buffers);
        }
    }

    // Goes through audio and event buses both ways, so the same call switches everything on before
    // processing and off after it.
    void activateBuses (bool active)
    {
        for (const auto& [type, direction] : { std::pair (Vst::kAudio, Vst::kInput), std::pair (Vst::kAudio, Vst::kOutput),
                                              std::pair (Vst::kEvent, Vst::kInput), std::pair (Vst::kEvent, Vst::kOutput) })
            for (int32 bus = 0; bus < component->getBusCount (type, direction); ++bus)
                component->activateBus (type, direction, bus, active);
    }

    // Undoes the setup in reverse. It also serves a host whose setup stopped halfway, so each step
    // first checks that there is something to undo.
    void tearDown()
    {
        if (processing)
        {
            processor->setProcessing (false);
            component->setActive (false);
            activateBuses (false);
            processing = false;
        }

        // From here on the controller has no handler to report to, so the steps that follow don't
        // reach this object through it.
        if (controller != nullptr)
            controller->setComponentHandler (nullptr);

        if (componentConnection != nullptr && controllerConnection != nullptr)
        {
            controllerConnection->disconnect (componentConnection);
            componentConnection->disconnect (controllerConnection);
        }

        // These are references to the two objects about to be terminated, so they are dropped
        // first.
        componentConnection = nullptr;
        controllerConnection = nullptr;
        processor = nullptr;

        if (controller != nullptr)
            controller->terminate();

        if (component != nullptr)
            component->terminate();

        // Every pointer into the module has to be released before dlclose(), because the code that
        // release() runs is in the library.
        controller = nullptr;
        component = nullptr;
        factory = nullptr;

        if (library != nullptr)
        {
            using ModuleExit = bool (PLUGIN_API*) ();

            // Called only if ModuleEntry was called and succeeded, so the two stay paired.
            if (const auto exit = reinterpret_cast<ModuleExit> (dlsym (library, "ModuleExit")); exit != nullptr && moduleEntered)
                exit();

            dlclose (library);
            library = nullptr;
        }
    }

    // Keeps the first reason, which is the cause; later ones would only be consequences. It
    // returns false so that a caller can write "return fail (...)" or "condition || fail (...)".
    bool fail (const std::string& reason)
    {
        if (error.empty())
            error = reason;

        return false;
    }

    //==============================================================================
    int indexOf (Vst::ParamID id) const
    {
        // find() leaves the map unchanged, so several threads may look ids up at once without a
        // lock. An id the controller never listed gives -1.
        const auto found = indexOfId.find (id);
        return found != indexOfId.end() ? found->second : -1;
    }

    bool isIndex (int index) const noexcept { return index >= 0 && (size_t) index < ids.size(); }

    void readRecordFromController()
    {
        // The values are gathered before the lock is taken, because getParamNormalized() runs
        // plug-in code that may report back, and performEdit() needs recordLock. The record is
        // then replaced as a whole, so a reader never sees half of it.
        std::vector<double> values;

        for (const auto id : ids)
            values.push_back (controller->getParamNormalized (id));

        const std::lock_guard<std::mutex> hold (recordLock);
        record = std::move (values);
    }

    /** Where a set of the host's goes: the controller, the next block's input, or both. */
    enum class SetPath { both, nextBlock, controller };

    void setParameter (int index, double value, SetPath path = SetPath::both)
    {
        if (! isIndex (index))
            return;

        const auto id = ids[(size_t) index];

        {
            // Recorded before the plug-in hears of it. If the host sets 0.6 and the plug-in
            // answers with performEdit (0.2) from inside the call, the record ends at 0.2, as the
            // plug-in does; recorded afterwards, 0.6 would overwrite it.
            const std::lock_guard<std::mutex> hold (recordLock);
            record[(size_t) index] = value;
        }

        if (path != SetPath::controller)
        {
            const std::lock_guard<std::mutex> hold (pendingLock);
            // A later set replaces one still waiting: 0.2 and then 0.7 before the next block reach
            // the plug-in as the single value 0.7.
            const auto queued = std::find_if (pending.begin(), pending.end(), [id] (const auto& change) { return change.first == id; });

            if (queued != pending.end())
                queued->second = value;
            else
                pending.emplace_back (id, value);
        }

        // Unlocked: the plug-in may report from inside the call.
        if (path != SetPath::nextBlock)
        {
            knownThreads.noteThisThread();
            controller->setParamNormalized (id, value);
        }
    }

    //==============================================================================
    void process (int numSamples)
    {
        knownThreads.noteThisThread();
        // The channel buffers hold maxBlockSize samples, so that is the most a block may ask for:
        // with 512, a request for 600 is cut to 512 and one for -5 becomes 0.
        numSamples = std::clamp (numSamples, 0, maxBlockSize);
        takePendingChanges();
        // Cleared here, not after the block, so that the plug-in starts with empty outputs.
        outputChangesOfBlock->clear();
        outputEvents.clear();

        // Clears the full length and not just numSamples, so a short block leaves none of an
        // earlier one's samples behind it.
        for (auto& channel : outputs.channels)
            std::fill (channel.begin(), channel.end(), 0.0f);

        updateContext();

        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = numSamples;
        data.numInputs = (int32) inputs.buffers.size();
        data.numOutputs = (int32) outputs.buffers.size();
        data.inputs = inputs.buffers.data();
        data.outputs = outputs.buffers.data();
        data.inputParameterChanges = inputChanges.get();
        data.outputParameterChanges = outputChangesOfBlock.get();
        data.inputEvents = &inputEvents;
        data.outputEvents = &outputEvents;
        data.processContext = &context;

        processor->process (data);
        // The position moves on only after the call, since the context tells the plug-in where the
        // block starts.
        advanceTransport (numSamples);
        readOutputChanges();
    }

    // Moves what setParameter() queued into the block's input, at offset 0, so that it holds from
    // the first sample. The lock is held just for the copying, and clear() keeps the list's
    // reserved room.
    void takePendingChanges()
    {
        inputChanges->clear();
        const std::lock_guard<std::mutex> hold (pendingLock);

        for (const auto& [id, value] : pending)
        {
            int32 index = 0;

            if (auto* queue = inputChanges->addParameterData (id, index))
                queue->addPoint (0, value, index);
        }

        pending.clear();
    }

    // Takes the last point of each queue as the value the parameter has at the end of the block:
    // (0, 0.1) and (200, 0.4) record 0.4. That counts as one output change, however many points
    // there were.
    void readOutputChanges()
    {
        for (int32 i = 0; i < outputChangesOfBlock->getParameterCount(); ++i)
        {
            auto* queue = outputChangesOfBlock->getParameterData (i);
            int32 offset = 0;
            Vst::ParamValue value = 0.0;

            if (queue == nullptr || queue->getPointCount() <= 0 || queue->getPoint (queue->getPointCount() - 1, offset, value) != kResultOk)
                continue;

            const auto index = indexOf (queue->getParameterId());

            if (index < 0)
                continue;

            {
                const std::lock_guard<std::mutex> hold (recordLock);
                record[(size_t) index] = value;
                ++outputChanges[(size_t) index];
            }

            // Called after recordLock is released, as it takes that lock itself. These changes
            // bypass takeReport(), so getNumCalls() doesn't count them.
            answerReport();
            answerValue (index, value);
        }
    }

    void updateContext()
    {
        context.state = Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid
                      | Vst::ProcessContext::kProjectTimeMusicValid | Vst::ProcessContext::kBarPositionValid
                      | (playing ? (uint32) Vst::ProcessContext::kPlaying : 0u);
        context.sampleRate = sampleRate;
        context.tempo = tempo;
        context.timeSigNumerator = 4;
        context.timeSigDenominator = 4;
        // The start of the bar in quarter notes, four to a bar in 4/4: a position of 9.5 gives
        // floor (2.375) * 4 = 8.
        context.barPositionMusic = std::floor (context.projectTimeMusic / 4.0) * 4.0;
    }

    void advanceTransport (int numSamples)
    {
        // While stopped, the position stays where it is, and playing again carries on from there.
        if (! playing)
            return;

        context.projectTimeSamples += numSamples;
        // Samples to seconds to quarter notes: 480 samples at 48000 Hz are 0.01 s, which at 120
        // BPM is 0.02. sampleRate is a double, so the division keeps its fraction.
        context.projectTimeMusic += numSamples / sampleRate * tempo / 60.0;
    }

    //==============================================================================
    // IComponentHandler, on whichever thread the plug-in calls.
    tresult PLUGIN_API beginEdit (Vst::ParamID) override { return takeReport (Call::beginEdit); }
    tresult PLUGIN_API endEdit (Vst::ParamID) override { return takeReport (Call::endEdit); }

    // Writes the value down before any answer is called, so an answer that reads the record finds
    // it there. An id without an index is still counted as a call, but changes no value and gets
    // no value answer.
    tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override
    {
        const auto index = indexOf (id);

        if (index >= 0)
        {
            const std::lock_guard<std::mutex> hold (recordLock);
            record[(size_t) index] = value;
            ++performEdits[(size_t) index];

            if (std::this_thread::get_id() != uiThread)
                ++performEditsOffUiThread[(size_t) index];
        }

        // Outside the block above, because takeReport() locks recordLock too and the mutex is not
        // recursive.
        takeReport (Call::performEdit);

        if (index >= 0)
            answerValue (index, value);

        return kResultOk;
    }

    // Ardour reads every value again when the plug-in says they changed (a restore's, which JUCE's
    // wrapper reports this way from setComponentState).
    tresult PLUGIN_API restartComponent (int32 flags) override
    {
        takeReport (Call::restartComponent);

        // flags is a bit set, so other bits may come along. Without this one the call is only
        // counted and answered.
        if ((flags & Vst::kParamValuesChanged) != 0)
            readRecordFromController();

        return kResultOk;
    }

    tresult takeReport (Call call)
    {
        // Counts reports from threads the host didn't note before calling in, such as one the
        // plug-in started itself.
        if (! knownThreads.containsThisThread())
            ++reportsOnUnknownThreads;

        {
            const std::lock_guard<std::mutex> hold (recordLock);
            // The enumerator is the index, so the values of Call have to stay below the size of
            // calls, which is 4.
            ++calls[(size_t) call];
        }

        answerReport();
        return kResultOk;
    }

    // The answers are called unlocked: they may call the plug-in.
    void answerReport()
    {
        // Runs a copy, so answerReportsWith() may replace the answer on another thread, or from
        // inside the answer itself, without destroying the function being run.
        std::function<void()> toCall;

        {
            const std::lock_guard<std::mutex> hold (recordLock);
            toCall = reportAnswer;
        }

        if (toCall != nullptr)
            toCall();
    }

    void answerValue (int index, double value)
    {
        // Copied for the same reason as in answerReport(); the value is passed along, so the
        // answer need not read the record, which may have moved on.
        std::function<void (int, double)> toCall;

        {
            const std::lock_guard<std::mutex> hold (recordLock);
            toCall = valueAnswer;
        }

        if (toCall != nullptr)
            toCall (index, value);
    }

    //==============================================================================
    bool showEditor (std::uintptr_t parentWindow)
    {
        // A view that is already up stays in its window; parentWindow is ignored then.
        if (view != nullptr)
            return true;

        knownThreads.noteThisThread();
        IPtr<IPlugView> created (controller->createView (Vst::ViewType::kEditor), false);

        if (created == nullptr || created->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
            return false;

        // The frame is in place before attached(), because the view may ask it for the run loop or
        // a new size from inside that call.
        frame.setView (created);
        created->setFrame (&frame);

        if (created->attached (reinterpret_cast<void*> (parentWindow), kPlatformTypeX11EmbedWindowID) != kResultOk)
        {
            // Takes the frame back from a view that didn't attach; created then drops its
            // reference on return.
            created->setFrame (nullptr);
            frame.setView (nullptr);
            return false;
        }

        // Stored only once attached, so isEditorShown() is never true for a view that was refused.
        view = created;
        return true;
    }

    // The reverse of showEditor(): the view leaves the window while it still has its frame, then
    // loses the frame, then the host's reference. Without a view it does nothing, so it may be
    // called twice.
    void hideEditor()
    {
        if (view == nullptr)
            return;

        knownThreads.noteThisThread();
        view->removed();
        view->setFrame (nullptr);
        frame.setView (nullptr);
        view = nullptr;
    }

    //==============================================================================
    std::vector<char> getState()
    {
        knownThreads.noteThisThread();
        MemoryStream stream;

        // A refusal gives an empty vector, which looks the same to the caller as a state of no
        // bytes.
        if (component->getState (&stream) != kResultOk)
            return {};

        // Copies the bytes out, since the stream's memory goes with it on return.
        return { stream.getData(), stream.getData() + stream.getSize() };
    }

    // The state comes by value because the stream works directly on the memory it is given and
    // needs it writable. The result is false if the component, or the controller when it is
    // synced, refuses the state.
    bool setState (std::vector<char> state, bool syncController)
    {
        knownThreads.noteThisThread();
        MemoryStream stream (state.data(), (TSize) state.size());

        if (component->setState (&stream) != kResultOk)
            return false;

        // Without the sync the controller keeps the values it had, even though the component has
        // taken the new state.
        if (! syncController)
            return true;

        // The component has read the stream to some point; the controller needs the same bytes
        // from the start.
        stream.seek (0, IBStream::kIBSeekSet, nullptr);
        return controller->setComponentState (&stream) == kResultOk;
    }

    //==============================================================================
    static constexpr double tempo = 120.0;

    const double sampleRate;
    const int maxBlockSize;
    // The thread that constructs the host counts as its UI thread; performEdit() tells edits from
    // elsewhere by it.
    const std::thread::id uiThread = std::this_thread::get_id();
    std::string error;

    void* library = nullptr;
    bool moduleEntered = false;
    // The plug-in gets this in initialize(). It lives in the host's own binary, so it may outlast
    // the module.
    IPtr<Vst::IHostApplication> hostApplication { new TestHostApplication(), false };
    IPtr<IPluginFactory> factory;
    IPtr<Vst::IComponent> component;
    IPtr<Vst::IEditController> controller;
    IPtr<Vst::IAudioProcessor> processor;
    IPtr<Vst::IConnectionPoint> componentConnection, controllerConnection;
    bool processing = false;

    // Read-only once the host is set up.
    std::vector<Vst::ParamID> ids;
    std::vector<std::string> titles;
    std::unordered_map<Vst::ParamID, int> indexOfId;

    // [audio thread]
    AudioBuses inputs, outputs;
    // Created by mapParameters(), as their size depends on the parameter count.
    std::unique_ptr<ParameterChanges> inputChanges, outputChangesOfBlock;
    EventList inputEvents, outputEvents;
    // Kept from block to block: the project position in it is the transport's only memory.
    Vst::ProcessContext context {};
    // Atomic, so that setPlaying() needn't run on the audio thread.
    std::atomic<bool> playing { false };

    // The host's own controls' values for the next block. [UI thread writes, audio thread takes]
    std::mutex pendingLock;
    std::vector<std::pair<Vst::ParamID, double>> pending;

    // What the host heard. [any thread]
    mutable std::mutex recordLock;
    // The value the host believes each parameter has, by index: the latest of its own sets and the
    // plug-in's reports.
    std::vector<double> record;
    std::vector<int> performEdits, performEditsOffUiThread, outputChanges;
    std::array<int, 4> calls {};
    std::function<void()> reportAnswer;
    std::function<void (int, double)> valueAnswer;

    KnownThreads knownThreads;
    // Atomic because takeReport() counts it before it takes recordLock.
    std::atomic<int> reportsOnUnknownThreads { 0 };

    RunLoopFrame frame;
    // Declared after frame, so it would be destroyed before the frame it refers to.
    IPtr<IPlugView> view; // [UI thread]
};

//==============================================================================
Vst3Host::Vst3Host (const std::string& bundlePath, double sampleRate, int maxBlockSize)
    : impl (std::make_unique<Impl> (bundlePath, sampleRate, maxBlockSize))
{
}

// Defined here because destroying Impl needs its full definition, which only this source has.
Vst3Host::~Vst3Host() = default;

// Empty if the setup succeeded. The other methods that reach the plug-in rely on that, so it has
// to be checked first.
const std::string& Vst3Host::getError() const noexcept { return impl->error; }
int Vst3Host::getNumParameters() const noexcept { return (int) impl->ids.size(); }

// Compares with the titles as toAscii() left them, so one with other characters has to be given
// with '?' in their place. The first of several equal titles wins, and -1 means none.
int Vst3Host::findParameter (const std::string& title) const
{
    const auto found = std::find (impl->titles.begin(), impl->titles.end(), title);
    return found != impl->titles.end() ? (int) std::distance (impl->titles.begin(), found) : -1;
}

void Vst3Host::setParameter (int index, double normalised) { impl->setParameter (index, normalised); }
// The record shows the value at once, but the plug-in hears of it only in the next process().
void Vst3Host::setParameterInNextBlock (int index, double normalised) { impl->setParameter (index, normalised, Impl::SetPath::nextBlock); }
// Nothing is queued for the processor, so the next block carries no change from this call.
void Vst3Host::setParameterOnController (int index, double normalised) { impl->setParameter (index, normalised, Impl::SetPath::controller); }

// Asks the controller itself and not the record, so a caller can compare what the plug-in holds
// with what the host was told. An index out of range gives 0.0, which is also a valid value.
double Vst3Host::getParameter (int index) const
{
    if (! impl->isIndex (index))
        return 0.0;

    impl->knownThreads.noteThisThread();
    return impl->controller->getParamNormalized (impl->ids[(size_t) index]);
}

void Vst3Host::process (int numSamples) { impl->process (numSamples); }
void Vst3Host::setPlaying (bool shouldPlay) noexcept { impl->playing = shouldPlay; }

// Returns a copy, so the caller can read it while other threads go on reporting.
std::vector<double> Vst3Host::getParameterRecord() const
{
    const std::lock_guard<std::mutex> hold (impl->recordLock);
    return impl->record;
}

int Vst3Host::getNumPerformEdits (int index) const
{
    const std::lock_guard<std::mutex> hold (impl->recordLock);
    return impl->isIndex (index) ? impl->performEdits[(size_t) index] : 0;
}

int Vst3Host::getNumOutputParameterChanges (int index) const
{
    const std::lock_guard<std::mutex> hold (impl->recordLock);
    return impl->isIndex (index) ? impl->outputChanges[(size_t) index] : 0;
}

// A part of getNumPerformEdits(), not an addition to it: an edit on another thread raises both
// counts.
int Vst3Host::getNumPerformEditsOffUiThread (int index) const
{
    const std::lock_guard<std::mutex> hold (impl->recordLock);
    return impl->isIndex (index) ? impl->performEditsOffUiThread[(size_t) index] : 0;
}

int Vst3Host::getNumCalls (Call call) const
{
    const std::lock_guard<std::mutex> hold (impl->recordLock);
    return impl->calls[(size_t) call];
}

int Vst3Host::getReportsOnUnknownThreads() const noexcept { return impl->reportsOnUnknownThreads.load(); }

// The answer runs on whichever thread reported, after the report is recorded, and may call the
// plug-in. A null function removes it; a call already under way finishes with its copy.
void Vst3Host::answerReportsWith (std::function<void()> answer)
{
    const std::lock_guard<std::mutex> hold (impl->recordLock);
    impl->reportAnswer = std::move (answer);
}

// Called for performEdit() and for output changes of a block. Values read again after
// restartComponent() reach the record without it.
void Vst3Host::answerValuesWith (std::function<void (int, double)> answer)
{
    const std::lock_guard<std::mutex> hold (impl->recordLock);
    impl->valueAnswer = std::move (answer);
}

std::vector<char> Vst3Host::getState() { return impl->getState(); }
bool Vst3Host::setState (const std::vector<char>& state) { return impl->setState (state, true); }
// Leaves the controller behind on purpose: getParameter() keeps giving the old values until
// something else updates it.
bool Vst3Host::setComponentStateOnly (const std::vector<char>& state) { return impl->setState (state, false); }

bool Vst3Host::showEditor (std::uintptr_t parentWindow) { return impl->showEditor (parentWindow); }
void Vst3Host::hideEditor() { impl->hideEditor(); }
bool Vst3Host::isEditorShown() const noexcept { return impl->view != nullptr; }

void Vst3Host::idle()
{
    impl->knownThreads.noteThisThread();
    // Makes one pass without waiting, so descriptors that become readable later are served by the
    // next call.
    impl->frame.runOnce();
}
