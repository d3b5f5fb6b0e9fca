#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "devices/features/drive/igetnumberofrackbays.h"
#include "devices/features/framework/ihardwareinfodevicefeature.h"
#include "devices/features/io/igetnumberofauxiouserinputs.h"
#include "devices/features/io/igetnumberofauxiouseroutputs.h"
#include "devices/features/io/igetnumberofioports.h"
#include "devices/products/igetnumberoflogicalchannels.h"

namespace Corvelin::MotionControl::Devices::Products {

// One model of a product: the exact model text its hardware information
// carries and the counts that model has. Counts a product does not give
// stay 0.
struct DeviceInfoModelRow {
    std::string_view model;
    std::uint8_t ioPorts = 0;
    std::uint8_t auxIoUserInputs = 0;
    std::uint8_t auxIoUserOutputs = 0;
};

// Whether a product's device information takes its logical channels and
// rack bays from the hardware record (a rack or universal main unit) or
// gives none (a bay or channel, which is one of them).
enum class DeviceInfoChannels { None, FromRecord };

// The device information of a rack or universal main unit, or of one of its
// bays: the counts of I/O ports, auxiliary user inputs and outputs, logical
// channels and rack bays that the features of the product's group read once,
// in their constructors. One reader for every such product; a product gives
// its rows of models and whether channels and bays come from the record
// (DeviceInfoOf binds the two under the product's name).
//
// The constructor asks `hardwareInfo` once, without waiting, for its cached
// record (nothing is sent). The model text (the record's model field up to
// its first NUL, at most 8 characters) is compared exactly, case included,
// with the rows in order; the first match gives the row's counts, no match
// gives 0. Channels and bays are the low 8 bits of the record's channel
// count. Without a record every count is 0, silently: the features then work
// with no ports, channels or bays. Nothing is read again afterwards.
//
// Built on the thread that builds the feature group; the getters only read
// and may be called on any thread. `hardwareInfo` and `models` are used only
// during the constructor.
class ModelCountsDeviceInfo : public Features::IGetNumberOfIoPorts,
                              public Features::IGetNumberOfAuxIoUserInputs,
                              public Features::IGetNumberOfAuxIoUserOutputs,
                              public IGetNumberOfLogicalChannels,
                              public Features::IGetNumberOfRackBays {
public:
    ModelCountsDeviceInfo(Features::IHardwareInfoDeviceFeature& hardwareInfo,
                          std::span<const DeviceInfoModelRow> models, DeviceInfoChannels channels);

    std::uint8_t GetNumberOfIoPorts() const override { return ioPorts_; }
    std::uint8_t GetNumberOfAuxIoUserInputs() const override { return auxIoUserInputs_; }
    std::uint8_t GetNumberOfAuxIoUserOutputs() const override { return auxIoUserOutputs_; }
    std::uint8_t GetNumberOfLogicalChannels() const override { return logicalChannels_; }
    std::uint8_t GetNumberOfRackBays() const override { return rackBays_; }

private:
    std::uint8_t ioPorts_ = 0;
    std::uint8_t auxIoUserInputs_ = 0;
    std::uint8_t auxIoUserOutputs_ = 0;
    std::uint8_t logicalChannels_ = 0;
    std::uint8_t rackBays_ = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Products
