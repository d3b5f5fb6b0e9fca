#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

#include "devices/features/drive/iupdatepiezounitconvertermaxtravel.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/piezo/imaxtraveldevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace MaxTravelSettingsKeys {
inline constexpr std::uint16_t MaximumTravel = 0;
}  // namespace MaxTravelSettingsKeys

// The maximum travel of the actuator on a piezo channel, one unsigned
// 16-bit value in tenths of a micrometre (notification MaxTravelChanged,
// 28), published as the setting "travelRange.maximumTravel" (0 to 32767,
// micrometres; a set from the application is sent as given).
//
// Every change of the cached value rescales the channel's piezo unit
// converter before it is announced (a travel of 0 removes the distance
// conversion), so 32767 device units stay the channel's maximum travel.
class MaxTravelDeviceFeature : public ParameterFeature<std::uint16_t, IMaxTravelDeviceFeature> {
public:
    // `converter` is the product's and must outlive the feature; it is
    // called under the feature's cache lock, on the thread that stores.
    MaxTravelDeviceFeature(FirmwareVersion requiredFirmwareVersion, IUpdatePiezoUnitConverterMaxTravel& converter,
                           std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetMaxTravel(std::uint16_t* travel, std::chrono::milliseconds wait) override {
        return GetParams(travel, wait);
    }
    ResultCode SetMaxTravel(const std::uint16_t& travel) override { return SetParams(travel); }

    static ParameterFeatureDescriptor Descriptor();

protected:
    void AfterStore(ParamsIndex index, std::span<const std::byte> record) override;

private:
    IUpdatePiezoUnitConverterMaxTravel& converter_;
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
