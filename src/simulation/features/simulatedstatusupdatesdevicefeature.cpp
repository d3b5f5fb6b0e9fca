/*
 * Turns host requests into status messages, either pushed on each tick or sent once as a reply.
 * ProcessPayload only switches pushing_ and wakes the ticker, while Tick reads that word and
 * sends. Both paths end in Send, which fetches a fresh record each time.
 */
#include "simulation/features/simulatedstatusupdatesdevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

namespace {

std::vector<MotionControl::Devices::QelProcessorKey> KeysOf(const SimulatedStatusUpdatesDeviceFeature::Shape& shape) {
    std::vector<MotionControl::Devices::QelProcessorKey> keys{{shape.startId, 0}};
    for (const auto& oneOff : shape.oneOffs) {
        keys.push_back({oneOff.requestId, 0});
    }
    keys.push_back({Ids::HCMSG_HW_STOP_UPDATEMSGS, 0});
    return keys;
}

}  // namespace

// The base is initialised before the members, so KeysOf still reads the whole shape before it is
// moved into shape_.
SimulatedStatusUpdatesDeviceFeature::SimulatedStatusUpdatesDeviceFeature(
    Shape shape, std::function<std::vector<std::byte>()> read, ISimulatedTickSource& ticks)
    : SimulatedQelDeviceFeature(shape.withChannelWord, KeysOf(shape)), shape_(std::move(shape)), read_(std::move(read)) {
    ticker_ = ticks.CreateTicker(*this);
}

// A second call after the derived class's own is harmless, since resetting an empty pointer does
// nothing.
SimulatedStatusUpdatesDeviceFeature::~SimulatedStatusUpdatesDeviceFeature() { StopTicking(); }

void SimulatedStatusUpdatesDeviceFeature::StopTicking() { ticker_.reset(); }

void SimulatedStatusUpdatesDeviceFeature::ProcessPayload(const Header& header, const std::byte* /*payload*/,
                                                         std::size_t /*payloadSize*/) {
    const std::uint16_t id = header.GetMessageId();
    if (id == shape_.startId) {
        // Stored before the wake so that the tick finds the address. A byte gives 0 to 255, which
        // can never equal Off (-1).
        pushing_.store(std::to_integer<std::int32_t>(header.GetDestination()));
        ticker_->Wake();
        return;
    }
    if (id == Ids::HCMSG_HW_STOP_UPDATEMSGS) {
        // The ticker is not stopped here; its next Tick sees Off and returns false. A Tick that
        // has already loaded the address may still send one push.
        pushing_.store(Off);
        return;
    }
    for (const auto& oneOff : shape_.oneOffs) {
        if (id == oneOff.requestId) {
            Send(oneOff.replyId, header.GetDestination());
            return;
        }
    }
}

bool SimulatedStatusUpdatesDeviceFeature::Tick() {
    // Loaded once, so the test and the address come from the same value.
    const std::int32_t source = pushing_.load();
    if (source == Off) {
        return false;
    }
    Send(shape_.pushId, static_cast<std::byte>(source));
    return true;
}

void SimulatedStatusUpdatesDeviceFeature::Send(std::uint16_t messageId, std::byte source) const {
    const std::vector<std::byte> record = read_();
    SendExtendedResponse(messageId, record.data(), static_cast<std::uint16_t>(record.size()), source);
}

}  // namespace Corvelin::MotionControl::Simulation::Features
