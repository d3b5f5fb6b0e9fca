#pragma once

#include <chrono>
#include <memory>
#include <utility>

#include "zorv_qv_native_piezo.h"
#include "devices/features/framework/statusbitsdevicefeature.h"
#include "devices/features/piezo/ipiezostatusbitsdevicefeature.h"
#include "protocol/commandids.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The 32 status bits of a piezo channel alone (HCMSG_PZ_REQ_PZSTATUSBITS,
// answered by the 12-byte HCMSG_PZ_GET_PZSTATUSBITS; notification
// PiezoStatusBitsChanged, 37). Touches neither the status store nor the
// status items (see StatusBitsDeviceFeature).
class PiezoStatusBitsDeviceFeature : public StatusBitsDeviceFeature, public IPiezoStatusBitsDeviceFeature {
public:
    PiezoStatusBitsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                 std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
        : StatusBitsDeviceFeature(std::move(requiredFirmwareVersion), std::move(command), PiezoMessages()) {}
    ~PiezoStatusBitsDeviceFeature() override = default;

    ResultCode GetPiezoStatusBits(ZORV_PZ_StatusBit* bits, std::chrono::milliseconds wait) override {
        return GetStatusBits(bits, wait);
    }

    // Always 0.
    ResultCode StorePiezoStatusBits(const ZORV_PZ_StatusBit& bits) { return StoreStatusBits(bits); }

    static Messages PiezoMessages() {
        namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
        return {Ids::HCMSG_PZ_REQ_PZSTATUSBITS, Ids::HCMSG_PZ_GET_PZSTATUSBITS,
                ZORV_NotificationId_PiezoStatusBitsChanged};
    }
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
