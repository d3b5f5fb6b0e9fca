#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"
#include "devices/features/framework/paramsmanager.h"
#include "devices/features/framework/recordfield.h"
#include "devices/features/framework/settingdefinition.h"

namespace Corvelin::MotionControl::Devices::Features {

// How a setting whose value is not the plain bits of its field is read
// from and written to a record. Reads serve the setting's value, exports and
// the change test alike. A write refuses a value it cannot represent with
// 12. Empty members mean the plain rule of the setting's type.
struct ValueTransform {
    ZORV_Value (*read)(const RecordField& field, const std::byte* record) = nullptr;
    ResultCode (*write)(const RecordField& field, std::byte* record, const ZORV_Value& value) = nullptr;

    explicit operator bool() const { return read != nullptr || write != nullptr; }
};

// When a stored record updates a setting (besides the first store, which
// updates them all).
enum class SettingChangeRule : std::uint8_t {
    // Only when the setting's own bits (its mask, or the whole field)
    // changed.
    Bits,
    // When any bit of the field changed, whatever the setting's mask.
    WholeField,
    // When the 32-bit field, read as a float, compares unequal (so a NaN
    // always counts as changed), whatever the setting's transform.
    FloatValue,
};

// One row of a parameter feature: the setting as it is published and the
// record field behind it. For indexed features the key is the offset key
// within each index's block.
struct ParameterSetting {
    SettingDefinition definition;
    RecordField field;
    ValueTransform transform{};
    SettingChangeRule changeRule = SettingChangeRule::Bits;
    // False for a key UpdateParams writes although the product shows no
    // setting for it (an option the product lacks): the key stays bound,
    // no setting is created and its updates go nowhere.
    bool published = true;
};

// Records kept per index (a port, a scenario, an axis): one cached record
// per index, Get and Set take the index, the REQ message carries its low
// byte as the second parameter byte, and SET and GET carry the 16-bit index
// before the record or after it (followed by `padding` zero bytes).
struct IndexedForm {
    enum class Placement : std::uint8_t { BeforeRecord, AfterRecord };
    // What happens to a reply for an index the feature does not list.
    enum class Unlisted : std::uint8_t { Ignore, Store };

    // The settings block of one index: keys base + offset key, names
    // root.part.leaf and display names root|part|leaf (no part: root.leaf).
    struct SettingGroup {
        ParamsIndex index = 0;
        std::uint16_t keyBase = 0;
        std::string namePart;
        std::string displayPart;
        // Offset keys of the descriptor's settings this index does not have.
        std::vector<std::uint16_t> omittedKeys{};
    };

    // The indices the device has, in load order.
    std::vector<ParamsIndex> indices;
    Placement placement = Placement::BeforeRecord;
    std::uint16_t padding = 0;
    Unlisted unlisted = Unlisted::Ignore;
    // Indices without a group have no settings.
    std::vector<SettingGroup> settingGroups;
    // Indices Get and Set take besides the listed ones (a port 0 the device
    // may still answer); they are never loaded and have no settings.
    std::vector<ParamsIndex> alsoAccepted{};

    // 1, 2, ... count: ports and axes counted from 1.
    static std::vector<ParamsIndex> CountedFromOne(std::size_t count) {
        std::vector<ParamsIndex> list;
        for (std::size_t i = 1; i <= count; ++i) {
            list.push_back(static_cast<ParamsIndex>(i));
        }
        return list;
    }
};

// A one-byte value carried in a parameter byte of header-only messages:
// REQ (channel, 0); SET (channel, value), or (value, 0) when the value sits
// in parameter byte 1; the reply is exactly 6 bytes with the value in the
// same parameter byte. No channel word; the reply's channel (parameter
// byte 1) is tested only where checkReplyChannel asks. A two-byte record
// in parameter byte 1 is read from both parameter bytes of the reply (its
// SET is the feature's own).
struct HeaderValueForm {
    std::uint8_t parameterByte = 2;
};

// Everything that tells one parameter feature from another, for
// ParameterFeature<T>. Records are T byte for byte; the record length is
// sizeof(T). The forms (indexed records, header values) and the per-setting
// transforms and change rules are declared here; what cannot be declared is
// a hook of ParameterFeatureCore.
//
// Plain messages: the request, reply and set ids are the feature's own, the
// reply's processor key is (getId, 0). Sub-message features give the three
// shared ids (0x08C0, 0x08C1, 0x08C2) and their block's subMessageId; the
// command object then names the key.
struct ParameterFeatureDescriptor {
    std::uint16_t setId = 0;
    std::uint16_t requestId = 0;
    std::uint16_t getId = 0;
    std::uint16_t subMessageId = 0;
    // Further reply ids the feature takes (plain messages; DecodeReply tells
    // them apart).
    std::vector<std::uint16_t> moreGetIds{};
    // The reply's name as the size complaint spells it.
    std::string getMessageName{};
    // The names of moreGetIds' replies, in their order (getMessageName for
    // those not named).
    std::vector<std::string> moreGetMessageNames{};
    ZORV_NotificationId notificationId = 0;
    // Replies and sets carry the 16-bit channel word before the record (and
    // a reply must name the feature's channel).
    bool withChannelWord = true;
    std::string rootName{};
    std::string rootDisplayName{};
    // In key order.
    std::vector<ParameterSetting> settings{};
    // The keys in the order a stored record updates its changed settings;
    // empty for key order.
    std::vector<std::uint16_t> updateOrder{};

    // The forms below are off unless set.
    // A stored change updates every setting, changed or not.
    bool updateAllSettingsOnChange = false;
    // A setting write starts from a zero-filled record instead of the cache
    // (a write-only record the controller is never asked for).
    bool settingWritesStartEmpty = false;
    // The settings rows still key UpdateParams, but no setting is created
    // (a product that does not offer them).
    bool settingsUnpublished = false;
    // Whether a reply must name the feature's channel; unset: exactly when
    // it carries the channel word (never for a header value).
    std::optional<bool> checkReplyChannel{};
    // The payload behind the header (and channel word) when it is not the
    // record plus the index word and padding (wire hooks translate it).
    std::optional<std::uint16_t> payloadLength{};
    std::optional<IndexedForm> indexed{};
    std::optional<HeaderValueForm> headerValue{};
};

// The setting shapes the motion records share: signed 32-bit distances in
// encoder counts, unsigned 32-bit velocities and accelerations in encoder
// counts per cycle (per cycle).
namespace MotionSettings {

inline SettingDefinition Distance(std::uint16_t key, std::string name, std::string displayName) {
    return SettingDefinition::Integer(key, std::move(name), std::move(displayName))
        .WithUnits(Converters::ConversionMeasure::Distance,
                   Converters::ConverterUnit::EncoderCounts)
        .WithRange(-2147483648LL, 2147483647LL);
}
inline SettingDefinition Velocity(std::uint16_t key, std::string name, std::string displayName) {
    return SettingDefinition::Integer(key, std::move(name), std::move(displayName))
        .WithUnits(Converters::ConversionMeasure::Velocity,
                   Converters::ConverterUnit::EncoderCountsPerCycle)
        .WithRange(0, 4294967295LL);
}
inline SettingDefinition Acceleration(std::uint16_t key, std::string name, std::string displayName) {
    return SettingDefinition::Integer(key, std::move(name), std::move(displayName))
        .WithUnits(Converters::ConversionMeasure::Acceleration,
                   Converters::ConverterUnit::EncoderCountsPerCyclePerCycle)
        .WithRange(0, 4294967295LL);
}

}  // namespace MotionSettings

}  // namespace Corvelin::MotionControl::Devices::Features
