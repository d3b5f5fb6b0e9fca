#pragma once

#include <chrono>
#include <cstdint>

#include "zorv_qv_native_tracking.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The latest tracking status of the device: the status feature hands it
// every accepted record on the stream's reader thread; application threads
// read it. Takes the store's lock only for the copy and the item update.
// Pointers are the caller's and are used only during the call.
class IOrbisenseStatusStore {
public:
    virtual ~IOrbisenseStatusStore() = default;

    // 12 for a null pointer, 22 before the first record, else 0 and a copy.
    virtual ResultCode GetOrbisenseStatus(ZORV_PZ_OrbisenseStatus* status) = 0;
    // Keeps `status`; one that differs from the latest updates the status
    // items and raises the store's notification. Always 0.
    virtual ResultCode SetOrbisenseStatus(const ZORV_PZ_OrbisenseStatus& status) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
