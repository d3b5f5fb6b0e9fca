#include "devices/products/modelcountsdeviceinfo.h"

#include <chrono>
#include <cstring>

#include "protocol/qelcommand.h"

namespace Corvelin::MotionControl::Devices::Products {

ModelCountsDeviceInfo::ModelCountsDeviceInfo(Features::IHardwareInfoDeviceFeature& hardwareInfo,
                                             std::span<const DeviceInfoModelRow> models,
                                             DeviceInfoChannels channels) {
    ZORV_HardwareInfo record{};
    // No record (none was seeded, or it cannot be read) means no counts; the
    // features cope with zero.
    if (hardwareInfo.GetHardwareInfo(&record, Protocol::Qel::QelCommand::NoWait) != ResultCode::Success) {
        return;
    }
    // The field is zero-padded; a model of all eight characters has no NUL.
    const std::string_view model(record.partNumber, strnlen(record.partNumber, sizeof(record.partNumber)));
    for (const DeviceInfoModelRow& row : models) {
        if (row.model == model) {
            ioPorts_ = row.ioPorts;
            auxIoUserInputs_ = row.auxIoUserInputs;
            auxIoUserOutputs_ = row.auxIoUserOutputs;
            break;
        }
    }
    if (channels == DeviceInfoChannels::FromRecord) {
        logicalChannels_ = static_cast<std::uint8_t>(record.numberOfChannels & 0xFFU);
        rackBays_ = logicalChannels_;
    }
}

}  // namespace Corvelin::MotionControl::Devices::Products
