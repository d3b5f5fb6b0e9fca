#include "api/nativeapi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include <pthread.h>

#include "api/systemmanagerrootmodule.h"
#include "core/ishutdown.h"
#include "core/systemmanager.h"
#include "devices/igetdeviceinfo.h"
#include "devices/iqeldevice.h"
#include "logging/iaddtexttolog.h"
#include "threading/handedoffwork.h"
#include "threading/workerthread.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl {

namespace {

// The process's frame, in storage that is constant-initialised at load and
// never destroyed: at unload its destructor unloads the frame instead, so
// that a call of another thread still inside (which the process is about to
// end) meets a live object, whatever it still touches on the way out.
union ProcessNativeApi {
    constexpr ProcessNativeApi() noexcept : api() {}
    ~ProcessNativeApi() { api.Unload(); }
    ProcessNativeApi(const ProcessNativeApi&) = delete;
    ProcessNativeApi& operator=(const ProcessNativeApi&) = delete;

    NativeApi api;
};

constinit ProcessNativeApi g_processNativeApi;

}  // namespace

constinit NativeApi& g_nativeApi = g_processNativeApi.api;

SystemInterfaces SystemInterfaces::Of(SystemManager& manager) {
    SystemInterfaces interfaces;
    interfaces.startup = &manager;
    interfaces.shutdown = &manager;
    interfaces.updateSystemSettings = &manager;
    interfaces.addTextToLog = &manager;
    interfaces.loggingHandlerRegistration = &manager;
    interfaces.getCreatedModule = &manager;
    interfaces.getDeviceListItemCount = &manager;
    interfaces.getDeviceListItems = &manager;
    interfaces.open = &manager;
    interfaces.close = &manager;
    interfaces.ethernetDiscovery = &manager;
    interfaces.getSubchannel = &manager;
    interfaces.deviceListChangeHandlerRegistration = &manager;
    interfaces.createSimulation = &manager;
    interfaces.removeSimulation = &manager;
    return interfaces;
}

void NativeApi::SystemManagerDeleter::operator()(SystemManager* manager) const noexcept { delete manager; }

NativeApi::~NativeApi() { Delete(); }

void NativeApi::Unload() noexcept {
    if (IsForkedChild()) {
        // The parent's graph: its shutdown would wait for threads this
        // process does not have and say goodbye on the parent's connections.
        return;
    }
    // First the shutdown ZORV_Shutdown does, on the frame as a call of this
    // thread: it ends the waits of the calls in flight, which then leave.
    (void)Guard("the shutdown at unload", [this] {
        IShutdown* shutdown = GetIShutdown();
        return shutdown == nullptr ? ResultCode::Success : shutdown->Shutdown();
    });
    // No call comes in from here on: a start-up now would build a graph that
    // nothing takes apart.
    changing_.store(true);
    if (!OtherCallsLeft(Threading::WaitDeadline::FromNow(UnloadPatience))) {
        // A call still inside may reach any part of the graph until the
        // process ends: nothing of it is changed or freed.
        return;
    }
    Clear();
}

unsigned& NativeApi::CallsOnThisThread() noexcept {
    thread_local unsigned calls = 0;
    return calls;
}

NativeApi::CallGate::CallGate(NativeApi& api) noexcept : api_(api) {
    // Counted before the test, so that an Exclusive that has not seen this
    // call yet waits for it (both sequentially consistent).
    api_.calls_.Enter();
    ++CallsOnThisThread();
    // A thread already inside a call (a callback calling in again, or the
    // start-up and shutdown calls themselves) is not turned away.
    admitted_ = !api_.changing_.load() || CallsOnThisThread() > 1;
}

NativeApi::CallGate::~CallGate() {
    --CallsOnThisThread();
    // Last: once the count has fallen the unloading thread may take the
    // frame apart (the count itself stays usable).
    api_.calls_.Leave();
}

bool NativeApi::OtherCallsLeft(std::chrono::steady_clock::time_point deadline) noexcept {
    return calls_.WaitUntilAtMost(CallsOnThisThread(), deadline);
}

NativeApi::Exclusive::Exclusive(NativeApi& api) noexcept : api_(api) {
    api_.changing_.store(true);
    (void)api_.OtherCallsLeft(std::chrono::steady_clock::time_point::max());
}

NativeApi::Exclusive::~Exclusive() { api_.changing_.store(false); }

void NativeApi::Create() {
    // Once per process; without it (no memory for the handler) a forked
    // child takes the graph for its own, as it did before.
    [[maybe_unused]] static const bool childrenWatched =
        pthread_atfork(nullptr, nullptr, &NativeApi::LeaveGraphToParent) == 0;
    const Exclusive exclusive(*this);
    try {
        systemManager_.reset(DI::SystemManagerRootModule::CreateSystemManager().release());
        strings_ = DI::SystemManagerRootModule::CreateStringUtilities();
        interfaces_ = SystemInterfaces::Of(*systemManager_);
        // The process's logging service is never destroyed, and its
        // registrations outlive every shutdown.
        loggingHandlerRemoval_ = DI::SystemManagerRootModule::GetLoggingManager().get();
        created_ = true;
    } catch (...) {
        Delete();
        throw;
    }
}

void NativeApi::Attach(const SystemInterfaces& interfaces, std::unique_ptr<Utilities::IStringUtilities> strings) {
    Delete();
    const Exclusive exclusive(*this);
    interfaces_ = interfaces;
    strings_ = std::move(strings);
    created_ = true;
}

void NativeApi::Delete() noexcept {
    if (IsForkedChild()) {
        // Calls of the parent's threads may be counted in: never waited for.
        return;
    }
    const Exclusive exclusive(*this);
    Clear();
}

void NativeApi::LeaveGraphToParent() noexcept {
    NativeApi& api = g_nativeApi;
    if (!api.created_.load()) {
        return;
    }
    // The graph itself stays where it is, never destroyed: only the way in
    // is closed.
    api.forkedChild_ = true;
    api.created_ = false;
    api.interfaces_ = SystemInterfaces{};
    api.loggingHandlerRemoval_ = nullptr;
}

void NativeApi::Clear() noexcept {
    created_ = false;
    interfaces_ = SystemInterfaces{};
    const bool graphDestroyed = systemManager_ != nullptr;
    systemManager_.reset();
    strings_.reset();
    if (graphDestroyed) {
        // The graph's own destruction may hand work off too (a worker
        // stopped in a ring, a stream let go while a thread of its own was
        // inside, a simulated controller a delivery still holds): it ends
        // before the shutdown returns, since the library may be unloaded
        // next.
        Threading::HandedOffWork::WaitUntilEnded();
    }
}

void NativeApi::LogApiCall(const std::string& line) {
    if (interfaces_.addTextToLog != nullptr) {
        interfaces_.addTextToLog->LogLine(Logging::LogLevel::Information, Logging::LogCategory::NativeApi, line);
    }
}

void NativeApi::ReportException(const char* exportName, const char* what) noexcept {
    try {
        if (interfaces_.addTextToLog != nullptr) {
            interfaces_.addTextToLog->LogLine(Logging::LogLevel::Error, Logging::LogCategory::NativeApi,
                                              std::string("Unable to complete ") + exportName + ": " + what);
        }
    } catch (...) {
        // Out of memory for the line too: the result code is all that is left.
    }
}

void NativeApi::ReportRefusedThread(const char* exportName, std::chrono::steady_clock::time_point began,
                                    const char* what) noexcept {
    try {
        const auto kind = Threading::WorkerThread::UnmadeSince(began);
        ReportException(exportName, ("the system refused a thread (" + (kind ? *kind : std::string(what)) +
                                     "), error code " + std::to_string(ToUnderlying(ResultCode::AllocationError)) + " (" +
                                     GetResultCodeDisplayText(ResultCode::AllocationError) + ")")
                                        .c_str());
    } catch (...) {
        ReportException(exportName, what);
    }
}

ResultCode NativeApi::CopyTextResult(const std::string& text, char* pBuffer, std::uint32_t bufferLength,
                                     std::uint32_t& resultLength) {
    // A text longer than the 32-bit length can tell is shown at its limit;
    // it can never fit a buffer either.
    const std::uint64_t length = text.size();
    resultLength = static_cast<std::uint32_t>(std::min<std::uint64_t>(length, UINT32_MAX));
    if (pBuffer == nullptr) {
        return ResultCode::Success;
    }
    if (bufferLength < length + 1) {
        return ResultCode::InvalidArgument;
    }
    if (strings_ == nullptr) {
        return ResultCode::InternalError;
    }
    strings_->CopyString(pBuffer, text.c_str(), bufferLength);
    return ResultCode::Success;
}

ResultCode NativeApi::FindModule(std::uint32_t hDevice, std::shared_ptr<Devices::IQelModule>& module) {
    if (interfaces_.getCreatedModule == nullptr) {
        return ResultCode::StartRequired;
    }
    return interfaces_.getCreatedModule->GetCreatedModule(hDevice, module);
}

ResultCode NativeApi::FindModule(std::uint32_t hDevice, std::shared_ptr<Devices::IQelModule>& module,
                                 std::uint64_t& registrationEnds) {
    if (interfaces_.getCreatedModule == nullptr) {
        return ResultCode::StartRequired;
    }
    return interfaces_.getCreatedModule->GetCreatedModuleForRegistration(hDevice, module, registrationEnds);
}

void NativeApi::GetDisplayText_DeviceUniqueId(std::uint32_t handle, std::string& text) {
    std::shared_ptr<Devices::IQelModule> module;
    if (interfaces_.getCreatedModule == nullptr ||
        interfaces_.getCreatedModule->GetCreatedModule(handle, module) != ResultCode::Success) {
        return;
    }
    if (const auto device = std::dynamic_pointer_cast<Devices::IQelDevice>(module)) {
        if (auto uniqueId = device->GetUniqueId()) {
            text = std::move(*uniqueId);
        }
    }
}

bool NativeApi::CallLinesLogged() const {
    return interfaces_.addTextToLog != nullptr &&
           interfaces_.addTextToLog->IsLogged(Logging::LogLevel::Information, Logging::LogCategory::NativeApi);
}

std::shared_ptr<Devices::IQelModule> NativeApi::FindModuleForCallLine(std::uint32_t handle) {
    std::shared_ptr<Devices::IQelModule> module;
    if (CallLinesLogged() && interfaces_.getCreatedModule != nullptr &&
        interfaces_.getCreatedModule->GetCreatedModule(handle, module) != ResultCode::Success) {
        module.reset();
    }
    return module;
}

std::string NativeApi::IdentityOf(Devices::IQelModule* module) {
    std::string text = "[";
    // The id first, through the module's own interface: a module without
    // one (every channel the factory makes) needs no cast, which costs more
    // than the rest of a cached call where it fails.
    if (module != nullptr) {
        if (const auto uniqueId = module->GetUniqueId();
            uniqueId && dynamic_cast<Devices::IQelDevice*>(module) != nullptr) {
            text += *uniqueId;
        }
    }
    text += ']';
    return text;
}

void NativeApi::GetDisplayText_DeviceIdentity(std::uint32_t handle, std::string& text) {
    std::string uniqueId;
    GetDisplayText_DeviceUniqueId(handle, uniqueId);
    text = "[" + uniqueId + "]";
}

ResultCode NativeApi::GetDeviceInfo(std::uint32_t hDevice, ZORV_DeviceInfo* info) {
    if (info == nullptr) {
        return ResultCode::InvalidArgument;
    }
    std::shared_ptr<Devices::IQelModule> module;
    if (const ResultCode found = FindModule(hDevice, module); found != ResultCode::Success) {
        return found;
    }
    auto* device = dynamic_cast<Devices::IGetDeviceInfo*>(module.get());
    if (device == nullptr) {
        return ResultCode::FunctionNotSupported;
    }
    const std::shared_ptr<ZORV_DeviceInfo> record = device->GetDeviceInfo();
    if (!record) {
        return ResultCode::DataNotLoaded;
    }
    std::memcpy(info, record.get(), sizeof(ZORV_DeviceInfo));
    return ResultCode::Success;
}

}  // namespace Corvelin::MotionControl
