#pragma once

#include <memory>

#include "zorv_qv_native_base.h"
#include "devices/igetfeature.h"
#include "logging/iaddtexttolog.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Called on application threads, one at a time: nothing serialises calls.
// Blocks while the mode's messages are written; leaving polling waits for a
// poll under way on the timer's thread (which that stop cuts short).
class IStatusModeDeviceFeature {
public:
    virtual ~IStatusModeDeviceFeature() = default;

    // Chooses how status reaches the device by the low three bits of `mode`
    // (pushed by the controller, manual or automatic polling, or unchanged);
    // the other bits are ignored. 12 for the combinations 3, 5, 6 and 7.
    virtual ResultCode SetStatusMode(ZORV_OperatingMode mode) = 0;

    // Ends automatic polling, if it runs, and sends nothing: for the owning
    // module's shutdown and destruction, since each poll calls into the
    // module. Returns once a poll under way has returned (the stop cuts its
    // wait short). The mode may be set again afterwards.
    virtual void EndPolling() = 0;

    // Takes the device's `logger` (shared, may be null) for the polling
    // timer's lines, from a timer started after this call on. Called by
    // the feature group as the device is given its stream, before any mode
    // is set.
    virtual void UseLogger(std::shared_ptr<Logging::IAddTextToLog> logger) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetStatusModeDeviceFeature = IGetFeature<IStatusModeDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
