/*
 * Serves position-loop parameters kept per scenario by giving the base class a row with two custom
 * hooks. A request names its scenario in the header, whereas a set carries it behind the record,
 * and both hooks ask the store whether it exists before touching the record.
 */
#include "simulation/features/simulatedpositionloopparamsdevicefeature.h"

#include "simulation/features/simulatedparameterwire.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace {
constexpr std::size_t ScenarioOffset = sizeof(ZORV_PositionLoopParams);
// The 22-byte record is followed by the scenario word and a second word, 22 + 4 = 26 bytes.
constexpr std::size_t DataSize = ScenarioOffset + 4;
}  // namespace

SimulatedPositionLoopParamsDeviceFeature::SimulatedPositionLoopParamsDeviceFeature(
    ISimulatedPositionLoopParamsStore& store)
    : SimulatedParameterDeviceFeature(
          {Protocol::Qel::HostControllerProtocol::ParameterMessageSets::PositionLoopParams, DataSize,
           [&store](const Header& request) -> std::optional<std::vector<std::byte>> {
               const auto scenario = static_cast<ZORV_PositionLoopScenario>(request.GetParam2());
               if (!store.PositionLoopScenarioExists(scenario)) {
                   return std::nullopt;
               }
               // The append order fixes the layout: record at 0, scenario at 22, zero word at 24.
               std::vector<std::byte> data = RecordBytes(store.GetPositionLoopParams(scenario));
               AppendWord(data, scenario);
               AppendWord(data, 0);
               return data;
           },
           [&store](const Header&, const std::byte* data) {
               // Offset 22 is within bounds because the base runs this hook only with at least
               // DataSize bytes.
               const ZORV_PositionLoopScenario scenario = ReadWord(data, ScenarioOffset);
               if (store.PositionLoopScenarioExists(scenario)) {
                   store.SetPositionLoopParams(scenario, RecordFrom<ZORV_PositionLoopParams>(data));
               }
           },
           false, false}) {}

}  // namespace Corvelin::MotionControl::Simulation::Features
