/*
 * Plays a solenoid controller by registering canned request and reply pairs on a
 * ScriptedController. One set of hardware fields feeds both the scripted 0x0005 reply and the
 * record built for discovery, so the two agree. The other replies are hex text written for source
 * 0x50 and patched to the controller's own address before use. Requests that need no answer are
 * allowed without a reply.
 */
#include "support/scriptedsolenoid.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "support/hardwareinforeply.h"

namespace Corvelin::MotionControl::Testing {

namespace {

HardwareInfoFields SolenoidFields() {
    HardwareInfoFields fields;
    fields.serialNumber = 68000001;
    fields.model = "MIRREA";
    fields.hardwareVersion = 0;
    fields.firmwareMajor = 1;
    fields.firmwareInterim = 0;
    fields.firmwareMinor = 6;
    return fields;
}

// Byte 2 of the header carries the channel here, so this request differs from the plain one of the
// same id. That is why 0x0005 is allowed in both forms below.
Bytes SolenoidRequestOnChannel1(std::uint16_t id, std::uint8_t address) {
    Bytes request = HeaderRequest(id, address);
    request[2] = std::byte{1};
    return request;
}

// A reply written for source 0x50, readdressed to `address`.
Bytes FromAddress(std::string_view hex, std::uint8_t address) {
    Bytes reply = Hex(hex);
    // Byte 5 is the source in both six-byte replies and replies with data, so one patch serves
    // both shapes.
    reply[5] = std::byte{address};
    return reply;
}

}  // namespace

std::shared_ptr<ZORV_HardwareInfo> SolenoidHardwareInfo() {
    const Bytes reply = HardwareInfoReply(0x50, SolenoidFields());
    // The copy below reads a full structure past the header, so the reply must hold at least 6 +
    // sizeof(ZORV_HardwareInfo) bytes.
    auto info = std::make_shared<ZORV_HardwareInfo>();
    // The record follows the six-byte header.
    std::memcpy(info.get(), reply.data() + 6, sizeof(ZORV_HardwareInfo));
    return info;
}

void ScriptSolenoid(ScriptedController& controller) {
    const std::uint8_t address = controller.GetAddress();
    controller.Allow(HeaderRequest(0x0005, address)).Reply(HardwareInfoReply(address, SolenoidFields()));
    controller.Allow(SolenoidRequestOnChannel1(0x0005, address)).Reply(HardwareInfoReply(address, SolenoidFields()));
    const std::string_view zeros20 = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
    // The length 16 00 is 22: the two-byte channel word plus these 20 zeros. The panel reply
    // declares 24 00, which is 36: 2 + 20 + 14 more zeros. Change a length together with its
    // zeros.
    const std::string ioTrigger = "25 05 16 00 81 50 01 00 " + std::string(zeros20);
    const std::string panel = "22 05 24 00 81 50 01 00 " + std::string(zeros20) + " 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
    controller.Allow(SolenoidRequestOnChannel1(0x04B4, address)).Reply(FromAddress("B5 04 04 00 81 50 01 00 00 00", address));
    controller.Allow(SolenoidRequestOnChannel1(0x0524, address)).Reply(FromAddress(ioTrigger, address));
    controller.Allow(SolenoidRequestOnChannel1(0x0521, address)).Reply(FromAddress(panel, address));
    // After the channel word, E8 03 00 00 is 1000 in little-endian order; the declared length 0E
    // counts the channel word.
    controller.Allow(SolenoidRequestOnChannel1(0x04C4, address))
        .Reply(FromAddress("C5 04 0E 00 81 50 01 00 E8 03 00 00 00 00 00 00 00 00 00 00", address));
    // This reply and the next two have no data: byte 2 is the channel and byte 3 the value, so the
    // destination is a plain 01 instead of 81.
    controller.Allow(SolenoidRequestOnChannel1(0x04C1, address)).Reply(FromAddress("C2 04 01 01 01 50", address));
    controller.Allow(SolenoidRequestOnChannel1(0x04CC, address)).Reply(FromAddress("CD 04 01 02 01 50", address));
    controller.Allow(SolenoidRequestOnChannel1(0x04C7, address)).Reply(FromAddress("C8 04 01 01 01 50", address));
    for (const std::uint16_t id : std::initializer_list<std::uint16_t>{0x0011, 0x0012}) {
        controller.Allow(SolenoidRequestOnChannel1(id, address));
    }
    controller.Allow(HeaderRequest(0x0002, address));
}

}  // namespace Corvelin::MotionControl::Testing
