#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "zorv_qv_native_piezo.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/piezo/ipositioncontrolmodedevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace PositionControlModeSettingsKeys {
inline constexpr std::uint16_t LoopMode = 0;
}  // namespace PositionControlModeSettingsKeys

// The loop mode of a piezo channel (notification PositionControlModeChanged,
// 33), published as the unbounded setting "controlLoops.loopMode" whose
// discrete values are the modes the product allows.
//
// A header value: REQ (channel, 0), SET (channel, mode) and a 6-byte reply
// (channel, mode) that must name the feature's channel. A mode the product
// does not allow is refused with 3 before anything is sent, also through
// the setting and batches. A set with a verification wait reads the mode
// back after the product's settle time (see SetRecordVerified); settings
// and batches send without verifying.
class PositionControlModeDeviceFeature
    : public ParameterFeature<ZORV_PZ_PositionControlMode, IPositionControlModeDeviceFeature> {
public:
    // `allowed`: the modes the product accepts, in its order; `settleTime`:
    // the pause before a verifying read-back (0: none).
    PositionControlModeDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                     std::vector<ZORV_PZ_PositionControlMode> allowed,
                                     std::chrono::milliseconds settleTime,
                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetPositionControlMode(ZORV_PZ_PositionControlMode* mode, std::chrono::milliseconds wait) override {
        return GetParams(mode, wait);
    }
    ResultCode SetPositionControlMode(ZORV_PZ_PositionControlMode mode,
                                      std::chrono::milliseconds verificationWait) override {
        return SetParamsVerified(mode, settleTime_, verificationWait);
    }

    // The setting offers the allowed modes that have a name.
    static ParameterFeatureDescriptor Descriptor(const std::vector<ZORV_PZ_PositionControlMode>& allowed);

protected:
    // 3 (DeviceNotSupported) for a mode not allowed.
    ResultCode CheckBeforeSend(ParamsIndex index, std::span<const std::byte> record) override;

private:
    const std::vector<ZORV_PZ_PositionControlMode> allowed_;
    const std::chrono::milliseconds settleTime_;
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
