#pragma once

#include <cstdint>
#include <utility>

#include "devices/features/framework/baresenderdevicefeature.h"
#include "devices/features/tracking/iorbisensecirclediameterdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// Sends a circle diameter (HCMSG_PZ_SET_OBCIRCDIA, header only: low byte,
// high byte). Nothing is kept; no range is checked.
class OrbisenseCircleDiameterDeviceFeature : public BareSenderDeviceFeature,
                                             public IOrbisenseCircleDiameterDeviceFeature {
public:
    explicit OrbisenseCircleDiameterDeviceFeature(FirmwareVersion requiredFirmwareVersion)
        : BareSenderDeviceFeature(std::move(requiredFirmwareVersion)) {}

    ResultCode SetOrbisenseCircleDiameter(const std::uint16_t& diameter) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
