#pragma once

#include <atomic>
#include <cstdint>

#include "support/calibrationdouble.h"
#include "utilities/saturatingcast.h"

namespace Corvelin::MotionControl::Testing {

// A calibration that shifts positions by a fixed offset: the controller's
// position is the application's plus `offset`, saturating at the 32-bit
// range as the real calibration does. While inactive both
// conversions give 22, as a real calibration does; a test can make an active
// one fail with a code of its choosing.
class FakeCalibration : public CalibrationDouble {
public:
    explicit FakeCalibration(std::int32_t offset, bool active = true) : offset_(offset), active_(active) {}

    ResultCode AutoSetCalibration() override { return ResultCode::CalibrationFileNotPresent; }
    bool IsActive() override { return active_; }

    ResultCode ToCalibratedValue(std::int32_t value, std::int32_t* out) override {
        return Convert(Utilities::SaturatingNarrow<std::int32_t>(std::int64_t{value} + offset_), out);
    }
    ResultCode FromCalibratedValue(std::int32_t value, std::int32_t* out) override {
        return Convert(Utilities::SaturatingNarrow<std::int32_t>(std::int64_t{value} - offset_), out);
    }

    void SetActive(bool active) { active_ = active; }
    // Success restores normal conversions.
    void SetFailure(ResultCode failure) { failure_.store(failure); }

private:
    ResultCode Convert(std::int32_t converted, std::int32_t* out) const {
        if (!active_) {
            return ResultCode::DataNotLoaded;
        }
        if (failure_ != ResultCode::Success) {
            return failure_;
        }
        *out = converted;
        return ResultCode::Success;
    }

    const std::int32_t offset_;
    std::atomic<bool> active_;
    std::atomic<ResultCode> failure_{ResultCode::Success};
};

}  // namespace Corvelin::MotionControl::Testing
