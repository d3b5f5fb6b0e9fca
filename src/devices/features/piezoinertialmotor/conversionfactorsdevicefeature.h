#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/framework/iloadparams.h"
#include "devices/features/piezoinertialmotor/iconversionfactorsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagevaluedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The conversion factor (sub-message 0x03, unsigned 32-bit): notification 89
// on a new value; loadable on connect where the product lists it.
class ConversionFactorsDeviceFeature : public SubmessageValueDeviceFeature<std::uint32_t>,
                                       public IConversionFactorsDeviceFeature,
                                       public ILoadParams {
public:
    ConversionFactorsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                   std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~ConversionFactorsDeviceFeature() override = default;

    ResultCode GetConversionFactors(std::uint32_t* value, std::chrono::milliseconds wait) override;
    // GetConversionFactors without a pointer.
    ResultCode LoadParams(std::chrono::milliseconds wait) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
