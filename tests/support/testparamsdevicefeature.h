#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "api/zorv_qv_native_base.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/iloadparams.h"
#include "devices/features/framework/isettingsprovider.h"
#include "devices/features/framework/iupdateparams.h"
#include "devices/features/framework/paramsmanager.h"
#include "devices/features/framework/settingsmanager.h"
#include "protocol/istandardqelcommand.h"
#include "support/hexbytes.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Testing {

// The record of the test parameter feature: one field of every setting type,
// packed and little-endian as it travels.
#pragma pack(push, 1)
struct TestParams {
    std::uint16_t mode;          // integer, discrete values 1 "Forward", 2 "Reverse"
    std::int32_t offset;         // integer, -1000 to 1000
    std::uint8_t enabled;        // boolean
    float gain;                  // float, 0 to 100
    char label[24];              // string, at most 23 characters
    std::uint32_t serialNumber;  // integer, read-only
};
#pragma pack(pop)
static_assert(sizeof(TestParams) == 39, "TestParams is 39 bytes");

// A small parameter feature written out by hand, as every parameter feature
// behaves: it asks for its record with REQ, caches the GET reply, writes
// records with SET, raises its own notification when the cached record
// changes and shows each field as a setting, written one at a time or in
// batches. Tests of the settings feature run against it, and tests of
// generated parameter features can compare with it.
//
// Messages (ids chosen per instance, so a module can carry several):
//   REQ  header only: id, channel ident, 0, destination, 0x01
//   GET  id, data length 41, destination | 0x80, source, channel word, record
//   SET  the same layout from the host
//
// Settings, named root + "." + leaf, by key:
//   0 mode          integer  discrete 1 Forward, 2 Reverse
//   1 offset        integer  -1000 to 1000, scale type 1, unit 7
//   2 enabled       boolean
//   3 gain          float    0 to 100
//   4 label         string
//   5 serialNumber  integer  read-only, 0 to 4294967295
class TestParamsDeviceFeature : public Devices::Features::DeviceFeature,
                                public Devices::Features::ILoadParams,
                                public Devices::Features::ISettingsProvider,
                                public Devices::Features::IUpdateParams {
public:
    struct Messages {
        std::uint16_t set;
        std::uint16_t request;
        std::uint16_t get;
        ZORV_NotificationId changed;
    };
    static constexpr Messages DefaultMessages{0x7F00, 0x7F01, 0x7F02, 0x7F03};

    enum Key : std::uint16_t { Mode = 0, Offset = 1, Enabled = 2, Gain = 3, Label = 4, SerialNumber = 5 };

    static constexpr std::size_t RecordLength = sizeof(TestParams);
    static constexpr std::size_t PacketLength = RecordLength + 8;

    TestParamsDeviceFeature(std::string rootName, std::string rootDisplayName, Messages messages,
                            std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~TestParamsDeviceFeature() override = default;

    // Get and Set of the whole record. Get with a record and no wait answers
    // from the cache (22 while nothing is cached); otherwise it sends REQ and
    // waits for the GET. Set sends SET and caches the record.
    ResultCode GetTestParams(TestParams* out, std::chrono::milliseconds wait);
    ResultCode SetTestParams(const TestParams& record);
    // Caches `record`; raises the feature's notification and one setting
    // notification per changed field (every field the first time).
    ResultCode StoreParams(const TestParams& record);

    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

    ResultCode LoadParams(std::chrono::milliseconds wait) override;

    void AbandonBatchUpdate(std::int32_t batch) override;
    ResultCode CompleteBatchUpdate(std::int32_t batch) override;
    ResultCode GetSetting(const std::string& name, ZORV_Setting& setting, std::chrono::milliseconds wait) override;
    void GetSettingStores(std::vector<std::shared_ptr<Devices::Features::ISettingStore>>& stores) const override;
    ResultCode SetSetting(const std::string& name, const ZORV_Value& value,
                          std::optional<std::int32_t> batch) override;

    ResultCode UpdateParams(std::uint16_t key, const ZORV_Value& value, std::optional<std::int32_t> batch) override;

    const Messages& GetMessages() const { return messages_; }
    Devices::Features::ParamsManager<TestParams>& GetParamsManager() { return paramsManager_; }

    // Wire images, for scripting a controller at `address` on channel ident
    // `channel`.
    Bytes RequestPacket(std::uint8_t address, std::uint8_t channel = 0x01) const;
    Bytes GetPacket(std::uint8_t address, const TestParams& record, std::uint8_t channel = 0x01) const;
    Bytes SetPacket(std::uint8_t address, const TestParams& record, std::uint8_t channel = 0x01) const;

private:
    Bytes DataPacket(std::uint16_t id, std::byte destination, std::byte source, const TestParams& record,
                     std::uint8_t channel) const;

    const Messages messages_;
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    Utilities::StringUtilities stringUtilities_;
    Devices::Features::ParamsManager<TestParams> paramsManager_;
    Devices::Features::SettingsManager settingsManager_;

    std::recursive_mutex cacheMutex_;
    std::shared_ptr<TestParams> cache_;
};

// A record with every field set.
TestParams MakeTestParams(std::uint16_t mode, std::int32_t offset, bool enabled, float gain, const std::string& label,
                          std::uint32_t serialNumber);

}  // namespace Corvelin::MotionControl::Testing
