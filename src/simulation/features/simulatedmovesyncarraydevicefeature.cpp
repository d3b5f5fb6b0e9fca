/*
 * Decodes a synchronised-move trajectory and passes it to the store. The head is read first,
 * because its axis selection and point count decide how many point bytes must follow; the store is
 * called only once that length has been confirmed.
 */
#include "simulation/features/simulatedmovesyncarraydevicefeature.h"

#include <cstring>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

namespace {
// Four 16-bit words, at offsets 0, 2, 4 and 6.
constexpr std::size_t HeadSize = 8;

// Reads two bytes without a bounds check, so the caller must have checked the size first.
std::uint16_t Word(const std::byte* bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(bytes[offset]) |
                                      (std::to_integer<unsigned>(bytes[offset + 1]) << 8U));
}
}  // namespace

SimulatedMoveSyncArrayDeviceFeature::SimulatedMoveSyncArrayDeviceFeature(IMoveSyncArrayStore& store)
    : SimulatedQelDeviceFeature(false, {{Ids::HCMSG_MOT_SET_MOVESYNCARRAY, 0}}), store_(store) {}

void SimulatedMoveSyncArrayDeviceFeature::ProcessPayload(const Header& header, const std::byte* payload,
                                                         std::size_t payloadSize) {
    if (header.GetMessageId() != Ids::HCMSG_MOT_SET_MOVESYNCARRAY || payload == nullptr || payloadSize < HeadSize) {
        return;
    }
    ZORV_MoveSyncArray array{};
    array.headWord0 = Word(payload, 0);
    array.axisSelection = Word(payload, 2);
    array.pointCount = Word(payload, 4);
    array.headWord3 = Word(payload, 6);
    // With 10 points and an axis count of 2 this is 10 x 3 = 30 words, so 120 bytes must follow
    // the head.
    const std::size_t words =
        std::size_t{array.pointCount} * (SimulatedMoveSyncArray::AxisCount(array.axisSelection) + 1U);
    // The subtraction cannot wrap, since payloadSize is already known to be at least HeadSize.
    if (payloadSize - HeadSize < words * sizeof(std::uint32_t)) {
        return;
    }
    // The points in the packet; the store copies them before returning.
    array.points = words == 0 ? nullptr : payload + HeadSize;
    store_.SetMoveSyncArray(array);
}

}  // namespace Corvelin::MotionControl::Simulation::Features
