#pragma once

#include "zorv_qv_native_drive.h"
#include "utilities/resultcode.h"
#include "devices/features/framework/istatussetter.h"

namespace Corvelin::MotionControl::Devices::Features {

// The latest status of a solenoid controller.
// Set on the stream's reader thread, read on any; the store's lock keeps
// each copy whole, and its notifications go out on the setting thread.
class ISolenoidStatusStore : public IStatusSetter {
public:
    ~ISolenoidStatusStore() override = default;

    // 12 for a null pointer, 22 before the first status, else 0 and a copy.
    virtual ResultCode GetSolenoidStatus(ZORV_SolenoidStatus* status) = 0;
    // Keeps the record and brings the status items up to date; always 0.
    virtual ResultCode SetSolenoidStatus(const ZORV_SolenoidStatus& status) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
