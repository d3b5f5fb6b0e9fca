/*
 * Offers a solenoid controller's status bits under a typed getter, while the base class holds the
 * command and does the asking and waiting. The class keeps no state of its own, so the constructor
 * and the getter only forward.
 */
#pragma once

#include <chrono>
#include <memory>
#include <utility>

#include "zorv_qv_native_drive.h"
#include "devices/features/framework/statusbitsdevicefeature.h"
#include "devices/features/solenoid/isolenoidstatusbitsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// The 32 status bits of a solenoid controller alone (see
// StatusBitsDeviceFeature; notification 48 on change).
class SolenoidStatusBitsDeviceFeature : public StatusBitsDeviceFeature, public ISolenoidStatusBitsDeviceFeature {
public:
    SolenoidStatusBitsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
        : StatusBitsDeviceFeature(std::move(requiredFirmwareVersion), std::move(command)) {}
    ~SolenoidStatusBitsDeviceFeature() override = default;

    // Both arguments go on unchanged, so the base decides what a null `bits` or an elapsed `wait`
    // gives.
    ResultCode GetSolenoidStatusBits(ZORV_SolenoidStatusBit* bits, std::chrono::milliseconds wait) override {
        return GetStatusBits(bits, wait);
    }
};

}  // namespace Corvelin::MotionControl::Devices::Features
