#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "simulation/devices/simulationfactoryrow.h"
#include "simulation/isimulationfactory.h"
#include "utilities/jsonvalue.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// Turns a simulation description into a simulated controller through a
// table of products (ProductRows: the 23 part numbers that can be
// simulated). It checks the description against the product's reading rule,
// then calls the product's creator. The table is fixed at construction;
// each call parses into its own document, so any thread may call it.
class SimulationFactory final : public ISimulationFactory {
public:
    static constexpr std::uint16_t WybXBrushlessPrefix = 126;
    static constexpr std::uint16_t WybXStepperPrefix = 127;

    // The products, one row each; a product is added by giving its row a
    // creator.
    static std::vector<SimulationFactoryRow> ProductRows();

    // A later row with a part number already listed replaces the earlier.
    explicit SimulationFactory(SimulatedControllerContext context, std::vector<SimulationFactoryRow> rows = ProductRows());

    std::shared_ptr<ISimulatedQelDevice> CreateSimulation(ZORV_DeviceFamily family, const std::string& description,
                                                          std::string& refusal) override;

    // Whether the decimal text of serialNumber begins with that of prefix and
    // is longer: 1261 matches 126, 126 itself does not.
    static bool IsSerialNumberPrefixMatched(std::uint32_t serialNumber, std::uint16_t prefix);

private:
    std::shared_ptr<ISimulatedQelDevice> CreateQelDeviceSimulation(const Utilities::JsonValue& root,
                                                                   std::string& refusal);
    static bool ReadChannels(const Utilities::JsonValue& root, const SimulationReadingRule& rule,
                             DescribedSimulation& described, std::string& refusal);
    static bool ReadChannel(const Utilities::JsonValue& entry, const SimulationReadingRule& rule,
                            DescribedSimulation::Channel& channel, std::string& refusal);

    const SimulatedControllerContext context_;
    std::unordered_map<std::string, SimulationFactoryRow> rows_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
