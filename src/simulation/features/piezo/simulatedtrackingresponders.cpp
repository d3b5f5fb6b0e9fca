/*
 * Builds the responders of a tracking head, nearly all by filling a parameter row: the message
 * ids, the least payload a set needs, a hook that composes the reply and a hook that applies a
 * set. The hooks keep a reference to the store and read or write it when a message arrives, so a
 * reply shows the values of that moment. Plain records go through one shared template, while
 * replies with reserved bytes, packed bits or values in the header have hand-written hooks. Two
 * commands bypass the rows and are only swallowed.
 */
#include "simulation/features/piezo/simulatedtrackingresponders.h"

#include <array>
#include <utility>

#include "protocol/commandids.h"
#include "simulation/features/simulatedparameterdevicefeature.h"
#include "simulation/features/simulatedparameterwire.h"
#include "simulation/features/simulatedsilentdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo::SimulatedTrackingResponders {

namespace {

namespace TrackingIds = Protocol::Qel::HostControllerProtocol::CommandIds;
using TrackingIdSet = Protocol::Qel::HostControllerProtocol::ParameterMessageSet;
using TrackingAnswer = std::optional<std::vector<std::byte>>;

// An id of 0 marks a message the responder does not have. The builders pair it with an empty hook:
// Status has no set id and no set hook, CircleDiameter no request or reply id and no answer hook.
constexpr TrackingIdSet TrackingIds3(std::uint16_t setId, std::uint16_t requestId, std::uint16_t getId) {
    return {setId, requestId, getId, false};
}

Made TrackingRowResponder(SimulatedParameterRow row) {
    return std::make_unique<SimulatedParameterDeviceFeature>(std::move(row));
}

// Record appears in no parameter that could give it away, so each caller names it; it must be the
// type the two accessors exchange. Get and Set are deduced, so they fit whatever member pointer
// type the store declares.
template <class Record, class Store, class Get, class Set>
Made TrackingRecordResponder(TrackingIdSet ids, Store& store, Get get, Set set) {
    // The member pointers are copied into the lambdas, because the parameters are gone when the
    // hooks run. The store is held by reference and has to stay alive as long as the responder.
    return TrackingRowResponder(RecordRow<Record>(
        ids, [&store, get] { return (store.*get)(); }, [&store, set](const Record& value) { (store.*set)(value); }));
}

void AppendZeros(std::vector<std::byte>& bytes, std::size_t count) { bytes.insert(bytes.end(), count, std::byte{0}); }

// The Ulvaro wire layout: the two selectors as whole bytes, each flag one
// bit of a byte.
struct TrackingUlvaroFlag {
    // A member pointer lets the encoder and the decoder walk the same table, so the two directions
    // cannot drift apart.
    std::uint8_t ZORV_PZ_OrbisenseUlvaroIoSettings::*field;
    std::size_t byte;
    unsigned bit;
};
// Also the row's least payload length, which is what lets the set hook index the data without a
// check of its own. Each byte index in the table below has to stay under it.
constexpr std::size_t UlvaroWireLength = 8;
constexpr std::size_t UlvaroSelector1Byte = 0;
constexpr std::size_t UlvaroSelector2Byte = 2;
// Bytes 4 and 6 carry two flags each, in bits 0 and 4, and byte 7 carries one in bit 0. With both
// channel ranges at 1, byte 4 is 0x11. Bytes 1, 3 and 5 belong to no field and go out as zero.
constexpr std::array<TrackingUlvaroFlag, 5> UlvaroFlags{{
    {&ZORV_PZ_OrbisenseUlvaroIoSettings::signalSource, 6, 0},
    {&ZORV_PZ_OrbisenseUlvaroIoSettings::signalSourceBoost, 7, 0},
    {&ZORV_PZ_OrbisenseUlvaroIoSettings::outputSignal, 6, 4},
    {&ZORV_PZ_OrbisenseUlvaroIoSettings::channel1SignalRange, 4, 0},
    {&ZORV_PZ_OrbisenseUlvaroIoSettings::channel2SignalRange, 4, 4},
}};

// The feedback source's reply names the controller's channel, which only a
// connected responder knows.
class TrackingFeedbackSourceResponder final : public SimulatedParameterDeviceFeature {
public:
    // The answer hook captures this while the base is still being built, which holds only as long
    // as no hook runs before construction ends. The set hook needs just the store, so it works
    // without a channel.
    explicit TrackingFeedbackSourceResponder(IOrbisenseFeedbackSourceStore& store)
        : SimulatedParameterDeviceFeature(SimulatedParameterRow{
              TrackingIds3(TrackingIds::HCMSG_PZ_SET_OBFEEDBACKSRC, TrackingIds::HCMSG_PZ_REQ_OBFEEDBACKSRC,
                           TrackingIds::HCMSG_PZ_GET_OBFEEDBACKSRC),
              0,
              [this, &store](const SimulatedParameterRow::Header&) -> TrackingAnswer {
                  // Asked for on each request rather than kept from construction, since the
                  // responder is built before it is connected.
                  const std::optional<std::byte> channel = Channel();
                  if (!channel) {
                      return std::nullopt;
                  }
                  return std::vector<std::byte>{static_cast<std::byte>(store.GetOrbisenseFeedbackSource()), *channel};
              },
              [&store](const SimulatedParameterRow::Header& header, const std::byte*) {
                  // The value comes from the header and the payload pointer is ignored, which is
                  // why the row's payload length is 0.
                  store.SetOrbisenseFeedbackSource(std::to_integer<ZORV_PZ_OrbisenseFeedbackSource>(header.GetParam1()));
              },
              true, false}) {}
};

}  // namespace

// The set and the reply are not mirror images: a set hands the store one value, while the reply
// carries two, the state first and then the mode.
Made Mode(IOrbisenseModeStore& store) {
    return TrackingRowResponder(SimulatedParameterRow{
        TrackingIds3(TrackingIds::HCMSG_PZ_SET_OBMODE, TrackingIds::HCMSG_PZ_REQ_OBMODE, TrackingIds::HCMSG_PZ_GET_OBMODE),
        0,
        [&store](const SimulatedParameterRow::Header&) -> TrackingAnswer {
            // One read into a copy, so both reply bytes come from the same stored record even if a
            // set arrives in between.
            const ZORV_PZ_OrbisenseMode mode = store.GetOrbisenseMode();
            return std::vector<std::byte>{static_cast<std::byte>(mode.state), static_cast<std::byte>(mode.mode)};
        },
        [&store](const SimulatedParameterRow::Header& header, const std::byte*) {
            store.SetOrbisenseMode(std::to_integer<ZORV_PZ_SetOrbisenseModeType>(header.GetParam1()));
        },
        true, false});
}

// The store interface is read-only and the set hook empty, so the host can only ask for this
// record.
Made Status(IOrbisenseStatusReadOnlyStore& store) {
    return TrackingRowResponder(SimulatedParameterRow{
        TrackingIds3(0, TrackingIds::HCMSG_PZ_REQ_OBSTATUSUPDATE, TrackingIds::HCMSG_PZ_GET_OBSTATUSUPDATE), 0,
        [&store](const SimulatedParameterRow::Header&) -> TrackingAnswer {
            return RecordBytes(store.GetOrbisenseStatus());
        },
        {}, false, false});
}

Made StatusBits(IOrbisenseStatusReadOnlyStore& store) {
    return TrackingRowResponder(SimulatedParameterRow{
        TrackingIds3(0, TrackingIds::HCMSG_PZ_REQ_OBSTATUSBITS, TrackingIds::HCMSG_PZ_GET_OBSTATUSBITS), 0,
        [&store](const SimulatedParameterRow::Header&) -> TrackingAnswer {
            // Reads the whole status but sends only its bits, so this reply and the one from
            // Status draw on the same stored record.
            std::vector<std::byte> data = RecordBytes(store.GetOrbisenseStatus().statusBits);
            AppendZeros(data, 6);
            return data;
        },
        {}, false, false});
}

// The reply is the record's own bytes, so a change to the struct's layout changes the wire format.
// The same holds for the other builders that use the shared template, down to TrackThreshold.
Made CircleParams(IOrbisenseCircleParamsStore& store) {
    return TrackingRecordResponder<ZORV_PZ_OrbisenseCircleParams>(
        TrackingIds3(TrackingIds::HCMSG_PZ_SET_OBCIRCPARAMS, TrackingIds::HCMSG_PZ_REQ_OBCIRCPARAMS,
                     TrackingIds::HCMSG_PZ_GET_OBCIRCPARAMS),
        store, &IOrbisenseCircleParamsStore::GetOrbisenseCircleParams,
        &IOrbisenseCircleParamsStore::SetOrbisenseCircleParams);
}

Made CircleHomePositionParams(IOrbisenseCircleHomePositionParamsStore& store) {
    return TrackingRecordResponder<ZORV_PZ_OrbisenseCircleHomePositionParams>(
        TrackingIds3(TrackingIds::HCMSG_PZ_SET_OBCIRCHOMEPOS, TrackingIds::HCMSG_PZ_REQ_OBCIRCHOMEPOS,
                     TrackingIds::HCMSG_PZ_GET_OBCIRCHOMEPOS),
        store, &IOrbisenseCircleHomePositionParamsStore::GetOrbisenseCircleHomePositionParams,
        &IOrbisenseCircleHomePositionParamsStore::SetOrbisenseCircleHomePositionParams);
}

Made CircleDiameterLookupTable(IOrbisenseCircleDiameterLookupTableStore& store) {
    return TrackingRecordResponder<ZORV_PZ_OrbisenseCircleDiameterLookupTable>(
        TrackingIds3(TrackingIds::HCMSG_PZ_SET_OBCIRCDIALUT, TrackingIds::HCMSG_PZ_REQ_OBCIRCDIALUT,
                     TrackingIds::HCMSG_PZ_GET_OBCIRCDIALUT),
        store, &IOrbisenseCircleDiameterLookupTableStore::GetOrbisenseCircleLookupTableData,
        &IOrbisenseCircleDiameterLookupTableStore::SetOrbisenseCircleLookupTableData);
}

Made GainParams(IOrbisenseGainParamsStore& store) {
    return TrackingRecordResponder<ZORV_PZ_OrbisenseGainParams>(
        TrackingIds3(TrackingIds::HCMSG_PZ_SET_OBGAINPARAMS, TrackingIds::HCMSG_PZ_REQ_OBGAINPARAMS,
                     TrackingIds::HCMSG_PZ_GET_OBGAINPARAMS),
        store, &IOrbisenseGainParamsStore::GetOrbisenseGainParams, &IOrbisenseGainParamsStore::SetOrbisenseGainParams);
}

Made PhaseCompensationParams(IOrbisensePhaseCompensationParamsStore& store) {
    return TrackingRecordResponder<ZORV_PZ_OrbisensePhaseCompensationParams>(
        TrackingIds3(TrackingIds::HCMSG_PZ_SET_OBPHASECOMPPARAMS, TrackingIds::HCMSG_PZ_REQ_OBPHASECOMPPARAMS,
                     TrackingIds::HCMSG_PZ_GET_OBPHASECOMPPARAMS),
        store, &IOrbisensePhaseCompensationParamsStore::GetOrbisensePhaseCompensationParams,
        &IOrbisensePhaseCompensationParamsStore::SetOrbisensePhaseCompensationParams);
}

Made TiaRangeParams(IOrbisenseRangeParamsStore& store) {
    return TrackingRecordResponder<ZORV_PZ_OrbisenseTiaRangeParams>(
        TrackingIds3(TrackingIds::HCMSG_PZ_SET_OBTIARANGEPARAMS, TrackingIds::HCMSG_PZ_REQ_OBTIARANGEPARAMS,
                     TrackingIds::HCMSG_PZ_GET_OBTIARANGEPARAMS),
        store, &IOrbisenseRangeParamsStore::GetOrbisenseRangeParams,
        &IOrbisenseRangeParamsStore::SetOrbisenseRangeParams);
}

Made TrackThreshold(IOrbisenseTrackThresholdStore& store) {
    return TrackingRecordResponder<ZORV_PZ_OrbisenseTrackThresholdParams>(
        TrackingIds3(TrackingIds::HCMSG_PZ_SET_OBTRACKTHRESHOLD, TrackingIds::HCMSG_PZ_REQ_OBTRACKTHRESHOLD,
                     TrackingIds::HCMSG_PZ_GET_OBTRACKTHRESHOLD),
        store, &IOrbisenseTrackThresholdStore::GetOrbisenseTrackThresholdParams,
        &IOrbisenseTrackThresholdStore::SetOrbisenseTrackThresholdParams);
}

// Sets use the standard record path, so a set must bring the full record. The getter is left empty
// because the answer hook is replaced below, which has to happen before the row is handed over.
Made NesbinIoTriggerParams(INesbinIoTriggerParamsStore& store) {
    SimulatedParameterRow row = RecordRow<ZORV_PZ_NesbinIoTriggerParams>(
        TrackingIds3(TrackingIds::HCMSG_NESBIN_SET_TESSELTRIGIOCONFIG, TrackingIds::HCMSG_NESBIN_REQ_TESSELTRIGIOCONFIG,
                     TrackingIds::HCMSG_NESBIN_GET_TESSELTRIGIOCONFIG),
        {}, [&store](const ZORV_PZ_NesbinIoTriggerParams& value) { store.SetNesbinIoTriggerParams(value); });
    row.answer = [&store](const SimulatedParameterRow::Header&) -> TrackingAnswer {
        // Only the four named fields are read, so whatever a set put into the rest of the record
        // is kept in the store but never echoed.
        const ZORV_PZ_NesbinIoTriggerParams params = store.GetNesbinIoTriggerParams();
        std::vector<std::byte> data;
        AppendWord(data, params.io1Mode);
        AppendWord(data, params.io1Polarity);
        // The gap sits between the two I/O groups, so the order of these calls is the wire layout.
        // With two-byte words, io2Mode lands at offset 6 and the data is 8 + 2 + 10 = 20 bytes
        // long.
        AppendZeros(data, 2);
        AppendWord(data, params.io2Mode);
        AppendWord(data, params.io2Polarity);
        AppendZeros(data, 10);
        return data;
    };
    return TrackingRowResponder(std::move(row));
}

// Built like NesbinIoTriggerParams: the set takes the whole record, and the answer hook is swapped
// in afterwards so that reserved bytes read as zero whatever was stored.
Made NesbinMmiParams(INesbinMmiParamsStore& store) {
    SimulatedParameterRow row = RecordRow<ZORV_PZ_NesbinMmiParams>(
        TrackingIds3(TrackingIds::HCMSG_NESBIN_SET_TESSELMMIPARAMS, TrackingIds::HCMSG_NESBIN_REQ_TESSELMMIPARAMS,
                     TrackingIds::HCMSG_NESBIN_GET_TESSELMMIPARAMS),
        {}, [&store](const ZORV_PZ_NesbinMmiParams& value) { store.SetNesbinMmiParams(value); });
    row.answer = [&store](const SimulatedParameterRow::Header&) -> TrackingAnswer {
        const ZORV_PZ_NesbinMmiParams params = store.GetNesbinMmiParams();
        std::vector<std::byte> data;
        AppendWord(data, params.wheelStepSize);
        AppendWord(data, params.intensity);
        // Pads the reply to its full length; with two-byte words that is 4 + 12 = 16 bytes.
        AppendZeros(data, 12);
        return data;
    };
    return TrackingRowResponder(std::move(row));
}

Made UlvaroIoSettings(IOrbisenseUlvaroIoSettingsStore& store) {
    return TrackingRowResponder(SimulatedParameterRow{
        TrackingIds3(TrackingIds::HCMSG_OB_SET_ULVAROIOSETTINGS, TrackingIds::HCMSG_OB_REQ_ULVAROIOSETTINGS,
                     TrackingIds::HCMSG_OB_GET_ULVAROIOSETTINGS),
        UlvaroWireLength,
        [&store](const SimulatedParameterRow::Header&) -> TrackingAnswer {
            const ZORV_PZ_OrbisenseUlvaroIoSettings settings = store.GetOrbisenseUlvaroIoSettings();
            // Starts zeroed, which the flags below rely on, as they only ever turn bits on.
            std::vector<std::byte> data(UlvaroWireLength);
            data[UlvaroSelector1Byte] = static_cast<std::byte>(settings.selector1);
            data[UlvaroSelector2Byte] = static_cast<std::byte>(settings.selector2);
            for (const auto& flag : UlvaroFlags) {
                // Only the exact value 1 sets the bit. A stored 2 is sent as 0, so a flag holding
                // anything but 0 or 1 does not survive a round trip.
                if (settings.*flag.field == 1) {
                    data[flag.byte] |= static_cast<std::byte>(1U << flag.bit);
                }
            }
            return data;
        },
        [&store](const SimulatedParameterRow::Header&, const std::byte* data) {
            // Builds a fresh record rather than editing the stored one, so a set replaces all
            // seven fields at once.
            ZORV_PZ_OrbisenseUlvaroIoSettings settings{};
            settings.selector1 = std::to_integer<std::uint8_t>(data[UlvaroSelector1Byte]);
            settings.selector2 = std::to_integer<std::uint8_t>(data[UlvaroSelector2Byte]);
            for (const auto& flag : UlvaroFlags) {
                // Shifts the flag down and masks off its neighbour: 0x10 in byte 4 gives channel 1
                // a 0 and channel 2 a 1. Bits outside the table are dropped.
                settings.*flag.field = static_cast<std::uint8_t>((std::to_integer<unsigned>(data[flag.byte]) >> flag.bit) & 1U);
            }
            store.SetOrbisenseUlvaroIoSettings(settings);
        },
        false, false});
}

// Needs the class above instead of a plain row, because its answer hook calls Channel() on the
// responder itself.
Made FeedbackSource(IOrbisenseFeedbackSourceStore& store) {
    return std::make_unique<TrackingFeedbackSourceResponder>(store);
}

Made CircleDiameter(IOrbisenseCircleDiameterStore& store) {
    return TrackingRowResponder(SimulatedParameterRow{
        TrackingIds3(TrackingIds::HCMSG_PZ_SET_OBCIRCDIA, 0, 0), 0, {},
        [&store](const SimulatedParameterRow::Header& header, const std::byte*) {
            // Widened to unsigned before the shift, since shifting a std::byte left by 8 would
            // lose the high byte. Header bytes 0x34 and 0x12 give 0x1234, that is 4660.
            store.SetOrbisenseCircleDiameter(static_cast<std::uint16_t>(
                std::to_integer<unsigned>(header.GetParam1()) | (std::to_integer<unsigned>(header.GetParam2()) << 8U)));
        },
        false, false});
}

// Gets no store, so a move home cannot alter anything a later status request reads.
Made CircleToHomePosition() {
    return std::make_unique<SimulatedSilentDeviceFeature>(TrackingIds::HCMSG_PZ_MOVE_OBCIRCTOHOMEPOS);
}

// The parameters sent are not kept, and no builder here answers a request for them.
Made EepromParams() { return std::make_unique<SimulatedSilentDeviceFeature>(TrackingIds::HCMSG_OB_SET_EEPROMPARAMS); }

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo::SimulatedTrackingResponders
