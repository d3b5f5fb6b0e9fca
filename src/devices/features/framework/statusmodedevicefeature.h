#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "devices/features/framework/iautomaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/igetrequiredfirmwareversion.h"
#include "devices/features/framework/istatusmodedevicefeature.h"
#include "devices/features/framework/istatusrequestdevicefeature.h"
#include "devices/firmwareversion.h"
#include "logging/iaddtexttolog.h"
#include "timing/backgroundtimer.h"
#include "timing/ibackgroundtimerelapsedcallback.h"

namespace Corvelin::MotionControl::Devices::Features {

// Puts a device into one of three status modes:
// - pushed by the controller: the controller is told to start its status
//   update messages, nothing is polled;
// - manual polling: the controller is told to stop them, and the application
//   asks when it wants;
// - automatic polling: the controller is told to stop them, and a background
//   timer asks through the status-request feature, 250 ms after the previous
//   request has returned, each time with a wait of 2500 ms, so a slow answer
//   delays the next request instead of overlapping it.
// Each mode first undoes the others' work. The polling timer is the only
// state.
//
// Stopping the polling ends a request under way at once: its wait for the
// reply runs on the timer's thread and ends when the timer is stopped, so a
// controller that has gone silent does not hold up a shutdown.
//
// SetStatusMode, Initialize and UnInitialize belong to the owner and are made
// one at a time; the timer's requests run on the timer's thread.
class StatusModeDeviceFeature : public IGetRequiredFirmwareVersion,
                                public IStatusModeDeviceFeature,
                                public Timing::IBackgroundTimerElapsedCallback {
public:
    static constexpr std::chrono::milliseconds PollingInterval{250};
    static constexpr std::chrono::milliseconds RequestWait{2500};

    StatusModeDeviceFeature() = default;
    // Stops polling; no request of this feature runs after it.
    ~StatusModeDeviceFeature() override;

    StatusModeDeviceFeature(const StatusModeDeviceFeature&) = delete;
    StatusModeDeviceFeature& operator=(const StatusModeDeviceFeature&) = delete;

    // Keeps both features (either may be null; neither is owned) and takes
    // the higher of their required firmware versions. `logger` (the
    // device's; may be null; UseLogger replaces it) goes to the polling
    // timer, which reports a request that overruns its stop limit and a
    // thread start that is late or refused, as the "status polling" kind.
    void Initialize(IAutomaticStatusUpdatesDeviceFeature* automaticUpdates,
                    IStatusRequestDeviceFeature* statusRequest, std::shared_ptr<Logging::IAddTextToLog> logger);
    // Forgets both features and resets the required version to 0.0.0. A
    // running polling timer goes on but asks nothing; a request it has under
    // way is waited for, so the features may be destroyed once this returns.
    void UnInitialize();

    const FirmwareVersion& GetRequiredFirmwareVersion() const override;

    // By mode & 7:
    // 0: stops polling, then starts the controller's messages; 1 without an
    //    automatic-updates feature, else the send's result.
    // 1: stops polling, then stops the controller's messages; 0 without an
    //    automatic-updates feature, else the send's result.
    // 2: stops the controller's messages (a failure is returned and nothing
    //    polls), then starts polling: 1 without a status-request feature, 0
    //    when the timer runs already (it goes on unchanged), 10 when no timer
    //    can be started.
    // 4: 0, nothing is done. 3, 5, 6, 7: 12, nothing is done.
    // Calls on one device run one after the other (blocking while another
    // changes the mode); the last to run decides the mode.
    ResultCode SetStatusMode(ZORV_OperatingMode mode) override;
    // Stops the polling timer, waiting for a mode change under way first.
    void EndPolling() override;
    // Waits for a mode change under way first.
    void UseLogger(std::shared_ptr<Logging::IAddTextToLog> logger) override;

    // One automatic request; its result is ignored.
    void BackgroundTimerElapsedCallback() override;

private:
    ResultCode SetStatusModeToPushedByController();
    ResultCode SetStatusModeToManualPolling();
    ResultCode SetStatusModeToAutomaticPolling();
    ResultCode StartAutomaticStatusUpdateMessages();
    ResultCode StopAutomaticStatusUpdateMessages();
    ResultCode StartPollingForStatus();
    void StopPollingForStatus();
    void SetRequiredFirmwareVersion(const std::vector<IGetRequiredFirmwareVersion*>& features);
    void ResetRequiredFirmwareVersion();

    FirmwareVersion requiredFirmwareVersion_;
    // Guarded by modeMutex_ after Initialize.
    std::shared_ptr<Logging::IAddTextToLog> logger_;
    // Atomic because the timer's thread reads them while the owner may
    // UnInitialize.
    std::atomic<IAutomaticStatusUpdatesDeviceFeature*> automaticUpdates_{nullptr};
    std::atomic<IStatusRequestDeviceFeature*> statusRequest_{nullptr};
    // Held across each automatic request, so that UnInitialize can wait for
    // one under way. Recursive for an UnInitialize made from inside it.
    std::recursive_mutex requestMutex_;
    // Serialises SetStatusMode (and guards the timer below); never taken by
    // the timer's own thread.
    std::mutex modeMutex_;
    std::shared_ptr<Timing::BackgroundTimer> pollingTimer_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
