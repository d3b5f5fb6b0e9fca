/*
 * Scripts a two-channel tracking controller from the same feature descriptors the devices code
 * defines, so request ids, reply ids and reply shapes are not repeated here. Each descriptor is
 * paired with an acceptable record, and a few records are then adjusted by hand. ScriptTracking
 * walks the main unit's records on channel byte 0 and the axis records on channels 1 and 2,
 * allowing each request and attaching the reply built from its pair. The hardware fields are
 * shared between the scripted reply and the discovery record. The steps for status updates and
 * disconnect have no reply.
 */
#include "support/scriptedtracking.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "devices/features/framework/parameterfeaturedescriptor.h"
#include "devices/features/io/tesselmmilockdevicefeature.h"
#include "devices/features/piezo/piezopositionloopparamsdevicefeature.h"
#include "devices/features/piezo/positioncontrolmodedevicefeature.h"
#include "devices/features/tracking/nesbiniotriggerparamsdevicefeature.h"
#include "devices/features/tracking/nesbinmmiparamsdevicefeature.h"
#include "devices/features/tracking/orbisensecirclediameterlookuptabledevicefeature.h"
#include "devices/features/tracking/orbisensecircleparamsdevicefeature.h"
#include "devices/features/tracking/orbisensefeedbacksourcedevicefeature.h"
#include "devices/features/tracking/orbisensegainparamsdevicefeature.h"
#include "devices/features/tracking/orbisensephasecompensationparamsdevicefeature.h"
#include "devices/features/tracking/orbisensetiarangeparamsdevicefeature.h"
#include "devices/features/tracking/orbisensetrackthresholddevicefeature.h"
#include "devices/features/tracking/orbisenseulvaroiosettingsdevicefeature.h"
#include "support/scriptedproduct.h"
#include "utilities/byteutilities.h"

namespace Corvelin::MotionControl::Testing {

namespace {

namespace TrackingScriptFeatures = Devices::Features;

// What one scripted parameter reply needs.
struct TrackingScriptRecord {
    // Supplies the request id, the reply id and the choice between a header value and a data
    // reply.
    Devices::Features::ParameterFeatureDescriptor descriptor;
    Bytes record;
};

// Pairs a feature's descriptor with a record that its setting accepts. `Feature` is used only for
// its RecordLength, the fallback when the descriptor gives no payload length of its own.
template <typename Feature>
TrackingScriptRecord TrackingScriptOf(Devices::Features::ParameterFeatureDescriptor descriptor) {
    const std::size_t length = descriptor.payloadLength.value_or(static_cast<std::uint16_t>(Feature::RecordLength));
    // Must come before the return, which moves the descriptor away.
    Bytes record = AcceptedParameterRecord(descriptor, length);
    return {std::move(descriptor), std::move(record)};
}

// The main unit's eleven loads, in the order it asks them.
std::vector<TrackingScriptRecord> TrackingMainRecords() {
    namespace PZ = TrackingScriptFeatures::Piezo;
    // The order matters beyond the load sequence: the adjustments below reach the circle,
    // threshold and I/O settings records by position (first, index 2 and index 6), and
    // ScriptTracking treats the first entry as the circle request. A row inserted early would
    // shift all of these.
    std::vector<TrackingScriptRecord> records{
        TrackingScriptOf<PZ::OrbisenseCircleParamsDeviceFeature>(PZ::OrbisenseCircleParamsDeviceFeature::Descriptor(false)),
        TrackingScriptOf<PZ::OrbisenseGainParamsDeviceFeature>(PZ::OrbisenseGainParamsDeviceFeature::Descriptor()),
        TrackingScriptOf<PZ::OrbisenseTrackThresholdDeviceFeature>(
            PZ::OrbisenseTrackThresholdDeviceFeature::Descriptor()),
        TrackingScriptOf<PZ::NesbinIoTriggerParamsDeviceFeature>(PZ::NesbinIoTriggerParamsDeviceFeature::Descriptor()),
        TrackingScriptOf<PZ::OrbisensePhaseCompensationParamsDeviceFeature>(
            PZ::OrbisensePhaseCompensationParamsDeviceFeature::Descriptor()),
        TrackingScriptOf<PZ::OrbisenseTiaRangeParamsDeviceFeature>(
            PZ::OrbisenseTiaRangeParamsDeviceFeature::Descriptor()),
        TrackingScriptOf<PZ::OrbisenseUlvaroIoSettingsDeviceFeature>(
            PZ::OrbisenseUlvaroIoSettingsDeviceFeature::Descriptor()),
        TrackingScriptOf<PZ::NesbinMmiParamsDeviceFeature>(PZ::NesbinMmiParamsDeviceFeature::Descriptor()),
        TrackingScriptOf<TrackingScriptFeatures::TesselMmiLockDeviceFeature>(
            TrackingScriptFeatures::TesselMmiLockDeviceFeature::Descriptor()),
        TrackingScriptOf<PZ::OrbisenseCircleDiameterLookupTableDeviceFeature>(
            PZ::OrbisenseCircleDiameterLookupTableDeviceFeature::Descriptor()),
        TrackingScriptOf<PZ::OrbisenseFeedbackSourceDeviceFeature>(
            PZ::OrbisenseFeedbackSourceDeviceFeature::Descriptor()),
    };
    // The circle frequency (record bytes 4 and 5) sets up the unit converter.
    records.front().record[4] = std::byte{TrackingCircleFrequency & 0xFF};
    // The frequency goes in low byte first: 200 is C8 in byte 4 and 00 in byte 5.
    records.front().record[5] = std::byte{TrackingCircleFrequency >> 8};
    // The threshold is a float the loop above leaves at 0, below the
    // setting's least: 0.0005 instead.
    const float threshold = 0.0005f;
    // Overwrites the first four bytes of the record with the float in the host's own byte order,
    // so this relies on a little-endian host to match the wire.
    std::memcpy(records[2].record.data(), &threshold, sizeof threshold);
    // The I/O settings' wire byte 2 is the second selector: 1, as this
    // variant, which lacks the selector value 2, reports it.
    records[6].record[2] = std::byte{1};
    return records;
}

// An axis's two loads: loop parameters, then the loop mode.
std::vector<TrackingScriptRecord> TrackingAxisRecords() {
    namespace PZ = TrackingScriptFeatures::Piezo;
    // The descriptor needs the loop modes that the setting may take; both are offered, although
    // the script reports only one of them.
    const std::vector<ZORV_PZ_PositionControlMode> modes{ZORV_PositionControlMode_OpenLoop,
                                                        ZORV_PositionControlMode_ClosedLoop};
    return {
        TrackingScriptOf<PZ::PiezoPositionLoopParamsDeviceFeature>(
            PZ::PiezoPositionLoopParamsDeviceFeature::Descriptor()),
        TrackingScriptOf<PZ::PositionControlModeDeviceFeature>(PZ::PositionControlModeDeviceFeature::Descriptor(modes)),
    };
}

// Builds a six-byte request from the host: id low byte first, channel, an unused zero,
// destination, then 0x01 as the source. Main unit requests pass channel 0, axis requests 1 or 2.
Bytes TrackingRequest(std::uint16_t id, std::uint8_t channel, std::uint8_t destination) {
    return {std::byte{static_cast<unsigned char>(id & 0xFF)}, std::byte{static_cast<unsigned char>(id >> 8)},
            std::byte{channel}, std::byte{0}, std::byte{destination}, std::byte{0x01}};
}

// The GET reply of `script` on `channel` from `source`.
Bytes TrackingReply(const TrackingScriptRecord& script, std::uint8_t channel, std::uint8_t source) {
    // The reply has one of two shapes. A descriptor with a header value gives a six-byte packet
    // and uses just the first byte of the record, which must therefore not be empty. Otherwise the
    // whole record follows a header as data.
    const Devices::Features::ParameterFeatureDescriptor& descriptor = script.descriptor;
    if (descriptor.headerValue) {
        const auto value = std::to_integer<std::uint8_t>(script.record.front());
        // If the value belongs in the first parameter byte, it takes the place where the channel
        // would go, so the reply carries no channel and the second byte is 0. Otherwise the
        // channel comes first and the value second: channel 2 with value 1 gives 02 01.
        return descriptor.headerValue->parameterByte == 1
                   ? TrackingHeaderReply(descriptor.getId, value, 0, source)
                   : TrackingHeaderReply(descriptor.getId, channel, value, source);
    }
    Bytes payload;
    // The channel word goes into the payload before the record, so the length taken from
    // payload.size() includes it: a 10-byte record is announced as 12 with the word and as 10
    // without.
    if (descriptor.withChannelWord) {
        Utilities::ByteUtilities::AppendLittleEndianUInt16(payload, channel);
    }
    payload.insert(payload.end(), script.record.begin(), script.record.end());
    Bytes packet;
    Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, descriptor.getId);
    Utilities::ByteUtilities::AppendLittleEndianUInt16(packet, static_cast<std::uint16_t>(payload.size()));
    // Host address 0x01 with the top bit set, which marks a packet whose header is followed by
    // data. In such a packet bytes 2 and 3 hold the length instead of parameters.
    packet.push_back(std::byte{0x81});
    packet.push_back(std::byte{source});
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

}  // namespace

// Used for the scripted hardware reply and the discovery record alike, so a test sees the same
// serial number and firmware through both. `channels` is 2 to match the axis channels that
// ScriptTracking answers.
HardwareInfoFields TrackingFields() {
    HardwareInfoFields fields;
    fields.serialNumber = 57000001;
    fields.model = "NESBIA";
    fields.hardwareVersion = 1;
    fields.channels = 2;
    fields.firmwareMajor = 2;
    fields.firmwareInterim = 0;
    fields.firmwareMinor = 0;
    return fields;
}

std::shared_ptr<ZORV_HardwareInfo> TrackingHardwareInfo() { return HardwareInfoRecord(TrackingFields()); }

// The destination is a plain 0x01, without the top bit, because no data follows the six bytes.
Bytes TrackingHeaderReply(std::uint16_t id, std::uint8_t param1, std::uint8_t param2, std::uint8_t source) {
    return {std::byte{static_cast<unsigned char>(id & 0xFF)}, std::byte{static_cast<unsigned char>(id >> 8)},
            std::byte{param1}, std::byte{param2}, std::byte{0x01}, std::byte{source}};
}

// Registers every step up front from the controller's own address, which serves as the destination
// in requests and as the source in replies.
void ScriptTracking(ScriptedController& controller, bool answerCircle) {
    const std::uint8_t address = controller.GetAddress();
    controller.Allow(TrackingRequest(0x0005, 0, address)).Reply(HardwareInfoReply(address, TrackingFields()));
    bool first = true;
    for (const TrackingScriptRecord& script : TrackingMainRecords()) {
        // The request is allowed before deciding on a reply, so with `answerCircle` false the
        // circle request is still accepted and just stays unanswered. The reference keeps hold of
        // the registered step so that the reply can be attached to it afterwards.
        auto& step = controller.Allow(TrackingRequest(script.descriptor.requestId, 0, address));
        if (answerCircle || !first) {
            step.Reply(TrackingReply(script, 0, address));
        }
        // Cleared after the circle entry, so `answerCircle` cannot silence any later parameter.
        first = false;
    }
    for (const TrackingScriptRecord& script : TrackingAxisRecords()) {
        // Both axes get the same record, but each needs its own step, since the channel is part of
        // the request and of the reply. Two records on two channels make four steps.
        for (const std::uint8_t channel : std::initializer_list<std::uint8_t>{1, 2}) {
            controller.Allow(TrackingRequest(script.descriptor.requestId, channel, address))
                .Reply(TrackingReply(script, channel, address));
        }
    }
    // These go to channel byte 0, the main unit, and not to the single axes.
    for (const std::uint16_t id : std::initializer_list<std::uint16_t>{0x0011, 0x0012}) {
        controller.Allow(TrackingRequest(id, 0, address));
    }
    controller.Allow(HeaderRequest(0x0002, address));
}

}  // namespace Corvelin::MotionControl::Testing
