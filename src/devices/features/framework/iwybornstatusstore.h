#pragma once

#include "zorv_qv_native_motion.h"
#include "utilities/resultcode.h"
#include "devices/features/framework/istatussetter.h"

namespace Corvelin::MotionControl::Devices::Features {

// The latest WYBORN status of one channel.
// Set on the stream's reader thread, read on any; the store's lock keeps
// each copy whole, and its notifications go out on the setting thread.
class IWybornStatusStore : public IStatusSetter {
public:
    ~IWybornStatusStore() override = default;

    // 12 for a null pointer, 22 before the first status, else 0 and a copy.
    virtual ResultCode GetWybornStatus(ZORV_WybornStatus* status) = 0;
    // Keeps the record and brings the status items up to date.
    virtual ResultCode SetWybornStatus(const ZORV_WybornStatus& status) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
