#include "devices/features/framework/statusmodedevicefeature.h"

#include <new>
#include <string>
#include <utility>

#include "threading/deferredcallbacks.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

constexpr ZORV_OperatingMode StatusModeMask = 0x7;

}  // namespace

StatusModeDeviceFeature::~StatusModeDeviceFeature() {
    std::lock_guard mode(modeMutex_);
    StopPollingForStatus();
}

void StatusModeDeviceFeature::Initialize(IAutomaticStatusUpdatesDeviceFeature* automaticUpdates,
                                         IStatusRequestDeviceFeature* statusRequest,
                                         std::shared_ptr<Logging::IAddTextToLog> logger) {
    logger_ = std::move(logger);
    automaticUpdates_.store(automaticUpdates);
    statusRequest_.store(statusRequest);
    SetRequiredFirmwareVersion({dynamic_cast<IGetRequiredFirmwareVersion*>(automaticUpdates),
                                dynamic_cast<IGetRequiredFirmwareVersion*>(statusRequest)});
}

void StatusModeDeviceFeature::UnInitialize() {
    automaticUpdates_.store(nullptr);
    statusRequest_.store(nullptr);
    ResetRequiredFirmwareVersion();
    // A request the timer started before the pointers were cleared may still
    // be inside the status-request feature; the owner may destroy that
    // feature next.
    std::lock_guard wait(requestMutex_);
}

const FirmwareVersion& StatusModeDeviceFeature::GetRequiredFirmwareVersion() const {
    return requiredFirmwareVersion_;
}

ResultCode StatusModeDeviceFeature::SetStatusMode(ZORV_OperatingMode mode) {
    // One change at a time per device: the timer and the start and stop
    // messages of two callers must not interleave.
    std::lock_guard change(modeMutex_);
    const Threading::DeferredCallbacks::HeldLock callbacksWaitForTheChange;
    switch (mode & StatusModeMask) {
        case ZORV_OperatingMode_StatusPushedByController:
            return SetStatusModeToPushedByController();
        case ZORV_OperatingMode_ManualStatusPolling:
            return SetStatusModeToManualPolling();
        case ZORV_OperatingMode_AutomaticStatusPolling:
            return SetStatusModeToAutomaticPolling();
        case ZORV_OperatingMode_DoNotChangeStatusPollingMode:
            return ResultCode::Success;
        default:
            return ResultCode::InvalidArgument;
    }
}

void StatusModeDeviceFeature::EndPolling() {
    std::lock_guard change(modeMutex_);
    StopPollingForStatus();
}

void StatusModeDeviceFeature::UseLogger(std::shared_ptr<Logging::IAddTextToLog> logger) {
    std::lock_guard change(modeMutex_);
    logger_ = std::move(logger);
}

void StatusModeDeviceFeature::BackgroundTimerElapsedCallback() {
    std::lock_guard lock(requestMutex_);
    const Threading::DeferredCallbacks::HeldLock callbacksWaitForTheRequest;
    if (IStatusRequestDeviceFeature* statusRequest = statusRequest_.load()) {
        IgnoreResult(statusRequest->RequestStatus(RequestWait),
                     "a failed poll is retried at the next tick; readers keep the last status received");
    }
}

ResultCode StatusModeDeviceFeature::SetStatusModeToPushedByController() {
    StopPollingForStatus();
    return StartAutomaticStatusUpdateMessages();
}

ResultCode StatusModeDeviceFeature::SetStatusModeToManualPolling() {
    StopPollingForStatus();
    return StopAutomaticStatusUpdateMessages();
}

ResultCode StatusModeDeviceFeature::SetStatusModeToAutomaticPolling() {
    const ResultCode result = StopAutomaticStatusUpdateMessages();
    if (result != ResultCode::Success) {
        return result;
    }
    return StartPollingForStatus();
}

ResultCode StatusModeDeviceFeature::StartAutomaticStatusUpdateMessages() {
    IAutomaticStatusUpdatesDeviceFeature* automaticUpdates = automaticUpdates_.load();
    if (automaticUpdates == nullptr) {
        return ResultCode::FunctionNotSupported;
    }
    return automaticUpdates->SetAutomaticStatusUpdateMode(AutomaticStatusUpdateMode::Start);
}

ResultCode StatusModeDeviceFeature::StopAutomaticStatusUpdateMessages() {
    IAutomaticStatusUpdatesDeviceFeature* automaticUpdates = automaticUpdates_.load();
    if (automaticUpdates == nullptr) {
        return ResultCode::Success;
    }
    return automaticUpdates->SetAutomaticStatusUpdateMode(AutomaticStatusUpdateMode::Stop);
}

ResultCode StatusModeDeviceFeature::StartPollingForStatus() {
    if (statusRequest_.load() == nullptr) {
        return ResultCode::FunctionNotSupported;
    }
    if (pollingTimer_ != nullptr) {
        return ResultCode::Success;
    }
    std::shared_ptr<Timing::BackgroundTimer> timer;
    try {
        timer = std::make_shared<Timing::BackgroundTimer>(PollingInterval, this, logger_, "status polling");
    } catch (...) {
        return ResultCode::InternalError;
    }
    // A timer whose thread did not start would never poll, and would make
    // every later call report polling as running. A new timer fails to
    // start only for want of a thread (or of memory for its run).
    if (!timer->Start()) {
        if (logger_) {
            logger_->LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal,
                             "Set status mode failed: the system refused a thread (status polling), error code " +
                                 std::to_string(ToUnderlying(ResultCode::AllocationError)) + " (" +
                                 GetResultCodeDisplayText(ResultCode::AllocationError) + ")");
        }
        return ResultCode::AllocationError;
    }
    pollingTimer_ = std::move(timer);
    return ResultCode::Success;
}

void StatusModeDeviceFeature::StopPollingForStatus() {
    if (pollingTimer_ != nullptr) {
        // Returns once a request under way has returned (unless called from
        // inside it), so the timer can go. Stopping the timer ends the
        // request's wait for its reply at once.
        pollingTimer_->Stop();
        pollingTimer_.reset();
    }
}

void StatusModeDeviceFeature::SetRequiredFirmwareVersion(
    const std::vector<IGetRequiredFirmwareVersion*>& features) {
    ResetRequiredFirmwareVersion();
    for (IGetRequiredFirmwareVersion* feature : features) {
        if (feature != nullptr && requiredFirmwareVersion_.CompareTo(feature->GetRequiredFirmwareVersion()) < 0) {
            requiredFirmwareVersion_ = feature->GetRequiredFirmwareVersion();
        }
    }
}

void StatusModeDeviceFeature::ResetRequiredFirmwareVersion() { requiredFirmwareVersion_ = FirmwareVersion(); }

}  // namespace Corvelin::MotionControl::Devices::Features
