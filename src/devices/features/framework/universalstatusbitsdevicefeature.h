/*
 * Gives the shared status-bits handling an interface typed for the universal status bits. The
 * class has no state of its own: reading and storing both forward to the base, which therefore
 * decides about waiting, locking and notification.
 */
#pragma once

#include <chrono>
#include <memory>
#include <utility>

#include "zorv_qv_native_motion.h"
#include "devices/features/framework/iuniversalstatusbitsdevicefeature.h"
#include "devices/features/framework/statusbitsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// The 32 status bits of a motor channel alone (see StatusBitsDeviceFeature).
class UniversalStatusBitsDeviceFeature : public StatusBitsDeviceFeature, public IUniversalStatusBitsDeviceFeature {
public:
    UniversalStatusBitsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
        : StatusBitsDeviceFeature(std::move(requiredFirmwareVersion), std::move(command)) {}
    ~UniversalStatusBitsDeviceFeature() override = default;

    // `bits` and `wait` go to the base unchanged, and its result is returned as it is.
    ResultCode GetUniversalStatusBits(ZORV_UniversalStatusBit* bits, std::chrono::milliseconds wait) override {
        return GetStatusBits(bits, wait);
    }

    // Always 0.
    ResultCode StoreUniversalStatusBits(const ZORV_UniversalStatusBit& bits) { return StoreStatusBits(bits); }
};

}  // namespace Corvelin::MotionControl::Devices::Features
