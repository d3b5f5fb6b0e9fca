#include "support/testparamsdevicefeature.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "devices/features/framework/settingdefinition.h"
#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Testing {

namespace {

using Devices::Features::SettingDefinition;

constexpr std::size_t HeaderLength = 6;
constexpr std::size_t ChannelWordLength = 2;
constexpr std::chrono::milliseconds NoWait{0};

std::vector<SettingDefinition> Definitions() {
    return {
        SettingDefinition::Integer(TestParamsDeviceFeature::Mode, "mode", "Mode")
            .WithDiscreteValues({{1, "Forward"}, {2, "Reverse"}}),
        SettingDefinition::Integer(TestParamsDeviceFeature::Offset, "offset", "Offset")
            .WithUnits(Devices::Converters::ConversionMeasure::Distance,
                       Devices::Converters::ConverterUnit::EncoderCounts)
            .WithRange(-1000, 1000),
        SettingDefinition::Boolean(TestParamsDeviceFeature::Enabled, "enabled", "Enabled"),
        SettingDefinition::Float(TestParamsDeviceFeature::Gain, "gain", "Gain").WithFloatRange(0.0f, 100.0f),
        SettingDefinition::String(TestParamsDeviceFeature::Label, "label", "Label"),
        SettingDefinition::Integer(TestParamsDeviceFeature::SerialNumber, "serialNumber", "Serial Number")
            .AsReadOnly()
            .WithRange(0, 4294967295LL),
    };
}

std::string LabelOf(const TestParams& record) {
    return std::string(record.label, strnlen(record.label, sizeof(record.label)));
}

}  // namespace

TestParamsDeviceFeature::TestParamsDeviceFeature(std::string rootName, std::string rootDisplayName,
                                                 Messages messages,
                                                 std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(Devices::FirmwareVersion(), {Devices::QelProcessorKey(messages.get, 0)}, command),
      messages_(messages),
      command_(std::move(command)) {
    settingsManager_.Initialize(*this, *this, this);
    const std::vector<SettingDefinition> definitions = Definitions();
    settingsManager_.CreateSettings(rootName, rootDisplayName, definitions);
}

bool TestParamsDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/, const std::vector<std::byte>& packet) {
    if (packet.size() != PacketLength) {
        LogUnexpectedSize("test GET", packet.size(), PacketLength);
        return false;
    }
    if (!command_->CheckChannel(packet)) {
        return false;
    }
    TestParams record;
    std::memcpy(&record, packet.data() + HeaderLength + ChannelWordLength, RecordLength);
    return StoreParams(record) == ResultCode::Success;
}

ResultCode TestParamsDeviceFeature::GetTestParams(TestParams* out, std::chrono::milliseconds wait) {
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    if (out == nullptr || wait != NoWait) {
        const ResultCode requested =
            command_->SendHeaderMessageAndWaitForResponse(messages_.request, std::byte{0}, wait, *this);
        if (requested != ResultCode::Success) {
            return requested;
        }
    }
    if (out == nullptr) {
        return ResultCode::Success;
    }
    Threading::LockGuard lock(cacheMutex_);
    if (!cache_) {
        return ResultCode::DataNotLoaded;
    }
    *out = *cache_;
    return ResultCode::Success;
}

ResultCode TestParamsDeviceFeature::SetTestParams(const TestParams& record) {
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    const ResultCode sent = command_->SendExtendedMessage(
        messages_.set, reinterpret_cast<const std::byte*>(&record), RecordLength, true);
    if (sent != ResultCode::Success) {
        return sent;
    }
    return StoreParams(record);
}

ResultCode TestParamsDeviceFeature::StoreParams(const TestParams& record) {
    Threading::LockGuard lock(cacheMutex_);
    const bool first = !cache_;
    if (first) {
        try {
            cache_ = std::make_shared<TestParams>();
        } catch (const std::bad_alloc&) {
            return ResultCode::AllocationError;
        }
    } else if (std::memcmp(cache_.get(), &record, RecordLength) == 0) {
        return ResultCode::Success;
    }
    const TestParams old = *cache_;
    *cache_ = record;
    Notify(messages_.changed, 0, 0);

    if (first || old.mode != record.mode) {
        settingsManager_.UpdateIntegerSetting(Mode, record.mode);
    }
    if (first || old.offset != record.offset) {
        settingsManager_.UpdateIntegerSetting(Offset, record.offset);
    }
    if (first || old.enabled != record.enabled) {
        settingsManager_.UpdateBooleanSetting(Enabled, record.enabled != 0);
    }
    // Compared bit for bit, so a NaN from the controller counts as unchanged.
    const float oldGain = old.gain;
    const float newGain = record.gain;
    if (first || std::memcmp(&oldGain, &newGain, sizeof(newGain)) != 0) {
        settingsManager_.UpdateFloatSetting(Gain, record.gain);
    }
    if (first || std::memcmp(old.label, record.label, sizeof(record.label)) != 0) {
        settingsManager_.UpdateStringSetting(Label, LabelOf(record));
    }
    if (first || old.serialNumber != record.serialNumber) {
        settingsManager_.UpdateIntegerSetting(SerialNumber, record.serialNumber);
    }
    return ResultCode::Success;
}

ResultCode TestParamsDeviceFeature::LoadParams(std::chrono::milliseconds wait) {
    return GetTestParams(nullptr, wait);
}

void TestParamsDeviceFeature::AbandonBatchUpdate(std::int32_t batch) {
    paramsManager_.Abandon(batch);
}

ResultCode TestParamsDeviceFeature::CompleteBatchUpdate(std::int32_t batch) {
    return paramsManager_.CompleteBatchUpdate(
        batch, [this](Devices::Features::ParamsIndex, const TestParams& record) { return SetTestParams(record); });
}

ResultCode TestParamsDeviceFeature::GetSetting(const std::string& name, ZORV_Setting& setting,
                                               std::chrono::milliseconds wait) {
    return settingsManager_.GetSetting(name, setting, wait);
}

void TestParamsDeviceFeature::GetSettingStores(
    std::vector<std::shared_ptr<Devices::Features::ISettingStore>>& stores) const {
    settingsManager_.GetSettingStores(stores);
}

ResultCode TestParamsDeviceFeature::SetSetting(const std::string& name, const ZORV_Value& value,
                                               std::optional<std::int32_t> batch) {
    return settingsManager_.SetSetting(name, value, batch);
}

ResultCode TestParamsDeviceFeature::UpdateParams(std::uint16_t key, const ZORV_Value& value,
                                                 std::optional<std::int32_t> batch) {
    const auto seed = [this](Devices::Features::ParamsIndex, TestParams& record) {
        return GetTestParams(&record, NoWait);
    };
    const auto write = [this, key, &value](TestParams& record) {
        switch (key) {
        case Mode:
            record.mode = static_cast<std::uint16_t>(value.integerValue);
            return ResultCode::Success;
        case Offset:
            record.offset = static_cast<std::int32_t>(value.integerValue);
            return ResultCode::Success;
        case Enabled:
            record.enabled = value.booleanValue != 0 ? 1 : 0;
            return ResultCode::Success;
        case Gain:
            record.gain = value.floatValue;
            return ResultCode::Success;
        case Label:
            std::memset(record.label, 0, sizeof(record.label));
            stringUtilities_.CopyString(record.label, value.stringValue, sizeof(record.label));
            return ResultCode::Success;
        case SerialNumber:
            record.serialNumber = static_cast<std::uint32_t>(value.integerValue);
            return ResultCode::Success;
        default:
            return ResultCode::InvalidArgument;
        }
    };
    const auto send = [this](Devices::Features::ParamsIndex, const TestParams& record) {
        return SetTestParams(record);
    };
    return paramsManager_.UpdateParams(batch, 0, seed, write, send);
}

Bytes TestParamsDeviceFeature::RequestPacket(std::uint8_t address, std::uint8_t channel) const {
    return Bytes{static_cast<std::byte>(messages_.request & 0xFF), static_cast<std::byte>(messages_.request >> 8),
                 static_cast<std::byte>(channel),                 std::byte{0},
                 static_cast<std::byte>(address),                 std::byte{0x01}};
}

Bytes TestParamsDeviceFeature::GetPacket(std::uint8_t address, const TestParams& record, std::uint8_t channel) const {
    return DataPacket(messages_.get, std::byte{0x81}, static_cast<std::byte>(address), record, channel);
}

Bytes TestParamsDeviceFeature::SetPacket(std::uint8_t address, const TestParams& record, std::uint8_t channel) const {
    return DataPacket(messages_.set, static_cast<std::byte>(address | 0x80), std::byte{0x01}, record, channel);
}

Bytes TestParamsDeviceFeature::DataPacket(std::uint16_t id, std::byte destination, std::byte source,
                                          const TestParams& record, std::uint8_t channel) const {
    constexpr std::size_t DataLength = ChannelWordLength + RecordLength;
    Bytes packet{static_cast<std::byte>(id & 0xFF),
                 static_cast<std::byte>(id >> 8),
                 static_cast<std::byte>(DataLength & 0xFF),
                 static_cast<std::byte>(DataLength >> 8),
                 destination,
                 source,
                 static_cast<std::byte>(channel),
                 std::byte{0}};
    // Grown first and copied after: GCC 12 misreads a range insert here as
    // reading past the eight header bytes.
    const std::size_t headerLength = packet.size();
    packet.resize(headerLength + RecordLength);
    std::memcpy(packet.data() + headerLength, &record, RecordLength);
    return packet;
}

TestParams MakeTestParams(std::uint16_t mode, std::int32_t offset, bool enabled, float gain, const std::string& label,
                          std::uint32_t serialNumber) {
    TestParams record;
    std::memset(&record, 0, sizeof(record));
    record.mode = mode;
    record.offset = offset;
    record.enabled = enabled ? 1 : 0;
    record.gain = gain;
    std::memcpy(record.label, label.data(), std::min(label.size(), sizeof(record.label) - 1));
    record.serialNumber = serialNumber;
    return record;
}

}  // namespace Corvelin::MotionControl::Testing
