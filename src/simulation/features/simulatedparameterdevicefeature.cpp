/*
 * Serves parameter messages from a row that holds the ids and two hooks. An incoming id is classed
 * as a request or a set; a request runs the answer hook and sends its bytes, and a set runs the
 * store hook once its length has been checked.
 */
#include "simulation/features/simulatedparameterdevicefeature.h"

#include <utility>

namespace Corvelin::MotionControl::Simulation::Features {

namespace {

// An id of 0 means the row lacks that message, so it gets no key; a row with a single id yields
// one key.
std::vector<MotionControl::Devices::QelProcessorKey> KeysOf(const SimulatedParameterRow& row) {
    std::vector<MotionControl::Devices::QelProcessorKey> keys;
    if (row.ids.requestId != 0) {
        keys.push_back({row.ids.requestId, 0});
    }
    if (row.ids.setId != 0) {
        keys.push_back({row.ids.setId, 0});
    }
    return keys;
}

}  // namespace

// The base is initialised before row_, so KeysOf reads the row before it is moved from.
SimulatedParameterDeviceFeature::SimulatedParameterDeviceFeature(SimulatedParameterRow row)
    : SimulatedQelDeviceFeature(row.ids.withChannelWord, KeysOf(row)), row_(std::move(row)) {}

void SimulatedParameterDeviceFeature::ProcessPayload(const Header& header, const std::byte* payload,
                                                     std::size_t payloadSize) {
    const std::uint16_t id = header.GetMessageId();
    const auto& ids = row_.ids;
    // anyId matters only when the other id is 0; with both ids present the message id must match
    // exactly.
    const bool isRequest = ids.requestId != 0 && (id == ids.requestId || (row_.anyId && ids.setId == 0));
    const bool isSet = ids.setId != 0 && (id == ids.setId || (row_.anyId && ids.requestId == 0));
    if (isRequest && row_.answer) {
        const std::optional<std::vector<std::byte>> data = row_.answer(header);
        if (!data) {
            return;
        }
        if (row_.headerReply) {
            // A header reply needs two bytes; a shorter result sends nothing.
            if (data->size() >= 2) {
                SendHeaderResponse(ids.getId, (*data)[0], (*data)[1], header.GetDestination());
            }
        } else {
            SendExtendedResponse(ids.getId, data->data(), static_cast<std::uint16_t>(data->size()),
                                 header.GetDestination());
        }
        return;
    }
    if (isSet && row_.store) {
        // With a setSize of 0 the value travels in the header, so the hook gets a null data
        // pointer.
        if (row_.setSize == 0) {
            row_.store(header, nullptr);
        } else if (payload != nullptr && GetRecordSize(payloadSize) >= row_.setSize) {
            row_.store(header, GetPayloadPointer(payload));
        }
    }
}

}  // namespace Corvelin::MotionControl::Simulation::Features
