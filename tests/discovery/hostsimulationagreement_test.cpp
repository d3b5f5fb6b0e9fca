#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "devices/features/stage/dcautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/stepperautosetconnectedproductdevicefeature.h"
#include "discovery/qeldevicediscovery.h"
#include "simulation/connectedproducts/simulateddadazastages.h"
#include "simulation/connectedproducts/simulatedgantrbstages.h"
#include "simulation/devices/simulationfactory.h"
#include "simulation/simulatedmanualticksource.h"

// The host and the simulation take part numbers, device types, descriptions
// and stage ids from one place; this reads both through their faces (the
// discovery and stage identification on one side, the simulation factory and
// the simulated controller on the other) and checks they agree for every
// product and stage both know.
namespace Corvelin::MotionControl::Discovery {
namespace {

// The hardware information a simulated controller reports, as the device's
// cache would hold it.
class CachedHardwareInfo : public Devices::Features::IHardwareInfoDeviceFeature {
public:
    explicit CachedHardwareInfo(const ZORV_HardwareInfo& info) : info_(info) {}
    ResultCode GetFirmwareVersion(Devices::FirmwareVersion* /*out*/) override {
        return ResultCode::FunctionNotSupported;
    }
    ResultCode GetHardwareInfo(ZORV_HardwareInfo* out, std::chrono::milliseconds /*wait*/) override {
        *out = info_;
        return ResultCode::Success;
    }

private:
    const ZORV_HardwareInfo info_;
};

std::string ModelOf(const ZORV_HardwareInfo& info) {
    return std::string(info.partNumber, strnlen(info.partNumber, sizeof(info.partNumber)));
}

std::string Description(const std::string& partNumber, std::uint32_t serialNumber, std::string_view stage) {
    return R"({"PartNumber": ")" + partNumber + R"(", "SerialNumber": )" + std::to_string(serialNumber) +
           R"(, "ActuatorType": ")" + std::string(stage) + R"("})";
}

// A description of each product the simulation builds, with a serial number
// as a real one of that product has (a new simulated product adds a line).
struct Described {
    const char* partNumber;
    std::uint32_t serialNumber;
    const char* stage;
    const char* channels = nullptr;  // the "Channels" array's entries, for a product with channels
    const char* model = nullptr;     // the model it reports, where that is not its part number
};
constexpr Described Simulated[] = {
    {"DADAZA", 27000001, "Q5KA"},
    {"FELTRA", 28000001, "VARNEF"},
    {"MIRREA", 68000001, ""},
    {"GANTRB", 26000001, "DUNVA"},
    {"AMBREA", 45000001, ""},
    {"AMBREC", 45000002, ""},
    {"AMBRELB", 45000003, ""},
    {"AMBRELD", 45000004, ""},
    {"AMBRELE", 45000005, ""},
    {"AMBRELF", 45000006, ""},
    // Compact inertial motor controllers.
    {"OTTREA", 74000001, ""},
    {"OTTREB", 97000001, ""},
    {"WYBX", 121000001, "",
     R"({"SerialNumber": 126000001, "BayNumber": 1, "ActuatorType": "VARNEA"},)"
     R"({"SerialNumber": 126000002, "BayNumber": 2, "ActuatorType": "BREVIA"})"},
    // Benchtop brushless racks.
    {"WENDRA", 103000001, "", R"({"SerialNumber": 104000001, "BayNumber": 1, "ActuatorType": "VARNEA"})"},
    {"WENDRB", 103000002, "",
     R"({"SerialNumber": 104000002, "BayNumber": 1, "ActuatorType": "BREVIA"},)"
     R"({"SerialNumber": 104000003, "BayNumber": 2, "ActuatorType": "GORVAA X AXIS"})"},
    {"WENDRC", 103000003, "",
     R"({"SerialNumber": 104000004, "BayNumber": 1, "ActuatorType": "VARNED"},)"
     R"({"SerialNumber": 104000005, "BayNumber": 2, "ActuatorType": "VARNELE/M"},)"
     R"({"SerialNumber": 104000006, "BayNumber": 3, "ActuatorType": "GORVAA Y AXIS"})"},
    // The compact piezo controller with strain-gauge reader.
    {"PREWEA", 113000001, ""},
    // Benchtop piezo controllers: the single-channel one reports its
    // amplifier's model.
    {"YARRIA", 41000001, "", nullptr, "JORMEA"},
    {"YARRIB", 71000001, "", R"({"SerialNumber": 91000001, "BayNumber": 1}, {"SerialNumber": 91000002, "BayNumber": 2})"},
    {"YARRIC", 71000002, "",
     R"({"SerialNumber": 91000003, "BayNumber": 1}, {"SerialNumber": 91000004, "BayNumber": 2},)"
     R"({"SerialNumber": 91000005, "BayNumber": 3})"},
    // Compact optical tracking controller.
    {"NESBIA", 57000001, ""},
    // Inertial stage controllers.
    {"ZUBRA", 112000001, "FYRA"},
    {"ZUBRB", 129000001, "", R"({"ActuatorType": "FYRA"}, {"ActuatorType": "FYRD"}, {"ActuatorType": "FYRGH"})"},
};

std::string DescriptionOf(const Described& described) {
    std::string text = Description(described.partNumber, described.serialNumber, described.stage);
    if (described.channels != nullptr) {
        text.pop_back();
        text += std::string(R"(, "Channels": [)") + described.channels + "]}";
    }
    return text;
}

TEST(HostSimulationAgreementTest, EverySimulatedProductIsTheOneTheHostIdentifies) {
    const auto ticks = std::make_shared<Simulation::SimulatedManualTickSource>();
    Simulation::Devices::SimulationFactory factory(Simulation::SimulatedControllerContext{ticks, nullptr});
    const QelDeviceDiscovery discovery(nullptr, nullptr);
    for (const auto& row : Simulation::Devices::SimulationFactory::ProductRows()) {
        if (!row.creator) {
            continue;  // the simulation cannot build it yet
        }
        SCOPED_TRACE(row.partNumber);
        const auto* described = std::find_if(std::begin(Simulated), std::end(Simulated),
                                             [&](const Described& d) { return d.partNumber == row.partNumber; });
        ASSERT_NE(described, std::end(Simulated)) << "a simulated product without a line here";
        std::string refusal;
        const auto device = factory.CreateSimulation(0, DescriptionOf(*described), refusal);
        ASSERT_NE(device, nullptr) << refusal;
        const ZORV_HardwareInfo info = device->GetHardwareInfo();
        const Simulation::SimulatedDeviceInfo entry = device->GetDeviceInfo();

        const auto host = discovery.GetQelDeviceType(info.serialNumber, info.hardwareVersion,
                                                     info.firmwareVersion.majorVersion);
        ASSERT_TRUE(host.has_value());
        EXPECT_EQ(+entry.deviceType, host->first);
        EXPECT_EQ(entry.description, host->second);
        const std::string model = described->model != nullptr ? described->model : row.partNumber;
        EXPECT_EQ(entry.partNumber, model);
        EXPECT_EQ(ModelOf(info), model);
        // Each channel is listed as the host identifies its serial number.
        for (const auto& [key, child] : device->GetLogicalChildren()) {
            const ZORV_HardwareInfo childInfo = child->GetHardwareInfo();
            const auto childHost = discovery.GetQelDeviceType(childInfo.serialNumber, childInfo.hardwareVersion,
                                                              childInfo.firmwareVersion.majorVersion);
            ASSERT_TRUE(childHost.has_value());
            EXPECT_EQ(+child->GetDeviceInfo().deviceType, childHost->first);
            EXPECT_EQ(child->GetDeviceInfo().description, childHost->second);
        }
    }
}

TEST(HostSimulationAgreementTest, EverySimulatedStageIsTheOneTheHostNames) {
    const auto ticks = std::make_shared<Simulation::SimulatedManualTickSource>();
    Simulation::Devices::SimulationFactory factory(Simulation::SimulatedControllerContext{ticks, nullptr});
    const auto check = [&](std::string_view actuatorType, std::string_view expectedName) {
        SCOPED_TRACE(std::string(actuatorType));
        std::string refusal;
        const auto device = factory.CreateSimulation(0, Description("DADAZA", 27000002, actuatorType), refusal);
        ASSERT_NE(device, nullptr) << refusal;
        CachedHardwareInfo cached(device->GetHardwareInfo());
        Devices::Features::DcAutoSetConnectedProductDeviceFeature identification;
        identification.Initialize(nullptr, &cached);
        std::string name;
        ASSERT_EQ(identification.GetConnectedProductName(name), ResultCode::Success);
        EXPECT_EQ(name, expectedName);
    };
    for (const auto& stage : Simulation::ConnectedProducts::SimulatedDadazAStages::All) {
        for (std::string_view key : stage.keys) {
            if (!key.empty()) {
                check(key, stage.identity.name);
            }
        }
    }
    check("no such stage", "Unknown");
}

// The compact stepper controller reports its stage's id in record bytes 80
// and 81, past the device-dependent data; the host reads it back there.
TEST(HostSimulationAgreementTest, EverySimulatedStepperStageIsTheOneTheHostNames) {
    const auto ticks = std::make_shared<Simulation::SimulatedManualTickSource>();
    Simulation::Devices::SimulationFactory factory(Simulation::SimulatedControllerContext{ticks, nullptr});
    for (const auto& stage : Simulation::ConnectedProducts::SimulatedGantrBStages::All) {
        SCOPED_TRACE(std::string(stage.partNumber));
        std::string refusal;
        const auto device = factory.CreateSimulation(0, Description("GANTRB", 26000002, stage.partNumber), refusal);
        ASSERT_NE(device, nullptr) << refusal;
        CachedHardwareInfo cached(device->GetHardwareInfo());
        Devices::Features::StepperAutoSetConnectedProductDeviceFeature identification;
        identification.Initialize(nullptr, &cached);
        std::string name;
        ASSERT_EQ(identification.GetConnectedProductName(name), ResultCode::Success);
        EXPECT_EQ(name, stage.identity.name);
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Discovery
