#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "zorv_qv_native_tracking.h"
#include "devices/features/drive/iupdateorbisenseunitconverterfrequency.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/piezo/iorbisensecircleparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace OrbisenseCircleParamsSettingsKeys {
inline constexpr std::uint16_t DiameterMode = 0;
inline constexpr std::uint16_t Frequency = 1;
inline constexpr std::uint16_t UserDiameter = 2;
inline constexpr std::uint16_t AdjustType = 3;
}  // namespace OrbisenseCircleParamsSettingsKeys

// The tracking circle (notification OrbisenseCircleParamsChanged, 99), a
// channel-less record published as the settings "circle.diameterMode",
// "circle.frequency" (80 to 400 Hz) and "circle.userDiameter" (0 to 32767),
// plus "circle.mode" (the absolute-power adjustment) where the product has
// the absolute-power option; without it the diameter mode offers only
// "User" and "LUT", and UpdateParams still writes the adjustment's key.
// Records set by the application are sent as given, ranges unchecked.
//
// The tracking unit converter's phase conversion follows the circle
// frequency: the first record and every record whose frequency differs
// tell the converter, after the notification, under the cache lock.
class OrbisenseCircleParamsDeviceFeature
    : public ParameterFeature<ZORV_PZ_OrbisenseCircleParams, IOrbisenseCircleParamsDeviceFeature> {
public:
    // `converter` is the product's and must outlive the feature; its result
    // is not looked at (the circle is the controller's whatever it says).
    OrbisenseCircleParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                       IUpdateOrbisenseUnitConverterFrequency& converter, bool absolutePower,
                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetOrbisenseCircleParams(ZORV_PZ_OrbisenseCircleParams* params,
                                        std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetOrbisenseCircleParams(const ZORV_PZ_OrbisenseCircleParams& params) override {
        return SetParams(params);
    }
    ResultCode StoreCircleParams(const ZORV_PZ_OrbisenseCircleParams& params) { return StoreParams(params); }

    static ParameterFeatureDescriptor Descriptor(bool absolutePower);

protected:
    void AfterSettingsUpdated(const RecordChange& change) override;

private:
    IUpdateOrbisenseUnitConverterFrequency& converter_;
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
