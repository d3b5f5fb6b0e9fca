/*
 * Turns the cached hardware record into a product name and passes that name to the preset feature.
 * AutoSetConnectedProduct goes through GetConnectedProductName, which reads the record and leaves
 * the naming to the variant's NameFromHardwareInfo. LookUpStageId is the helper for variants that
 * find the name through a stage id. Initialize has to run first, and the first failing step ends
 * the sequence, so the preset feature is called only after naming succeeded.
 */
#include "devices/features/stage/presetautosetconnectedproductdevicefeature.h"

#include <array>
#include <cstddef>
#include <chrono>
#include <cstring>

#include "utilities/byteutilities.h"

namespace Corvelin::MotionControl::Devices::Features {

PresetAutoSetConnectedProductDeviceFeature& PresetAutoSetConnectedProductDeviceFeature::Initialize(
    IPresetConnectedProductDeviceFeature* preset, IHardwareInfoDeviceFeature* hardwareInfo) {
    preset_ = preset;
    hardwareInfo_ = hardwareInfo;
    initialized_ = true;
    return *this;
}

ResultCode PresetAutoSetConnectedProductDeviceFeature::GetConnectedProductName(std::string& name) {
    if (!initialized_) {
        return ResultCode::NotInitialized;
    }
    ZORV_HardwareInfo info{};
    const ResultCode read = ReadCachedHardwareInfo(hardwareInfo_, info);
    if (read != ResultCode::Success) {
        return read;
    }
    return NameFromHardwareInfo(info, name);
}

ResultCode PresetAutoSetConnectedProductDeviceFeature::AutoSetConnectedProduct() {
    // The preset feature is checked here and not in GetConnectedProductName, so a name can still
    // be worked out without one.
    if (!initialized_ || preset_ == nullptr) {
        return ResultCode::NotInitialized;
    }
    std::string name;
    const ResultCode named = GetConnectedProductName(name);
    if (named != ResultCode::Success) {
        return named;
    }
    return preset_->SetConnectedProduct(name);
}

ResultCode PresetAutoSetConnectedProductDeviceFeature::ReadCachedHardwareInfo(IHardwareInfoDeviceFeature* feature,
                                                                              ZORV_HardwareInfo& info) {
    if (feature == nullptr) {
        return ResultCode::NotInitialized;
    }
    return feature->GetHardwareInfo(&info, std::chrono::milliseconds(0));
}

ResultCode PresetAutoSetConnectedProductDeviceFeature::LookUpStageId(const ZORV_HardwareInfo& info,
                                                                     std::size_t lsbIndex, std::size_t msbIndex,
                                                                     const StageTable& table, std::string& name) {
    // Working on a byte copy of the whole record lets an index run past the device-dependent area
    // without reading outside that array.
    std::array<std::byte, sizeof(ZORV_HardwareInfo)> bytes{};
    std::memcpy(bytes.data(), &info, sizeof(info));
    constexpr std::size_t area = offsetof(ZORV_HardwareInfo, deviceDependentData);
    // The limit is the end of the record, not of the area. Either position beyond it gives the
    // same result as an unknown id.
    if (area + lsbIndex >= bytes.size() || area + msbIndex >= bytes.size()) {
        return ResultCode::ConnectedProductNotSupported;
    }
    const std::uint16_t id = Utilities::ByteUtilities::MakeUInt16(bytes[area + lsbIndex], bytes[area + msbIndex]);
    const auto entry = table.find(id);
    if (entry == table.end()) {
        return ResultCode::ConnectedProductNotSupported;
    }
    // Written only once an entry is found; on failure the caller's string keeps its content.
    name = entry->second;
    return ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Devices::Features
