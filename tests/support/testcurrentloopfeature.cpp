/*
 * Maps scenario-indexed current loop records onto two message sets that share a 16-byte payload
 * but differ in what its last four bytes carry. The scenario table drives the outgoing side,
 * choosing message ids and payload form through SetOf(). For replies, the controller mode first
 * derives a scenario from the message, and the table then has to confirm it, so a reply that does
 * not fit is dropped before the record is written.
 */
#include "support/testcurrentloopfeature.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace Corvelin::MotionControl::Testing {

namespace {

using namespace Devices::Features;

constexpr std::size_t WordsLength = 12;  // phase to feedForward
// The 12 record bytes plus two words: the scenario at offset 12 and the scaling factor at offset
// 14.
constexpr std::uint16_t WirePayloadLength = 16;
constexpr std::uint16_t SetZeroReply = 0x04D6;
constexpr std::uint16_t SetOneReply = 0x04EB;
// Two to the twelfth, for a word with 12 fraction bits.
constexpr float FixedPointOne = 4096.0f;

ParameterFeatureDescriptor Descriptor(const std::map<std::uint16_t, int>& table) {
    using R = TestCurrentLoopParams;
    IndexedForm indexed;
    // The table's keys become the valid indices, in ascending order since a std::map is walked by
    // key.
    for (const auto& [scenario, set] : table) {
        indexed.indices.push_back(scenario);
    }
    indexed.settingGroups = {{0, 0, "", ""}, {1, 10, "normal", "Normal"}, {2, 20, "settled", "Settled"}};
    return ParameterFeatureDescriptor{
        .setId = 0x04D4,
        .requestId = 0x04D5,
        .getId = SetZeroReply,
        .moreGetIds = {SetOneReply},
        .getMessageName = "HCMSG_MOT_GET_CURRENTLOOPPARAMS",
        .notificationId = 0x7D,
        .rootName = "controlLoops.current",
        .rootDisplayName = "Control Loops|Current",
        .settings =
            {
                {SettingDefinition::Integer(0, "proportional", "Proportional").WithRange(0, 32767),
                 RecordField::Of<std::uint16_t>(offsetof(R, proportional))},
                {SettingDefinition::Integer(1, "integral", "Integral").WithRange(0, 32767),
                 RecordField::Of<std::uint16_t>(offsetof(R, integral))},
            },
        .payloadLength = WirePayloadLength,
        .indexed = std::move(indexed),
    };
}

std::uint16_t Word(const std::byte* bytes) {
    return static_cast<std::uint16_t>(static_cast<unsigned>(bytes[0]) | (static_cast<unsigned>(bytes[1]) << 8U));
}

void AppendWord(std::vector<std::byte>& bytes, std::uint16_t word) {
    bytes.push_back(static_cast<std::byte>(word & 0xFFU));
    bytes.push_back(static_cast<std::byte>(word >> 8U));
}

}  // namespace

// The base is initialised before the members, so Descriptor() reads the table before it is moved
// into scenarioTable_.
TestCurrentLoopFeature::TestCurrentLoopFeature(std::map<std::uint16_t, int> scenarioTable,
                                               std::uint16_t controllerMode,
                                               std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(Devices::FirmwareVersion(), std::move(command), Descriptor(scenarioTable)),
      scenarioTable_(std::move(scenarioTable)),
      controllerMode_(controllerMode) {}

// The -1 for a scenario missing from the table equals neither set number, so such a scenario never
// passes the check in DecodeReply().
int TestCurrentLoopFeature::SetOf(ParamsIndex scenario) const {
    const auto found = scenarioTable_.find(scenario);
    return found != scenarioTable_.end() ? found->second : -1;
}

// Only set 1 needs its own ids; other scenarios, including unknown ones, use the base's choice
// from the descriptor.
ParameterMessages TestCurrentLoopFeature::MessagesFor(ParamsIndex scenario) const {
    if (SetOf(scenario) == 1) {
        return ParameterMessages{0x04E9, 0x04EA, std::byte{0}};
    }
    return ParameterFeature::MessagesFor(scenario);
}

void TestCurrentLoopFeature::EncodePayload(ParamsIndex scenario, std::span<const std::byte> record,
                                           std::vector<std::byte>& payload) const {
    payload.assign(record.begin(), record.begin() + WordsLength);
    if (SetOf(scenario) == 1) {
        // Set 1 has no place for scenario or scaling factor: growing from 12 to 16 bytes fills the
        // rest with zeros.
        payload.resize(WirePayloadLength);
        return;
    }
    const TestCurrentLoopParams params = FromBytes(record);
    AppendWord(payload, scenario);
    // A factor of 1.5 becomes 6144 (0x1800); fractions beyond 12 bits are cut, not rounded. Going
    // through a 64-bit integer matters because converting a float directly to a 16-bit type is
    // undefined when the value does not fit. Only the low 16 bits are kept, so 16.0 would be sent
    // as 0.
    AppendWord(payload, static_cast<std::uint16_t>(static_cast<std::int64_t>(params.scalingFactor * FixedPointOne)));
}

// The payload must hold the full 16 bytes, as words are read up to offset 15 without a length
// check here. On false, `record` is untouched, though `scenario` may already have been changed.
bool TestCurrentLoopFeature::DecodeReply(std::uint16_t messageId, std::span<const std::byte> payload,
                                         ParamsIndex& scenario, std::span<std::byte> record) const {
    const int set = messageId == SetOneReply ? 1 : 0;
    switch (controllerMode_) {
    case 0:
        scenario = 0;
        break;
    case 1:
        // In this mode the scenario is read from the payload, and set 1 does not carry one.
        if (set == 1) {
            return false;
        }
        scenario = Word(payload.data() + WordsLength);
        break;
    case 2:
        scenario = set == 0 ? 1 : 2;
        break;
    default:
        return false;
    }
    // Rejects a scenario the table lacks or assigns to the other set. In mode 2, for example, a
    // 0x04EB reply yields scenario 2 and is accepted only if the table maps 2 to set 1.
    if (SetOf(scenario) != set) {
        return false;
    }
    TestCurrentLoopParams params{};
    std::memcpy(&params, payload.data(), WordsLength);
    // Undoes the fixed-point step: 6144 / 4096 gives 1.5. A set 1 reply always decodes to 0,
    // whatever its last bytes hold.
    params.scalingFactor =
        set == 0 ? static_cast<float>(Word(payload.data() + WordsLength + 2)) / FixedPointOne : 0.0f;
    ToBytes(params, record);
    return true;
}

}  // namespace Corvelin::MotionControl::Testing
