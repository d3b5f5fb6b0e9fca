#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"
#include "support/hexbytes.h"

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

// The published face of the test parameter feature.
class ITestParamsDeviceFeature {
public:
    virtual ~ITestParamsDeviceFeature() = default;
    virtual ResultCode GetTestParams(TestParams* out, std::chrono::milliseconds wait) = 0;
    virtual ResultCode SetTestParams(const TestParams& record) = 0;
};

// A parameter feature on the engine with one field of every setting type:
// tests of the settings feature and of batches run against it.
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
//   4 label         string   at most 23 characters
//   5 serialNumber  integer  read-only, 0 to 4294967295
class TestParamsDeviceFeature
    : public Devices::Features::ParameterFeature<TestParams, ITestParamsDeviceFeature> {
public:
    struct Messages {
        std::uint16_t set;
        std::uint16_t request;
        std::uint16_t get;
        ZORV_NotificationId changed;
    };
    static constexpr Messages DefaultMessages{0x7F00, 0x7F01, 0x7F02, 0x7F03};

    enum Key : std::uint16_t { Mode = 0, Offset = 1, Enabled = 2, Gain = 3, Label = 4, SerialNumber = 5 };

    static constexpr std::size_t PacketLength = RecordLength + 8;

    TestParamsDeviceFeature(std::string rootName, std::string rootDisplayName, Messages messages,
                            std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetTestParams(TestParams* out, std::chrono::milliseconds wait) override {
        return GetParams(out, wait);
    }
    ResultCode SetTestParams(const TestParams& record) override { return SetParams(record); }

    const Messages& GetMessages() const { return messages_; }

    // Wire images, for scripting a controller at `address` on channel ident
    // `channel`.
    Bytes RequestPacket(std::uint8_t address, std::uint8_t channel = 0x01) const;
    Bytes GetPacket(std::uint8_t address, const TestParams& record, std::uint8_t channel = 0x01) const;
    Bytes SetPacket(std::uint8_t address, const TestParams& record, std::uint8_t channel = 0x01) const;

private:
    Bytes DataPacket(std::uint16_t id, std::byte destination, std::byte source, const TestParams& record,
                     std::uint8_t channel) const;

    const Messages messages_;
};

// A record with every field set.
TestParams MakeTestParams(std::uint16_t mode, std::int32_t offset, bool enabled, float gain, const std::string& label,
                          std::uint32_t serialNumber);

}  // namespace Corvelin::MotionControl::Testing
