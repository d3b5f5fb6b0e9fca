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
#include "protocol/submessageqelcommand.h"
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
    // Text and Boolean rows are checked for their shape only; a masked
    // integer row is the masked bits of its field.
    ZORV_ValueType valueType = ZORV_ValueType_Integer;
    std::uint32_t mask = 0;

    bool IsPlainInteger() const { return valueType == ZORV_ValueType_Integer && mask == 0; }
    // A float setting over a fixed-point field: the field's value for 1.0
    // (the bounds then hold the float bounds). 0: an integer setting.
    double fixedPointOne = 0;
};

// The setting value `field` stands for in `row`, and a value of it.
inline ZORV_Value ValueOf(const SettingRow& row, std::int64_t field) {
    ZORV_Value value{};
    if (row.fixedPointOne != 0) {
        value.floatValue = static_cast<float>(static_cast<double>(field) / row.fixedPointOne);
    } else {
        value.integerValue = field;
    }
    return value;
}
inline ZORV_Value SettingValue(const SettingRow& row, std::int64_t value) {
    ZORV_Value setting{};
    if (row.fixedPointOne != 0) {
        setting.floatValue = static_cast<float>(value);
    } else {
        setting.integerValue = value;
    }
    return setting;
}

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
    // Header-value features: the parameter byte (1 or 2) that carries the
    // one-byte record in SET and in the 6-byte reply; unset for records that
    // travel behind the header and channel word.
    std::optional<std::uint8_t> headerValueByte{};
    // Every stored change announces all settings, not only the changed ones.
    bool announcesAllSettings = false;
    // What a setting write does to the rest of the record it sends (a word
    // the controller owns that a set zeroes, say); none when empty.
    std::function<void(Bytes& record)> afterSettingWrite{};
    // Sub-message blocks: the block's id, which the request carries in
    // parameter byte 1 (the channel in byte 2) and replies and sets carry as
    // a word before the channel word (set, request and get ids are then the
    // three shared ones).
    std::optional<std::uint16_t> subMessageId{};
    // What UpdateParams answers for a key the feature does not have (a
    // feature whose settings no write may reach answers 10 for every key).
    ResultCode unknownKey = ResultCode::InvalidArgument;
    // A key UpdateParams refuses; unset: the one after the last setting.
    std::optional<std::uint16_t> unknownKeyIndex{};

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

// A sub-message block built from its own sub-message command.
template <typename Feature>
std::function<Handles(ScriptedModuleBed&)> SubmessageMaker() {
    return [](ScriptedModuleBed& bed) {
        auto feature = bed.module.Add(
            std::make_shared<Feature>(FirmwareVersion(), std::make_shared<Protocol::Qel::SubmessageQelCommand>()));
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

// The request of the case's record.
inline Bytes Request(const FeatureCase& c) {
    if (!c.subMessageId) {
        return Request(c.requestId);
    }
    return {static_cast<std::byte>(c.requestId & 0xFF), static_cast<std::byte>(c.requestId >> 8),
            static_cast<std::byte>(*c.subMessageId & 0xFF), std::byte{0x01}, std::byte{0x50}, std::byte{0x01}};
}

// A sub-message data packet: header, the block's id word, the channel word
// (when carried), then `length` record bytes.
inline Bytes SubmessagePacket(const FeatureCase& c, std::uint16_t id, const Bytes& record, bool fromController,
                              std::size_t length) {
    Bytes body{static_cast<std::byte>(*c.subMessageId & 0xFF), static_cast<std::byte>(*c.subMessageId >> 8)};
    if (c.withChannelWord) {
        body.push_back(std::byte{0x01});
        body.push_back(std::byte{0x00});
    }
    const std::size_t prefix = body.size();
    body.insert(body.end(), record.begin(), record.end());
    body.resize(prefix + length);
    Bytes packet = fromController ? Header(id, body.size(), 0x81, 0x50) : Header(id, body.size(), 0xD0, 0x01);
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

// A header-only packet: id, the two parameter bytes, destination, source.
inline Bytes HeaderPacket(std::uint16_t id, std::byte parameter1, std::byte parameter2, bool fromController) {
    const std::byte host{0x01};
    const std::byte controller{0x50};
    return {static_cast<std::byte>(id & 0xFF), static_cast<std::byte>(id >> 8), parameter1, parameter2,
            fromController ? host : controller, fromController ? controller : host};
}

// The value's two parameter bytes: (channel, value), or (value, 0) when the
// value sits in parameter byte 1.
inline Bytes HeaderValuePacket(const FeatureCase& c, std::uint16_t id, std::byte value, bool fromController) {
    const bool first = *c.headerValueByte == 1;
    return HeaderPacket(id, first ? value : std::byte{0x01}, first ? std::byte{0} : value, fromController);
}

// The controller's reply carrying `record`, cut or padded to `length`
// record bytes for the size tests. A header-only packet is framed as exactly
// 6 bytes, so a header value's longer reply is a data packet of the extra
// bytes (a shorter one cannot be framed at all).
inline Bytes ReplyPacket(const FeatureCase& c, const Bytes& record, std::size_t length) {
    if (c.subMessageId) {
        return SubmessagePacket(c, c.getId, record, true, length + c.payloadTail);
    }
    if (!c.headerValueByte) {
        return DataPacket(c.getId, record, true, length + c.payloadTail, c.withChannelWord);
    }
    if (length == c.recordLength) {
        return HeaderValuePacket(c, c.getId, record[0], true);
    }
    Bytes packet = Header(c.getId, length - c.recordLength, 0x81, 0x50);
    packet.resize(6 + length - c.recordLength, record[0]);
    return packet;
}

// The record lengths of the two wrong-size replies the suite sends.
inline std::vector<std::size_t> WrongLengths(const FeatureCase& c) {
    if (c.headerValueByte) {
        return {c.recordLength + 1, c.recordLength + 2};
    }
    return {c.recordLength - 1, c.recordLength + 1};
}

// The SET message that writes `record`.
inline Bytes SetPacket(const FeatureCase& c, const Bytes& record) {
    if (c.subMessageId) {
        return SubmessagePacket(c, c.setId, record, false, c.PayloadLength());
    }
    if (!c.headerValueByte) {
        return DataPacket(c.setId, record, false, c.PayloadLength(), c.withChannelWord);
    }
    return HeaderValuePacket(c, c.setId, record[0], false);
}

inline std::size_t ExpectedReplySize(const FeatureCase& c) {
    if (c.headerValueByte) {
        return 6;
    }
    return c.PayloadLength() + (c.withChannelWord ? 8 : 6) + (c.subMessageId ? 2 : 0);
}

// A value `row` accepts: `preferred`, raised to the setting's minimum.
inline std::int64_t ValueInRange(const SettingRow& row, std::int64_t preferred) {
    return row.minimum && *row.minimum > preferred ? *row.minimum : preferred;
}

// Integer rows (a masked row changes only its bits) and Boolean rows bound
// to bits (a value whose low byte is not 0 sets them all, else clears
// them); text rows and unmasked Boolean rows keep the record's bytes.
inline void WriteField(Bytes& record, const SettingRow& row, std::int64_t value) {
    const bool flag = row.valueType == ZORV_ValueType_Boolean && row.mask != 0;
    if (row.valueType != ZORV_ValueType_Integer && !flag) {
        return;
    }
    if (flag) {
        value = (static_cast<std::uint64_t>(value) & 0xFFU) != 0 ? std::int64_t{row.mask} : 0;
    }
    std::uint64_t bits = static_cast<std::uint64_t>(value);
    if (row.mask != 0) {
        std::uint64_t old = 0;
        for (std::uint8_t i = 0; i < row.width; ++i) {
            old |= static_cast<std::uint64_t>(record[row.offset + i]) << (8 * i);
        }
        bits = (old & ~std::uint64_t{row.mask}) | (bits & row.mask);
    }
    for (std::uint8_t i = 0; i < row.width; ++i) {
        record[row.offset + i] = static_cast<std::byte>((bits >> (8 * i)) & 0xFF);
    }
}

// The last row that is its field's plain integer.
inline const SettingRow& LastPlainRow(const std::vector<SettingRow>& rows) {
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (row->IsPlainInteger()) {
            return *row;
        }
    }
    return rows.back();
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
        bed_.controller.Expect(Request(c)).Reply(ReplyPacket(c, record, c.recordLength));
        ASSERT_EQ(handles_.load->LoadParams(1000ms), ResultCode::Success);
    }

    ScriptedModuleBed bed_;
    Handles handles_;
    Testing::NamedNotificationRecorder notifications_;
};

inline std::string CaseName(const ::testing::TestParamInfo<FeatureCase>& param) { return param.param.feature; }

}  // namespace Corvelin::MotionControl::Testing::ParameterSuite
