#include "simulation/features/simulatedcurrentloopparamsdevicefeature.h"

#include <cstring>

#include "simulation/features/simulatedparameterwire.h"
#include "utilities/saturatingcast.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace Sets = Protocol::Qel::HostControllerProtocol::ParameterMessageSets;

namespace {

constexpr std::uint16_t NamedScenarios = 1;
constexpr std::uint16_t SeparateSettled = 2;
constexpr ZORV_CurrentLoopScenario SettledCurrentLoopScenario = 2;
constexpr std::size_t FieldsSize = 12;
constexpr std::size_t DataSize = 16;
constexpr double FixedPointOne = 4096.0;

std::vector<std::byte> ToWire(const ZORV_CurrentLoopParams& params, std::uint16_t scenario) {
    std::vector<std::byte> data = RecordBytes(params);
    data.resize(FieldsSize);
    AppendWord(data, scenario);
    // The low 16 bits of the truncated product: 16.0 and above wrap.
    const auto scaled = Utilities::SaturatingTruncate<std::int64_t>(double{params.scalingFactor} * FixedPointOne);
    AppendWord(data, static_cast<std::uint16_t>(static_cast<std::uint64_t>(scaled) & 0xFFFFU));
    return data;
}

ZORV_CurrentLoopParams FromWire(const std::byte* data) {
    ZORV_CurrentLoopParams params{};
    std::memcpy(&params, data, FieldsSize);
    params.scalingFactor = static_cast<float>(ReadWord(data, FieldsSize + 2) / FixedPointOne);
    return params;
}

}  // namespace

SimulatedCurrentLoopParamsDeviceFeature::SimulatedCurrentLoopParamsDeviceFeature(
    std::uint16_t controllerMode, ISimulatedCurrentLoopParamsStore& store)
    : SimulatedParameterDeviceFeature(
          {Sets::CurrentLoopParams, DataSize,
           [&store, controllerMode](const Header& request) -> std::optional<std::vector<std::byte>> {
               const ZORV_CurrentLoopScenario scenario =
                   controllerMode == NamedScenarios ? std::to_integer<std::uint16_t>(request.GetParam2()) : 0;
               if (!store.CurrentLoopScenarioExists(scenario)) {
                   return std::nullopt;
               }
               return ToWire(store.GetCurrentLoopParams(scenario), scenario);
           },
           [&store, controllerMode](const Header&, const std::byte* data) {
               const ZORV_CurrentLoopScenario scenario =
                   controllerMode == NamedScenarios ? ReadWord(data, FieldsSize) : 0;
               if (store.CurrentLoopScenarioExists(scenario)) {
                   store.SetCurrentLoopParams(scenario, FromWire(data));
               }
           },
           false, false}),
      mode_(controllerMode),
      store_(store) {
    SetCommandKeysToProcess({{Sets::CurrentLoopParams.requestId, 0},
                             {Sets::CurrentLoopParams.setId, 0},
                             {Sets::SettledCurrentLoopParams.requestId, 0},
                             {Sets::SettledCurrentLoopParams.setId, 0}});
}

void SimulatedCurrentLoopParamsDeviceFeature::ProcessPayload(const Header& header, const std::byte* payload,
                                                             std::size_t payloadSize) {
    const std::uint16_t id = header.GetMessageId();
    if (id == Sets::SettledCurrentLoopParams.requestId) {
        if (mode_ == SeparateSettled && store_.CurrentLoopScenarioExists(SettledCurrentLoopScenario)) {
            const std::vector<std::byte> data = ToWire(store_.GetCurrentLoopParams(SettledCurrentLoopScenario), 0);
            SendExtendedResponse(Sets::SettledCurrentLoopParams.getId, data.data(),
                                 static_cast<std::uint16_t>(data.size()), header.GetDestination());
        }
        return;
    }
    if (id == Sets::SettledCurrentLoopParams.setId) {
        if (mode_ == SeparateSettled && payload != nullptr && GetRecordSize(payloadSize) >= DataSize) {
            store_.SetCurrentLoopParams(SettledCurrentLoopScenario, FromWire(GetPayloadPointer(payload)));
        }
        return;
    }
    SimulatedParameterDeviceFeature::ProcessPayload(header, payload, payloadSize);
}

}  // namespace Corvelin::MotionControl::Simulation::Features
