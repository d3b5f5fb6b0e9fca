#pragma once

#include <cstdint>

#include "api/zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A stage's default TrackSettleParams as a simulated stage states it;
// CopyToStruct writes exactly the fields given here and leaves every other
// byte of the record as the caller set it. Any thread; cannot fail.
class SimulatedTrackSettleParams {
public:
    SimulatedTrackSettleParams(
        std::uint16_t settleTime,
        std::uint16_t settleWindow,
        std::uint16_t trackWindow)
        : settleTime_(settleTime),
          settleWindow_(settleWindow),
          trackWindow_(trackWindow) {}
    virtual ~SimulatedTrackSettleParams() = default;

    void CopyToStruct(ZORV_TrackSettleParams& record) const {
        record.settleTime = static_cast<decltype(record.settleTime)>(settleTime_);
        record.settleWindow = static_cast<decltype(record.settleWindow)>(settleWindow_);
        record.trackWindow = static_cast<decltype(record.trackWindow)>(trackWindow_);
    }

private:
    std::uint16_t settleTime_;
    std::uint16_t settleWindow_;
    std::uint16_t trackWindow_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
