#pragma once

#include <utility>

#include "devices/features/framework/baresenderdevicefeature.h"
#include "devices/features/tracking/iorbisensecircletohomepositiondevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// Tells the controller to move its circle home
// (HCMSG_PZ_MOVE_OBCIRCTOHOMEPOS, header only, both parameter bytes 0).
class OrbisenseCircleToHomePositionDeviceFeature : public BareSenderDeviceFeature,
                                                   public IOrbisenseCircleToHomePositionDeviceFeature {
public:
    explicit OrbisenseCircleToHomePositionDeviceFeature(FirmwareVersion requiredFirmwareVersion)
        : BareSenderDeviceFeature(std::move(requiredFirmwareVersion)) {}

    ResultCode OrbisenseCircleToHomePosition() override;
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
