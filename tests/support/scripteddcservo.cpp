/*
 * Turns a DcServoScript into the forms tests need: reply bytes, a hardware-information record, and
 * a product table that ScriptDcServo hands on to ScriptProduct. The reply, the record and the
 * table all take their identity from DcServoFields, so for one script they agree on serial number,
 * firmware and stage.
 */
#include "support/scripteddcservo.h"

namespace Corvelin::MotionControl::Testing {

namespace {

HardwareInfoFields DcServoFields(const DcServoScript& script) {
    HardwareInfoFields fields;
    fields.serialNumber = script.serialNumber;
    fields.model = "TDC001";
    fields.hardwareVersion = 3;
    fields.firmwareMajor = script.firmwareMajor;
    fields.firmwareInterim = script.firmwareInterim;
    fields.firmwareMinor = script.firmwareMinor;
    // Low byte first: a stageId of 5 gives 05 00, and 0x0102 would give 02 01.
    fields.deviceDependentData[10] = static_cast<std::uint8_t>(script.stageId & 0xFF);
    fields.deviceDependentData[11] = static_cast<std::uint8_t>(script.stageId >> 8);
    return fields;
}

}  // namespace

const std::vector<DcServoParameterReply>& DcServoParameterReplies() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order matters, as it is that of the device's requests.
    static const std::vector<DcServoParameterReply> replies{
        {0x04A1, 18}, {0x043B, 4}, {0x0441, 12}, {0x0417, 20}, {0x0524, 20}, {0x0521, 34},
        {0x0527, 44}, {0x0424, 14}, {0x0451, 4}, {0x0446, 4},  {0x0414, 12},
    };
    return replies;
}

Bytes DcServoHardwareInfoReply(std::uint8_t source, const DcServoScript& script) {
    return HardwareInfoReply(source, DcServoFields(script));
}

std::shared_ptr<ZORV_HardwareInfo> DcServoHardwareInfo(const DcServoScript& script) {
    return HardwareInfoRecord(DcServoFields(script));
}

Bytes DcServoParameterReplyBytes(const DcServoParameterReply& reply, std::uint8_t source, std::uint8_t fill) {
    return ParameterReplyBytes(reply, source, fill);
}

ScriptedProductTable DcServoTable(const DcServoScript& script) {
    ScriptedProductTable table;
    table.hardware = DcServoFields(script);
    // Copies the shared list, so a test may change its own table without affecting others.
    table.parameters = DcServoParameterReplies();
    table.fill = script.fill;
    table.unansweredRequest = script.unansweredRequest;
    return table;
}

void ScriptDcServo(ScriptedController& controller, const DcServoScript& script) {
    ScriptProduct(controller, DcServoTable(script));
}

}  // namespace Corvelin::MotionControl::Testing
