#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "protocol/commandids.h"
#include "simulation/features/simulatedparameterrow.h"
#include "simulation/features/simulatedqelsubmessagedevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {

// The sub-message ids of the inertial motor parameter records.
namespace InertialSubMessages {
inline constexpr std::uint16_t ConversionFactors = 0x03;
inline constexpr std::uint16_t PositionCounts = 0x05;
inline constexpr std::uint16_t DriveOperationsParams = 0x07;
inline constexpr std::uint16_t LimitSwitchParams = 0x0B;
inline constexpr std::uint16_t HomeParams = 0x0F;
inline constexpr std::uint16_t TesselMmiParams = 0x15;
inline constexpr std::uint16_t TesselIoTriggerParams = 0x17;
inline constexpr std::uint16_t TesselTriggerParams = 0x19;
inline constexpr std::uint16_t TesselChannelEnable = 0x2B;
inline constexpr std::uint16_t TesselJogParams = 0x2D;
inline constexpr std::uint16_t TesselFeedbackSignalParams = 0x30;
inline constexpr std::uint16_t TesselMoveRelativeParams = 0x32;
inline constexpr std::uint16_t TesselMoveAbsoluteParams = 0x34;
inline constexpr std::uint16_t TesselPidParams = 0x36;
inline constexpr std::uint16_t StageSelectParams = 0x38;
inline constexpr std::uint16_t ClosedLoopParams = 0x39;
inline constexpr std::uint16_t ExternalTriggerConfig = 0x3B;
inline constexpr std::uint16_t ExternalTriggerParams = 0x3C;
inline constexpr std::uint16_t TriggerTargetPosition = 0x3D;
inline constexpr std::uint16_t EthernetParams = 0x3F;
inline constexpr std::uint16_t CurrentPosition = 0x40;
inline constexpr std::uint16_t AbnormalMoveDetectionParams = 0x43;
inline constexpr std::uint16_t JogParams = 0x44;
inline constexpr std::uint16_t AmplifierOutputParams = 0x45;
inline constexpr std::uint16_t OpenLoopMoveParams = 0x46;
inline constexpr std::uint16_t ClosedLoopMoveParams = 0x47;
}  // namespace InertialSubMessages

// The one responder of the inertial motor parameter records (set 0x08C0,
// request 0x08C1, reply 0x08C2 under a sub-message id): a row says how a
// request is answered (no answer: requests are ignored) and how a set is
// stored (no store: sets are ignored). A set shorter than the row's record is
// ignored, so nothing is read past the packet. Records with a channel word
// answer only their own channel and reply with its word; the others answer
// every channel, without the word. Nothing is logged; a set is not answered.
// Runs on the writing threads of every channel at once and keeps nothing of
// a packet past its call; the store behind the row is the controller's and
// outlives the responder.
class SimulatedInertialParamsDeviceFeature final : public SimulatedQelSubmessageDeviceFeature {
public:
    SimulatedInertialParamsDeviceFeature(std::uint16_t subMessageId, SimulatedParameterRow row);

protected:
    std::optional<std::vector<std::byte>> ReadRecord(const Header& request) override;
    void WriteRecord(const Header& set, const std::byte* record, std::size_t size) override;

private:
    const SimulatedParameterRow row_;
};

// The row of an inertial record of the given store operations; get or set
// may be empty (request- or set-only).
template <class Record>
SimulatedParameterRow InertialRecordRow(bool withChannelWord, std::function<Record()> get,
                                        std::function<void(const Record&)> set) {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    return RecordRow<Record>({Ids::HCMSG_PZMOT_SET_PARAMS, Ids::HCMSG_PZMOT_REQ_PARAMS, Ids::HCMSG_PZMOT_GET_PARAMS,
                              withChannelWord},
                             std::move(get), std::move(set));
}

// The responder of a record on a store's Get and Set (either may be null:
// request- or set-only). The store is the controller's and outlives it.
template <class Record, class Store>
std::unique_ptr<SimulatedInertialParamsDeviceFeature> MakeInertialParamsResponder(
    std::uint16_t subMessageId, bool withChannelWord, Store* store, Record (Store::*get)(),
    void (Store::*set)(const Record&)) {
    std::function<Record()> reader;
    std::function<void(const Record&)> writer;
    if (get != nullptr) {
        reader = [store, get] { return (store->*get)(); };
    }
    if (set != nullptr) {
        writer = [store, set](const Record& value) { (store->*set)(value); };
    }
    return std::make_unique<SimulatedInertialParamsDeviceFeature>(
        subMessageId, InertialRecordRow<Record>(withChannelWord, std::move(reader), std::move(writer)));
}

}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
