/*
 * Checks how a product's port, channel, bay and auxiliary counts are derived from its hardware
 * record. Each table case builds a record, or none, wraps it in a hardware-information feature and
 * constructs the product's device info on that feature. Port and auxiliary counts come from the
 * model row that matches the part number, while channel and bay counts come from the record's
 * channel count where the product uses it. A second test shows that the counts are settled at
 * construction.
 */
#include "devices/products/modelcountsdeviceinfo.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "zorv_qv_native_base.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/products/deviceinfoof.h"
#include "devices/products/featurewiring.h"
#include "devices/products/wendrxdeviceinfo.h"
#include "devices/products/wendrxlogicalchanneldeviceinfo.h"

namespace Corvelin::MotionControl::Devices::Products {
namespace {

// A product that tests no model and only counts bays, as the rack stepper
// and piezo racks do.
struct ModelCountsBaysOnlyTraits {
    // With no rows every model is unmatched, so the port count stays 0 whatever the part number
    // says.
    static constexpr std::array<DeviceInfoModelRow, 0> Models{};
    static constexpr DeviceInfoChannels Channels = DeviceInfoChannels::FromRecord;
};

// A product whose rows give auxiliary inputs and outputs too, with a model
// of all eight characters and a repeated model (the first row wins).
struct ModelCountsAuxTraits {
    static constexpr std::array Models{
        DeviceInfoModelRow{.model = "AUXMODEL", .ioPorts = 3, .auxIoUserInputs = 4, .auxIoUserOutputs = 5},
        DeviceInfoModelRow{.model = "AUX", .ioPorts = 1, .auxIoUserInputs = 2, .auxIoUserOutputs = 2},
        DeviceInfoModelRow{.model = "AUX", .ioPorts = 9, .auxIoUserInputs = 9, .auxIoUserOutputs = 9},
    };
    // The channel count is ignored here: the aux cases pass 2 and still expect 0 logical channels
    // and 0 bays.
    static constexpr DeviceInfoChannels Channels = DeviceInfoChannels::None;
};

enum class ModelCountsProduct { RackMain, RackBay, BaysOnly, Aux };

struct ModelCountsCase {
    const char* name;
    ModelCountsProduct product;
    // No record when empty; else the model field's bytes (up to 8) and the
    // record's channel count.
    std::optional<std::string_view> model;
    // Only the low byte counts: 0x0103 gives 3 channels and 0x0203 gives 3 bays.
    std::uint16_t channelCount;
    std::uint8_t ioPorts;
    std::uint8_t logicalChannels;
    std::uint8_t rackBays;
    std::uint8_t auxIoUserInputs;
    std::uint8_t auxIoUserOutputs;
};

// Matching is exact and case-sensitive, yet a failed match clears only the port count: "wendrc"
// with 2 channels gives 0 ports but still 2 channels and 2 bays. The two sources are independent,
// so WENDRA with 1 channel gives 2 ports and 1 bay.
constexpr ModelCountsCase ModelCountsCases[] = {
    {"main WENDRB", ModelCountsProduct::RackMain, "WENDRB", 2, 2, 2, 2, 0, 0},
    {"main WENDRC", ModelCountsProduct::RackMain, "WENDRC", 3, 3, 3, 3, 0, 0},
    {"main WENDRA", ModelCountsProduct::RackMain, "WENDRA", 1, 2, 1, 1, 0, 0},
    {"main lower case", ModelCountsProduct::RackMain, "wendrc", 2, 0, 2, 2, 0, 0},
    {"main empty model", ModelCountsProduct::RackMain, "", 2, 0, 2, 2, 0, 0},
    {"main model with a longer tail", ModelCountsProduct::RackMain, "WENDRCX", 2, 0, 2, 2, 0, 0},
    {"main low byte of channels", ModelCountsProduct::RackMain, "WENDRC", 0x0103, 3, 3, 3, 0, 0},
    {"main no record", ModelCountsProduct::RackMain, std::nullopt, 0, 0, 0, 0, 0, 0},
    {"bay WENDRC", ModelCountsProduct::RackBay, "WENDRC", 3, 3, 0, 0, 0, 0},
    {"bay WENDRA", ModelCountsProduct::RackBay, "WENDRA", 3, 2, 0, 0, 0, 0},
    {"bay lower case", ModelCountsProduct::RackBay, "wendra", 3, 0, 0, 0, 0, 0},
    {"bay no record", ModelCountsProduct::RackBay, std::nullopt, 0, 0, 0, 0, 0, 0},
    {"bays only", ModelCountsProduct::BaysOnly, "ANYTHING", 0x0203, 0, 3, 3, 0, 0},
    {"bays only no record", ModelCountsProduct::BaysOnly, std::nullopt, 0, 0, 0, 0, 0, 0},
    {"aux eight characters", ModelCountsProduct::Aux, "AUXMODEL", 2, 3, 0, 0, 4, 5},
    {"aux first row wins", ModelCountsProduct::Aux, "AUX", 2, 1, 0, 0, 2, 2},
    {"aux prefix of a model", ModelCountsProduct::Aux, "AUXMODE", 2, 0, 0, 0, 0, 0},
};

// The returned info is built on the caller's feature by reference, so that feature has to outlive
// it.
std::unique_ptr<ModelCountsDeviceInfo> MakeModelCountsInfo(ModelCountsProduct product,
                                                           Features::IHardwareInfoDeviceFeature& hardwareInfo) {
    switch (product) {
        case ModelCountsProduct::RackMain:
            return std::make_unique<WendrXDeviceInfo>(hardwareInfo);
        case ModelCountsProduct::RackBay:
            return std::make_unique<WendrXLogicalChannelDeviceInfo>(hardwareInfo);
        case ModelCountsProduct::BaysOnly:
            return std::make_unique<DeviceInfoOf<ModelCountsBaysOnlyTraits>>(hardwareInfo);
        case ModelCountsProduct::Aux:
            return std::make_unique<DeviceInfoOf<ModelCountsAuxTraits>>(hardwareInfo);
    }
    // Each enumerator returns above; this line only covers a value outside the enumeration.
    return nullptr;
}

std::shared_ptr<ZORV_HardwareInfo> ModelCountsRecord(std::string_view model, std::uint16_t channelCount) {
    auto record = std::make_shared<ZORV_HardwareInfo>();
    // The record starts zeroed, so a shorter model is followed by zero bytes, while one of eight
    // characters is copied without a terminator. The copy has no bounds check, so a new case must
    // fit the field.
    std::memcpy(record->partNumber, model.data(), model.size());
    record->numberOfChannels = channelCount;
    return record;
}

TEST(ModelCountsDeviceInfoTest, CountsFollowTheModelRowsAndTheChannelCount) {
    for (const ModelCountsCase& c : ModelCountsCases) {
        SCOPED_TRACE(c.name);
        // A fresh feature for each case keeps counts from carrying over. Being declared before the
        // info, it is also destroyed after it.
        Features::HardwareInfoDeviceFeature hardwareInfo(
            MinimumFirmware(1, 0, 0), c.model ? ModelCountsRecord(*c.model, c.channelCount) : nullptr, NewCommand());
        const auto info = MakeModelCountsInfo(c.product, hardwareInfo);
        EXPECT_EQ(info->GetNumberOfIoPorts(), c.ioPorts);
        EXPECT_EQ(info->GetNumberOfLogicalChannels(), c.logicalChannels);
        EXPECT_EQ(info->GetNumberOfRackBays(), c.rackBays);
        EXPECT_EQ(info->GetNumberOfAuxIoUserInputs(), c.auxIoUserInputs);
        EXPECT_EQ(info->GetNumberOfAuxIoUserOutputs(), c.auxIoUserOutputs);
    }
}

TEST(ModelCountsDeviceInfoTest, ALaterRecordChangesNoCount) {
    Features::HardwareInfoDeviceFeature hardwareInfo(MinimumFirmware(1, 1, 7), ModelCountsRecord("WENDRB", 2),
                                                     NewCommand());
    const WendrXDeviceInfo info(hardwareInfo);
    // The new record would give 3 for each count checked below if the info read the feature on
    // every call; the expected 2s are those of the WENDRB record present at construction.
    ASSERT_EQ(hardwareInfo.StoreHardwareInfo(*ModelCountsRecord("WENDRC", 3)), ResultCode::Success);

    EXPECT_EQ(info.GetNumberOfIoPorts(), 2);
    EXPECT_EQ(info.GetNumberOfLogicalChannels(), 2);
    EXPECT_EQ(info.GetNumberOfRackBays(), 2);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Products
