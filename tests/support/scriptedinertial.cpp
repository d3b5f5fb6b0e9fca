/*
 * Builds the packets of the inertial motor and stage controllers and loads them into a
 * ScriptedController as pairs of request and reply. ScriptInertial takes the block list, makes one
 * request per block and channel bit and pairs it with the packet from InertialBlockReply;
 * ScriptInertialStage runs it first and then adds the stage-axis answers. Apart from the
 * conversion factor, the block records come from the feature descriptors, so a changed record
 * length or setting reaches the replies without an edit here. Nothing is kept between calls: the
 * controller passed in holds the script.
 */
#include "support/scriptedinertial.h"

#include <initializer_list>
#include <vector>

#include "zorv_qv_native_drive.h"
#include "devices/features/framework/parameterfeaturedescriptor.h"
#include "devices/features/piezoinertialmotor/abnormalmovedetectionparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/amplifieroutputparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/closedloopmoveparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/closedloopparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/driveoperationsparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/ethernetparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/externaltriggerconfigdevicefeature.h"
#include "devices/features/piezoinertialmotor/externaltriggerparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/jogparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/openloopmoveparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/supportedmodes.h"
#include "devices/features/piezoinertialmotor/tesselchannelenabledevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselfeedbacksignalparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesseliotriggerparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesseljogparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselmmiparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselmoveabsoluteparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselmoverelativeparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesseltriggerparamsdevicefeature.h"
#include "support/scriptedproduct.h"
#include "utilities/byteutilities.h"

namespace Corvelin::MotionControl::Testing {

namespace {

namespace InertialScriptFeatures = Devices::Features::PiezoInertialMotor;

// What a block reply needs: its sub-message id, its record and whether the
// channel word travels.
struct InertialScriptBlock {
    std::uint16_t subMessageId;
    Bytes record;
    bool withChannel;
};

// The block of `Feature`, whose descriptor is `descriptor`.
template <typename Feature>
InertialScriptBlock InertialScriptBlockOf(const Devices::Features::ParameterFeatureDescriptor& descriptor) {
    // A descriptor that states its own payload length wins; otherwise the feature's RecordLength
    // sizes the record. The record holds the settings only, as InertialBlockReply adds the
    // sub-message id and channel words later.
    return {descriptor.subMessageId,
            AcceptedParameterRecord(descriptor, descriptor.payloadLength.value_or(Feature::RecordLength)),
            descriptor.withChannelWord};
}

// Lists nineteen blocks, the conversion factor and eighteen taken from descriptors, for both
// product families at once. ScriptInertial registers them all whatever the model, so a block left
// out here gets no step for any product.
std::vector<InertialScriptBlock> InertialScriptBlocks() {
    namespace F = InertialScriptFeatures;
    // The mode lists decide nothing about the wire.
    const F::SupportedModes noModes({}, {});
    return {
        // The conversion factor: a 4-byte value with its channel word.
        {0x03, Bytes(4, std::byte{0}), true},
        InertialScriptBlockOf<F::DriveOperationsParamsDeviceFeature>(F::DriveOperationsParamsDeviceFeature::Descriptor()),
        InertialScriptBlockOf<F::TesselChannelEnableDeviceFeature>(
            F::TesselChannelEnableDeviceFeature::Descriptor(noModes)),
        InertialScriptBlockOf<F::TesselFeedbackSignalParamsDeviceFeature>(
            F::TesselFeedbackSignalParamsDeviceFeature::Descriptor(true)),
        InertialScriptBlockOf<F::TesselIoTriggerParamsDeviceFeature>(
            F::TesselIoTriggerParamsDeviceFeature::Descriptor(noModes)),
        InertialScriptBlockOf<F::TesselJogParamsDeviceFeature>(F::TesselJogParamsDeviceFeature::Descriptor()),
        InertialScriptBlockOf<F::TesselMmiParamsDeviceFeature>(F::TesselMmiParamsDeviceFeature::Descriptor()),
        InertialScriptBlockOf<F::TesselTriggerParamsDeviceFeature>(F::TesselTriggerParamsDeviceFeature::Descriptor()),
        InertialScriptBlockOf<F::TesselMoveAbsoluteParamsDeviceFeature>(
            F::TesselMoveAbsoluteParamsDeviceFeature::Descriptor()),
        InertialScriptBlockOf<F::TesselMoveRelativeParamsDeviceFeature>(
            F::TesselMoveRelativeParamsDeviceFeature::Descriptor()),
        // The inertial stage controllers' blocks.
        InertialScriptBlockOf<F::AbnormalMoveDetectionParamsDeviceFeature>(
            F::AbnormalMoveDetectionParamsDeviceFeature::Descriptor()),
        InertialScriptBlockOf<F::AmplifierOutputParamsDeviceFeature>(
            F::AmplifierOutputParamsDeviceFeature::Descriptor()),
        InertialScriptBlockOf<F::ClosedLoopMoveParamsDeviceFeature>(F::ClosedLoopMoveParamsDeviceFeature::Descriptor()),
        InertialScriptBlockOf<F::ClosedLoopParamsDeviceFeature>(F::ClosedLoopParamsDeviceFeature::Descriptor()),
        InertialScriptBlockOf<F::EthernetParamsDeviceFeature>(F::EthernetParamsDeviceFeature::Descriptor()),
        InertialScriptBlockOf<F::ExternalTriggerConfigDeviceFeature>(
            F::ExternalTriggerConfigDeviceFeature::Descriptor()),
        InertialScriptBlockOf<F::ExternalTriggerParamsDeviceFeature>(
            F::ExternalTriggerParamsDeviceFeature::Descriptor()),
        InertialScriptBlockOf<F::JogParamsDeviceFeature>(F::JogParamsDeviceFeature::Descriptor()),
        InertialScriptBlockOf<F::OpenLoopMoveParamsDeviceFeature>(F::OpenLoopMoveParamsDeviceFeature::Descriptor()),
    };
}

// Sets hardware version 1 and firmware 1.0.`minor` as the common base; the stage controllers'
// functions overwrite what differs. OTTREB passes 4 and 7, which gives four channels and firmware
// 1.0.7.
HardwareInfoFields InertialScriptFields(std::uint32_t serial, const char* model, std::uint16_t channels,
                                        std::uint8_t minor) {
    HardwareInfoFields fields;
    fields.serialNumber = serial;
    fields.model = model;
    fields.hardwareVersion = 1;
    fields.channels = channels;
    fields.firmwareMajor = 1;
    fields.firmwareInterim = 0;
    fields.firmwareMinor = minor;
    return fields;
}

// Packs a six-byte header-only message with the id low byte first: id 0x08C1, parameters 0x03 and
// 2 and destination 0x50 give C1 08 03 02 50 01. The last byte is the sender, the host at address
// 1. The destination must come without bit 7, which would announce data after the header.
Bytes InertialScriptHeader(std::uint16_t id, std::uint8_t param1, std::uint8_t param2, std::uint8_t destination) {
    return {std::byte{static_cast<unsigned char>(id & 0xFF)}, std::byte{static_cast<unsigned char>(id >> 8)},
            std::byte{param1}, std::byte{param2}, std::byte{destination}, std::byte{0x01}};
}

}  // namespace

HardwareInfoFields OttreAFields() { return InertialScriptFields(74000001, "OTTREA", 1, 2); }
HardwareInfoFields OttreBFields() { return InertialScriptFields(97000001, "OTTREB", 4, 7); }

HardwareInfoFields ZubrAFields() {
    HardwareInfoFields fields = InertialScriptFields(112000001, "ZUBRA", 1, 8);
    fields.hardwareVersion = 2;
    return fields;
}

HardwareInfoFields ZubrBFields() {
    HardwareInfoFields fields = InertialScriptFields(129000001, "ZUBRB", 3, 1);
    fields.hardwareVersion = 2;
    // Overwrites the interim part that InertialScriptFields set to 0, turning firmware 1.0.1 into
    // 1.1.1.
    fields.firmwareInterim = 1;
    return fields;
}

// In the record 20000 (0x4E20) becomes 20 4E 00 00 at byte 24, and 1000000 (0x0F4240) becomes 40
// 42 0F 00 at byte 32.
Bytes InertialStageAxisRecord() { return StageAxisRecord("FYRA", ZORV_StageAxisId_Single, 20000, 1000000); }

namespace {

// The stage-axis reply (0x04F2) from `source`: channel word `channel`, then
// `record`.
Bytes InertialStageAxisReply(std::uint8_t source, std::uint8_t channel, const Bytes& record) {
    Bytes packet;
    Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, 0x04F2);
    // The length counts the channel word as well as the record, so a 72-byte record gives 74, sent
    // as 4A 00, and a packet of 80 bytes with its header.
    Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, static_cast<std::uint16_t>(record.size() + 2));
    packet.push_back(std::byte{0x81});
    packet.push_back(std::byte{source});
    Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, channel);
    packet.insert(packet.end(), record.begin(), record.end());
    return packet;
}

}  // namespace

void ScriptInertialStage(ScriptedController& controller, const HardwareInfoFields& fields, const Bytes& stageAxis) {
    ScriptInertial(controller, fields);
    const std::uint8_t address = controller.GetAddress();
    // Channel bit 8 gets no stage-axis answer, though the blocks are scripted for it: the larger
    // stage product has three axes. All three channels get the same record, so this function
    // cannot give the axes different stages.
    for (const std::uint8_t channel : std::initializer_list<std::uint8_t>{1, 2, 4}) {
        controller.Allow(InertialScriptHeader(0x04F1, channel, 0, address))
            .Reply(InertialStageAxisReply(address, channel, stageAxis));
    }
}

std::shared_ptr<ZORV_HardwareInfo> InertialHardwareInfo(const HardwareInfoFields& fields) {
    return HardwareInfoRecord(fields);
}

Bytes InertialBlockReply(std::uint8_t source, std::uint16_t subMessageId, std::uint8_t channel,
                         const Bytes& record, bool withChannel) {
    // The payload is built first because the header needs its size. Sub-message 0x03 on channel 2
    // with four zero bytes gives 03 00 02 00 00 00 00 00, so the length field is 8; without the
    // channel word it would be 6.
    Bytes payload;
    Utilities::ByteUtilities::AppendLittleEndianUInt16(payload, subMessageId);
    if (withChannel) {
        Utilities::ByteUtilities::AppendLittleEndianUInt16(payload, channel);
    }
    payload.insert(payload.end(), record.begin(), record.end());
    Bytes packet;
    Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, 0x08C2);
    Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, static_cast<std::uint16_t>(payload.size()));
    packet.push_back(std::byte{0x81});
    packet.push_back(std::byte{source});
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

Bytes InertialStatusPush(std::uint8_t source, const std::vector<InertialStatusBlock>& blocks) {
    Bytes packet;
    Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, 0x08E1);
    // Each block takes 2 + 4 + 4 + 4 = 14 bytes, so two blocks give 28, sent as 1C 00. An empty
    // list gives a bare header of length 0 that still has the data bit set. A field added to the
    // loop below has to change the 14 too.
    Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, static_cast<std::uint16_t>(14 * blocks.size()));
    packet.push_back(std::byte{0x81});
    packet.push_back(std::byte{source});
    for (const InertialStatusBlock& block : blocks) {
        Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, block.channel);
        Utilities::ByteUtilities::AppendLittleEndianInt32(packet, block.position);
        // The counter has to be written even though it is zero, so that the status bits land at
        // byte 10 of the block.
        Utilities::ByteUtilities::AppendLittleEndianInt32(packet, 0);
        Utilities::ByteUtilities::AppendLittleEndianUInt32(packet, block.statusBits);
    }
    return packet;
}

// Works from fixed channel lists, not from fields.channels, so the script of a single-channel
// product also answers block requests for bits 2, 4 and 8. Nineteen blocks on four bits make 76
// block steps.
void ScriptInertial(ScriptedController& controller, const HardwareInfoFields& fields) {
    const std::uint8_t address = controller.GetAddress();
    for (const std::uint8_t channel : std::initializer_list<std::uint8_t>{0, 1}) {
        controller.Allow(InertialScriptHeader(0x0005, channel, 0, address)).Reply(HardwareInfoReply(address, fields));
    }
    for (const InertialScriptBlock& block : InertialScriptBlocks()) {
        for (const std::uint8_t channel : std::initializer_list<std::uint8_t>{1, 2, 4, 8}) {
            // In a block request the first parameter byte is the low byte of the sub-message id
            // and the second is the channel bit. The stage-axis and status messages carry the
            // channel in the first byte instead.
            controller
                .Allow(InertialScriptHeader(0x08C1, static_cast<std::uint8_t>(block.subMessageId), channel, address))
                .Reply(InertialBlockReply(address, block.subMessageId, channel, block.record, block.withChannel));
        }
    }
    // End-of-move messages on, status updates start and stop, identify and
    // disconnect, on the main channel.
    for (const std::uint16_t id : std::initializer_list<std::uint16_t>{0x046C, 0x0011, 0x0012}) {
        controller.Allow(InertialScriptHeader(id, 1, 0, address));
    }
    // This message has both parameter bytes zero, so it cannot join the loop above, which puts 1
    // in the first.
    controller.Allow(InertialScriptHeader(0x0223, 0, 0, address));
    controller.Allow(HeaderRequest(0x0002, address));
    // The status acknowledgement of each channel.
    for (const std::uint8_t channel : std::initializer_list<std::uint8_t>{1, 2, 4, 8}) {
        controller.Allow(InertialScriptHeader(0x08E2, channel, 0, address));
    }
}

}  // namespace Corvelin::MotionControl::Testing
