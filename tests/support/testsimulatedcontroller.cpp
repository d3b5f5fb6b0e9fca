/*
 * Plays a controller that knows nothing but its hardware information. The makers choose address,
 * channel, children and parent, and the constructor turns them into the device info and the
 * hardware record. Each incoming packet is counted, shown to the test's hook and then passed to
 * the feature group, which must have been initialized with the stream to answer on.
 */
#include "support/testsimulatedcontroller.h"

#include "simulation/simulatedhardwareinfoconstants.h"

namespace Corvelin::MotionControl::Testing {

// A unit that stands alone: no logical children and no parent serial number.
std::shared_ptr<TestSimulatedController> TestSimulatedController::Single(std::uint32_t serialNumber) {
    return Make<TestSimulatedController>(serialNumber, std::byte{0x50}, std::byte{0x01},
                                         Simulation::SimulatedLogicalChildren{}, std::nullopt);
}

std::shared_ptr<TestSimulatedController> TestSimulatedController::Rack(std::uint32_t serialNumber,
                                                                       const std::vector<ChannelPlan>& channels) {
    Simulation::SimulatedLogicalChildren children;
    // Incremented before use, so the first plan gets key 1 and key 0 stays unused; two plans give
    // keys 1 and 2.
    std::uint16_t key = 0;
    for (const auto& plan : channels) {
        // The rack's own serial number goes to each channel as its parent, which links the
        // channel's device info back to the rack.
        children[++key] = Channel(plan.serialNumber, plan.bayAddress, serialNumber);
    }
    return Make<TestSimulatedController>(serialNumber, std::byte{0x11}, std::byte{0x00}, std::move(children),
                                         std::nullopt);
}

// The parent is handed on as decimal text, because the device info takes an optional string; a
// parent serial number of 42 becomes "42".
std::shared_ptr<TestSimulatedController> TestSimulatedController::Channel(std::uint32_t serialNumber,
                                                                          std::byte bayAddress,
                                                                          std::uint32_t parentSerialNumber) {
    return Make<TestSimulatedController>(serialNumber, bayAddress, std::byte{0x01},
                                         Simulation::SimulatedLogicalChildren{},
                                         std::to_string(parentSerialNumber));
}

// Members are built in declaration order: store_ has to stay declared before group_, whose
// initializer uses it.
TestSimulatedController::TestSimulatedController(std::uint32_t serialNumber, std::byte address, std::byte channel,
                                                 Simulation::SimulatedLogicalChildren children,
                                                 std::optional<std::string> parent)
    : SimulatedQelDevice(serialNumber, address, channel, std::move(children)),
      info_(Simulation::SimulatedDeviceInfo::Make(DeviceType, PartNumber, "Test simulated controller", serialNumber,
                                                  std::move(parent))) {
    // Filled in the body, when group_ has already been constructed with store_. Units, racks and
    // channels get the same values apart from the serial number.
    store_.info = Simulation::SimulatedHardwareInfoConstants{.partNumber = PartNumber,
                                                             .hardwareType = 44,
                                                             .firmwareMajor = 1,
                                                             .firmwareInterim = 2,
                                                             .firmwareMinor = 3,
                                                             .notes = "Test simulated controller",
                                                             .hardwareVersion = 1,
                                                             .modificationState = 0,
                                                             .numberOfChannels = 1}
                      .ToRecord(serialNumber);
}

// The flag belongs to the test and is written during destruction, so it has to be still alive
// then; a null pointer means nobody is watching.
TestSimulatedController::~TestSimulatedController() {
    if (destroyed != nullptr) {
        destroyed->store(true);
    }
}

void TestSimulatedController::InitializeDeviceFeatures(
    Devices::IGetRemoteAddress* remoteAddress, Devices::IGetRemoteChannel* remoteChannel,
    std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) {
    group_.Initialize(remoteAddress, remoteChannel, std::move(stream));
}

void TestSimulatedController::ProcessPacket(const std::vector<std::byte>& packet) {
    // Counted before the hook runs, so onPacket already sees the current packet in the total: 1
    // during the first delivery.
    ++packets;
    if (onPacket) {
        onPacket();
    }
    group_.ProcessPacket(packet);
}

}  // namespace Corvelin::MotionControl::Testing
