#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "devices/features/drive/iinitializemotorunitconverterdevicefeature.h"

namespace Corvelin::MotionControl::Testing {

// A motor unit converter that records each set-up it is asked for and
// answers with the result a test gives it (0 by default).
class RecordingMotorUnitConverter : public Devices::Features::IInitializeMotorUnitConverterDeviceFeature {
public:
    struct Call {
        Devices::Converters::ConverterUnit unit;
        double distanceFactor;
        double velocityFactor;
        double accelerationFactor;
    };

    ResultCode Initialize(Devices::Converters::ConverterUnit unit, double distanceFactor, double velocityFactor,
                          double accelerationFactor) override {
        const std::lock_guard lock(mutex_);
        calls_.push_back({unit, distanceFactor, velocityFactor, accelerationFactor});
        return result_;
    }

    void SetResult(ResultCode result) { result_ = result; }

    std::vector<Call> Calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::atomic<ResultCode> result_{ResultCode::Success};
};

}  // namespace Corvelin::MotionControl::Testing
