#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

#include "api/callarguments.h"
#include "api/nativeapidisplaytexts.h"
#include "zorv_qv_native_base.h"
#include "devices/featurelookup.h"
#include "devices/iqelmodule.h"
#include "threading/applicationcallback.h"
#include "threading/callcount.h"
#include "threading/deferredcallbacks.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl {

// The system interfaces the frame caches; each export source includes the
// ones it calls.
class IClose;
class IDeviceListChangeHandlerRegistration;
class IGetCreatedModule;
class IGetDeviceListItemCount;
class IGetDeviceListItems;
class IGetSubchannel;
class IOpen;
class IShutdown;
class IStartup;
class SystemManager;
namespace Discovery {
class IEthernetDiscovery;
}
namespace Logging {
class IAddTextToLog;
class ILoggingHandlerRegistration;
class ILoggingHandlerRemoval;
}  // namespace Logging
namespace Settings {
class IUpdateSystemSettings;
}
namespace Simulation {
class ICreateSimulation;
class IRemoveSimulation;
}  // namespace Simulation
namespace Utilities {
class IStringUtilities;
}

// The feature type an export's call takes by reference (its one parameter).
template <typename Call>
struct ExportCallTraits : ExportCallTraits<decltype(&std::remove_cvref_t<Call>::operator())> {};
template <typename Lambda, typename Result, typename FeatureType>
struct ExportCallTraits<Result (Lambda::*)(FeatureType&) const> {
    using Feature = FeatureType;
};

// The system interfaces the exports call: views of one system manager, or
// of test doubles. Not owned; a null member makes the exports that need it
// answer 8 (StartRequired).
struct SystemInterfaces {
    IStartup* startup = nullptr;
    IShutdown* shutdown = nullptr;
    Settings::IUpdateSystemSettings* updateSystemSettings = nullptr;
    Logging::IAddTextToLog* addTextToLog = nullptr;
    Logging::ILoggingHandlerRegistration* loggingHandlerRegistration = nullptr;
    IGetCreatedModule* getCreatedModule = nullptr;
    IGetDeviceListItemCount* getDeviceListItemCount = nullptr;
    IGetDeviceListItems* getDeviceListItems = nullptr;
    IOpen* open = nullptr;
    IClose* close = nullptr;
    Discovery::IEthernetDiscovery* ethernetDiscovery = nullptr;
    IGetSubchannel* getSubchannel = nullptr;
    IDeviceListChangeHandlerRegistration* deviceListChangeHandlerRegistration = nullptr;
    Simulation::ICreateSimulation* createSimulation = nullptr;
    Simulation::IRemoveSimulation* removeSimulation = nullptr;

    // Every member the manager offers, from the one manager.
    static SystemInterfaces Of(SystemManager& manager);
};

// The object every ZORV_ function goes through (g_nativeApi), and the export
// frame they share.
//
// Created (by the first ZORV_Startup) it owns a SystemManager built from
// DI::SystemManagerRootModule and string utilities of its own, and caches the
// manager's system interfaces; deleted (failed start-up, ZORV_Shutdown,
// unload) everything is null again.
//
// Threads: Create, Attach and Delete run only inside ZORV_Startup and
// ZORV_Shutdown, which the application never runs at the same time as any
// other export; everything else may run on any number of threads at once
// (it only reads the cached pointers; each system interface guards its own
// state). No lock of its own.
//
// Unloading (the process exits, or the library is unloaded, without
// ZORV_Shutdown) runs Unload on g_nativeApi, which is itself never
// destroyed: a call of another thread still inside meets a live frame.
//
// A child made by fork() while g_nativeApi is created inherits the graph
// without any of its threads, and shares its connections and ports with
// the parent: the graph is left to the parent there, untouched and never
// freed, and the frame serves the child as a library that is not started
// and cannot start (see IsForkedChild).
//
// Adding an export is one row on the frame (name, arguments, required
// pointers, lookup, call), for example
//
//   ZORV_API ZORV_ResultCode ZORV_Home(uint32_t hDevice, int64_t maxWaitInMilliseconds) {
//       return g_nativeApi.DeviceExport(
//           "ZORV_Home", hDevice,
//           [&](CallArguments& line) {
//               line.Add("maxWaitInMilliseconds=", NativeApi::GetDisplayText_MaxWait, maxWaitInMilliseconds);
//           },
//           NativeApi::AllSet(),
//           [&](Devices::Features::IMoveHomeDeviceFeature& feature) { return feature.Home(...); });
//   }
//
// The feature is the call's parameter type: no export and no feature needs
// a lookup row of its own.
class NativeApi : public NativeApiDisplayTexts {
public:
    // How long Unload waits for the calls in flight to leave once the
    // system has shut down (their waits end at once; this bounds the exit
    // of a process with a call held elsewhere).
    static constexpr std::chrono::milliseconds UnloadPatience{500};

    constexpr NativeApi() noexcept = default;
    // Deletes the graph (a started system shuts down), once no other call
    // is inside: the owner must not let a call outlive the frame. Runs for
    // the frames tests build only: g_nativeApi is never destroyed (its
    // storage unloads it instead, see Unload).
    ~NativeApi();

    NativeApi(const NativeApi&) = delete;
    NativeApi& operator=(const NativeApi&) = delete;

    // ---- The object graph -------------------------------------------------

    // Builds the system graph and caches its interfaces. May throw
    // (std::bad_alloc); the object is then not created.
    void Create();
    // Serves `interfaces` as the created state, with `strings` as the owned
    // string utilities and no system manager of its own (tests build the
    // frame over doubles). The interfaces must outlive Delete.
    void Attach(const SystemInterfaces& interfaces, std::unique_ptr<Utilities::IStringUtilities> strings);
    // Clears the cached interfaces, then destroys the system manager (which
    // shuts down when started) and the string utilities, and waits for the
    // threads that destruction handed off to end (blocks while one is inside
    // an application callback). Any state.
    void Delete() noexcept;
    // What unloading does to g_nativeApi, on the thread that unloads while
    // other threads may still be inside calls: first the shutdown
    // ZORV_Shutdown does, which ends every device wait (16,
    // TransportClosed), so those calls leave; then no call is let in again
    // (until Delete), and the graph is deleted once every other call has
    // left. A call still inside after UnloadPatience (held by an
    // application callback, say) may yet reach any part of the graph, which
    // is then left as it is, allocated. Never blocks longer than the
    // shutdown and the patience.
    // In a forked child (IsForkedChild) it does nothing.
    void Unload() noexcept;
    bool IsCreated() const { return created_.load(); }
    // True in a process made by fork() while g_nativeApi was created in its
    // parent: there the frame holds no interfaces (every export gives what
    // it gives while not started), ZORV_Startup is refused and Delete and
    // Unload do nothing, so the child neither waits for a thread it does
    // not have nor touches what the parent's threads may hold. Any thread.
    bool IsForkedChild() const { return forkedChild_.load(); }

    // Writes `line` at Information in "Native API"; nothing while not
    // created. The result is not reported: a lost call line changes nothing
    // for the call.
    void LogApiCall(const std::string& line);

    Utilities::IStringUtilities* Get_iStringUtilites() const { return strings_.get(); }
    IStartup* GetIStartup() const { return interfaces_.startup; }
    IShutdown* GetIShutdown() const { return interfaces_.shutdown; }
    Settings::IUpdateSystemSettings* GetIUpdateSystemSettings() const { return interfaces_.updateSystemSettings; }
    Logging::IAddTextToLog* GetIAddTextToLog() const { return interfaces_.addTextToLog; }
    Logging::ILoggingHandlerRegistration* GetILoggingHandlerRegistration() const {
        return interfaces_.loggingHandlerRegistration;
    }
    // The logging callbacks' registry that outlives a shutdown (the
    // process's logging service), for their removal while not started: set
    // by the first Create, kept by Delete; null before.
    Logging::ILoggingHandlerRemoval* GetILoggingHandlerRemoval() const { return loggingHandlerRemoval_; }
    IGetDeviceListItemCount* GetIGetDeviceListItemCount() const { return interfaces_.getDeviceListItemCount; }
    IGetDeviceListItems* GetIGetDeviceListItems() const { return interfaces_.getDeviceListItems; }
    IOpen* GetIOpen() const { return interfaces_.open; }
    IClose* GetIClose() const { return interfaces_.close; }
    Discovery::IEthernetDiscovery* GetIEthernetDiscovery() const { return interfaces_.ethernetDiscovery; }
    IGetSubchannel* GetIGetSubchannel() const { return interfaces_.getSubchannel; }
    IDeviceListChangeHandlerRegistration* GetIDeviceListChangeHandlerRegistration() const {
        return interfaces_.deviceListChangeHandlerRegistration;
    }
    Simulation::ICreateSimulation* GetICreateSimulation() const { return interfaces_.createSimulation; }
    Simulation::IRemoveSimulation* GetIRemoveSimulation() const { return interfaces_.removeSimulation; }

    // ---- Display texts that ask the system ---------------------------------

    // The unique id of the device behind `handle`; `text` is left as it is
    // for a channel, an unknown handle, a device without an id, or when not
    // created (the finder is then not asked).
    void GetDisplayText_DeviceUniqueId(std::uint32_t handle, std::string& text);
    // "[" unique id "]", "[]" when there is none.
    void GetDisplayText_DeviceIdentity(std::uint32_t handle, std::string& text);

    // ---- Lookup: handle to feature ------------------------------------------
    //
    // Finds the feature `Feature` (an interface) of the device or channel
    // behind `hDevice`: 8 (StartRequired) when not created or not started, 11
    // (InvalidHandle) for a handle no open device or channel has, 1
    // (FunctionNotSupported) when neither its feature group publishes the
    // interface nor the device or channel implements it itself, 10
    // (InternalError) when the group publishes it as null, else 0. On success
    // `out` shares ownership of the device or channel, so the feature stays
    // valid while `out` lives even if another thread closes the handle; on
    // failure `out` is untouched. One template for every feature: an export
    // names its operation, and the feature comes from the operation's type.
    template <typename Feature>
    ResultCode Lookup(std::uint32_t hDevice, std::shared_ptr<Feature>& out) {
        std::shared_ptr<Devices::IQelModule> module;
        if (const ResultCode found = FindModule(hDevice, module); found != ResultCode::Success) {
            return found;
        }
        return LookupIn(std::move(module), out);
    }

    // The lookup above in a module already found (not null).
    template <typename Feature>
    static ResultCode LookupIn(std::shared_ptr<Devices::IQelModule> module, std::shared_ptr<Feature>& out) {
        Feature* feature = nullptr;
        if (const ResultCode published = Devices::FindFeature<Feature>(*module, feature);
            published != ResultCode::Success) {
            return published;
        }
        out = std::shared_ptr<Feature>(std::move(module), feature);
        return ResultCode::Success;
    }

    // GetDeviceInfo copies the device's 525-byte record into `info`: 12 for
    // null `info` (nothing is looked up), 1 for a channel, 22 (DataNotLoaded)
    // when the device has no record (`info` untouched).
    ResultCode GetDeviceInfo(std::uint32_t hDevice, ZORV_DeviceInfo* info);

    // ---- The export frame ---------------------------------------------------
    //
    // Every form runs on the exporting thread, returns what the C interface
    // returns and lets no exception out: std::bad_alloc gives 9
    // (AllocationError), and so does a thread the system refused
    // (std::system_error, resource_unavailable_try_again), anything else 5
    // (Fail), each logged at Error in "Native API" as "Unable to complete
    // <export>: <what>" (when a logger exists; <what> names the refused
    // thread's kind). Building the call line is inside the guard.

    // True when no pointer (object or function) is null: the frame's
    // required-pointer test.
    template <typename... Pointers>
    static bool AllSet(const Pointers&... pointers) {
        return ((pointers != nullptr) && ...);
    }

    // Runs `body` (which returns a ResultCode) under the guard only: for the
    // exports that write no call line or need a form of their own.
    template <typename Body>
    std::uint32_t Guard(const char* exportName, Body&& body) noexcept {
        return Guard<std::uint32_t>(exportName, ToUnderlying(ResultCode::AllocationError),
                                    ToUnderlying(ResultCode::Fail),
                                    [&] { return ToUnderlying(std::forward<Body>(body)()); });
    }

    // The guard for an export whose result is not a code (a char): `body`'s
    // value, or the given values after an exception.
    template <typename Result, typename Body>
    Result Guard(const char* exportName, Result onAllocationFailure, Result onFailure, Body&& body) noexcept {
        // The application callbacks the call raises on this thread (a packet
        // it sends, a value it sets, a line it logs) run when it ends, once
        // it holds no library lock; declared first, so they run after the
        // gate is left too and may call back in.
        const Threading::DeferredCallbacks::Scope callbacksAfterTheCall;
        // A call that overlaps start-up or shutdown (which the application
        // must not do) does nothing rather than touch a graph being changed.
        const CallGate gate(*this);
        if (!gate.Admitted()) {
            if constexpr (std::is_same_v<Result, std::uint32_t>) {
                return ToUnderlying(ResultCode::StartRequired);
            } else {
                return onFailure;
            }
        }
        const auto began = std::chrono::steady_clock::now();
        try {
            return std::forward<Body>(body)();
        } catch (const std::bad_alloc& error) {
            ReportException(exportName, error.what());
            return onAllocationFailure;
        } catch (const std::system_error& error) {
            // A thread the system refused (std::thread's own error) is an
            // allocation that failed, told as the thread it was.
            if (error.code() == std::errc::resource_unavailable_try_again) {
                ReportRefusedThread(exportName, began, error.what());
                return onAllocationFailure;
            }
            ReportException(exportName, error.what());
            return onFailure;
        } catch (const std::exception& error) {
            ReportException(exportName, error.what());
            return onFailure;
        } catch (...) {
            ReportException(exportName, "unknown exception");
            return onFailure;
        }
    }

    // An export with a device handle: logs "[identity] name(hDevice=0x…,
    // <arguments>)"; gives 12 when `requiredPointersSet` is false; then
    // either looks up the feature `call` takes by reference (Lookup) and
    // returns `call(feature)`, the device held until `call` returns, or, for
    // a `call()` without a parameter (a lookup variant, or several
    // features), returns `call()`. `handleKey` stands before the handle's
    // text (empty for the few exports whose line shows the handle alone).
    template <typename Arguments, typename Call>
    std::uint32_t DeviceExport(const char* name, std::uint32_t hDevice, Arguments&& arguments, bool requiredPointersSet,
                               Call&& call, std::string_view handleKey = "hDevice=") noexcept {
        return Guard(name, [&] {
            if constexpr (std::is_invocable_v<Call&>) {
                LogDeviceCall(name, hDevice, FindModuleForCallLine(hDevice).get(), arguments, handleKey);
                if (!requiredPointersSet) {
                    return ResultCode::InvalidArgument;
                }
                return call();
            } else {
                // Found once, for the call line's identity and for the
                // lookup: the search takes the system's handle lock.
                std::shared_ptr<Devices::IQelModule> module;
                const ResultCode found = FindModule(hDevice, module);
                LogDeviceCall(name, hDevice, module.get(), arguments, handleKey);
                if (!requiredPointersSet) {
                    return ResultCode::InvalidArgument;
                }
                if (found != ResultCode::Success) {
                    return found;
                }
                return CallFeature(std::move(module), std::forward<Call>(call));
            }
        });
    }

    // The lookup and call of the row above, for an export whose line and
    // checks are done and that picks the feature itself (a choice by mode):
    // the lookup's failure, else `call(feature)` with the device held.
    template <typename Call>
    ResultCode WithFeature(std::uint32_t hDevice, Call&& call) {
        std::shared_ptr<Devices::IQelModule> module;
        if (const ResultCode found = FindModule(hDevice, module); found != ResultCode::Success) {
            return found;
        }
        return CallFeature(std::move(module), std::forward<Call>(call));
    }

    // DeviceExport for a callback registration through `hDevice` (`call`
    // takes the registering feature): the registration is made only while
    // that handle's close has not ended the unit's registrations, else 11
    // (InvalidHandle), also when the device or bay has been opened again
    // meanwhile (IEndCallbackRegistrations).
    template <typename Arguments, typename Call>
    std::uint32_t RegistrationExport(const char* name, std::uint32_t hDevice, Arguments&& arguments,
                                     Call&& call) noexcept {
        return Guard(name, [&] {
            std::shared_ptr<Devices::IQelModule> module;
            std::uint64_t ends = 0;
            const ResultCode found = FindModule(hDevice, module, ends);
            LogDeviceCall(name, hDevice, module.get(), arguments, "hDevice=");
            if (found != ResultCode::Success) {
                return found;
            }
            return module->RegisterUnlessEndedSince(ends, [&] { return CallFeature(module, call); });
        });
    }

    // An export without a handle that calls a cached system interface:
    // logs "name(<arguments>)"; 12 when `requiredPointersSet` is false; 8
    // (StartRequired) when `get` gives null; else `call(interface)`.
    template <typename Interface, typename Arguments, typename Call>
    std::uint32_t SystemExport(const char* name, Arguments&& arguments, bool requiredPointersSet,
                               Interface* (NativeApi::*get)() const, Call&& call) noexcept {
        return SystemExport(name, std::forward<Arguments>(arguments), requiredPointersSet, get,
                            std::forward<Call>(call), [] { return ResultCode::StartRequired; });
    }

    // The same, with `whileNotStarted()`'s result in place of 8 when `get`
    // gives null (no call line is logged then).
    template <typename Interface, typename Arguments, typename Call, typename WhileNotStarted>
    std::uint32_t SystemExport(const char* name, Arguments&& arguments, bool requiredPointersSet,
                               Interface* (NativeApi::*get)() const, Call&& call,
                               WhileNotStarted&& whileNotStarted) noexcept {
        return Guard(name, [&] {
            if (CallLinesLogged()) {
                CallArguments line;
                arguments(line);
                LogApiCall(std::string(name) + "(" + line.Text() + ")");
            }
            if (!requiredPointersSet) {
                return ResultCode::InvalidArgument;
            }
            Interface* system = (this->*get)();
            return system == nullptr ? whileNotStarted() : call(*system);
        });
    }

    // For exports without logged arguments.
    static void NoArguments(CallArguments& /*line*/) {}

    // ---- Text results --------------------------------------------------------
    //
    // The buffer convention of the exports that return a text (pBuffer,
    // bufferLength, pResultLength): `fill(text)` makes the text and its
    // failure is returned with nothing written. Otherwise the text's length
    // (without the zero) goes to `*pResultLength` in every case; with a
    // buffer, 12 when it has no room for the text and its zero (nothing
    // copied), 10 when there are no string utilities, else the text and its
    // zero are copied and 0 is returned. Without a buffer (NULL) the length
    // alone is the answer (0). `pResultLength` must not be null (the export
    // tested it).
    template <typename Fill>
    ResultCode ReturnText(char* pBuffer, std::uint32_t bufferLength, std::uint32_t* pResultLength, Fill&& fill) {
        std::string text;
        if (const ResultCode filled = std::forward<Fill>(fill)(text); filled != ResultCode::Success) {
            return filled;
        }
        return CopyTextResult(text, pBuffer, bufferLength, *pResultLength);
    }

private:
    ResultCode CopyTextResult(const std::string& text, char* pBuffer, std::uint32_t bufferLength,
                              std::uint32_t& resultLength);
    ResultCode FindModule(std::uint32_t hDevice, std::shared_ptr<Devices::IQelModule>& module);
    // With the module's count of ended callback registrations, read in the
    // same step (IGetCreatedModule).
    ResultCode FindModule(std::uint32_t hDevice, std::shared_ptr<Devices::IQelModule>& module,
                          std::uint64_t& registrationEnds);

    // Looks up the feature `call` takes in `module` and calls it, the module
    // held until `call` returns. Made in an application callback, what the
    // call raises runs on the device's stream's callback thread
    // (IRunCallerCallbacks): a callback feeding itself loops there.
    template <typename Call>
    static ResultCode CallFeature(std::shared_ptr<Devices::IQelModule> module, Call&& call) {
        std::shared_ptr<Transport::DataStreams::IDataStream> stream;
        if (Threading::ApplicationCallback::IsRunning()) {
            stream = module->GetDataStream();
        }
        std::shared_ptr<typename ExportCallTraits<Call>::Feature> feature;
        if (const ResultCode found = LookupIn(std::move(module), feature); found != ResultCode::Success) {
            return found;
        }
        if (!stream) {
            return call(*feature);
        }
        ResultCode result = ResultCode::Fail;
        stream->RunCallerCallbacks([&] { result = call(*feature); });
        return result;
    }

    // Whether an output takes Native API lines at Information now (a hint:
    // a line logged regardless is filtered as usual). Never blocks.
    bool CallLinesLogged() const;
    // The module behind `handle` for a call line's identity, found only when
    // the line is wanted; null otherwise or when there is none.
    std::shared_ptr<Devices::IQelModule> FindModuleForCallLine(std::uint32_t handle);
    // "[unique id of the device module, empty for a channel or none]".
    static std::string IdentityOf(Devices::IQelModule* module);

    // Logs "[identity] name(hDevice=0x…, <arguments>)", `module` being the
    // module behind hDevice (null: none) and `handleKey` standing for
    // "hDevice=". Nothing is made, and `arguments` is not called, when no
    // output takes the line: a cached call then costs the call.
    template <typename Arguments>
    void LogDeviceCall(const char* name, std::uint32_t hDevice, Devices::IQelModule* module, Arguments& arguments,
                       std::string_view handleKey) {
        if (!CallLinesLogged()) {
            return;
        }
        CallArguments line;
        line.Add(handleKey, GetDisplayText_DeviceHandle, hDevice);
        arguments(line);
        std::string text = IdentityOf(module);
        text.append(" ").append(name).append("(").append(line.Text()).append(")");
        LogApiCall(text);
    }

    // Logs "Unable to complete <export>: <what>" at Error; never throws.
    void ReportException(const char* exportName, const char* what) noexcept;
    // As ReportException, for a thread the system refused: "Unable to
    // complete <export>: the system refused a thread (<kind>), error code 9
    // (AllocationError)", naming the kind of the last worker whose start
    // got no thread since `began` (else `what`).
    void ReportRefusedThread(const char* exportName, std::chrono::steady_clock::time_point began,
                             const char* what) noexcept;

    // Deletes where SystemManager is complete, so this header need not
    // include it.
    struct SystemManagerDeleter {
        void operator()(SystemManager* manager) const noexcept;
    };

    // Admits one export call for its duration: counted in calls_ (and in
    // the thread's own count), so that the graph is made or taken apart only
    // when no other call is inside it. A call that comes while that is under
    // way is not admitted and does nothing (Guard answers 8, StartRequired).
    class CallGate {
    public:
        explicit CallGate(NativeApi& api) noexcept;
        ~CallGate();
        CallGate(const CallGate&) = delete;
        CallGate& operator=(const CallGate&) = delete;
        bool Admitted() const { return admitted_; }

    private:
        NativeApi& api_;
        bool admitted_ = false;
    };
    // Held by Create, Attach and Delete: turns new calls away, then waits
    // until every call but the thread's own has left; lets them in again
    // when it ends.
    class Exclusive {
    public:
        explicit Exclusive(NativeApi& api) noexcept;
        ~Exclusive();
        Exclusive(const Exclusive&) = delete;
        Exclusive& operator=(const Exclusive&) = delete;

    private:
        NativeApi& api_;
    };
    // Export calls this thread is inside (a callback may call in again).
    static unsigned& CallsOnThisThread() noexcept;
    // Waits until every call but the thread's own has left, until
    // `deadline` (unbounded: time_point::max()); whether they have.
    bool OtherCallsLeft(std::chrono::steady_clock::time_point deadline) noexcept;
    // Empties the created state (the cached interfaces first, then the
    // system manager, which shuts down when started, and the string
    // utilities), then joins what the manager's destruction handed off; the
    // caller has made sure no other call is inside.
    void Clear() noexcept;
    // The fork handler of the child (registered by the first Create): leaves
    // a created g_nativeApi's graph to the parent, see IsForkedChild. Runs
    // on the child's only thread; touches nothing but this frame's fields.
    static void LeaveGraphToParent() noexcept;

    Threading::CallCount calls_;
    std::atomic<bool> changing_{false};
    std::atomic<bool> created_{false};
    std::atomic<bool> forkedChild_{false};
    std::unique_ptr<SystemManager, SystemManagerDeleter> systemManager_;
    std::unique_ptr<Utilities::IStringUtilities> strings_;
    SystemInterfaces interfaces_;
    Logging::ILoggingHandlerRemoval* loggingHandlerRemoval_ = nullptr;
};

// The one object behind the C interface: constant-initialised at load (so
// no export can see it unconstructed) and never destroyed; unloading runs
// its Unload.
extern NativeApi& g_nativeApi;

}  // namespace Corvelin::MotionControl
