#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "simulation/devices/simulationfactory.h"
#include "support/testsimulatedcontroller.h"

namespace Corvelin::MotionControl::Testing {

// The simulation factory with test products in place of the real ones, so
// that every reading rule runs against a controller that exists:
//   "TESTSINGLE"     serial number only: a single unit at 0x50;
//   "TESTSTAGE"      a top-level "ActuatorType" (STAGE-A or STAGE-B);
//   "TESTRACK"       three channels with serial and bay: a rack at 0x11
//                    whose channels answer at their bay addresses;
//   "TESTSTAGERACK"  two channels, each also with a stage;
//   "TESTUNIVERSAL"  two channels whose serial numbers pick their kind;
//   "TESTTRIPLE"     three channels with a stage each, nothing else read;
//   "TESTNOTYET"     a row without creator.
// It keeps what each creator was given and every controller built.
class FakeSimulationFactory final : public Simulation::ISimulationFactory {
public:
    static std::vector<Simulation::Devices::SimulationFactoryRow> TestRows(FakeSimulationFactory& fake);

    FakeSimulationFactory() : factory_(Simulation::SimulatedControllerContext{}, TestRows(*this)) {}

    std::shared_ptr<Simulation::ISimulatedQelDevice> CreateSimulation(ZORV_DeviceFamily family,
                                                                      const std::string& description,
                                                                      std::string& refusal) override {
        return factory_.CreateSimulation(family, description, refusal);
    }

    std::vector<Simulation::DescribedSimulation> Described() const {
        std::lock_guard lock(mutex_);
        return described_;
    }
    std::vector<std::weak_ptr<TestSimulatedController>> Built() const {
        std::lock_guard lock(mutex_);
        return built_;
    }

private:
    Simulation::SimulationCreation Build(const Simulation::DescribedSimulation& described, bool rack,
                                         bool channelStages);

    mutable std::mutex mutex_;
    std::vector<Simulation::DescribedSimulation> described_;
    std::vector<std::weak_ptr<TestSimulatedController>> built_;
    Simulation::Devices::SimulationFactory factory_;
};

}  // namespace Corvelin::MotionControl::Testing
