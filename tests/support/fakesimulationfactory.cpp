/*
 * Supplies the product rows for the real factory code and the creator they share. Each row pairs a
 * reading rule with a creator that captures two switches, rack and channelStages, and forwards to
 * Build. Build notes the description, checks stage names, creates the controller and remembers it
 * together with its children.
 */
#include "support/fakesimulationfactory.h"

namespace Corvelin::MotionControl::Testing {

namespace {

bool IsKnownStage(const std::string& name) { return name == "STAGE-A" || name == "STAGE-B"; }

}  // namespace

std::vector<Simulation::Devices::SimulationFactoryRow> FakeSimulationFactory::TestRows(FakeSimulationFactory& fake) {
    using Rule = Simulation::SimulationReadingRule;
    auto creator = [&fake](bool rack, bool channelStages) {
        // The switches are captured by value because this inner function outlives the call that
        // makes it. The fake is held by reference, so it must outlive the rows.
        return [&fake, rack, channelStages](const Simulation::DescribedSimulation& described,
                                            const Simulation::SimulatedControllerContext&) {
            return fake.Build(described, rack, channelStages);
        };
    };
    return {
        {"TESTSINGLE", Rule::SerialNumberOnly(), creator(false, false)},
        {"TESTSTAGE", Rule::Stage(), creator(false, false)},
        {"TESTRACK", Rule::LogicalChannels(3, false), creator(true, false)},
        {"TESTSTAGERACK", Rule::LogicalChannels(2, true), creator(true, true)},
        {"TESTUNIVERSAL", Rule::UniversalChannels(2), creator(true, true)},
        {"TESTTRIPLE", Rule::ChannelStages(3), creator(false, true)},
        {"TESTNOTYET", Rule::SerialNumberOnly(), {}},
    };
}

Simulation::SimulationCreation FakeSimulationFactory::Build(const Simulation::DescribedSimulation& described,
                                                            bool rack, bool channelStages) {
    {
        // Noted before the stage checks, so refused descriptions are kept too. The block ends the
        // lock early, because the same mutex is taken again below.
        std::lock_guard lock(mutex_);
        described_.push_back(described);
    }
    if (described.partNumber == "TESTSTAGE" && !IsKnownStage(described.actuatorType)) {
        return Simulation::SimulationCreation::UnknownStage(described.actuatorType);
    }
    std::vector<TestSimulatedController::ChannelPlan> channels;
    for (const auto& channel : described.channels) {
        // The first unknown stage refuses the whole controller, before anything is built.
        if (channelStages && !IsKnownStage(channel.actuatorType)) {
            return Simulation::SimulationCreation::UnknownStage(channel.actuatorType);
        }
        channels.push_back({channel.serialNumber, channel.bayAddress});
    }
    // Without rack the channel plans are checked but not used: the result is a single unit.
    auto controller = rack ? TestSimulatedController::Rack(described.serialNumber, channels)
                           : TestSimulatedController::Single(described.serialNumber);
    std::lock_guard lock(mutex_);
    built_.push_back(controller);
    for (const auto& [key, child] : controller->GetLogicalChildren()) {
        // Children follow their parent, so a rack with three children adds four entries. They are
        // held weakly and don't keep a controller alive.
        built_.push_back(std::static_pointer_cast<TestSimulatedController>(child));
    }
    return {controller, {}};
}

}  // namespace Corvelin::MotionControl::Testing
