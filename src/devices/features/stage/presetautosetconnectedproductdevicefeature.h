#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"
#include "devices/features/framework/ihardwareinfodevicefeature.h"
#include "devices/features/stage/iautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/ipresetconnectedproductdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Identification of the attached stage from the device's cached hardware
// information: a variant works out a product name from the record and hands
// it to the preset feature.
//
// Runs on the thread that opens the device (the connect step); takes no lock
// and does not block (the hardware information is read without waiting).
// The two features given to Initialize are not owned; they belong to the
// same product feature group and outlive this object.
class PresetAutoSetConnectedProductDeviceFeature : public IAutoSetConnectedProductDeviceFeature {
public:
    ~PresetAutoSetConnectedProductDeviceFeature() override = default;

    PresetAutoSetConnectedProductDeviceFeature& Initialize(IPresetConnectedProductDeviceFeature* preset,
                                                           IHardwareInfoDeviceFeature* hardwareInfo);

    // 19 before Initialize; 22 (or the feature's failure) without cached
    // hardware information; 23 when the record names no known stage.
    ResultCode GetConnectedProductName(std::string& name);
    // GetConnectedProductName, then the preset feature's answer for the name.
    ResultCode AutoSetConnectedProduct() override;

    // The hardware information cached when the device answered, read without
    // asking it again: 19 when `feature` is null, otherwise its answer (22
    // while nothing is cached).
    static ResultCode ReadCachedHardwareInfo(IHardwareInfoDeviceFeature* feature, ZORV_HardwareInfo& info);

protected:
    using StageTable = std::map<std::uint16_t, std::string>;

    // The product name the record stands for; 23 when there is none.
    virtual ResultCode NameFromHardwareInfo(const ZORV_HardwareInfo& info, std::string& name) const = 0;

    // The stage id at the two positions of the device-dependent area (the
    // positions may reach past it into the rest of the record) looked up in
    // `table`; 23 without an entry.
    static ResultCode LookUpStageId(const ZORV_HardwareInfo& info, std::size_t lsbIndex, std::size_t msbIndex,
                                    const StageTable& table, std::string& name);

private:
    IPresetConnectedProductDeviceFeature* preset_ = nullptr;
    IHardwareInfoDeviceFeature* hardwareInfo_ = nullptr;
    bool initialized_ = false;
};

}  // namespace Corvelin::MotionControl::Devices::Features
