#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/iloadparams.h"
#include "devices/features/framework/isettingsprovider.h"
#include "devices/features/framework/isettingstore.h"
#include "devices/features/framework/iupdateparams.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/firmwareversion.h"
#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/namednotificationrecorder.h"
#include "support/scriptedmodulebed.h"

// The descriptor-driven suite every parameter feature passes: one
// FeatureCase row per feature. A test file adds its rows with
//   INSTANTIATE_TEST_SUITE_P(Area, ParameterFeaturesTest, ::testing::ValuesIn(AreaCases()), CaseName);
// the tests themselves live in parameterfeatures_test.cpp.
namespace Corvelin::MotionControl::Testing::ParameterSuite {

using Devices::Features::DeviceFeature;
using Devices::Features::DiscreteValues;
using Devices::Features::ILoadParams;
using Devices::Features::ISettingsProvider;
using Devices::Features::IUpdateParams;
using Devices::FirmwareVersion;
using namespace std::chrono_literals;

// One setting as its feature's table gives it.
struct SettingRow {
    std::string name;
    std::uint16_t offset;
    std::uint8_t width;
    bool isSigned;
    std::optional<std::int64_t> minimum;
    std::optional<std::int64_t> maximum;
    bool readOnly;
    std::string displayName;
    ZORV_ScaleType scaleType;
    ZORV_Unit unit;
    DiscreteValues discreteValues;
};

// The handles a test needs on one feature, whatever its record.
struct Handles {
    std::shared_ptr<DeviceFeature> feature;
    ILoadParams* load;
    ISettingsProvider* settings;
    IUpdateParams* update;
    std::function<ResultCode(std::byte*, std::chrono::milliseconds)> get;
};

struct FeatureCase {
    std::string feature;
    std::function<Handles(ScriptedModuleBed&)> make;
    std::uint16_t setId, requestId, getId;
    std::size_t recordLength;
    ZORV_NotificationId notification;
    std::string getName;
    std::vector<SettingRow> settings;  // key order
    std::vector<std::string> updateOrder;
    // Payload bytes behind the record in replies and sets (an index word and
    // padding, all zero for index 0).
    std::size_t payloadTail = 0;
    // A read from the empty cache (indexed features: 12, an index never
    // received).
    ResultCode emptyRead = ResultCode::DataNotLoaded;

    // Replies and sets carry the channel word before the payload.
    bool withChannelWord = true;

    std::size_t PayloadLength() const { return recordLength + payloadTail; }
};

// A feature built by `build` from its command (for constructors with further
// arguments); its index 0 is the one the suite reads.
template <typename Feature, typename Build>
std::function<Handles(ScriptedModuleBed&)> MakerFrom(Build build) {
    return [build](ScriptedModuleBed& bed) {
        auto feature =
            bed.module.Add(std::shared_ptr<Feature>(build(std::make_shared<Protocol::Qel::StandardQelCommand>())));
        Handles handles{feature, feature.get(), feature.get(), feature.get(), nullptr};
        handles.get = [raw = feature.get()](std::byte* out, std::chrono::milliseconds wait) {
            return raw->GetParams(reinterpret_cast<typename Feature::Record*>(out), wait);
        };
        return handles;
    };
}

template <typename Feature>
std::function<Handles(ScriptedModuleBed&)> Maker() {
    return MakerFrom<Feature>([](std::shared_ptr<Protocol::Qel::StandardQelCommand> command) {
        return std::make_shared<Feature>(FirmwareVersion(), std::move(command));
    });
}

constexpr std::int64_t I32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t I32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t U32Max = std::numeric_limits<std::uint32_t>::max();

inline Bytes Header(std::uint16_t id, std::size_t dataLength, std::uint8_t destination, std::uint8_t source) {
    return {static_cast<std::byte>(id & 0xFF),         static_cast<std::byte>(id >> 8),
            static_cast<std::byte>(dataLength & 0xFF), static_cast<std::byte>(dataLength >> 8),
            static_cast<std::byte>(destination),       static_cast<std::byte>(source)};
}

inline Bytes DataPacket(std::uint16_t id, const Bytes& record, bool fromController, std::size_t length,
                        bool withChannelWord = true) {
    const std::size_t channelWord = withChannelWord ? 2 : 0;
    Bytes packet = fromController ? Header(id, length + channelWord, 0x81, 0x50)
                                  : Header(id, length + channelWord, 0xD0, 0x01);
    if (withChannelWord) {
        packet.push_back(std::byte{0x01});
        packet.push_back(std::byte{0x00});
    }
    packet.insert(packet.end(), record.begin(), record.end());
    packet.resize(6 + channelWord + length);  // short or long records for the size tests
    return packet;
}

inline Bytes Request(std::uint16_t id) {
    return {static_cast<std::byte>(id & 0xFF), static_cast<std::byte>(id >> 8), std::byte{0x01}, std::byte{0},
            std::byte{0x50}, std::byte{0x01}};
}

inline void WriteField(Bytes& record, const SettingRow& row, std::int64_t value) {
    for (std::uint8_t i = 0; i < row.width; ++i) {
        record[row.offset + i] = static_cast<std::byte>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);
    }
}

// A record whose every byte differs from zero, so every field counts.
inline Bytes Distinct(std::size_t length, std::uint8_t seed = 0x11) {
    Bytes record(length);
    for (std::size_t i = 0; i < length; ++i) {
        record[i] = static_cast<std::byte>(seed + i);
    }
    return record;
}

class ParameterFeaturesTest : public ::testing::TestWithParam<FeatureCase> {
protected:
    ParameterFeaturesTest() : handles_(GetParam().make(bed_)) {
        handles_.feature->RegisterNotificationConsumer(&notifications_);
        bed_.Initialize();
    }
    ~ParameterFeaturesTest() override { handles_.feature->UnregisterNotificationConsumer(&notifications_); }

    // Answers one request with `record` and loads it.
    void Load(const Bytes& record) {
        const FeatureCase& c = GetParam();
        bed_.controller.Expect(Request(c.requestId)).Reply(
            DataPacket(c.getId, record, true, c.PayloadLength(), c.withChannelWord));
        ASSERT_EQ(handles_.load->LoadParams(1000ms), ResultCode::Success);
    }

    ScriptedModuleBed bed_;
    Handles handles_;
    Testing::NamedNotificationRecorder notifications_;
};

inline std::string CaseName(const ::testing::TestParamInfo<FeatureCase>& param) { return param.param.feature; }

}  // namespace Corvelin::MotionControl::Testing::ParameterSuite
