/*
 * Presents a 16-bit control source word as two Boolean settings and, when a knob mask is given,
 * moves the knob flag between its record bit and the mask's bits on the wire. EncodePayload() and
 * DecodeReply() are the two directions of that move and have to stay each other's inverse; without
 * a mask the word passes through unchanged.
 */
#include "support/testcontrolsourcefeature.h"

#include <utility>

namespace Corvelin::MotionControl::Testing {

namespace {

using namespace Devices::Features;

constexpr std::uint16_t KnobBit = 0x0002;

// Both flags sit in the same word at offset 0 and differ only in their bit. WholeField ties their
// updates to the word as a whole and not to the single bit.
ParameterFeatureDescriptor Descriptor() {
    const auto flag = [](std::uint16_t key, const char* name, const char* display, std::uint32_t bit) {
        return ParameterSetting{SettingDefinition::Boolean(key, name, display), RecordField::Of<std::uint16_t>(0, bit),
                                ValueTransform{}, SettingChangeRule::WholeField};
    };
    return ParameterFeatureDescriptor{
        .setId = 0x0652,
        .requestId = 0x0653,
        .getId = 0x0654,
        .getMessageName = "HCMSG_PZ_GET_INPUTVOLTSSRC",
        .notificationId = 30,
        .rootName = "outputVoltage.controlSource",
        .rootDisplayName = "Output Voltage|Control Source",
        .settings = {flag(0, "externalSignal", "External Signal", 0x0001), flag(1, "knob", "Knob", KnobBit)},
    };
}

// Reads low byte first, whatever the host's byte order: bytes 02 01 give 0x0102. The span must
// hold at least two bytes.
std::uint16_t Word(std::span<const std::byte> bytes) {
    return static_cast<std::uint16_t>(static_cast<unsigned>(bytes[0]) | (static_cast<unsigned>(bytes[1]) << 8U));
}

void PutWord(std::uint16_t word, std::span<std::byte> bytes) {
    bytes[0] = static_cast<std::byte>(word & 0xFFU);
    bytes[1] = static_cast<std::byte>(word >> 8U);
}

}  // namespace

TestControlSourceFeature::TestControlSourceFeature(std::optional<std::uint16_t> knobBitMask,
                                                   std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : ParameterFeature(Devices::FirmwareVersion(), std::move(command), Descriptor()), knobBitMask_(knobBitMask) {}

// With mask 0x0004, record word 0x0003 loses bit 1 (0x0001) and gains the mask (0x0005). Bit 1 is
// cleared before the mask is applied, so a mask that itself contains bit 1 still works.
void TestControlSourceFeature::EncodePayload(ParamsIndex, std::span<const std::byte> record,
                                             std::vector<std::byte>& payload) const {
    std::uint16_t word = Word(record);
    if (knobBitMask_) {
        const bool knob = (word & KnobBit) != 0;
        word = static_cast<std::uint16_t>(word & ~KnobBit);
        word = knob ? static_cast<std::uint16_t>(word | *knobBitMask_)
                    : static_cast<std::uint16_t>(word & ~*knobBitMask_);
    }
    payload.resize(sizeof(word));
    PutWord(word, payload);
}

bool TestControlSourceFeature::DecodeReply(std::uint16_t, std::span<const std::byte> payload, ParamsIndex& index,
                                           std::span<std::byte> record) const {
    // The way back for mask 0x0004: 0x0005 has a mask bit set, drops it (0x0001) and gets the knob
    // bit (0x0003). With a mask of several bits, one set bit is enough to count as knob on.
    std::uint16_t word = Word(payload);
    if (knobBitMask_) {
        const bool knob = (word & *knobBitMask_) != 0;
        word = static_cast<std::uint16_t>(word & ~*knobBitMask_);
        word = knob ? static_cast<std::uint16_t>(word | KnobBit) : static_cast<std::uint16_t>(word & ~KnobBit);
    }
    // There is a single record, so a reply belongs to index 0 whatever its message id.
    index = 0;
    PutWord(word, record);
    return true;
}

}  // namespace Corvelin::MotionControl::Testing
