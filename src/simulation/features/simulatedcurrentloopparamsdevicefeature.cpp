/*
 * Converts current-loop records between the host struct and a 16-byte wire form and routes them to
 * a scenario in the store. Plain messages go through the two lambdas given to the base, which pick
 * the scenario from the controller mode. The settled messages are handled in ProcessPayload ahead
 * of the base and use a fixed scenario. Both paths share ToWire and FromWire, so the layout is
 * defined once.
 */
#include "simulation/features/simulatedcurrentloopparamsdevicefeature.h"

#include <cstring>

#include "simulation/features/simulatedparameterwire.h"
#include "utilities/saturatingcast.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace Sets = Protocol::Qel::HostControllerProtocol::ParameterMessageSets;

namespace {

constexpr std::uint16_t CurrentLoopNamedScenarios = 1;
constexpr std::uint16_t CurrentLoopSeparateSettled = 2;
constexpr ZORV_CurrentLoopScenario CurrentLoopSettledScenario = 2;
constexpr std::size_t CurrentLoopFieldsSize = 12;
// Twelve bytes of fields, then the scenario word at offset 12 and the scaling word at offset 14.
constexpr std::size_t CurrentLoopDataSize = 16;
constexpr double CurrentLoopFixedPointOne = 4096.0;

std::vector<std::byte> ToWire(const ZORV_CurrentLoopParams& params, std::uint16_t scenario) {
    // The struct ends in a float scaling factor that does not travel as such, so the copy is cut
    // to the leading fields before the two words are added.
    std::vector<std::byte> data = RecordBytes(params);
    data.resize(CurrentLoopFieldsSize);
    AppendWord(data, scenario);
    // The low 16 bits of the truncated product: 16.0 and above wrap.
    const auto scaled = Utilities::SaturatingTruncate<std::int64_t>(double{params.scalingFactor} * CurrentLoopFixedPointOne);
    // 1.5 becomes 6144; 17.0 becomes 69632, is cut to 4096 and reads back as 1.0.
    AppendWord(data, static_cast<std::uint16_t>(static_cast<std::uint64_t>(scaled) & 0xFFFFU));
    return data;
}

// Needs 16 readable bytes. The scenario word is skipped here, since the callers choose the
// scenario.
ZORV_CurrentLoopParams FromWire(const std::byte* data) {
    ZORV_CurrentLoopParams params{};
    std::memcpy(&params, data, CurrentLoopFieldsSize);
    params.scalingFactor = static_cast<float>(ReadWord(data, CurrentLoopFieldsSize + 2) / CurrentLoopFixedPointOne);
    return params;
}

}  // namespace

// The lambdas capture the parameters, not mode_ and store_, because those members are initialised
// only after the base.
SimulatedCurrentLoopParamsDeviceFeature::SimulatedCurrentLoopParamsDeviceFeature(
    std::uint16_t controllerMode, ISimulatedCurrentLoopParamsStore& store)
    : SimulatedParameterDeviceFeature(
          {Sets::CurrentLoopParams, CurrentLoopDataSize,
           [&store, controllerMode](const Header& request) -> std::optional<std::vector<std::byte>> {
               const ZORV_CurrentLoopScenario scenario =
                   controllerMode == CurrentLoopNamedScenarios ? std::to_integer<std::uint16_t>(request.GetParam2()) : 0;
               // An empty result stands for no answer, so a scenario the store lacks is never
               // read.
               if (!store.CurrentLoopScenarioExists(scenario)) {
                   return std::nullopt;
               }
               return ToWire(store.GetCurrentLoopParams(scenario), scenario);
           },
           [&store, controllerMode](const Header&, const std::byte* data) {
               const ZORV_CurrentLoopScenario scenario =
                   controllerMode == CurrentLoopNamedScenarios ? ReadWord(data, CurrentLoopFieldsSize) : 0;
               if (store.CurrentLoopScenarioExists(scenario)) {
                   store.SetCurrentLoopParams(scenario, FromWire(data));
               }
           },
           false, false}),
      mode_(controllerMode),
      store_(store) {
    // The base row names only the plain ids; the settled pair must be listed here to reach
    // ProcessPayload.
    SetCommandKeysToProcess({{Sets::CurrentLoopParams.requestId, 0},
                             {Sets::CurrentLoopParams.setId, 0},
                             {Sets::SettledCurrentLoopParams.requestId, 0},
                             {Sets::SettledCurrentLoopParams.setId, 0}});
}

void SimulatedCurrentLoopParamsDeviceFeature::ProcessPayload(const Header& header, const std::byte* payload,
                                                             std::size_t payloadSize) {
    const std::uint16_t id = header.GetMessageId();
    if (id == Sets::SettledCurrentLoopParams.requestId) {
        if (mode_ == CurrentLoopSeparateSettled && store_.CurrentLoopScenarioExists(CurrentLoopSettledScenario)) {
            // The scenario word goes out as 0 although the record is held under scenario 2.
            const std::vector<std::byte> data = ToWire(store_.GetCurrentLoopParams(CurrentLoopSettledScenario), 0);
            SendExtendedResponse(Sets::SettledCurrentLoopParams.getId, data.data(),
                                 static_cast<std::uint16_t>(data.size()), header.GetDestination());
        }
        return;
    }
    if (id == Sets::SettledCurrentLoopParams.setId) {
        // A missing or short payload is dropped before FromWire reads its 16 bytes.
        if (mode_ == CurrentLoopSeparateSettled && payload != nullptr && GetRecordSize(payloadSize) >= CurrentLoopDataSize) {
            store_.SetCurrentLoopParams(CurrentLoopSettledScenario, FromWire(GetPayloadPointer(payload)));
        }
        return;
    }
    SimulatedParameterDeviceFeature::ProcessPayload(header, payload, payloadSize);
}

}  // namespace Corvelin::MotionControl::Simulation::Features
