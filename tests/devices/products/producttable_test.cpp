// The product test, driven by data: one row per product the factory builds,
// holding what is product-specific (its identity, the features it publishes
// and a sample of those it does not, its member table, its settings in
// order, its status items in order, its scripted controller, the exact
// bytes of its connect and of persisting its parameters), and one set of
// tests that reads every row the same way. A product added to the factory
// adds a row here rather than a copy of these tests. Behaviour only one
// product has stays in that product's own test file.
//
// Besides the rows: the member-table check itself (featuretable.h) must
// notice a deleted role entry at its row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "devices/devicefeaturegroup.h"
#include "devices/di/deviceproducts.h"
#include "devices/di/devicerootmodule.h"
#include "devices/featurelookup.h"
#include "devices/featuretable.h"
#include "devices/features/drive/icurrentloopparamsdevicefeature.h"
#include "devices/features/drive/imotoroutputparamsdevicefeature.h"
#include "devices/features/drive/ipositionloopparamsdevicefeature.h"
#include "devices/features/drive/iprofilemodeparamsdevicefeature.h"
#include "devices/features/drive/itracksettleparamsdevicefeature.h"
#include "devices/features/drive/itriggerparamsfordcbrushlessdevicefeature.h"
#include "devices/features/io/ijoystickparamsdevicefeature.h"
#include "devices/features/drive/iyesflashprogrammingdevicefeature.h"
#include "devices/features/framework/iautomaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/inoflashprogrammingdevicefeature.h"
#include "devices/features/io/itesselmmilockdevicefeature.h"
#include "devices/features/piezo/ipositioncontrolmodedevicefeature.h"
#include "devices/features/tracking/iorbisensemodedevicefeature.h"
#include "devices/features/tracking/inesbinscandevicefeature.h"
#include "devices/features/framework/irackidentifydevicefeature.h"
#include "devices/features/io/ianalogmonitorconfigurationparamsdevicefeature.h"
#include "devices/features/io/idigitalinputsdevicefeature.h"
#include "devices/features/drive/irackbayoccupiedstatedevicefeature.h"
#include "devices/features/framework/irackidentifydevicefeature.h"
#include "devices/features/piezo/ioutputvoltagedevicefeature.h"
#include "devices/features/piezo/ioutputwaveformparamsgetterdevicefeature.h"
#include "devices/features/piezo/iprewenmmiparamsdevicefeature.h"
#include "devices/features/io/ilcddisplayparamsdevicefeature.h"
#include "devices/features/motion/ibowindexdevicefeature.h"
#include "devices/features/piezoinertialmotor/iethernetparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/ijogparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/ilimitswitchparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/itriggertargetpositiondevicefeature.h"
#include "devices/features/stage/icalibrationdevicefeature.h"
#include "devices/features/stage/istageaxisparamsdevicefeature.h"
#include "devices/features/io/ianalogmonitorconfigurationparamsdevicefeature.h"
#include "devices/features/io/iauxioconfigurationparamsdevicefeature.h"
#include "devices/products/wybxstepperlogicalchannel.h"
#include "devices/features/io/idigitalinputsdevicefeature.h"
#include "devices/features/io/iioconfigurationparamsdevicefeature.h"
#include "devices/features/io/ilcddisplayparamsdevicefeature.h"
#include "devices/features/io/ilcdmoveparamsdevicefeature.h"
#include "devices/features/io/iiotriggerparamsdevicefeature.h"
#include "devices/features/io/iiopositiontriggerenablestatedevicefeature.h"
#include "devices/features/motion/imovesyncarraydevicefeature.h"
#include "devices/features/motion/imovesyncparamsdevicefeature.h"
#include "devices/features/motion/imovesyncstartdevicefeature.h"
#include "devices/features/motion/movesyncarraydevicefeature.h"
#include "devices/features/motion/movesyncstartdevicefeature.h"
#include "devices/features/piezoinertialmotor/ethernetparamsdevicefeature.h"
#include "devices/features/drive/irackbayoccupiedstatedevicefeature.h"
#include "devices/features/framework/irackidentifydevicefeature.h"
#include "devices/igetpublisheddevicefeaturegroup.h"
#include "devices/products/ambrel.h"
#include "devices/products/caskea.h"
#include "devices/products/prewea.h"
#include "devices/products/dadaza.h"
#include "devices/products/feltra.h"
#include "devices/products/gantra.h"
#include "devices/products/gantrb.h"
#include "devices/products/mirrea.h"
#include "devices/products/nesbia.h"
#include "devices/products/ottrea.h"
#include "devices/products/zubra.h"
#include "devices/products/zubrb.h"
#include "devices/products/ottreb.h"
#include "filesystem/filesystemmanager.h"
#include "settings/settingsmanager.h"
#include "support/scriptedambrel.h"
#include "devices/products/qelanonymous.h"
#include "devices/products/qeldiscovery.h"
#include "devices/products/quorra.h"
#include "devices/products/quorrav4.h"
#include "devices/products/quorrx.h"
#include "devices/products/quorrxlogicalchannel.h"
#include "devices/products/quorrxv4logicalchannel.h"
#include "devices/products/rindea.h"
#include "devices/products/wybx.h"
#include "devices/products/wybxbrushlesslogicalchannel.h"
#include "devices/products/wendrx.h"
#include "devices/products/wendrxlogicalchannel.h"
#include "devices/products/yarria.h"
#include "support/scriptedstepper.h"
#include "devices/products/yarrix.h"
#include "devices/products/yarrixlogicalchannel.h"
#include "devices/qeldevicefactory.h"
#include "support/scriptedbenchtoppiezo.h"
#include "support/scriptedbrushlessrack.h"
#include "support/scriptedcompactpiezo.h"
#include "support/scripteddcservo.h"
#include "support/scripteddevicebed.h"
#include "support/scriptedinertial.h"
#include "support/scriptedgantr.h"
#include "support/scriptedproduct.h"
#include "support/scriptedsolenoid.h"
#include "support/scriptedtracking.h"
#include "support/scriptedwybx.h"

namespace Corvelin::MotionControl::Devices::Products {
namespace {

using Testing::ScriptedController;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The member-table check, applied to one row's table.

// Each role entry of `table`, taken away one at a time: a note for each
// entry whose loss the check does not report at its own row.
template <typename Table>
std::vector<std::string> EntriesTheCheckMisses(const Table& table) {
    std::vector<std::string> missed;
    std::vector<FeatureRoles> rows;
    std::apply([&](const auto&... row) { (rows.push_back(row.roles), ...); }, table);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (FeatureRoles bit = 1; bit <= FeatureRole::All; bit <<= 1) {
            if ((rows[row] & bit) != 0 && FirstRoleMistake(WithoutRoles(table, row, bit)) != row) {
                missed.push_back("row " + std::to_string(row) + " role bit " + std::to_string(std::countr_zero(bit)));
            }
        }
    }
    return missed;
}

template <typename Table>
std::size_t RoleEntries(const Table& table) {
    std::size_t entries = 0;
    std::apply([&](const auto&... row) { ((entries += static_cast<std::size_t>(std::popcount(row.roles))), ...); },
               table);
    return entries;
}

struct TableCheck {
    std::size_t (*firstMistake)();
    std::vector<std::string> (*missedEntries)();
    std::size_t (*roleEntries)();
};

template <typename FeatureSet>
TableCheck CheckOf() {
    return {[] { return FirstRoleMistake(FeatureSet::Table()); },
            [] { return EntriesTheCheckMisses(FeatureSet::Table()); },
            [] { return RoleEntries(FeatureSet::Table()); }};
}

// One feature lookup on a device: its result, and whether it found an
// object.
struct FeatureProbe {
    std::string name;
    ResultCode (*find)(IQelDevice& device, bool& found);
};

template <typename Feature>
FeatureProbe Probe() {
    return {typeid(Feature).name(), [](IQelDevice& device, bool& found) {
                Feature* feature = nullptr;
                const ResultCode result = FindFeature<Feature>(device, feature);
                found = feature != nullptr;
                return result;
            }};
}

template <typename... Members>
std::vector<std::string> TypeNames() {
    return {typeid(Members).name()...};
}

// The dynamic type of each entry of a role list.
template <typename Interface>
std::vector<std::string> TypeNamesOf(const std::vector<Interface*>& list) {
    std::vector<std::string> names;
    for (Interface* each : list) {
        names.emplace_back(typeid(*each).name());
    }
    return names;
}

template <typename Product>
bool IsA(IQelDevice& device) {
    return dynamic_cast<Product*>(&device) != nullptr;
}

enum class Opening {
    // Factory::Create with the row's device type, address and record.
    ByDeviceType,
    // Factory::CreateDiscoveryDevice, which also connects it.
    AsDiscoveryProbe,
};

struct ProductRow {
    std::string name;

    // Identity.
    Opening opening = Opening::ByDeviceType;
    ZORV_DeviceType deviceType = 0;
    std::string identifier;
    std::optional<std::byte> address;
    // The hardware record discovery read; null for none.
    std::shared_ptr<ZORV_HardwareInfo> (*hardwareInfo)() = nullptr;
    bool (*isProduct)(IQelDevice&) = nullptr;
    // What asking for the firmware versions answers, and the requirement
    // when it answers 0.
    ResultCode firmwareInfo = ResultCode::Success;
    std::uint32_t requiredFirmware = 0;
    std::optional<std::byte> channel;
    // For a product no device type selects: its creation, entered in the
    // test's own product table under `deviceType` (in place of the library's
    // product there).
    DI::DeviceCreationFunction ownCreation;

    // Features.
    TableCheck table{};
    std::size_t roleEntries = 0;
    std::vector<FeatureProbe> published;
    std::vector<FeatureProbe> unpublished;
    // Empty for a product without status items (or settings): the lookup
    // then answers 1.
    std::optional<std::vector<ZORV_StatusItemId>> statusItems;
    std::optional<std::vector<std::string>> settings;
    // Where a product lists its settings providers and its parameter loaders
    // in different orders: each list by its members' types (TypeNames);
    // empty where the row leaves the orders to its settings and connect.
    std::vector<std::string> settingsProviderOrder;
    std::vector<std::string> loaderOrder;

    // Connect: the controller's script (at the row's address), the modes,
    // and every byte written from creation to the end of the connect, one
    // packet per text.
    Testing::ScriptedProductTable (*script)() = nullptr;
    // Or a script of its own, for a controller the table form cannot answer.
    void (*scriptOwn)(Testing::ScriptedController&) = nullptr;
    ZORV_OperatingMode connectModes = 0;
    std::vector<std::string> connect;
    // What persisting parameter group 0 writes after the connect; empty for
    // a product that cannot persist.
    std::vector<std::string> persistGroup0;
};

void PrintTo(const ProductRow& row, std::ostream* out) { *out << row.name; }

constexpr ZORV_OperatingMode EndOfMoveMessages = ZORV_OperatingMode_SendEndOfMoveMessages;

std::shared_ptr<ZORV_HardwareInfo> DcServoRecord() { return Testing::DcServoHardwareInfo(); }
Testing::ScriptedProductTable DcServoScript() { return Testing::DcServoTable(); }

ProductRow DadazARow() {
    namespace F = Features;
    ProductRow row;
    row.name = "DadazA";
    row.deviceType = 8;
    row.identifier = "27000001";
    row.address = std::byte{0x50};
    row.hardwareInfo = &DcServoRecord;
    row.isProduct = &IsA<DadazA>;
    row.requiredFirmware = 0x020208;
    row.channel = std::byte{1};
    row.table = CheckOf<DadazADeviceFeatures>();
    // 32 processors, 35 notifiers, 11 settings providers, 11 loaders, 2
    // status-item sources, the settings and load-parameters features and
    // the automatic status updates.
    row.roleEntries = 32 + 35 + 11 + 11 + 2 + 3;
    row.published = {
        Probe<F::IAutoSetConnectedProductDeviceFeature>(),
        Probe<F::IChannelEnableStateDeviceFeature>(),
        Probe<F::IConnectedProductDeviceFeature>(),
        Probe<F::IDcPidParamsDeviceFeature>(),
        Probe<F::IDigitalOutputsDeviceFeature>(),
        Probe<F::IDisconnectDeviceFeature>(),
        Probe<F::IEndOfMoveMessagesDeviceFeature>(),
        Probe<F::IGeneralMoveParamsDeviceFeature>(),
        Probe<F::IHardwareInfoDeviceFeature>(),
        Probe<F::IHomeParamsDeviceFeature>(),
        Probe<F::IIdentifyDeviceFeature>(),
        Probe<F::IInitializeMotorUnitConverterDeviceFeature>(),
        Probe<F::IJogParamsDeviceFeature>(),
        Probe<F::ITesselIoTriggerParamsDeviceFeature>(),
        Probe<F::ITesselMmiParamsDeviceFeature>(),
        Probe<F::ITesselPositionTriggerParamsDeviceFeature>(),
        Probe<F::ILimitSwitchParamsGetterDeviceFeature>(),
        Probe<F::ILimitSwitchParamsSetterDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),
        Probe<F::IMoveAbsoluteDeviceFeature>(),
        Probe<F::IMoveAbsoluteParamsDeviceFeature>(),
        Probe<F::IMoveAbsoluteToProgrammedPositionDeviceFeature>(),
        Probe<F::IMoveHomeDeviceFeature>(),
        Probe<F::IMoveJogDeviceFeature>(),
        Probe<F::IMoveRelativeDeviceFeature>(),
        Probe<F::IMoveRelativeParamsDeviceFeature>(),
        Probe<F::IMoveStopDeviceFeature>(),
        Probe<F::IMoveVelocityDeviceFeature>(),
        Probe<F::IPersistParamsDeviceFeature>(),
        Probe<F::IPositionCounterDeviceFeature>(),
        Probe<F::IPresetConnectedProductDeviceFeature>(),
        Probe<F::IRestoreFactoryDefaultsDeviceFeature>(),
        Probe<F::IRichResponseDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),
        Probe<F::IStatusItemsDeviceFeature>(),
        Probe<F::IStatusModeDeviceFeature>(),
        Probe<F::IStatusRequestDeviceFeature>(),
        Probe<F::IUnitConverterDeviceFeature>(),
        Probe<F::IUnitConverterProviderDeviceFeature>(),
        Probe<F::IUniversalStatusDeviceFeature>(),
        Probe<F::IUniversalStatusBitsDeviceFeature>(),
        Probe<F::IVelocityParamsDeviceFeature>(),
    };
    // What the product lacks, and what its group keeps to itself.
    row.unpublished = {
        Probe<F::ICalibrationDeviceFeature>(),     Probe<F::INoFlashProgrammingDeviceFeature>(),
        Probe<F::IYesFlashProgrammingDeviceFeature>(), Probe<F::IBowIndexDeviceFeature>(),
        Probe<F::ICurrentLoopParamsDeviceFeature>(), Probe<F::IStageAxisParamsDeviceFeature>(),
        Probe<F::IAutomaticStatusUpdatesDeviceFeature>(),
    };
    row.statusItems = std::vector<ZORV_StatusItemId>{51, 57, 42, 5,  6,  7, 10, 44, 45, 40, 41, 28,
                                                     26, 12, 13, 0, 9, 21, 24, 53, 20, 43, 56};
    // Every setting of the eleven providers, as the text exports list them
    // (by name); no "limits.stageConnected".
    row.settings = std::vector<std::string>{
        "controlLoops.position.derivative", "controlLoops.position.integral", "controlLoops.position.integralLimit",
        "controlLoops.position.proportional", "display.brightness", "display.dimLevel", "display.timeout",
        "home.direction", "home.limitSwitch", "home.offsetDistance", "home.velocity", "io1.mode", "io1.polarity",
        "io2.mode", "io2.polarity", "jog.acceleration", "jog.maxVelocity", "jog.minVelocity", "jog.mode",
        "jog.stepSize", "jog.stopMode", "joystick.acceleration", "joystick.directionSense", "joystick.maxVelocity",
        "joystick.mode", "joystick.presetPosition1", "joystick.presetPosition2",
        "limits.clockwiseHardLimitSwitchMode", "limits.clockwiseSoftLimit",
        "limits.counterclockwiseHardLimitSwitchMode", "limits.counterclockwiseSoftLimit",
        "limits.hardLimitSwitchesSwapped", "limits.softLimitOperatingMode", "move.acceleration",
        "move.backlashDistance", "move.maxVelocity", "move.minVelocity", "move.presetAbsolutePosition",
        "move.presetRelativeDistance", "triggerOut.forwardInterval", "triggerOut.forwardNumberOfPulses",
        "triggerOut.forwardStartPosition", "triggerOut.numberOfCycles", "triggerOut.pulseWidth",
        "triggerOut.reverseInterval", "triggerOut.reverseNumberOfPulses", "triggerOut.reverseStartPosition",
    };
    row.script = &DcServoScript;
    row.connectModes = EndOfMoveMessages;
    row.connect = {
        "05 00 01 00 50 01",  // hardware information
        "6C 04 01 00 50 01",  // end-of-move messages on
        // The eleven parameter requests: DC PID, general move, home, jog,
        // I/O trigger, panel, position trigger, limit switches, absolute
        // move, relative move, velocity.
        "A1 04 01 00 50 01", "3B 04 01 00 50 01", "41 04 01 00 50 01", "17 04 01 00 50 01", "24 05 01 00 50 01",
        "21 05 01 00 50 01", "27 05 01 00 50 01", "24 04 01 00 50 01", "51 04 01 00 50 01", "46 04 01 00 50 01",
        "14 04 01 00 50 01",
        "11 00 01 00 50 01",  // status updates on
    };
    row.persistGroup0 = {"B9 04 04 00 D0 01 01 00 00 00"};
    return row;
}

Testing::ScriptedProductTable FeltrAScript() { return Testing::FeltrATable(); }
std::shared_ptr<ZORV_HardwareInfo> FeltrARecord() { return Testing::HardwareInfoRecord(FeltrAScript().hardware); }

ProductRow FeltrARow() {
    namespace F = Features;
    ProductRow row;
    row.name = "FeltrA";
    row.deviceType = 7;
    row.identifier = "28000001";
    row.address = std::byte{0x50};
    row.hardwareInfo = &FeltrARecord;
    row.isProduct = &IsA<FeltrA>;
    row.requiredFirmware = 0x020007;
    row.channel = std::byte{1};
    row.table = CheckOf<FeltrADeviceFeatures>();
    // 35 processors, 38 notifiers, 15 settings providers, 15 loaders, 2
    // status-item sources, the settings and load-parameters features and
    // the automatic status updates.
    row.roleEntries = 35 + 38 + 15 + 15 + 2 + 3;
    row.published = {
        Probe<F::IAutoSetConnectedProductDeviceFeature>(),
        Probe<F::IChannelEnableStateDeviceFeature>(),
        Probe<F::IConnectedProductDeviceFeature>(),
        Probe<F::ICurrentLoopParamsDeviceFeature>(),
        Probe<F::IDigitalOutputsDeviceFeature>(),
        Probe<F::IDisconnectDeviceFeature>(),
        Probe<F::IEndOfMoveMessagesDeviceFeature>(),
        Probe<F::IGeneralMoveParamsDeviceFeature>(),
        Probe<F::IHardwareInfoDeviceFeature>(),
        Probe<F::IHomeParamsDeviceFeature>(),
        Probe<F::IIdentifyDeviceFeature>(),
        Probe<F::IJogParamsDeviceFeature>(),
        Probe<F::IInitializeMotorUnitConverterDeviceFeature>(),
        Probe<F::ITesselIoTriggerParamsDeviceFeature>(),
        Probe<F::ITesselMmiParamsDeviceFeature>(),
        Probe<F::ITesselPositionTriggerParamsDeviceFeature>(),
        Probe<F::ILimitSwitchParamsGetterDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),
        Probe<F::IMotorOutputParamsDeviceFeature>(),
        Probe<F::IMoveAbsoluteDeviceFeature>(),
        Probe<F::IMoveAbsoluteParamsDeviceFeature>(),
        Probe<F::IMoveAbsoluteToProgrammedPositionDeviceFeature>(),
        Probe<F::IMoveHomeDeviceFeature>(),
        Probe<F::IMoveJogDeviceFeature>(),
        Probe<F::IMoveRelativeDeviceFeature>(),
        Probe<F::IMoveRelativeParamsDeviceFeature>(),
        Probe<F::IMoveStopDeviceFeature>(),
        Probe<F::IMoveVelocityDeviceFeature>(),
        Probe<F::IPersistParamsDeviceFeature>(),
        Probe<F::IPositionCounterDeviceFeature>(),
        Probe<F::IPositionLoopParamsDeviceFeature>(),
        Probe<F::IRestoreFactoryDefaultsDeviceFeature>(),
        Probe<F::IRichResponseDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),
        Probe<F::IStageAxisParamsDeviceFeature>(),
        Probe<F::IStatusItemsDeviceFeature>(),
        Probe<F::IStatusModeDeviceFeature>(),
        Probe<F::IStatusRequestDeviceFeature>(),
        Probe<F::ITrackSettleParamsDeviceFeature>(),
        Probe<F::IUnitConverterDeviceFeature>(),
        Probe<F::IUnitConverterProviderDeviceFeature>(),
        Probe<F::IUniversalStatusDeviceFeature>(),
        Probe<F::IUniversalStatusBitsDeviceFeature>(),
        Probe<F::IVelocityParamsDeviceFeature>(),
    };
    // No DC PID, no limit-switch setter, no preset: the stage comes from the
    // controller.
    row.unpublished = {
        Probe<F::IDcPidParamsDeviceFeature>(),        Probe<F::ILimitSwitchParamsSetterDeviceFeature>(),
        Probe<F::IPresetConnectedProductDeviceFeature>(), Probe<F::ICalibrationDeviceFeature>(),
        Probe<F::IJoystickParamsDeviceFeature>(),     Probe<F::IProfileModeParamsDeviceFeature>(),
        Probe<F::IAutomaticStatusUpdatesDeviceFeature>(),
    };
    row.statusItems = std::vector<ZORV_StatusItemId>{51, 57, 5, 6, 44, 45, 40, 41, 28, 26,
                                                     12, 13, 21, 48, 52, 53, 20, 2, 50, 56};
    // Every setting of the fifteen providers, by name, as the exports list them.
    row.settings = std::vector<std::string>{
        "controlLoops.current.feedForward", "controlLoops.current.integral",
        "controlLoops.current.integralDeadBand", "controlLoops.current.integralLimit",
        "controlLoops.current.proportional", "controlLoops.position.accelerationFeedForward",
        "controlLoops.position.derivative", "controlLoops.position.errorLimit",
        "controlLoops.position.integral", "controlLoops.position.integralLimit",
        "controlLoops.position.proportional", "controlLoops.position.scale",
        "controlLoops.position.servoCycles", "controlLoops.position.velocityFeedForward",
        "display.brightness", "display.dimLevel", "display.timeout", "home.direction", "home.limitSwitch",
        "home.offsetDistance", "home.velocity", "io1.mode", "io1.polarity", "io2.mode", "io2.polarity",
        "jog.acceleration", "jog.maxVelocity", "jog.minVelocity", "jog.mode", "jog.stepSize",
        "jog.stopMode", "joystick.acceleration", "joystick.directionSense", "joystick.maxVelocity",
        "joystick.mode", "joystick.presetPosition1", "joystick.presetPosition2",
        "limits.clockwiseHardLimitSwitchMode", "limits.counterclockwiseHardLimitSwitchMode",
        "limits.hardLimitSwitchesSwapped", "motorOutput.continuousCurrentLimit", "motorOutput.energyLimit",
        "motorOutput.motorBias", "motorOutput.motorLimit", "move.acceleration", "move.backlashDistance",
        "move.maxVelocity", "move.minVelocity", "move.presetAbsolutePosition",
        "move.presetRelativeDistance", "move.settleTime", "move.settleWindow", "move.trackWindow",
        "stage.countsPerUnit", "stage.gearboxRatio", "stage.maxAcceleration", "stage.maxDeceleration",
        "stage.maxPosition", "stage.maxVelocity", "stage.minPosition", "stage.partNumber",
        "stage.serialNumber", "stage.stageAxisId", "stage.stageProductId", "triggerOut.forwardInterval",
        "triggerOut.forwardNumberOfPulses", "triggerOut.forwardStartPosition", "triggerOut.numberOfCycles",
        "triggerOut.pulseWidth", "triggerOut.reverseInterval", "triggerOut.reverseNumberOfPulses",
        "triggerOut.reverseStartPosition"
    };
    row.script = &FeltrAScript;
    row.connectModes = EndOfMoveMessages;
    row.connect = {
        "05 00 01 00 50 01",  // hardware information
        "F1 04 01 00 50 01",  // the stage-axis record that identifies the stage
        "6C 04 01 00 50 01",  // end-of-move messages on
        // The fifteen parameter requests: current loop first, jog seventh,
        // limit switches through the getter eighth, velocity last.
        "D5 04 01 00 50 01", "3B 04 01 00 50 01", "41 04 01 00 50 01", "24 05 01 00 50 01", "21 05 01 00 50 01",
        "27 05 01 00 50 01", "17 04 01 00 50 01", "24 04 01 00 50 01", "DB 04 01 00 50 01", "51 04 01 00 50 01",
        "46 04 01 00 50 01", "D8 04 01 00 50 01", "F1 04 01 00 50 01", "E1 04 01 00 50 01", "14 04 01 00 50 01",
        "11 00 01 00 50 01",  // status updates on
    };
    // One message for group 0: the product lists no groups.
    row.persistGroup0 = {"B9 04 04 00 D0 01 01 00 00 00"};
    return row;
}

Testing::ScriptedProductTable RindeAScript() { return Testing::RindeATable(); }
std::shared_ptr<ZORV_HardwareInfo> RindeARecord() { return Testing::HardwareInfoRecord(RindeAScript().hardware); }

ProductRow RindeARow() {
    namespace F = Features;
    ProductRow row;
    row.name = "RindeA";
    row.deviceType = 12;
    row.identifier = "67000001";
    // Where discovery addresses it after it answered from 0x50.
    row.address = std::byte{0x21};
    row.hardwareInfo = &RindeARecord;
    row.isProduct = &IsA<RindeA>;
    row.requiredFirmware = 0x010007;
    row.channel = std::byte{1};
    row.table = CheckOf<RindeADeviceFeatures>();
    // 33 processors, 36 notifiers, 15 settings providers, 15 loaders, 2
    // status-item sources, the settings and load-parameters features and
    // the automatic status updates.
    row.roleEntries = 33 + 36 + 15 + 15 + 2 + 3;
    row.published = {
        Probe<F::IAutoSetConnectedProductDeviceFeature>(),
        Probe<F::IChannelEnableStateDeviceFeature>(),
        Probe<F::IConnectedProductDeviceFeature>(),
        Probe<F::ICurrentLoopParamsDeviceFeature>(),
        Probe<F::IDigitalOutputsDeviceFeature>(),
        Probe<F::IGeneralMoveParamsDeviceFeature>(),
        Probe<F::IHardwareInfoDeviceFeature>(),
        Probe<F::IHomeParamsDeviceFeature>(),
        Probe<F::IIdentifyDeviceFeature>(),
        Probe<F::IJogParamsDeviceFeature>(),
        Probe<F::IJoystickParamsDeviceFeature>(),
        Probe<F::ILimitSwitchParamsGetterDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),
        Probe<F::IMotorOutputParamsDeviceFeature>(),
        Probe<F::IMoveAbsoluteDeviceFeature>(),
        Probe<F::IMoveAbsoluteParamsDeviceFeature>(),
        Probe<F::IMoveAbsoluteToProgrammedPositionDeviceFeature>(),
        Probe<F::IMoveHomeDeviceFeature>(),
        Probe<F::IMoveJogDeviceFeature>(),
        Probe<F::IMoveRelativeDeviceFeature>(),
        Probe<F::IMoveRelativeParamsDeviceFeature>(),
        Probe<F::IMoveStopDeviceFeature>(),
        Probe<F::IMoveVelocityDeviceFeature>(),
        Probe<F::IPersistParamsDeviceFeature>(),
        Probe<F::IPositionCounterDeviceFeature>(),
        Probe<F::IPositionLoopParamsDeviceFeature>(),
        Probe<F::IProfileModeParamsDeviceFeature>(),
        Probe<F::IRestoreFactoryDefaultsDeviceFeature>(),
        Probe<F::IRichResponseDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),
        Probe<F::IInitializeMotorUnitConverterDeviceFeature>(),
        Probe<F::IStageAxisParamsDeviceFeature>(),
        Probe<F::IStatusItemsDeviceFeature>(),
        Probe<F::IStatusModeDeviceFeature>(),
        Probe<F::IStatusRequestDeviceFeature>(),
        Probe<F::ITrackSettleParamsDeviceFeature>(),
        Probe<F::ITriggerParamsForDcBrushlessDeviceFeature>(),
        Probe<F::IUnitConverterDeviceFeature>(),
        Probe<F::IUnitConverterProviderDeviceFeature>(),
        Probe<F::IUniversalStatusDeviceFeature>(),
        Probe<F::IUniversalStatusBitsDeviceFeature>(),
        Probe<F::IVelocityParamsDeviceFeature>(),
    };
    // No end-of-move messages, no disconnect, none of the compact housing's
    // panel and trigger features, no DC PID, no limit-switch setter, no
    // preset, no calibration.
    row.unpublished = {
        Probe<F::IEndOfMoveMessagesDeviceFeature>(),      Probe<F::IDisconnectDeviceFeature>(),
        Probe<F::ITesselMmiParamsDeviceFeature>(),        Probe<F::ITesselIoTriggerParamsDeviceFeature>(),
        Probe<F::ITesselPositionTriggerParamsDeviceFeature>(), Probe<F::IDcPidParamsDeviceFeature>(),
        Probe<F::ILimitSwitchParamsSetterDeviceFeature>(), Probe<F::IPresetConnectedProductDeviceFeature>(),
        Probe<F::ICalibrationDeviceFeature>(),            Probe<F::IAutomaticStatusUpdatesDeviceFeature>(),
    };
    row.statusItems = std::vector<ZORV_StatusItemId>{51, 57, 5,  6,  44, 45, 40, 41, 28, 26, 12, 21,
                                                     24, 31, 4,  8,  48, 49, 30, 52, 54, 55, 2,  32,
                                                     33, 34, 35, 36, 37, 38, 39, 20, 27, 58, 56};
    // Every setting of the fifteen providers, by name, as the exports list them.
    row.settings = std::vector<std::string>{
        "controlLoops.current.normal.feedForward", "controlLoops.current.normal.integral",
        "controlLoops.current.normal.integralDeadBand", "controlLoops.current.normal.integralLimit",
        "controlLoops.current.normal.proportional", "controlLoops.current.settled.feedForward",
        "controlLoops.current.settled.integral", "controlLoops.current.settled.integralDeadBand",
        "controlLoops.current.settled.integralLimit", "controlLoops.current.settled.proportional",
        "controlLoops.position.accelerationFeedForward", "controlLoops.position.derivative",
        "controlLoops.position.errorLimit", "controlLoops.position.integral",
        "controlLoops.position.integralLimit", "controlLoops.position.proportional",
        "controlLoops.position.scale", "controlLoops.position.servoCycles",
        "controlLoops.position.velocityFeedForward", "home.direction", "home.limitSwitch",
        "home.offsetDistance", "home.velocity", "jog.acceleration", "jog.maxVelocity", "jog.minVelocity",
        "jog.mode", "jog.stepSize", "jog.stopMode", "joystick.directionSense",
        "joystick.highGearAcceleration", "joystick.highGearMaxVelocity", "joystick.lowGearAcceleration",
        "joystick.lowGearMaxVelocity", "limits.clockwiseHardLimitSwitchMode",
        "limits.counterclockwiseHardLimitSwitchMode", "limits.hardLimitSwitchesSwapped",
        "motorOutput.continuousCurrentLimit", "motorOutput.energyLimit", "motorOutput.motorBias",
        "motorOutput.motorLimit", "move.acceleration", "move.backlashDistance", "move.jerk",
        "move.maxVelocity", "move.minVelocity", "move.presetAbsolutePosition",
        "move.presetRelativeDistance", "move.profile", "move.settleTime", "move.settleWindow",
        "move.trackWindow", "stage.countsPerUnit", "stage.maxAcceleration", "stage.maxDeceleration",
        "stage.maxPosition", "stage.maxVelocity", "stage.minPosition", "stage.partNumber",
        "stage.serialNumber", "stage.stageAxisId", "stage.stageProductId",
        "trigger.input.activationResponse", "trigger.input.polarity", "trigger.output.activationResponse",
        "trigger.output.polarity"
    };
    row.script = &RindeAScript;
    row.connectModes = EndOfMoveMessages;
    // No end-of-move switch: the product has no such feature.
    row.connect = {
        "05 00 01 00 21 01",  // hardware information
        "F1 04 01 00 21 01",  // the stage-axis record that identifies the stage
        // The fifteen parameter requests, the current loop's normal set
        // (scenario 1 in the request) and its settled set counting as one.
        "D5 04 01 01 21 01", "EA 04 01 00 21 01", "3B 04 01 00 21 01", "41 04 01 00 21 01", "17 04 01 00 21 01",
        "E7 04 01 00 21 01", "24 04 01 00 21 01", "DB 04 01 00 21 01", "51 04 01 00 21 01", "46 04 01 00 21 01",
        "D8 04 01 00 21 01", "E4 04 01 00 21 01", "F1 04 01 00 21 01", "E1 04 01 00 21 01", "01 05 01 00 21 01",
        "14 04 01 00 21 01",
        "11 00 01 00 21 01",  // status updates on
    };
    row.persistGroup0 = {"B9 04 04 00 A1 01 01 00 00 00"};
    return row;
}

std::shared_ptr<ZORV_HardwareInfo> SolenoidRecord() { return Testing::SolenoidHardwareInfo(); }
void ScriptSolenoid(ScriptedController& controller) { Testing::ScriptSolenoid(controller); }

ProductRow MirreARow() {
    namespace F = Features;
    ProductRow row;
    row.name = "MirreA";
    row.deviceType = 25;
    row.identifier = "68000001";
    row.address = std::byte{0x50};
    row.hardwareInfo = &SolenoidRecord;
    row.isProduct = &IsA<MirreA>;
    row.requiredFirmware = 0x010006;
    row.channel = std::byte{1};
    row.table = CheckOf<MirreADeviceFeatures>();
    // 17 processors, 14 notifiers, 4 settings providers, 6 loaders, 3
    // status-item sources, the settings and load-parameters features and
    // the automatic status updates.
    row.roleEntries = 17 + 14 + 4 + 6 + 3 + 3;
    row.published = {
        Probe<F::IAvModesDeviceFeature>(),
        Probe<F::IChannelEnableStateDeviceFeature>(),
        Probe<F::IDisconnectDeviceFeature>(),
        Probe<F::IHardwareInfoDeviceFeature>(),
        Probe<F::IIdentifyDeviceFeature>(),
        Probe<F::ITesselIoTriggerParamsDeviceFeature>(),
        Probe<F::ITesselMmiParamsDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),
        Probe<F::IPersistParamsDeviceFeature>(),
        Probe<F::IResponseDeviceFeature>(),
        Probe<F::IRichResponseDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),
        Probe<F::ISolenoidCycleParamsDeviceFeature>(),
        Probe<F::ISolenoidInterlockModeDeviceFeature>(),
        Probe<F::ISolenoidOperatingModeDeviceFeature>(),
        Probe<F::ISolenoidStateDeviceFeature>(),
        Probe<F::IStatusItemsDeviceFeature>(),
        Probe<F::IStatusModeDeviceFeature>(),
        Probe<F::IStatusRequestDeviceFeature>(),
        Probe<F::ISolenoidStatusDeviceFeature>(),
        Probe<F::ISolenoidStatusBitsDeviceFeature>(),
    };
    // No unit conversion, panel lock, factory defaults, homing, stage or
    // flash programming; the automatic status updates stay in the group.
    row.unpublished = {
        Probe<F::IUnitConverterDeviceFeature>(),      Probe<F::ITesselMmiLockDeviceFeature>(),
        Probe<F::IRestoreFactoryDefaultsDeviceFeature>(), Probe<F::IMoveHomeDeviceFeature>(),
        Probe<F::IConnectedProductDeviceFeature>(),   Probe<F::IDigitalOutputsDeviceFeature>(),
        Probe<F::ICalibrationDeviceFeature>(),        Probe<F::INoFlashProgrammingDeviceFeature>(),
        Probe<F::IEndOfMoveMessagesDeviceFeature>(),  Probe<F::IAutomaticStatusUpdatesDeviceFeature>(),
    };
    // The status store's ten, then the response features' one shared item.
    row.statusItems = std::vector<ZORV_StatusItemId>{68, 31, 12, 13, 0, 9, 21, 24, 53, 70, 56};
    // The four providers' settings (cycle, panel, I/O triggers, operating
    // mode), as the text exports list them (by name).
    row.settings = std::vector<std::string>{
        "cycle.continuous", "cycle.numberOfCycles", "cycle.offTime", "cycle.onTime", "display.brightness",
        "display.dimLevel", "display.timeout", "io1.mode", "io1.polarity", "io2.mode", "io2.polarity",
        "joystick.acceleration", "joystick.directionSense", "joystick.maxVelocity", "joystick.mode",
        "joystick.presetPosition1", "joystick.presetPosition2", "solenoid.operatingMode",
    };
    row.scriptOwn = &ScriptSolenoid;
    // Group 0 is every group: the five, in the product's order.
    row.persistGroup0 = {"B9 04 04 00 D0 01 01 00 B3 04", "B9 04 04 00 D0 01 01 00 23 05",
                         "B9 04 04 00 D0 01 01 00 20 05", "B9 04 04 00 D0 01 01 00 C3 04",
                         "B9 04 04 00 D0 01 01 00 C0 04"};
    // End-of-move messages asked for, but the product has none to switch on.
    row.connectModes = EndOfMoveMessages;
    row.connect = {
        "05 00 01 00 50 01",  // hardware information
        // The six loads: AV modes, I/O triggers, panel, cycle, operating
        // mode, state.
        "B4 04 01 00 50 01", "24 05 01 00 50 01", "21 05 01 00 50 01", "C4 04 01 00 50 01", "C1 04 01 00 50 01",
        "CC 04 01 00 50 01",
        "11 00 01 00 50 01",  // status updates on
    };
    return row;
}

Testing::ScriptedProductTable GantrBScript() { return Testing::GantrBTable(); }
std::shared_ptr<ZORV_HardwareInfo> GantrBRecord() { return Testing::HardwareInfoRecord(GantrBScript().hardware); }
Testing::ScriptedProductTable GantrAScript() { return Testing::GantrATable(); }
std::shared_ptr<ZORV_HardwareInfo> GantrARecord() { return Testing::HardwareInfoRecord(GantrAScript().hardware); }

// Every setting of the thirteen providers, as the text exports list them
// (by name): writable or read-only, the limits have neither software limits
// nor a stage-connected setting.
std::vector<std::string> GantrSettings() {
    return {
        "deviceControls.lock", "display.brightness", "display.dimLevel", "display.timeout", "home.direction",
        "home.limitSwitch", "home.offsetDistance", "home.velocity", "io1.mode", "io1.polarity", "io2.mode",
        "io2.polarity", "jog.acceleration", "jog.maxVelocity", "jog.minVelocity", "jog.mode", "jog.stepSize",
        "jog.stopMode", "joystick.acceleration", "joystick.directionSense", "joystick.maxVelocity",
        "joystick.mode", "joystick.presetPosition1", "joystick.presetPosition2",
        "limits.clockwiseHardLimitSwitchMode", "limits.counterclockwiseHardLimitSwitchMode",
        "limits.hardLimitSwitchesSwapped", "move.acceleration", "move.backlashDistance", "move.bowIndex",
        "move.maxVelocity", "move.minVelocity", "move.presetAbsolutePosition", "move.presetRelativeDistance",
        "power.moveFactor", "power.restFactor", "triggerOut.forwardInterval", "triggerOut.forwardNumberOfPulses",
        "triggerOut.forwardStartPosition", "triggerOut.numberOfCycles", "triggerOut.pulseWidth",
        "triggerOut.reverseInterval", "triggerOut.reverseNumberOfPulses", "triggerOut.reverseStartPosition",
    };
}

// What both compact stepper generations publish; the second adds the
// limit-switch setter.
std::vector<FeatureProbe> GantrPublished() {
    namespace F = Features;
    return {
        Probe<F::IAutoSetConnectedProductDeviceFeature>(),
        Probe<F::IBowIndexDeviceFeature>(),
        Probe<F::IChannelEnableStateDeviceFeature>(),
        Probe<F::IConnectedProductDeviceFeature>(),
        Probe<F::IDigitalOutputsDeviceFeature>(),
        Probe<F::IDisconnectDeviceFeature>(),
        Probe<F::IEndOfMoveMessagesDeviceFeature>(),
        Probe<F::IEncoderCounterDeviceFeature>(),
        Probe<F::IGeneralMoveParamsDeviceFeature>(),
        Probe<F::IHardwareInfoDeviceFeature>(),
        Probe<F::IHomeParamsDeviceFeature>(),
        Probe<F::IInitializeMotorUnitConverterDeviceFeature>(),
        Probe<F::IIdentifyDeviceFeature>(),
        Probe<F::IJogParamsDeviceFeature>(),
        Probe<F::ITesselIoTriggerParamsDeviceFeature>(),
        Probe<F::ITesselMmiLockDeviceFeature>(),
        Probe<F::ITesselMmiParamsDeviceFeature>(),
        Probe<F::ITesselPositionTriggerParamsDeviceFeature>(),
        Probe<F::ILimitSwitchParamsGetterDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),
        Probe<F::IMoveAbsoluteDeviceFeature>(),
        Probe<F::IMoveAbsoluteParamsDeviceFeature>(),
        Probe<F::IMoveAbsoluteToProgrammedPositionDeviceFeature>(),
        Probe<F::IMoveHomeDeviceFeature>(),
        Probe<F::IMoveJogDeviceFeature>(),
        Probe<F::IMoveRelativeDeviceFeature>(),
        Probe<F::IMoveRelativeParamsDeviceFeature>(),
        Probe<F::IMoveStopDeviceFeature>(),
        Probe<F::IMoveVelocityDeviceFeature>(),
        Probe<F::IPersistParamsDeviceFeature>(),
        Probe<F::IPositionCounterDeviceFeature>(),
        Probe<F::IPowerParamsDeviceFeature>(),
        Probe<F::IPresetConnectedProductDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),
        Probe<F::IStatusItemsDeviceFeature>(),
        Probe<F::IStatusModeDeviceFeature>(),
        Probe<F::IStatusRequestDeviceFeature>(),
        Probe<F::IUnitConverterDeviceFeature>(),
        Probe<F::IUnitConverterProviderDeviceFeature>(),
        Probe<F::IStepperStatusDeviceFeature>(),
        Probe<F::IUniversalStatusBitsDeviceFeature>(),
        Probe<F::IVelocityParamsDeviceFeature>(),
    };
}

// No PID, rich responses, factory defaults, universal status, calibration or
// flash programming; the automatic status updates stay in the group.
std::vector<FeatureProbe> GantrUnpublished() {
    namespace F = Features;
    return {Probe<F::IDcPidParamsDeviceFeature>(),        Probe<F::IRichResponseDeviceFeature>(),
            Probe<F::IRestoreFactoryDefaultsDeviceFeature>(), Probe<F::IUniversalStatusDeviceFeature>(),
            Probe<F::ICalibrationDeviceFeature>(),        Probe<F::INoFlashProgrammingDeviceFeature>(),
            Probe<F::IYesFlashProgrammingDeviceFeature>(), Probe<F::ICurrentLoopParamsDeviceFeature>(),
            Probe<F::IAutomaticStatusUpdatesDeviceFeature>()};
}

// Both generations connect alike: hardware information, end-of-move
// messages, the thirteen loads (bow index first, velocity last), status
// updates.
std::vector<std::string> GantrConnect() {
    return {
        "05 00 01 00 50 01",  // hardware information
        "6C 04 01 00 50 01",  // end-of-move messages on
        // Bow index, general move, home, jog, I/O trigger, panel lock,
        // panel, position trigger, limit switches, absolute move, relative
        // move, power, velocity.
        "F5 04 01 00 50 01", "3B 04 01 00 50 01", "41 04 01 00 50 01", "17 04 01 00 50 01", "24 05 01 00 50 01",
        "51 02 01 00 50 01", "21 05 01 00 50 01", "27 05 01 00 50 01", "24 04 01 00 50 01", "51 04 01 00 50 01",
        "46 04 01 00 50 01", "27 04 01 00 50 01", "14 04 01 00 50 01",
        "11 00 01 00 50 01",  // status updates on
    };
}

ProductRow GantrBRow() {
    ProductRow row;
    row.name = "GantrB";
    row.deviceType = 11;
    row.identifier = "26000001";
    row.address = std::byte{0x50};
    row.hardwareInfo = &GantrBRecord;
    row.isProduct = &IsA<GantrB>;
    row.requiredFirmware = 0x020008;
    row.channel = std::byte{1};
    row.table = CheckOf<GantrBTraits::Features>();
    // 33 processors, 36 notifiers, 13 settings providers, 13 loaders, 1
    // status-item source, the settings and load-parameters features and the
    // automatic status updates.
    row.roleEntries = 33 + 36 + 13 + 13 + 1 + 3;
    row.published = GantrPublished();
    row.published.push_back(Probe<Features::ILimitSwitchParamsSetterDeviceFeature>());
    row.unpublished = GantrUnpublished();
    row.statusItems = std::vector<ZORV_StatusItemId>{51, 22, 6, 5, 44, 40, 45, 41, 26, 28, 21, 12, 13};
    row.settings = GantrSettings();
    row.script = &GantrBScript;
    row.connectModes = EndOfMoveMessages;
    row.connect = GantrConnect();
    row.persistGroup0 = {"B9 04 04 00 D0 01 01 00 00 00"};
    return row;
}

// No device type selects the first generation: the test's own factory row
// builds it as the device root would.
std::shared_ptr<IQelDevice> CreateGantrA(const DI::DeviceRootModule& module) {
    return std::make_shared<GantrA>(
        module.GetDeviceInfo(),
        std::make_shared<GantrADeviceFeatureGroup>(module.CreateStatusItemStore(), DI::DeviceRootModule::GetUnitProvider(),
                                                   DI::DeviceRootModule::GetConnectedProductFactory(),
                                                   module.GetHardwareInfo()),
        DI::DeviceRootModule::GetUnitProvider(), module.GetOperatingModes());
}

ProductRow GantrARow() {
    ProductRow row;
    row.name = "GantrA";
    // In the test's own table, in the second generation's place.
    row.deviceType = 11;
    row.ownCreation = &CreateGantrA;
    row.identifier = "26000002";
    row.address = std::byte{0x50};
    row.hardwareInfo = &GantrARecord;
    row.isProduct = &IsA<GantrA>;
    row.requiredFirmware = 0x010010;
    row.channel = std::byte{1};
    row.table = CheckOf<GantrATraits::Features>();
    // GantrB's without the limit-switch setter's processor and notifier.
    row.roleEntries = 32 + 35 + 13 + 13 + 1 + 3;
    row.published = GantrPublished();
    row.unpublished = GantrUnpublished();
    row.unpublished.push_back(Probe<Features::ILimitSwitchParamsSetterDeviceFeature>());
    row.statusItems = std::vector<ZORV_StatusItemId>{51, 22, 6, 5, 44, 40, 45, 41, 26, 28, 21, 12, 13};
    row.settings = GantrSettings();
    row.script = &GantrAScript;
    row.connectModes = EndOfMoveMessages;
    row.connect = GantrConnect();
    row.persistGroup0 = {"B9 04 04 00 D0 01 01 00 00 00"};
    return row;
}

// The universal motor controller: its main unit at the motherboard address
// and a brushless channel at the first bay's.

std::shared_ptr<ZORV_HardwareInfo> WybXRecord() {
    return Testing::HardwareInfoRecord(Testing::WybXMainUnitFields("WYBB", 2));
}
void ScriptWybX(ScriptedController& controller) {
    Testing::ScriptWybXMainUnit(controller, Testing::WybXMainUnitFields("WYBB", 2));
}

ProductRow WybXRow() {
    namespace F = Features;
    ProductRow row;
    row.name = "WybX";
    row.deviceType = 20;
    row.identifier = "121000001";
    row.address = std::byte{0x11};
    row.hardwareInfo = &WybXRecord;
    row.isProduct = &IsA<WybX>;
    row.requiredFirmware = 0x010000;
    row.channel = std::byte{0};
    row.table = CheckOf<WybXDeviceFeatures>();
    // 8 processors, 7 notifiers, 4 settings providers, 5 loaders, the
    // settings and load-parameters features.
    row.roleEntries = 8 + 7 + 4 + 5 + 2;
    row.published = {
        Probe<F::IAuxIoConfigurationParamsDeviceFeature>(),
        Probe<F::IDisconnectDeviceFeature>(),
        Probe<F::IHardwareInfoDeviceFeature>(),
        Probe<F::IIoConfigurationParamsDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),
        Probe<F::IMoveSyncArrayDeviceFeature>(),
        Probe<F::IMoveSyncParamsDeviceFeature>(),
        Probe<F::IMoveSyncStartDeviceFeature>(),
        Probe<F::IRackBayOccupiedStateDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),
    };
    // No analog monitors, display, digital I/O, identify, persist or
    // status: those belong to the rack's main unit or to the channels.
    row.unpublished = {
        Probe<F::IAnalogMonitorConfigurationParamsDeviceFeature>(), Probe<F::ILcdDisplayParamsDeviceFeature>(),
        Probe<F::IDigitalInputsDeviceFeature>(),  Probe<F::IDigitalOutputsDeviceFeature>(),
        Probe<F::IIdentifyDeviceFeature>(),       Probe<F::IRackIdentifyDeviceFeature>(),
        Probe<F::IPersistParamsDeviceFeature>(),  Probe<F::IStatusItemsDeviceFeature>(),
        Probe<F::IStatusModeDeviceFeature>(),     Probe<F::IAutomaticStatusUpdatesDeviceFeature>(),
    };
    // The auxiliary I/O (encoder output, one per user output) and the three
    // ports, which offer neither an analog-output mode nor a trigger-out
    // source; the synchronised-move limits are read-only constants.
    row.settings = std::vector<std::string>{
        "auxIo.encoderOutput", "auxIo.userOutput1", "auxIo.userOutput2", "auxIo.userOutput3",
        "auxIo.userOutput4", "io1.mode", "io2.mode", "io3.mode", "move.numberOfTimePositionsArrays",
        "move.timePositionsArraysMaxEntryCount", "move.updateInterval",
    };
    row.scriptOwn = &ScriptWybX;
    // End-of-move messages asked for, but the main unit has none to switch
    // on, and no status to start.
    row.connectModes = EndOfMoveMessages;
    row.connect = {
        "05 00 00 00 11 01",  // hardware information, channel 0
        "67 02 00 00 11 01",  // auxiliary I/O
        // The three I/O ports, then the occupied state of bays 0 and 1.
        "64 02 00 01 11 01", "64 02 00 02 11 01", "64 02 00 03 11 01", "60 00 00 00 11 01", "60 00 01 00 11 01",
    };
    return row;
}

Testing::ScriptedProductTable WybXBrushlessScript() { return Testing::WybXBrushlessChannelTable(); }
std::shared_ptr<ZORV_HardwareInfo> WybXBrushlessRecord() {
    return Testing::HardwareInfoRecord(WybXBrushlessScript().hardware);
}
void ScriptWybXBrushless(ScriptedController& controller) {
    Testing::ScriptWybXBrushlessChannel(controller, WybXBrushlessScript());
}

ProductRow WybXBrushlessLogicalChannelRow() {
    namespace F = Features;
    ProductRow row;
    row.name = "WybXBrushlessLogicalChannel";
    row.deviceType = 21;
    row.identifier = "126000001";
    row.address = std::byte{0x21};
    row.hardwareInfo = &WybXBrushlessRecord;
    row.isProduct = &IsA<WybXBrushlessLogicalChannel>;
    row.requiredFirmware = 0x010000;
    row.channel = std::byte{1};
    row.table = CheckOf<WybXBrushlessLogicalChannelDeviceFeatures>();
    // 32 processors, 35 notifiers, 15 settings providers, 16 loaders, 2
    // status-item sources, the settings and load-parameters features and
    // the automatic status updates.
    row.roleEntries = 32 + 35 + 15 + 16 + 2 + 3;
    row.published = {
        Probe<F::IAutoSetConnectedProductDeviceFeature>(),
        Probe<F::IChannelEnableStateDeviceFeature>(),
        Probe<F::IConnectedProductDeviceFeature>(),
        Probe<F::ICurrentLoopParamsDeviceFeature>(),
        Probe<F::IEndOfMoveMessagesDeviceFeature>(),
        Probe<F::IGeneralMoveParamsDeviceFeature>(),
        Probe<F::IHardwareInfoDeviceFeature>(),
        Probe<F::IHomeParamsDeviceFeature>(),
        Probe<F::IIdentifyDeviceFeature>(),
        Probe<F::IInitializeMotorUnitConverterDeviceFeature>(),
        Probe<F::IIoPositionTriggerEnableStateDeviceFeature>(),
        Probe<F::IIoTriggerParamsDeviceFeature>(),
        Probe<F::IJogParamsDeviceFeature>(),
        Probe<F::IJoystickParamsDeviceFeature>(),
        Probe<F::ILimitSwitchParamsGetterDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),
        Probe<F::IMotorOutputParamsDeviceFeature>(),
        Probe<F::IMoveAbsoluteDeviceFeature>(),
        Probe<F::IMoveAbsoluteParamsDeviceFeature>(),
        Probe<F::IMoveHomeDeviceFeature>(),
        Probe<F::IMoveJogDeviceFeature>(),
        Probe<F::IMoveRelativeDeviceFeature>(),
        Probe<F::IMoveRelativeParamsDeviceFeature>(),
        Probe<F::IMoveStopDeviceFeature>(),
        Probe<F::IMoveVelocityDeviceFeature>(),
        Probe<F::IPersistParamsDeviceFeature>(),
        Probe<F::IPositionLoopParamsDeviceFeature>(),
        Probe<F::IProfileModeParamsDeviceFeature>(),
        Probe<F::IRestoreFactoryDefaultsDeviceFeature>(),
        Probe<F::IRichResponseDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),
        Probe<F::IStageAxisParamsDeviceFeature>(),
        Probe<F::IStatusItemsDeviceFeature>(),
        Probe<F::IStatusModeDeviceFeature>(),
        Probe<F::IStatusRequestDeviceFeature>(),
        Probe<F::ITrackSettleParamsDeviceFeature>(),
        Probe<F::IUnitConverterDeviceFeature>(),
        Probe<F::IUnitConverterProviderDeviceFeature>(),
        Probe<F::IWybornStatusDeviceFeature>(),
        Probe<F::IUniversalStatusBitsDeviceFeature>(),
        Probe<F::IVelocityParamsDeviceFeature>(),
    };
    // Status comes as the universal controller's record only; no disconnect,
    // digital outputs, limit-switch setter, preset, calibration, position
    // counter or programmed-position move; the automatic status updates stay
    // in the group.
    row.unpublished = {
        Probe<F::IUniversalStatusDeviceFeature>(),        Probe<F::IDisconnectDeviceFeature>(),
        Probe<F::IDigitalOutputsDeviceFeature>(),         Probe<F::ILimitSwitchParamsSetterDeviceFeature>(),
        Probe<F::IPresetConnectedProductDeviceFeature>(), Probe<F::ICalibrationDeviceFeature>(),
        Probe<F::IPositionCounterDeviceFeature>(),        Probe<F::IMoveAbsoluteToProgrammedPositionDeviceFeature>(),
        Probe<F::IAutomaticStatusUpdatesDeviceFeature>(),
    };
    // The status store's 32, then the rich response's phase-initialisation
    // item and the unrecognised error.
    row.statusItems = std::vector<ZORV_StatusItemId>{51, 22, 57, 42, 5,  6,  44, 45, 40, 41, 9,  26,
                                                     28, 29, 55, 54, 52, 31, 49, 4,  8,  12, 13, 14,
                                                     15, 48, 47, 3,  53, 0,  24, 21, 39, 56};
    // Every setting of the fifteen providers, by name, as the exports list
    // them: one current-loop set with an integral dead band and no scaling
    // factor, three position-loop scenarios, read-only limits.
    row.settings = std::vector<std::string>{
        "controlLoops.current.feedForward", "controlLoops.current.integral",
        "controlLoops.current.integralDeadBand", "controlLoops.current.integralLimit",
        "controlLoops.current.proportional", "controlLoops.position.accelerating.accelerationFeedForward",
        "controlLoops.position.accelerating.derivative", "controlLoops.position.accelerating.errorLimit",
        "controlLoops.position.accelerating.integral", "controlLoops.position.accelerating.integralLimit",
        "controlLoops.position.accelerating.proportional", "controlLoops.position.accelerating.scale",
        "controlLoops.position.accelerating.servoCycles",
        "controlLoops.position.accelerating.velocityFeedForward",
        "controlLoops.position.atconstantvelocity.accelerationFeedForward",
        "controlLoops.position.atconstantvelocity.derivative",
        "controlLoops.position.atconstantvelocity.errorLimit",
        "controlLoops.position.atconstantvelocity.integral",
        "controlLoops.position.atconstantvelocity.integralLimit",
        "controlLoops.position.atconstantvelocity.proportional",
        "controlLoops.position.atconstantvelocity.scale",
        "controlLoops.position.atconstantvelocity.servoCycles",
        "controlLoops.position.atconstantvelocity.velocityFeedForward",
        "controlLoops.position.stationary.accelerationFeedForward",
        "controlLoops.position.stationary.derivative", "controlLoops.position.stationary.errorLimit",
        "controlLoops.position.stationary.integral", "controlLoops.position.stationary.integralLimit",
        "controlLoops.position.stationary.proportional", "controlLoops.position.stationary.scale",
        "controlLoops.position.stationary.servoCycles",
        "controlLoops.position.stationary.velocityFeedForward", "home.direction", "home.limitSwitch",
        "home.offsetDistance", "home.velocity", "jog.acceleration", "jog.maxVelocity", "jog.minVelocity",
        "jog.mode", "jog.stepSize", "jog.stopMode", "joystick.directionSense",
        "joystick.highGearAcceleration", "joystick.highGearMaxVelocity", "joystick.lowGearAcceleration",
        "joystick.lowGearMaxVelocity", "limits.clockwiseHardLimitSwitchMode",
        "limits.counterclockwiseHardLimitSwitchMode", "limits.hardLimitSwitchesSwapped",
        "motorOutput.continuousCurrentLimit", "motorOutput.energyLimit", "motorOutput.motorBias",
        "motorOutput.motorLimit", "move.acceleration", "move.backlashDistance", "move.jerk",
        "move.maxVelocity", "move.minVelocity", "move.presetAbsolutePosition",
        "move.presetRelativeDistance", "move.profile", "move.settleTime", "move.settleWindow",
        "move.trackWindow", "stage.countsPerUnit", "stage.maxAcceleration", "stage.maxDeceleration",
        "stage.maxPosition", "stage.maxVelocity", "stage.minPosition", "stage.partNumber",
        "stage.serialNumber", "stage.stageAxisId", "stage.stageProductId", "triggerIn.mode",
        "triggerIn.polarity", "triggerIn.source", "triggerOut.forwardInterval",
        "triggerOut.forwardNumberOfPulses", "triggerOut.forwardStartPosition", "triggerOut.mode",
        "triggerOut.numberOfCycles", "triggerOut.polarity", "triggerOut.pulseWidth",
        "triggerOut.reverseInterval", "triggerOut.reverseNumberOfPulses", "triggerOut.reverseStartPosition",
    };
    row.scriptOwn = &ScriptWybXBrushless;
    row.connectModes = EndOfMoveMessages;
    // Nothing to the motherboard: the channel names no second address.
    row.connect = {
        "05 00 01 00 21 01",  // hardware information
        "F1 04 01 00 21 01",  // the stage-axis record that identifies the stage
        "6C 04 01 00 21 01",  // end-of-move messages on
        // The sixteen parameter requests: current loop first, the position
        // trigger fourth, limit switches through the getter eighth, each
        // position-loop scenario, velocity last.
        "D5 04 01 00 21 01", "3B 04 01 00 21 01", "41 04 01 00 21 01", "73 02 01 00 21 01", "61 02 01 00 21 01",
        "17 04 01 00 21 01", "E7 04 01 00 21 01", "24 04 01 00 21 01", "DB 04 01 00 21 01", "51 04 01 00 21 01",
        "46 04 01 00 21 01", "D8 04 01 01 21 01", "D8 04 01 02 21 01", "D8 04 01 03 21 01", "E4 04 01 00 21 01",
        "F1 04 01 00 21 01", "E1 04 01 00 21 01", "14 04 01 00 21 01",
        "13 00 01 00 21 01",  // the universal controller's status updates on
    };
    // One message for group 0: the product lists no groups.
    row.persistGroup0 = {"B9 04 04 00 A1 01 01 00 00 00"};
    return row;
}

// The compact inertial motor controllers.

// Their named settings as the text exports list them (by name): the
// single-channel one's nine providers (no feedback signal), and the
// four-channel main unit's stage select alone.
std::vector<std::string> OttreASettingNames() {
    return {
        "channel.channel", "deviceControls.directionSense", "deviceControls.joystickMode", "deviceControls.maxStepRate",
        "deviceControls.presetPos1", "deviceControls.presetPos2", "deviceDisplay.brightness", "drive.maximumVoltage",
        "drive.stepAcceleration", "drive.stepRate",
        "io.io1.mode", "io.io1.polarity", "io.io2.mode", "io.io2.polarity",
        "io.triggerInput.moveAbsolute", "io.triggerInput.moveRelative", "io.triggerOuput.intervalForward",
        "io.triggerOuput.intervalReverse", "io.triggerOuput.numberCycles", "io.triggerOuput.numberPulsesForward",
        "io.triggerOuput.numberPulsesReverse", "io.triggerOuput.pulseWidth", "io.triggerOuput.startPositionForward",
        "io.triggerOuput.startPositionReverse", "jog.forwardSize", "jog.mode", "jog.reverseSize",
        "jog.stepAcceleration", "jog.stepRate",
        "stage.type",
    };
}
std::vector<std::string> OttreBSettingNames() { return {"stage.type"}; }

std::shared_ptr<ZORV_HardwareInfo> OttreARecord() { return Testing::InertialHardwareInfo(Testing::OttreAFields()); }
void ScriptOttreA(ScriptedController& controller) { Testing::ScriptInertial(controller, Testing::OttreAFields()); }

ProductRow OttreARow() {
    namespace F = Features;
    namespace PIM = Features::PiezoInertialMotor;
    ProductRow row;
    row.name = "OttreA";
    row.deviceType = 24;
    row.identifier = "74000001";
    row.address = std::byte{0x50};
    row.hardwareInfo = &OttreARecord;
    row.isProduct = &IsA<OttreA>;
    row.requiredFirmware = 0x010002;
    row.channel = std::byte{1};
    row.table = CheckOf<OttreADeviceFeatures>();
    // 28 processors, 24 notifiers, 9 settings providers, 9 loaders, 3
    // status-item sources, the settings and load-parameters features and
    // the automatic status updates.
    row.roleEntries = 28 + 24 + 9 + 9 + 3 + 3;
    row.published = {
        Probe<F::IDcPidParamsDeviceFeature>(),
        Probe<F::IDisconnectDeviceFeature>(),
        Probe<F::IEndOfMoveMessagesDeviceFeature>(),
        Probe<F::IHardwareInfoDeviceFeature>(),
        Probe<F::IIdentifyDeviceFeature>(),
        Probe<F::IInitializeMotorUnitConverterDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),
        Probe<F::IMoveAbsoluteDeviceFeature>(),
        Probe<F::IMoveAbsoluteToProgrammedPositionDeviceFeature>(),
        Probe<F::IMoveAbsoluteParamsDeviceFeature>(),
        Probe<F::IMoveJogDeviceFeature>(),
        Probe<F::IMoveRelativeDeviceFeature>(),
        Probe<F::IMoveRelativeParamsDeviceFeature>(),
        Probe<F::IMoveStopDeviceFeature>(),
        Probe<F::IMoveVelocityDeviceFeature>(),
        Probe<F::IPersistParamsDeviceFeature>(),
        Probe<PIM::IConversionFactorsDeviceFeature>(),
        Probe<PIM::IDriveOperationsParamsDeviceFeature>(),
        Probe<PIM::ITesselChannelEnableDeviceFeature>(),
        Probe<PIM::ITesselFeedbackSignalParamsDeviceFeature>(),
        Probe<PIM::ITesselIoTriggerParamsDeviceFeature>(),
        Probe<PIM::ITesselJogParamsDeviceFeature>(),
        Probe<PIM::ITesselMmiParamsDeviceFeature>(),
        Probe<PIM::ITesselTriggerParamsDeviceFeature>(),
        Probe<PIM::IPiezoInertialMotorStatusDeviceFeature>(),
        Probe<PIM::IPositionCountsDeviceFeature>(),
        Probe<PIM::IStageSelectParamsDeviceFeature>(),
        Probe<F::IResponseDeviceFeature>(),
        Probe<F::IRichResponseDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),
        Probe<F::IStatusItemsDeviceFeature>(),
        Probe<F::IStatusModeDeviceFeature>(),
        Probe<F::IStatusRequestDeviceFeature>(),
        Probe<F::IUnitConverterDeviceFeature>(),
        Probe<F::IUnitConverterProviderDeviceFeature>(),
    };
    // No homing, stage, calibration, flash programming or trigger target;
    // none of the stage controllers' blocks; the general panel, trigger and
    // jog features are not its inertial ones.
    row.unpublished = {
        Probe<F::IMoveHomeDeviceFeature>(),          Probe<F::IConnectedProductDeviceFeature>(),
        Probe<F::ICalibrationDeviceFeature>(),       Probe<F::INoFlashProgrammingDeviceFeature>(),
        Probe<PIM::ITriggerTargetPositionDeviceFeature>(), Probe<PIM::ILimitSwitchParamsDeviceFeature>(),
        Probe<PIM::IEthernetParamsDeviceFeature>(),  Probe<PIM::IJogParamsDeviceFeature>(),
        Probe<F::ITesselIoTriggerParamsDeviceFeature>(), Probe<F::ITesselMmiParamsDeviceFeature>(),
        Probe<F::IJogParamsDeviceFeature>(),         Probe<F::IAutomaticStatusUpdatesDeviceFeature>(),
    };
    // The status store's fourteen, then the response features' one shared
    // item.
    row.statusItems = std::vector<ZORV_StatusItemId>{51, 22, 11, 44, 40, 45, 41, 9, 21, 47, 49, 53, 0, 24, 56};
    row.settings = OttreASettingNames();
    row.scriptOwn = &ScriptOttreA;
    row.connectModes = EndOfMoveMessages;
    row.connect = {
        "05 00 01 00 50 01",  // hardware information
        "6C 04 01 00 50 01",  // end-of-move messages on
        // The nine loads: drive operations, channel enable, jog, panel,
        // absolute and relative move, trigger, I/O trigger; the stage
        // select loads without asking.
        "C1 08 07 01 50 01", "C1 08 2B 01 50 01", "C1 08 2D 01 50 01", "C1 08 15 01 50 01", "C1 08 34 01 50 01",
        "C1 08 32 01 50 01", "C1 08 19 01 50 01", "C1 08 17 01 50 01",
        "11 00 01 00 50 01",  // status updates on
    };
    // One message for group 0: the product lists no groups.
    row.persistGroup0 = {"B9 04 04 00 D0 01 01 00 00 00"};
    return row;
}

// The single-axis compact inertial stage controller, holding a stage on
// channel 1 of the scripted inertial controller.
// The ten providers' settings by name, in their order.
std::vector<std::string> ZubrASettingNames() {
    return {
        "amplifierOutput.forwardAmplifierLevel", "amplifierOutput.mode", "amplifierOutput.reverseAmplifierLevel",
        "analogIn.gain", "analogIn.offset", "analogOut.gain", "analogOut.offset", "controlLoops.position.derivative",
        "controlLoops.position.integral", "controlLoops.position.proportional", "jog.closedLoopAcceleration",
        "jog.closedLoopMaxVelocity", "jog.closedLoopStepSize", "jog.mode", "jog.openLoopAcceleration",
        "jog.openLoopMaxVelocity", "jog.openLoopStepSize", "move.abnormalMoveDetection", "move.acceleration",
        "move.maxVelocity", "move.presetClosedLoopPosition", "move.presetOpenLoopPosition", "network.ipv4Address",
        "network.ipv4AddressAssignmentMode", "network.ipv4GatewayAddress", "network.ipv4SubnetMask",
        "stage.countsPerUnit", "stage.maxAcceleration", "stage.maxDeceleration", "stage.maxPosition",
        "stage.maxVelocity", "stage.minPosition", "stage.partNumber", "stage.serialNumber", "stage.stageAxisId",
        "stage.stageProductId", "triggerIn.mode", "triggerIn.polarity", "triggeredMove.absolutePosition1OnFall",
        "triggeredMove.absolutePosition1OnRise", "triggeredMove.absolutePosition2OnFall",
        "triggeredMove.absolutePosition2OnRise", "triggeredMove.relativeDistanceOnFall",
        "triggeredMove.relativeDistanceOnRise",
    };
}

// The main unit's settings by name: the Ethernet set-up's and the
// synchronised moves' constants.
std::vector<std::string> ZubrBSettingNames() {
    return {"move.numberOfTimePositionsArrays", "move.timePositionsArraysMaxEntryCount", "move.updateInterval",
            "network.ipv4Address",             "network.ipv4AddressAssignmentMode",     "network.ipv4GatewayAddress",
            "network.ipv4SubnetMask"};
}

std::shared_ptr<ZORV_HardwareInfo> ZubrARecord() { return Testing::InertialHardwareInfo(Testing::ZubrAFields()); }
void ScriptZubrA(ScriptedController& controller) {
    Testing::ScriptInertialStage(controller, Testing::ZubrAFields(), Testing::InertialStageAxisRecord());
}

ProductRow ZubrARow() {
    namespace F = Features;
    namespace PIM = Features::PiezoInertialMotor;
    ProductRow row;
    row.name = "ZubrA";
    row.deviceType = 18;
    row.identifier = "112000001";
    row.address = std::byte{0x50};
    row.hardwareInfo = &ZubrARecord;
    row.isProduct = &IsA<ZubrA>;
    row.requiredFirmware = 0x010008;
    row.channel = std::byte{1};
    row.table = CheckOf<ZubrADeviceFeatures>();
    // 26 processors, 27 notifiers, 10 settings providers, 10 loaders, 2
    // status-item sources, the settings and load-parameters features and
    // the automatic status updates.
    row.roleEntries = 26 + 27 + 10 + 10 + 2 + 3;
    row.published = {
        Probe<F::IAutoSetConnectedProductDeviceFeature>(),
        Probe<F::IChannelEnableStateDeviceFeature>(),
        Probe<F::IConnectedProductDeviceFeature>(),
        Probe<F::IDisconnectDeviceFeature>(),
        Probe<F::IHardwareInfoDeviceFeature>(),
        Probe<F::IIdentifyDeviceFeature>(),
        Probe<F::IInitializeMotorUnitConverterDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),
        Probe<F::IMoveAbsoluteToProgrammedPositionDeviceFeature>(),
        Probe<F::IMoveHomeDeviceFeature>(),
        Probe<F::IMoveJogDeviceFeature>(),
        Probe<F::IMoveStopDeviceFeature>(),
        Probe<F::IPersistParamsDeviceFeature>(),
        Probe<F::IRichResponseDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),
        Probe<F::IStageAxisParamsDeviceFeature>(),
        Probe<F::IStatusItemsDeviceFeature>(),
        Probe<F::IStatusModeDeviceFeature>(),
        Probe<F::IStatusRequestDeviceFeature>(),
        Probe<F::IUnitConverterDeviceFeature>(),
        Probe<F::IUnitConverterProviderDeviceFeature>(),
        Probe<F::Piezo::IPositionControlModeDeviceFeature>(),
        Probe<PIM::IAbnormalMoveDetectionParamsDeviceFeature>(),
        Probe<PIM::IAmplifierOutputParamsDeviceFeature>(),
        Probe<PIM::IClosedLoopMoveParamsDeviceFeature>(),
        Probe<PIM::IClosedLoopParamsDeviceFeature>(),
        Probe<PIM::ICurrentPositionDeviceFeature>(),
        Probe<PIM::IEthernetParamsDeviceFeature>(),
        Probe<PIM::IExternalTriggerConfigDeviceFeature>(),
        Probe<PIM::IExternalTriggerParamsDeviceFeature>(),
        Probe<PIM::IJogParamsDeviceFeature>(),
        Probe<PIM::IOpenLoopMoveParamsDeviceFeature>(),
        Probe<PIM::IPulseParaAcquireDeviceFeature>(),
        Probe<PIM::IPiezoInertialMotorStatusDeviceFeature>(),
        Probe<PIM::ITriggerTargetPositionDeviceFeature>(),
    };
    // No absolute, relative or velocity moves, end-of-move messages,
    // response, calibration or flash programming.
    row.unpublished = {
        Probe<F::IMoveAbsoluteDeviceFeature>(),      Probe<F::IMoveRelativeDeviceFeature>(),
        Probe<F::IMoveVelocityDeviceFeature>(),      Probe<F::IEndOfMoveMessagesDeviceFeature>(),
        Probe<F::IResponseDeviceFeature>(),          Probe<F::ICalibrationDeviceFeature>(),
        Probe<F::INoFlashProgrammingDeviceFeature>(), Probe<F::IAutomaticStatusUpdatesDeviceFeature>(),
    };
    // The status store's 23, then the rich response's one.
    row.statusItems = std::vector<ZORV_StatusItemId>{51, 22, 6,  5,  44, 40, 45, 41, 9, 26, 28, 11,
                                                     21, 12, 66, 65, 47, 49, 64, 67, 53, 0,  24, 56};
    row.settings = ZubrASettingNames();
    row.scriptOwn = &ScriptZubrA;
    // End-of-move messages asked for: the product has none.
    row.connectModes = EndOfMoveMessages;
    row.connect = {
        "05 00 01 00 50 01",  // hardware information
        "F1 04 01 00 50 01",  // the auto-set's stage-axis record
        // The ten loads: abnormal-move detection, amplifier output,
        // closed-loop move, closed loop, Ethernet, trigger configuration and
        // parameters, jog, open-loop move, stage axis.
        "C1 08 43 01 50 01", "C1 08 45 01 50 01", "C1 08 47 01 50 01", "C1 08 39 01 50 01", "C1 08 3F 01 50 01",
        "C1 08 3B 01 50 01", "C1 08 3C 01 50 01", "C1 08 44 01 50 01", "C1 08 46 01 50 01", "F1 04 01 00 50 01",
        "11 00 01 00 50 01",  // status updates on
    };
    // One message for group 0: the product lists no groups.
    row.persistGroup0 = {"B9 04 04 00 D0 01 01 00 00 00"};
    return row;
}

std::shared_ptr<ZORV_HardwareInfo> OttreBRecord() { return Testing::InertialHardwareInfo(Testing::OttreBFields()); }
void ScriptOttreB(ScriptedController& controller) { Testing::ScriptInertial(controller, Testing::OttreBFields()); }

ProductRow OttreBRow() {
    namespace F = Features;
    namespace PIM = Features::PiezoInertialMotor;
    ProductRow row;
    row.name = "OttreB";
    row.deviceType = 26;
    row.identifier = "97000001";
    row.address = std::byte{0x50};
    row.hardwareInfo = &OttreBRecord;
    row.isProduct = &IsA<OttreB>;
    row.requiredFirmware = 0x010007;
    row.channel = std::byte{1};
    row.table = CheckOf<OttreBDeviceFeatures>();
    // 5 processors, 5 notifiers, 1 settings provider, 2 loaders, the
    // settings and load-parameters features and the automatic status
    // updates.
    row.roleEntries = 5 + 5 + 1 + 2 + 3;
    row.published = {
        Probe<PIM::ITesselChannelEnableDeviceFeature>(), Probe<F::IStatusModeDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),              Probe<F::ILoadParamsDeviceFeature>(),
        Probe<F::IHardwareInfoDeviceFeature>(),          Probe<F::IDisconnectDeviceFeature>(),
        Probe<PIM::IStageSelectParamsDeviceFeature>(),
    };
    // Everything about motion lives on the axes.
    row.unpublished = {
        Probe<F::IIdentifyDeviceFeature>(),       Probe<F::IMoveAbsoluteDeviceFeature>(),
        Probe<PIM::IPiezoInertialMotorStatusDeviceFeature>(), Probe<F::IStatusRequestDeviceFeature>(),
        Probe<F::IUnitConverterDeviceFeature>(),  Probe<F::IPersistParamsDeviceFeature>(),
        Probe<PIM::ILimitSwitchParamsDeviceFeature>(), Probe<F::IAutomaticStatusUpdatesDeviceFeature>(),
    };
    row.settings = OttreBSettingNames();
    row.scriptOwn = &ScriptOttreB;
    // End-of-move messages asked for, but only the axes have the feature,
    // and opening leaves theirs alone.
    row.connectModes = EndOfMoveMessages;
    row.connect = {
        "05 00 01 00 50 01",  // hardware information
        "C1 08 2B 01 50 01",  // channel enable; the stage select asks nothing
        "11 00 01 00 50 01",  // status updates on
    };
    // Then each axis's nine loads, in channel order: conversion factors,
    // drive operations, feedback signal, I/O trigger, jog, panel, trigger,
    // absolute and relative move.
    for (const char* channel : {"01", "02", "04", "08"}) {
        for (const char* block : {"03", "07", "30", "17", "2D", "15", "19", "34", "32"}) {
            row.connect.push_back(std::string("C1 08 ") + block + " " + channel + " 50 01");
        }
    }
    return row;
}

// The brushless rack: its main unit at the motherboard's address and its
// first bay.
std::shared_ptr<ZORV_HardwareInfo> BrushlessRackRecord() {
    return Testing::HardwareInfoRecord(Testing::BrushlessRackFields("WENDRC", 2));
}
void ScriptBrushlessRackUnit(ScriptedController& controller) {
    Testing::ScriptBrushlessRack(controller, Testing::BrushlessRackFields("WENDRC", 2));
}

ProductRow WendrXRow() {
    namespace F = Features;
    ProductRow row;
    row.name = "WendrX";
    row.deviceType = 0;
    row.identifier = "103000001";
    row.address = std::byte{0x11};
    row.hardwareInfo = &BrushlessRackRecord;
    row.isProduct = &IsA<WendrX>;
    row.requiredFirmware = 0x01010C;
    row.channel = std::byte{0};
    row.table = CheckOf<WendrXDeviceFeatures>();
    // 14 processors, 11 notifiers, 6 settings providers, 7 loaders, the
    // settings and load-parameters features.
    row.roleEntries = 14 + 11 + 6 + 7 + 2;
    row.published = {
        Probe<F::IAnalogMonitorConfigurationParamsDeviceFeature>(),
        Probe<F::IAuxIoConfigurationParamsDeviceFeature>(),
        Probe<F::IDigitalInputsDeviceFeature>(),
        Probe<F::IDigitalOutputsDeviceFeature>(),
        Probe<F::IDisconnectDeviceFeature>(),
        Probe<F::IHardwareInfoDeviceFeature>(),
        Probe<F::IRackIdentifyDeviceFeature>(),
        Probe<F::IIoConfigurationParamsDeviceFeature>(),
        Probe<F::ILcdDisplayParamsDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),
        Probe<F::IMoveSyncArrayDeviceFeature>(),
        Probe<F::IMoveSyncParamsDeviceFeature>(),
        Probe<F::IMoveSyncStartDeviceFeature>(),
        Probe<F::IPersistParamsDeviceFeature>(),
        Probe<F::IRackBayOccupiedStateDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),
    };
    // The rack-level features only: no motion, no status, no identify of
    // its own.
    row.unpublished = {
        Probe<F::IIdentifyDeviceFeature>(),        Probe<F::IStatusItemsDeviceFeature>(),
        Probe<F::IStatusModeDeviceFeature>(),      Probe<F::IHomeParamsDeviceFeature>(),
        Probe<F::ILcdMoveParamsDeviceFeature>(),   Probe<F::IAutomaticStatusUpdatesDeviceFeature>(),
        Probe<F::IStageAxisParamsDeviceFeature>(),
    };
    // The six providers' settings: monitors and I/O ports share the io<n>
    // groups, the third port has no monitor; synchronised moves report
    // their limits.
    row.settings = std::vector<std::string>{
        "auxIo.motor1EncoderOutput", "auxIo.motor2EncoderOutput", "auxIo.motor3EncoderOutput",
        "auxIo.softwareStates", "io1.mode", "io1.monitor.channel", "io1.monitor.offset", "io1.monitor.scale",
        "io1.monitor.variable", "io1.triggerOutSource", "io2.mode", "io2.monitor.channel", "io2.monitor.offset",
        "io2.monitor.scale", "io2.monitor.variable", "io2.triggerOutSource", "io3.mode", "io3.triggerOutSource",
        "knob.sensitivity", "lcdDisplay.brightness", "lcdDisplay.dimLevel", "lcdDisplay.timeout",
        "move.numberOfTimePositionsArrays", "move.timePositionsArraysMaxEntryCount", "move.updateInterval",
    };
    row.scriptOwn = &ScriptBrushlessRackUnit;
    // End-of-move messages asked for, but the main unit has no such feature
    // and no status to switch on.
    row.connectModes = EndOfMoveMessages;
    row.connect = {
        "05 00 00 00 11 01",  // hardware information, channel 0
        // The seven loaders: two monitors, auxiliary ports 1, 2 and 4, the
        // three I/O ports of a WENDRC, the display, then one request per
        // bay the record reports.
        "70 02 00 01 11 01", "70 02 00 02 11 01", "67 02 00 01 11 01", "67 02 00 02 11 01", "67 02 00 04 11 01",
        "64 02 00 01 11 01", "64 02 00 02 11 01", "64 02 00 03 11 01", "44 05 00 00 11 01",
        "60 00 00 00 11 01", "60 00 01 00 11 01",
    };
    row.persistGroup0 = {"B9 04 04 00 91 01 00 00 00 00"};
    return row;
}

Testing::ScriptedProductTable BrushlessRackBayScript() { return Testing::BrushlessRackBayTable(1); }
std::shared_ptr<ZORV_HardwareInfo> BrushlessRackBayRecord() {
    return Testing::HardwareInfoRecord(BrushlessRackBayScript().hardware);
}

ProductRow WendrXLogicalChannelRow() {
    namespace F = Features;
    ProductRow row;
    row.name = "WendrXLogicalChannel";
    row.deviceType = 1;
    row.identifier = "104000001";
    row.address = std::byte{0x21};
    row.hardwareInfo = &BrushlessRackBayRecord;
    row.isProduct = &IsA<WendrXLogicalChannel>;
    row.requiredFirmware = 0x010107;
    row.channel = std::byte{1};
    row.table = CheckOf<WendrXLogicalChannelDeviceFeatures>();
    // 35 processors, 38 notifiers, 16 settings providers, 17 loaders, 2
    // status-item sources, the settings and load-parameters features and
    // the automatic status updates.
    row.roleEntries = 35 + 38 + 16 + 17 + 2 + 3;
    row.published = {
        Probe<F::IAutoSetConnectedProductDeviceFeature>(),
        Probe<F::IChannelEnableStateDeviceFeature>(),
        Probe<F::IConnectedProductDeviceFeature>(),
        Probe<F::ICurrentLoopParamsDeviceFeature>(),
        Probe<F::IEndOfMoveMessagesDeviceFeature>(),
        Probe<F::IGeneralMoveParamsDeviceFeature>(),
        Probe<F::IHardwareInfoDeviceFeature>(),
        Probe<F::IHomeParamsDeviceFeature>(),
        Probe<F::IIdentifyDeviceFeature>(),
        Probe<F::IInitializeMotorUnitConverterDeviceFeature>(),
        Probe<F::IIoPositionTriggerEnableStateDeviceFeature>(),
        Probe<F::IIoTriggerParamsDeviceFeature>(),
        Probe<F::IJogParamsDeviceFeature>(),
        Probe<F::IJoystickParamsDeviceFeature>(),
        Probe<F::ILcdMoveParamsDeviceFeature>(),
        Probe<F::ILimitSwitchParamsGetterDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),
        Probe<F::IMotorOutputParamsDeviceFeature>(),
        Probe<F::IMoveAbsoluteDeviceFeature>(),
        Probe<F::IMoveAbsoluteParamsDeviceFeature>(),
        Probe<F::IMoveAbsoluteToProgrammedPositionDeviceFeature>(),
        Probe<F::IMoveHomeDeviceFeature>(),
        Probe<F::IMoveJogDeviceFeature>(),
        Probe<F::IMoveRelativeDeviceFeature>(),
        Probe<F::IMoveRelativeParamsDeviceFeature>(),
        Probe<F::IMoveStopDeviceFeature>(),
        Probe<F::IMoveVelocityDeviceFeature>(),
        Probe<F::IPersistParamsDeviceFeature>(),
        Probe<F::IPositionCounterDeviceFeature>(),
        Probe<F::IPositionLoopParamsDeviceFeature>(),
        Probe<F::IProfileModeParamsDeviceFeature>(),
        Probe<F::IRestoreFactoryDefaultsDeviceFeature>(),
        Probe<F::IRichResponseDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),
        Probe<F::IStageAxisParamsDeviceFeature>(),
        Probe<F::IStatusItemsDeviceFeature>(),
        Probe<F::IStatusModeDeviceFeature>(),
        Probe<F::IStatusRequestDeviceFeature>(),
        Probe<F::ITrackSettleParamsDeviceFeature>(),
        Probe<F::IUnitConverterDeviceFeature>(),
        Probe<F::IUnitConverterProviderDeviceFeature>(),
        Probe<F::IUniversalStatusDeviceFeature>(),
        Probe<F::IUniversalStatusBitsDeviceFeature>(),
        Probe<F::IVelocityParamsDeviceFeature>(),
    };
    // No disconnect, no limit-switch setter, no preset, no calibration, no
    // flash programming, none of the rack's own features; the automatic
    // status updates stay in the group.
    row.unpublished = {
        Probe<F::IDisconnectDeviceFeature>(),         Probe<F::ILimitSwitchParamsSetterDeviceFeature>(),
        Probe<F::IPresetConnectedProductDeviceFeature>(), Probe<F::ICalibrationDeviceFeature>(),
        Probe<F::INoFlashProgrammingDeviceFeature>(), Probe<F::IRackBayOccupiedStateDeviceFeature>(),
        Probe<F::ILcdDisplayParamsDeviceFeature>(),   Probe<F::IAutomaticStatusUpdatesDeviceFeature>(),
    };
    // The store's 28, then the two items of the rich responses.
    row.statusItems = std::vector<ZORV_StatusItemId>{51, 57, 42, 5,  6,  44, 45, 40, 41, 9,  26, 28, 29, 55, 54,
                                                     52, 31, 49, 4,  8,  12, 48, 47, 3,  53, 0,  24, 21, 39, 56};
    // Every setting of the sixteen providers, by name, as the exports list
    // them: three position-loop scenarios, the hard limits only, no gearbox
    // ratio.
    row.settings = std::vector<std::string>{
        "controlLoops.current.normal.feedForward", "controlLoops.current.normal.integral",
        "controlLoops.current.normal.integralDeadBand", "controlLoops.current.normal.integralLimit",
        "controlLoops.current.normal.proportional", "controlLoops.current.settled.feedForward",
        "controlLoops.current.settled.integral", "controlLoops.current.settled.integralDeadBand",
        "controlLoops.current.settled.integralLimit", "controlLoops.current.settled.proportional",
        "controlLoops.position.accelerating.accelerationFeedForward",
        "controlLoops.position.accelerating.derivative", "controlLoops.position.accelerating.errorLimit",
        "controlLoops.position.accelerating.integral", "controlLoops.position.accelerating.integralLimit",
        "controlLoops.position.accelerating.proportional", "controlLoops.position.accelerating.scale",
        "controlLoops.position.accelerating.servoCycles", "controlLoops.position.accelerating.velocityFeedForward",
        "controlLoops.position.atconstantvelocity.accelerationFeedForward",
        "controlLoops.position.atconstantvelocity.derivative", "controlLoops.position.atconstantvelocity.errorLimit",
        "controlLoops.position.atconstantvelocity.integral",
        "controlLoops.position.atconstantvelocity.integralLimit",
        "controlLoops.position.atconstantvelocity.proportional", "controlLoops.position.atconstantvelocity.scale",
        "controlLoops.position.atconstantvelocity.servoCycles",
        "controlLoops.position.atconstantvelocity.velocityFeedForward",
        "controlLoops.position.stationary.accelerationFeedForward", "controlLoops.position.stationary.derivative",
        "controlLoops.position.stationary.errorLimit", "controlLoops.position.stationary.integral",
        "controlLoops.position.stationary.integralLimit", "controlLoops.position.stationary.proportional",
        "controlLoops.position.stationary.scale", "controlLoops.position.stationary.servoCycles",
        "controlLoops.position.stationary.velocityFeedForward", "home.direction", "home.limitSwitch",
        "home.offsetDistance", "home.velocity", "jog.acceleration", "jog.maxVelocity", "jog.minVelocity", "jog.mode",
        "jog.stepSize", "jog.stopMode", "joystick.directionSense", "joystick.highGearAcceleration",
        "joystick.highGearMaxVelocity", "joystick.lowGearAcceleration", "joystick.lowGearMaxVelocity",
        "knob.acceleration", "knob.jogStepSize", "knob.jogStopMode", "knob.maxVelocity", "knob.mode",
        "knob.presetPosition1", "knob.presetPosition2", "knob.presetPosition3",
        "limits.clockwiseHardLimitSwitchMode", "limits.counterclockwiseHardLimitSwitchMode",
        "limits.hardLimitSwitchesSwapped", "motorOutput.continuousCurrentLimit", "motorOutput.energyLimit",
        "motorOutput.motorBias", "motorOutput.motorLimit", "move.acceleration", "move.backlashDistance", "move.jerk",
        "move.maxVelocity", "move.minVelocity", "move.presetAbsolutePosition", "move.presetRelativeDistance",
        "move.profile", "move.settleTime", "move.settleWindow", "move.trackWindow", "stage.countsPerUnit",
        "stage.maxAcceleration", "stage.maxDeceleration", "stage.maxPosition", "stage.maxVelocity",
        "stage.minPosition", "stage.partNumber", "stage.serialNumber", "stage.stageAxisId", "stage.stageProductId",
        "triggerIn.mode", "triggerIn.polarity", "triggerIn.source", "triggerOut.forwardInterval",
        "triggerOut.forwardNumberOfPulses", "triggerOut.forwardStartPosition", "triggerOut.mode",
        "triggerOut.numberOfCycles", "triggerOut.polarity", "triggerOut.pulseWidth", "triggerOut.reverseInterval",
        "triggerOut.reverseNumberOfPulses", "triggerOut.reverseStartPosition",
    };
    row.script = &BrushlessRackBayScript;
    row.connectModes = EndOfMoveMessages;
    // Nothing to the motherboard: the bay asks only itself.
    row.connect = {
        "05 00 01 00 21 01",  // hardware information
        "F1 04 01 00 21 01",  // the stage-axis record that identifies the stage
        "6C 04 01 00 21 01",  // end-of-move messages on
        // The seventeen loaders: the current loop's two scenarios in the
        // second parameter byte, general move, home, position-trigger
        // enable state, I/O trigger, jog, joystick, knob, limit switches,
        // motor output, absolute move, relative move, the position loop's
        // three scenarios, profile, stage axis, track and settle, velocity.
        "D5 04 01 01 21 01", "D5 04 01 02 21 01", "3B 04 01 00 21 01", "41 04 01 00 21 01", "73 02 01 00 21 01",
        "61 02 01 00 21 01", "17 04 01 00 21 01", "E7 04 01 00 21 01", "47 05 01 00 21 01", "24 04 01 00 21 01",
        "DB 04 01 00 21 01", "51 04 01 00 21 01", "46 04 01 00 21 01", "D8 04 01 01 21 01", "D8 04 01 02 21 01",
        "D8 04 01 03 21 01", "E4 04 01 00 21 01", "F1 04 01 00 21 01", "E1 04 01 00 21 01", "14 04 01 00 21 01",
        "11 00 01 00 21 01",  // status updates on
    };
    row.persistGroup0 = {"B9 04 04 00 A1 01 01 00 00 00"};
    return row;
}

// The benchtop piezo channels: a bay of the rack and the single-channel
// unit.

Testing::ScriptedProductTable YarriXBayScript() { return Testing::YarriXBayTable(); }
std::shared_ptr<ZORV_HardwareInfo> YarriXBayRecord() { return Testing::HardwareInfoRecord(YarriXBayScript().hardware); }
Testing::ScriptedProductTable YarriAScript() { return Testing::YarriATable(); }
std::shared_ptr<ZORV_HardwareInfo> YarriARecord() { return Testing::HardwareInfoRecord(YarriAScript().hardware); }

// The 22 features of a benchtop piezo channel.
std::vector<FeatureProbe> BenchtopPiezoChannelFeatures() {
    namespace F = Features;
    namespace P = Features::Piezo;
    return {
        Probe<F::IAutoSetConnectedProductDeviceFeature>(),
        Probe<F::IChannelEnableStateDeviceFeature>(),
        Probe<F::IHardwareInfoDeviceFeature>(),
        Probe<F::IIdentifyDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),
        Probe<P::IMaxOutputVoltageParamsDeviceFeature>(),
        Probe<P::IMaxTravelDeviceFeature>(),
        Probe<P::IOutputVoltageDeviceFeature>(),
        Probe<P::IOutputVoltageControlSourceParamsDeviceFeature>(),
        Probe<P::IOutputWaveformSetterDeviceFeature>(),
        Probe<P::IPositionDeviceFeature>(),
        Probe<P::IPositionControlModeDeviceFeature>(),
        Probe<P::IPiezoPositionLoopParamsDeviceFeature>(),
        Probe<P::IPiezoStatusBitsDeviceFeature>(),
        Probe<P::IPiezoStatusDeviceFeature>(),
        Probe<P::ISlewRateParamsDeviceFeature>(),
        Probe<F::IRestoreFactoryDefaultsDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),
        Probe<F::IStatusItemsDeviceFeature>(),
        Probe<F::IStatusModeDeviceFeature>(),
        Probe<F::IUnitConverterDeviceFeature>(),
        Probe<P::IZeroDeviceFeature>(),
    };
}

// What neither publishes: the rack's own calls, a status request (the
// status is pushed), the waveform read-back, the strain-gauge panel, motor
// calls; the automatic status updates stay in the group.
std::vector<FeatureProbe> NotOnABenchtopPiezoChannel() {
    namespace F = Features;
    namespace P = Features::Piezo;
    return {
        Probe<F::IRackIdentifyDeviceFeature>(),           Probe<F::IRackBayOccupiedStateDeviceFeature>(),
        Probe<F::IStatusRequestDeviceFeature>(),          Probe<P::IOutputWaveformParamsGetterDeviceFeature>(),
        Probe<P::IPrewenMmiParamsDeviceFeature>(),        Probe<F::IMoveHomeDeviceFeature>(),
        Probe<F::IAutomaticStatusUpdatesDeviceFeature>(), Probe<F::IPersistParamsDeviceFeature>(),
    };
}

const std::vector<ZORV_StatusItemId> BenchtopPiezoItems{0, 1, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 25, 46, 51, 59, 60};

// The four providers' settings (maximum output voltage, position loop,
// control source, slew rates), as the text exports list them (by name): no
// maximum travel, no position control mode.
const std::vector<std::string> BenchtopPiezoSettings{
    "controlLoops.position.integral",   "controlLoops.position.proportional",
    "outputVoltage.closedLoopSlewRate", "outputVoltage.controlSource.externalSignal",
    "outputVoltage.controlSource.knob", "outputVoltage.openLoopSlewRate",
    "outputVoltage.voltageRange",
};

ProductRow YarriXLogicalChannelRow() {
    namespace F = Features;
    ProductRow row;
    row.name = "YarriXLogicalChannel";
    row.deviceType = 4;
    row.identifier = "91000002";
    // The rack's second bay.
    row.address = std::byte{0x22};
    row.hardwareInfo = &YarriXBayRecord;
    row.isProduct = &IsA<YarriXLogicalChannel>;
    row.requiredFirmware = 0x030204;
    row.channel = std::byte{1};
    row.table = CheckOf<YarriXLogicalChannelDeviceFeatures>();
    // 17 processors, 14 notifiers, 4 settings providers, 5 loaders, the
    // status store, the settings and load-parameters features and the
    // automatic status updates.
    row.roleEntries = 17 + 14 + 4 + 5 + 1 + 3;
    row.published = BenchtopPiezoChannelFeatures();
    row.unpublished = NotOnABenchtopPiezoChannel();
    row.unpublished.push_back(Probe<F::IDigitalOutputsDeviceFeature>());
    row.unpublished.push_back(Probe<F::IDisconnectDeviceFeature>());
    row.statusItems = BenchtopPiezoItems;
    row.settings = BenchtopPiezoSettings;
    row.script = &YarriXBayScript;
    row.connect = {
        "05 00 01 00 22 01",  // hardware information, at the bay itself
        // The ranges for the unit converter: maximum output voltage, travel.
        "81 06 01 00 22 01", "50 06 01 00 22 01",
        // The five loads: maximum output voltage, maximum travel, control
        // source, position loop, slew rates.
        "81 06 01 00 22 01", "50 06 01 00 22 01", "53 06 01 00 22 01", "56 06 01 00 22 01", "84 06 01 00 22 01",
        "11 00 01 00 22 01",  // status updates on
    };
    return row;
}

ProductRow YarriARow() {
    namespace F = Features;
    ProductRow row;
    row.name = "YarriA";
    row.deviceType = 2;
    row.identifier = "41000001";
    row.address = std::byte{0x50};
    row.hardwareInfo = &YarriARecord;
    row.isProduct = &IsA<YarriA>;
    // Though each feature asks only 3.2.2.
    row.requiredFirmware = 0x030204;
    row.channel = std::byte{1};
    row.table = CheckOf<YarriADeviceFeatures>();
    // The bay's entries and the digital outputs' and disconnect's two each.
    row.roleEntries = 19 + 16 + 4 + 5 + 1 + 3;
    row.published = BenchtopPiezoChannelFeatures();
    row.published.push_back(Probe<F::IDigitalOutputsDeviceFeature>());
    row.published.push_back(Probe<F::IDisconnectDeviceFeature>());
    row.unpublished = NotOnABenchtopPiezoChannel();
    row.statusItems = BenchtopPiezoItems;
    row.settings = BenchtopPiezoSettings;
    row.script = &YarriAScript;
    row.connect = {
        "05 00 01 00 50 01",
        "81 06 01 00 50 01", "50 06 01 00 50 01",
        "81 06 01 00 50 01", "50 06 01 00 50 01", "53 06 01 00 50 01", "56 06 01 00 50 01", "84 06 01 00 50 01",
        "11 00 01 00 50 01",
    };
    return row;
}

std::shared_ptr<ZORV_HardwareInfo> YarriXRackRecord() {
    return Testing::HardwareInfoRecord(Testing::YarriXRackFields(3));
}
void ScriptYarriXRackOfThree(ScriptedController& controller) { Testing::ScriptYarriXRack(controller, 3); }

ProductRow YarriXRow() {
    namespace F = Features;
    ProductRow row;
    row.name = "YarriX";
    row.deviceType = 3;
    row.identifier = "71000001";
    // The rack's motherboard.
    row.address = std::byte{0x11};
    row.hardwareInfo = &YarriXRackRecord;
    row.isProduct = &IsA<YarriX>;
    row.requiredFirmware = 0x030204;
    row.channel = std::byte{0};
    row.table = CheckOf<YarriXDeviceFeatures>();
    // 5 processors, 3 notifiers, the bay states' load, the settings and
    // load-parameters features.
    row.roleEntries = 5 + 3 + 1 + 2;
    row.published = {
        Probe<F::IDigitalOutputsDeviceFeature>(), Probe<F::IDisconnectDeviceFeature>(),
        Probe<F::IHardwareInfoDeviceFeature>(),   Probe<F::IRackIdentifyDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),     Probe<F::IRackBayOccupiedStateDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),
    };
    // Everything of a channel lives on the bays.
    row.unpublished = {
        Probe<F::IIdentifyDeviceFeature>(),        Probe<F::IStatusItemsDeviceFeature>(),
        Probe<F::IStatusModeDeviceFeature>(),      Probe<F::IUnitConverterDeviceFeature>(),
        Probe<F::Piezo::IOutputVoltageDeviceFeature>(), Probe<F::IAutomaticStatusUpdatesDeviceFeature>(),
        Probe<F::IRestoreFactoryDefaultsDeviceFeature>(), Probe<F::IStatusRequestDeviceFeature>(),
    };
    // A settings feature without settings.
    // Nothing is loaded with these modes, so no setting has a value to export.
    row.settings = std::vector<std::string>{};
    row.scriptOwn = &ScriptYarriXRackOfThree;
    row.connect = {
        "05 00 00 00 11 01",  // hardware information, channel 0
        // The occupied state of bays 0, 1 and 2.
        "60 00 00 00 11 01", "60 00 01 00 11 01", "60 00 02 00 11 01",
    };
    return row;
}

Testing::ScriptedProductTable AmbrelScript() { return Testing::AmbrelTable(); }
std::shared_ptr<ZORV_HardwareInfo> AmbrelRecord() { return Testing::HardwareInfoRecord(AmbrelScript().hardware); }

ProductRow AmbrelRow() {
    namespace F = Features;
    ProductRow row;
    row.name = "Ambrel";
    row.deviceType = 13;
    row.identifier = "45000001";
    row.address = std::byte{0x50};
    row.hardwareInfo = &AmbrelRecord;
    row.isProduct = &IsA<Ambrel>;
    // Chosen from hardware version 4.
    row.requiredFirmware = 0x010003;
    row.channel = std::byte{1};
    row.table = CheckOf<AmbrelDeviceFeatures>();
    // 25 processors, 28 notifiers, 9 settings providers, 9 loaders, one
    // status-item source, the settings and load-parameters features and the
    // automatic status updates.
    row.roleEntries = 25 + 28 + 9 + 9 + 1 + 3;
    row.published = {
        Probe<F::IAutoSetConnectedProductDeviceFeature>(),
        Probe<F::IButtonParamsDeviceFeature>(),
        Probe<F::ICalibrationDeviceFeature>(),
        Probe<F::IChannelEnableStateDeviceFeature>(),
        Probe<F::IConnectedProductDeviceFeature>(),
        Probe<F::IDisconnectDeviceFeature>(),
        Probe<F::IGeneralMoveParamsDeviceFeature>(),
        Probe<F::IHardwareInfoDeviceFeature>(),
        Probe<F::IHomeParamsDeviceFeature>(),
        Probe<F::IInitializeMotorUnitConverterDeviceFeature>(),
        Probe<F::IIdentifyDeviceFeature>(),
        Probe<F::IJogParamsDeviceFeature>(),
        Probe<F::ILimitSwitchParamsGetterDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),
        Probe<F::IMoveAbsoluteDeviceFeature>(),
        Probe<F::IMoveAbsoluteParamsDeviceFeature>(),
        Probe<F::IMoveAbsoluteToProgrammedPositionDeviceFeature>(),
        Probe<F::IMoveHomeDeviceFeature>(),
        Probe<F::IMoveJogDeviceFeature>(),
        Probe<F::IMoveRelativeDeviceFeature>(),
        Probe<F::IMoveRelativeParamsDeviceFeature>(),
        Probe<F::IMoveStopDeviceFeature>(),
        Probe<F::IMoveVelocityDeviceFeature>(),
        Probe<F::IPersistParamsDeviceFeature>(),
        Probe<F::IPositionCounterDeviceFeature>(),
        Probe<F::IPotentiometerParamsDeviceFeature>(),
        Probe<F::IPresetConnectedProductDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),
        Probe<F::IStatusItemsDeviceFeature>(),
        Probe<F::IStatusModeDeviceFeature>(),
        Probe<F::IStatusRequestDeviceFeature>(),
        Probe<F::IUnitConverterDeviceFeature>(),
        Probe<F::IUnitConverterProviderDeviceFeature>(),
        Probe<F::IStepperStatusDeviceFeature>(),
        Probe<F::IUniversalStatusBitsDeviceFeature>(),
        Probe<F::IVelocityParamsDeviceFeature>(),
    };
    // No limit-switch setter, end-of-move messages, flash programming, PID,
    // panel, trigger, digital outputs, factory defaults or rich responses;
    // the stepper status instead of the universal one.
    row.unpublished = {
        Probe<F::ILimitSwitchParamsSetterDeviceFeature>(), Probe<F::IEndOfMoveMessagesDeviceFeature>(),
        Probe<F::IYesFlashProgrammingDeviceFeature>(),     Probe<F::INoFlashProgrammingDeviceFeature>(),
        Probe<F::IDcPidParamsDeviceFeature>(),             Probe<F::ITesselMmiParamsDeviceFeature>(),
        Probe<F::ITesselIoTriggerParamsDeviceFeature>(),   Probe<F::IDigitalOutputsDeviceFeature>(),
        Probe<F::IRestoreFactoryDefaultsDeviceFeature>(),  Probe<F::IRichResponseDeviceFeature>(),
        Probe<F::IUniversalStatusDeviceFeature>(),         Probe<F::IAutomaticStatusUpdatesDeviceFeature>(),
    };
    row.statusItems = std::vector<ZORV_StatusItemId>{51, 22, 6, 5, 44, 40, 45, 41, 26, 28, 21, 12, 13};
    // Every setting of the nine providers, by name, as the exports list them.
    row.settings = std::vector<std::string>{
        "buttons.button1PresetPosition", "buttons.button1PresetPositionProgramTime", "buttons.button2PresetPosition",
        "buttons.button2PresetPositionProgramTime", "buttons.mode", "home.direction", "home.limitSwitch",
        "home.offsetDistance", "home.velocity", "jog.acceleration", "jog.maxVelocity", "jog.minVelocity", "jog.mode",
        "jog.stepSize", "jog.stopMode", "knob.knobDeflection0", "knob.knobDeflection1", "knob.knobDeflection2",
        "knob.knobDeflection3", "knob.knobVelocity1", "knob.knobVelocity2", "knob.knobVelocity3",
        "knob.knobVelocity4", "limits.clockwiseHardLimitSwitchMode", "limits.counterclockwiseHardLimitSwitchMode",
        "limits.hardLimitSwitchesSwapped", "move.acceleration", "move.backlashDistance", "move.maxVelocity",
        "move.minVelocity", "move.presetAbsolutePosition", "move.presetRelativeDistance",
    };
    row.script = &AmbrelScript;
    // End-of-move messages asked for, but the product has none to switch on.
    row.connectModes = EndOfMoveMessages;
    row.connect = {
        "05 00 01 00 50 01",  // hardware information
        // The nine parameter requests: buttons first, then general move,
        // home, jog, limit switches (through the getter), absolute move,
        // relative move, knob, and velocity last.
        "B7 04 01 00 50 01", "3B 04 01 00 50 01", "41 04 01 00 50 01", "17 04 01 00 50 01", "24 04 01 00 50 01",
        "51 04 01 00 50 01", "46 04 01 00 50 01", "B1 04 01 00 50 01", "14 04 01 00 50 01",
        "11 00 01 00 50 01",  // status updates on
    };
    // One message for group 0: the product lists no groups.
    row.persistGroup0 = {"B9 04 04 00 D0 01 01 00 00 00"};
    return row;
}

// The stepper rack's main unit at 0x11, two bays (channel count 0x0102:
// the low 8 bits count).
std::shared_ptr<ZORV_HardwareInfo> StepperRackRecord() {
    Testing::HardwareInfoFields fields;
    fields.serialNumber = 70000001;
    fields.channels = 0x0102;
    return Testing::HardwareInfoRecord(fields);
}
void ScriptStepperRackRow(ScriptedController& controller) { Testing::ScriptStepperRack(controller, 70000001, 0x0102); }

ProductRow QuorrXRow() {
    namespace F = Features;
    ProductRow row;
    row.name = "QuorrX";
    row.deviceType = 5;
    row.identifier = "70000001";
    row.address = std::byte{0x11};
    row.hardwareInfo = &StepperRackRecord;
    row.isProduct = &IsA<QuorrX>;
    row.requiredFirmware = 0x020304;
    row.channel = std::byte{0};
    row.table = CheckOf<QuorrXDeviceFeatures>();
    // 5 processors, 3 notifiers, 1 loader, the settings and load-parameters
    // features.
    row.roleEntries = 5 + 3 + 1 + 2;
    row.published = {Probe<F::IDigitalOutputsDeviceFeature>(), Probe<F::IDisconnectDeviceFeature>(),
                     Probe<F::IHardwareInfoDeviceFeature>(),   Probe<F::IRackIdentifyDeviceFeature>(),
                     Probe<F::ILoadParamsDeviceFeature>(),     Probe<F::IRackBayOccupiedStateDeviceFeature>(),
                     Probe<F::ISettingsDeviceFeature>()};
    row.unpublished = {Probe<F::IPersistParamsDeviceFeature>(), Probe<F::IStatusItemsDeviceFeature>(),
                       Probe<F::IHomeParamsDeviceFeature>(), Probe<F::IAutomaticStatusUpdatesDeviceFeature>()};
    // A settings feature without providers.
    // Nothing is loaded with these modes, so no setting has a value to export.
    row.settings = std::vector<std::string>{};
    row.scriptOwn = &ScriptStepperRackRow;
    row.connectModes = EndOfMoveMessages;
    row.connect = {
        "05 00 00 00 11 01",  // hardware information, channel 0
        "60 00 00 00 11 01",  // the two bays' states
        "60 00 01 00 11 01",
    };
    return row;
}

// The benchtop stepper channels: four products of one feature set, told
// apart by board generation (firmware, actuator type) and housing (a rack
// bay at 0x21/0x22 with a joystick and the motherboard asked first, or a
// single-channel controller at 0x50 with a disconnect). The columns below
// are those differences.
struct StepperColumns {
    const char* name;
    ZORV_DeviceType deviceType;
    const char* identifier;
    std::uint8_t address;
    Testing::StepperChannelScript script;
    std::uint32_t requiredFirmware;
    bool rackBay;
    bool actuatorType;
};

const StepperColumns StepperRows[] = {
    {"QuorrXLogicalChannel", 6, "90000001", 0x21, {90000001, 3, 3, 1, 5, true}, 0x030105, true, false},
    {"QuorrXv4LogicalChannel", 14, "90000002", 0x22, {90000002, 4, 4, 0, 0, true}, 0x040000, true, true},
    {"QuorrA", 15, "40000001", 0x50, {40000001, 3, 3, 1, 5, false}, 0x030105, false, false},
    {"QuorrAv4", 16, "40000002", 0x50, {40000002, 5, 4, 0, 0, false}, 0x040000, false, true},
};

template <std::size_t Row>
void ScriptStepperRow(ScriptedController& controller) {
    Testing::ScriptStepperChannel(controller, StepperRows[Row].script);
}
template <std::size_t Row>
std::shared_ptr<ZORV_HardwareInfo> StepperRowRecord() {
    return Testing::HardwareInfoRecord(Testing::StepperChannelTable(StepperRows[Row].script).hardware);
}

template <std::size_t Row, typename Product>
ProductRow StepperRow() {
    namespace F = Features;
    const StepperColumns& columns = StepperRows[Row];
    ProductRow row;
    row.name = columns.name;
    row.deviceType = columns.deviceType;
    row.identifier = columns.identifier;
    row.address = std::byte{columns.address};
    row.hardwareInfo = &StepperRowRecord<Row>;
    row.isProduct = &IsA<Product>;
    row.requiredFirmware = columns.requiredFirmware;
    row.channel = std::byte{1};
    row.table = CheckOf<typename Product::Features>();
    const std::size_t extra = columns.actuatorType ? 1 : 0;
    const std::size_t parameters = columns.rackBay ? 12 : 11;
    // Processors and notifiers (36, or 37 with the actuator type), settings
    // providers and loaders, three status-item sources, the settings and
    // load-parameters features and the automatic status updates.
    row.roleEntries = 2 * (36 + extra) + 2 * parameters + 3 + 3;
    row.published = {
        Probe<F::IAdcInputsDeviceFeature>(),
        Probe<F::IBowIndexDeviceFeature>(),
        Probe<F::ICalibrationDeviceFeature>(),
        Probe<F::IChannelEnableStateDeviceFeature>(),
        Probe<F::IConnectedProductDeviceFeature>(),
        Probe<F::IDigitalOutputsDeviceFeature>(),
        Probe<F::IEncoderCounterDeviceFeature>(),
        Probe<F::IGeneralMoveParamsDeviceFeature>(),
        Probe<F::IHardwareInfoDeviceFeature>(),
        Probe<F::IHomeParamsDeviceFeature>(),
        Probe<F::IIdentifyDeviceFeature>(),
        Probe<F::IInitializeMotorUnitConverterDeviceFeature>(),
        Probe<F::IJogParamsDeviceFeature>(),
        Probe<F::ILimitSwitchParamsGetterDeviceFeature>(),
        Probe<F::ILimitSwitchParamsSetterDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),
        Probe<F::IMoveAbsoluteDeviceFeature>(),
        Probe<F::IMoveAbsoluteParamsDeviceFeature>(),
        Probe<F::IMoveAbsoluteToProgrammedPositionDeviceFeature>(),
        Probe<F::IMoveHomeDeviceFeature>(),
        Probe<F::IMoveJogDeviceFeature>(),
        Probe<F::IMoveRelativeDeviceFeature>(),
        Probe<F::IMoveRelativeParamsDeviceFeature>(),
        Probe<F::IMoveStopDeviceFeature>(),
        Probe<F::IMoveVelocityDeviceFeature>(),
        Probe<F::INoFlashProgrammingDeviceFeature>(),
        Probe<F::IPersistParamsDeviceFeature>(),
        Probe<F::IPositionCounterDeviceFeature>(),
        Probe<F::IPowerParamsDeviceFeature>(),
        Probe<F::IPresetConnectedProductDeviceFeature>(),
        Probe<F::IProfileModeParamsDeviceFeature>(),
        Probe<F::IResponseDeviceFeature>(),
        Probe<F::IRichResponseDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),
        Probe<F::IStatusItemsDeviceFeature>(),
        Probe<F::IStatusModeDeviceFeature>(),
        Probe<F::IStatusRequestDeviceFeature>(),
        Probe<F::IStepperLoopParamsDeviceFeature>(),
        Probe<F::IStepperStatusDeviceFeature>(),
        Probe<F::ITriggerParamsForStepperDeviceFeature>(),
        Probe<F::IUnitConverterDeviceFeature>(),
        Probe<F::IUnitConverterProviderDeviceFeature>(),
        Probe<F::IUniversalStatusBitsDeviceFeature>(),
        Probe<F::IVelocityParamsDeviceFeature>(),
        Probe<F::IYesFlashProgrammingDeviceFeature>(),
    };
    // No end-of-move messages or servo loop; the automatic status updates
    // stay in the group.
    row.unpublished = {Probe<F::IEndOfMoveMessagesDeviceFeature>(), Probe<F::IDcPidParamsDeviceFeature>(),
                       Probe<F::IAutomaticStatusUpdatesDeviceFeature>()};
    if (columns.rackBay) {
        row.published.push_back(Probe<F::IJoystickParamsDeviceFeature>());
        row.unpublished.push_back(Probe<F::IDisconnectDeviceFeature>());
    } else {
        row.published.push_back(Probe<F::IDisconnectDeviceFeature>());
        row.unpublished.push_back(Probe<F::IJoystickParamsDeviceFeature>());
    }
    if (columns.actuatorType) {
        row.published.push_back(Probe<F::ISetActuatorTypeDeviceFeature>());
    } else {
        row.unpublished.push_back(Probe<F::ISetActuatorTypeDeviceFeature>());
    }
    // The stepper store's thirteen (22: the encoder count), then the rich
    // response's item for code 36000 and the item both response features
    // share.
    row.statusItems = std::vector<ZORV_StatusItemId>{51, 22, 6, 5, 44, 40, 45, 41, 26, 28, 21, 12, 13, 39, 56};
    // Every setting of the twelve providers (eleven without the joystick),
    // as the text exports list them (by name); "limits.stageConnected" is
    // kept, and the profile-mode feature adds none.
    row.settings = std::vector<std::string>{
        "controlLoops.position.differential", "controlLoops.position.integral", "controlLoops.position.loopMode",
        "controlLoops.position.microstepsPerEncoderCount", "controlLoops.position.outputClip",
        "controlLoops.position.outputTolerance", "controlLoops.position.proportional", "home.direction",
        "home.limitSwitch", "home.offsetDistance", "home.velocity", "jog.acceleration", "jog.maxVelocity",
        "jog.minVelocity", "jog.mode", "jog.stepSize", "jog.stopMode", "joystick.directionSense",
        "joystick.highGearAcceleration", "joystick.highGearMaxVelocity", "joystick.lowGearAcceleration",
        "joystick.lowGearMaxVelocity", "limits.clockwiseHardLimitSwitchMode", "limits.clockwiseSoftLimit",
        "limits.counterclockwiseHardLimitSwitchMode", "limits.counterclockwiseSoftLimit",
        "limits.hardLimitSwitchesSwapped", "limits.softLimitOperatingMode", "limits.stageConnected",
        "move.acceleration", "move.backlashDistance", "move.bowIndex", "move.maxVelocity", "move.minVelocity",
        "move.presetAbsolutePosition", "move.presetRelativeDistance", "power.moveFactor", "power.restFactor",
        "trigger.input.activationResponse", "trigger.input.enabled", "trigger.output.activationResponse",
        "trigger.output.enabled"};
    if (!columns.rackBay) {
        std::erase_if(*row.settings, [](const std::string& name) { return name.starts_with("joystick."); });
    }
    row.scriptOwn = &ScriptStepperRow<Row>;
    row.connectModes = EndOfMoveMessages;
    const auto packet = [&](const char* head) {
        char text[32];
        std::snprintf(text, sizeof(text), "%s %02X 01", head, columns.address);
        return std::string(text);
    };
    if (columns.rackBay) {
        row.connect.push_back("05 00 00 00 11 01");  // the motherboard's hardware information
    }
    row.connect.push_back(packet("05 00 01 00"));  // the channel's hardware information
    char noFlash[16];
    std::snprintf(noFlash, sizeof(noFlash), "18 00 %02X 00", columns.address);
    row.connect.push_back(packet(noFlash));
    // The parameter requests: bow index, general move, home, jog, joystick
    // (bays), stepper loop, limit switches, absolute move, relative move,
    // power, trigger, velocity.
    for (const char* id : {"F5 04", "3B 04", "41 04", "17 04", "E7 04", "2A 05", "24 04", "51 04", "46 04", "27 04",
                           "01 05", "14 04"}) {
        if (columns.rackBay || std::string(id) != "E7 04") {
            row.connect.push_back(packet((std::string(id) + " 01 00").c_str()));
        }
    }
    row.connect.push_back(packet("11 00 01 00"));  // status updates on
    // Group 0 is the seven groups, the joystick's also where there is none.
    for (const char* group : {"16 04", "23 04", "3A 04", "40 04", "E6 04", "F4 04", "29 05"}) {
        char text[48];
        std::snprintf(text, sizeof(text), "B9 04 04 00 %02X 01 01 00 %s", columns.address | 0x80, group);
        row.persistGroup0.emplace_back(text);
    }
    return row;
}

Testing::ScriptedProductTable WybXStepperScript() { return Testing::WybXStepperChannelTable(); }
std::shared_ptr<ZORV_HardwareInfo> WybXStepperRecord() {
    return Testing::HardwareInfoRecord(WybXStepperScript().hardware);
}
void ScriptWybXStepper(ScriptedController& controller) {
    Testing::ScriptWybXStepperChannel(controller, WybXStepperScript());
}

ProductRow WybXStepperLogicalChannelRow() {
    namespace F = Features;
    ProductRow row;
    row.name = "WybXStepperLogicalChannel";
    row.deviceType = 22;
    row.identifier = "127000001";
    row.address = std::byte{0x21};
    row.hardwareInfo = &WybXStepperRecord;
    row.isProduct = &IsA<WybXStepperLogicalChannel>;
    row.requiredFirmware = 0x010000;
    row.channel = std::byte{1};
    row.table = CheckOf<WybXStepperLogicalChannelDeviceFeatures>();
    // 36 processors, 39 notifiers, 14 settings providers, 15 loaders, 3
    // status-item sources, the settings and load-parameters features and
    // the automatic status updates.
    row.roleEntries = 36 + 39 + 14 + 15 + 3 + 3;
    row.published = {
        Probe<F::IAutoSetConnectedProductDeviceFeature>(),
        Probe<F::IBowIndexDeviceFeature>(),
        Probe<F::ICalibrationDeviceFeature>(),
        Probe<F::IChannelEnableStateDeviceFeature>(),
        Probe<F::IConnectedProductDeviceFeature>(),
        Probe<F::ICurrentLoopParamsDeviceFeature>(),
        Probe<F::IDigitalOutputsDeviceFeature>(),
        Probe<F::IEncoderCounterDeviceFeature>(),
        Probe<F::IGeneralMoveParamsDeviceFeature>(),
        Probe<F::IHardwareInfoDeviceFeature>(),
        Probe<F::IHomeParamsDeviceFeature>(),
        Probe<F::IIdentifyDeviceFeature>(),
        Probe<F::IInitializeMotorUnitConverterDeviceFeature>(),
        Probe<F::IIoPositionTriggerEnableStateDeviceFeature>(),
        Probe<F::IIoTriggerParamsDeviceFeature>(),
        Probe<F::IJogParamsDeviceFeature>(),
        Probe<F::IJoystickParamsDeviceFeature>(),
        Probe<F::ILimitSwitchParamsGetterDeviceFeature>(),
        Probe<F::ILimitSwitchParamsSetterDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),
        Probe<F::IMoveAbsoluteDeviceFeature>(),
        Probe<F::IMoveAbsoluteParamsDeviceFeature>(),
        Probe<F::IMoveHomeDeviceFeature>(),
        Probe<F::IMoveJogDeviceFeature>(),
        Probe<F::IMoveRelativeDeviceFeature>(),
        Probe<F::IMoveRelativeParamsDeviceFeature>(),
        Probe<F::IMoveStopDeviceFeature>(),
        Probe<F::IMoveVelocityDeviceFeature>(),
        Probe<F::IPersistParamsDeviceFeature>(),
        Probe<F::IPowerParamsDeviceFeature>(),
        Probe<F::IPresetConnectedProductDeviceFeature>(),
        Probe<F::IProfileModeParamsDeviceFeature>(),
        Probe<F::IRestoreFactoryDefaultsDeviceFeature>(),
        Probe<F::IResponseDeviceFeature>(),
        Probe<F::IRichResponseDeviceFeature>(),
        Probe<F::ISetActuatorTypeDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),
        Probe<F::IStageAxisParamsDeviceFeature>(),
        Probe<F::IStatusItemsDeviceFeature>(),
        Probe<F::IStatusModeDeviceFeature>(),
        Probe<F::IStatusRequestDeviceFeature>(),
        Probe<F::IStepperLoopParamsDeviceFeature>(),
        Probe<F::IWybornStatusDeviceFeature>(),
        Probe<F::IUnitConverterDeviceFeature>(),
        Probe<F::IUnitConverterProviderDeviceFeature>(),
        Probe<F::IUniversalStatusBitsDeviceFeature>(),
        Probe<F::IVelocityParamsDeviceFeature>(),
    };
    // What the brushless channel has and this one does not; the automatic
    // status updates stay in the group.
    row.unpublished = {
        Probe<F::IUniversalStatusDeviceFeature>(),       Probe<F::IDisconnectDeviceFeature>(),
        Probe<F::IEndOfMoveMessagesDeviceFeature>(),     Probe<F::IMotorOutputParamsDeviceFeature>(),
        Probe<F::IPositionLoopParamsDeviceFeature>(),    Probe<F::ITrackSettleParamsDeviceFeature>(),
        Probe<F::IPositionCounterDeviceFeature>(),       Probe<F::IAutomaticStatusUpdatesDeviceFeature>(),
    };
    // The status store's 15 (the counterclockwise limit first, each moving
    // item before its jogging item), then the phase-initialisation item and
    // the unrecognised error, which both response features share.
    row.statusItems =
        std::vector<ZORV_StatusItemId>{51, 22, 57, 42, 6, 5, 44, 40, 45, 41, 26, 28, 21, 12, 13, 39, 56};
    // Every setting of the fourteen providers, by name, as the exports list
    // them: one current-loop set with a scaling factor and no integral dead
    // band, the stepper loop, writable limits with the software limits, no
    // profile mode.
    row.settings = std::vector<std::string>{
        "controlLoops.current.feedForward", "controlLoops.current.integral", "controlLoops.current.integralLimit",
        "controlLoops.current.proportional", "controlLoops.current.scalingFactor",
        "controlLoops.position.differential", "controlLoops.position.integral", "controlLoops.position.loopMode",
        "controlLoops.position.microstepsPerEncoderCount", "controlLoops.position.outputClip",
        "controlLoops.position.outputTolerance", "controlLoops.position.proportional", "home.direction",
        "home.limitSwitch", "home.offsetDistance", "home.velocity", "jog.acceleration", "jog.maxVelocity",
        "jog.minVelocity", "jog.mode", "jog.stepSize", "jog.stopMode", "joystick.directionSense",
        "joystick.highGearAcceleration", "joystick.highGearMaxVelocity", "joystick.lowGearAcceleration",
        "joystick.lowGearMaxVelocity", "limits.clockwiseHardLimitSwitchMode", "limits.clockwiseSoftLimit",
        "limits.counterclockwiseHardLimitSwitchMode", "limits.counterclockwiseSoftLimit",
        "limits.hardLimitSwitchesSwapped", "limits.softLimitOperatingMode", "move.acceleration",
        "move.backlashDistance", "move.bowIndex", "move.maxVelocity", "move.minVelocity",
        "move.presetAbsolutePosition", "move.presetRelativeDistance", "power.moveFactor", "power.restFactor",
        "stage.autoIdentPresent", "stage.countsPerUnit", "stage.maxAcceleration", "stage.maxDeceleration",
        "stage.maxPosition", "stage.maxVelocity", "stage.minPosition", "stage.partNumber", "stage.serialNumber",
        "stage.stageAxisId", "stage.stageProductId", "triggerIn.mode", "triggerIn.polarity", "triggerIn.source",
        "triggerOut.forwardInterval", "triggerOut.forwardNumberOfPulses", "triggerOut.forwardStartPosition",
        "triggerOut.mode", "triggerOut.numberOfCycles", "triggerOut.polarity", "triggerOut.pulseWidth",
        "triggerOut.reverseInterval", "triggerOut.reverseNumberOfPulses", "triggerOut.reverseStartPosition",
    };
    row.scriptOwn = &ScriptWybXStepper;
    row.connectModes = EndOfMoveMessages;
    // Nothing to the motherboard, and no end-of-move messages to switch on.
    row.connect = {
        "05 00 01 00 21 01",  // hardware information
        "F1 04 01 00 21 01",  // the stage-axis record that identifies the stage
        // The fifteen parameter requests: bow index first, the stepper loop
        // ninth, no profile mode.
        "F5 04 01 00 21 01", "D5 04 01 00 21 01", "3B 04 01 00 21 01", "41 04 01 00 21 01", "73 02 01 00 21 01",
        "61 02 01 00 21 01", "17 04 01 00 21 01", "E7 04 01 00 21 01", "2A 05 01 00 21 01", "24 04 01 00 21 01",
        "51 04 01 00 21 01", "46 04 01 00 21 01", "27 04 01 00 21 01", "F1 04 01 00 21 01", "14 04 01 00 21 01",
        "13 00 01 00 21 01",  // the universal controller's status updates on
    };
    row.persistGroup0 = {"B9 04 04 00 A1 01 01 00 00 00"};
    return row;
}

// Lookups every feature-less device answers with 1.
std::vector<FeatureProbe> AFewFeatures() {
    namespace F = Features;
    return {Probe<F::IHardwareInfoDeviceFeature>(), Probe<F::IDisconnectDeviceFeature>(),
            Probe<F::ISettingsDeviceFeature>(),     Probe<F::IStatusItemsDeviceFeature>(),
            Probe<F::IHomeParamsDeviceFeature>(),   Probe<F::IAutomaticStatusUpdatesDeviceFeature>()};
}

ProductRow AnonymousRow() {
    ProductRow row;
    row.name = "Anonymous";
    row.deviceType = DI::AnonymousDeviceType;
    row.isProduct = &IsA<QelAnonymous>;
    // No hardware-information feature to ask.
    row.firmwareInfo = ResultCode::FunctionNotSupported;
    row.table = CheckOf<QelAnonymousDeviceFeatures>();
    row.unpublished = AFewFeatures();
    // Nothing to ask, whatever the modes.
    row.connectModes = EndOfMoveMessages;
    return row;
}

// The compact piezo controllers.

Testing::ScriptedProductTable CaskeAScript() { return Testing::CaskeATable(); }
std::shared_ptr<ZORV_HardwareInfo> CaskeARecord() { return Testing::HardwareInfoRecord(CaskeAScript().hardware); }

ProductRow CaskeARow() {
    namespace F = Features;
    namespace P = Features::Piezo;
    ProductRow row;
    row.name = "CaskeA";
    row.deviceType = 9;
    row.identifier = "29000001";
    row.address = std::byte{0x50};
    row.hardwareInfo = &CaskeARecord;
    row.isProduct = &IsA<CaskeA>;
    row.requiredFirmware = 0x010011;
    row.channel = std::byte{1};
    row.table = CheckOf<CaskeADeviceFeatures>();
    // 8 processors, 8 notifiers, one loader, 2 status-item sources, the
    // settings and load-parameters features and the automatic status
    // updates.
    row.roleEntries = 8 + 8 + 1 + 2 + 3;
    row.published = {
        Probe<F::IDisconnectDeviceFeature>(),
        Probe<F::IHardwareInfoDeviceFeature>(),
        Probe<F::IIdentifyDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),
        Probe<P::IPiezoStatusDeviceFeature>(),
        Probe<P::IOutputWaveformParamsGetterDeviceFeature>(),
        Probe<P::IOutputWaveformSetterDeviceFeature>(),
        Probe<F::IRichResponseDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),
        Probe<F::IStatusItemsDeviceFeature>(),
        Probe<F::IStatusModeDeviceFeature>(),
        Probe<F::IStatusRequestDeviceFeature>(),
    };
    // Status and waveform only: no voltage, position, zeroing, status bits,
    // unit conversion, enable state, plain responses or persisting; the
    // automatic status updates stay in the group.
    row.unpublished = {
        Probe<P::IOutputVoltageDeviceFeature>(),      Probe<P::IPositionControlModeDeviceFeature>(),
        Probe<P::IZeroDeviceFeature>(),               Probe<P::IPiezoStatusBitsDeviceFeature>(),
        Probe<F::IMoveHomeDeviceFeature>(),           Probe<F::IUnitConverterDeviceFeature>(),
        Probe<F::IChannelEnableStateDeviceFeature>(), Probe<F::IResponseDeviceFeature>(),
        Probe<F::IPersistParamsDeviceFeature>(),      Probe<F::IAutomaticStatusUpdatesDeviceFeature>(),
    };
    // The status store's eleven, then the rich response's two.
    row.statusItems = std::vector<ZORV_StatusItemId>{51, 46, 59, 60, 12, 13, 0, 1, 11, 21, 25, 20, 56};
    row.settings = std::vector<std::string>{};
    row.script = &CaskeAScript;
    row.connectModes = EndOfMoveMessages;
    row.connect = {
        "05 00 01 00 50 01",  // hardware information
        "04 07 01 00 50 01",  // the one load: waveform parameters
        "11 00 01 00 50 01",  // status updates on
    };
    return row;
}

Testing::ScriptedProductTable PreweAScript() { return Testing::PreweATable(); }
std::shared_ptr<ZORV_HardwareInfo> PreweARecord() { return Testing::HardwareInfoRecord(PreweAScript().hardware); }

ProductRow PreweARow() {
    namespace F = Features;
    namespace P = Features::Piezo;
    ProductRow row;
    row.name = "PreweA";
    row.deviceType = 17;
    row.identifier = "113000001";
    row.address = std::byte{0x50};
    row.hardwareInfo = &PreweARecord;
    row.isProduct = &IsA<PreweA>;
    row.requiredFirmware = 0x010108;
    row.channel = std::byte{1};
    row.table = CheckOf<PreweADeviceFeatures>();
    // 24 processors, 22 notifiers, 7 settings providers, 8 loaders, 3
    // status-item sources, the settings and load-parameters features and
    // the automatic status updates.
    row.roleEntries = 24 + 22 + 7 + 8 + 3 + 3;
    row.published = {
        Probe<F::IAutoSetConnectedProductDeviceFeature>(),
        Probe<F::IChannelEnableStateDeviceFeature>(),
        Probe<F::IConnectedProductDeviceFeature>(),
        Probe<F::IDigitalOutputsDeviceFeature>(),
        Probe<F::IDisconnectDeviceFeature>(),
        Probe<F::IHardwareInfoDeviceFeature>(),
        Probe<F::IIdentifyDeviceFeature>(),
        Probe<P::IPrewenIoSettingsParamsDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),
        Probe<F::ITesselMmiLockDeviceFeature>(),
        Probe<P::IPrewenMmiParamsDeviceFeature>(),
        Probe<P::IPrewenIoTriggerParamsDeviceFeature>(),
        Probe<P::IMaxTravelDeviceFeature>(),
        Probe<P::IOutputVoltageDeviceFeature>(),
        Probe<P::IOutputVoltageControlSourceParamsDeviceFeature>(),
        Probe<P::IOutputWaveformSetterDeviceFeature>(),
        Probe<P::IOutputWaveformParamsGetterDeviceFeature>(),
        Probe<F::IPersistParamsDeviceFeature>(),
        Probe<P::IPiezoPositionLoopParamsDeviceFeature>(),
        Probe<P::IPiezoStatusBitsDeviceFeature>(),
        Probe<P::IPiezoStatusDeviceFeature>(),
        Probe<P::IPositionDeviceFeature>(),
        Probe<P::IPositionControlModeDeviceFeature>(),
        Probe<F::IResponseDeviceFeature>(),
        Probe<F::IRestoreFactoryDefaultsDeviceFeature>(),
        Probe<F::IRichResponseDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),
        Probe<F::IStatusItemsDeviceFeature>(),
        Probe<F::IStatusModeDeviceFeature>(),
        Probe<F::IStatusRequestDeviceFeature>(),
        Probe<F::IUnitConverterDeviceFeature>(),
        Probe<P::IZeroDeviceFeature>(),
    };
    // Its voltage limit is in the I/O settings; no slew rates, moves,
    // calibration or flash programming; the automatic status updates stay
    // in the group.
    row.unpublished = {
        Probe<P::IMaxOutputVoltageParamsDeviceFeature>(),  Probe<P::ISlewRateParamsDeviceFeature>(),
        Probe<F::IMoveHomeDeviceFeature>(),                Probe<F::IMoveAbsoluteDeviceFeature>(),
        Probe<F::ICalibrationDeviceFeature>(),             Probe<F::INoFlashProgrammingDeviceFeature>(),
        Probe<F::IEndOfMoveMessagesDeviceFeature>(),       Probe<F::IAutomaticStatusUpdatesDeviceFeature>(),
    };
    // The status store's 18, then the response features' three.
    row.statusItems = std::vector<ZORV_StatusItemId>{51, 46, 59, 60, 12, 13, 14, 15, 0,  1,  11,
                                                     21, 25, 49, 61, 62, 53, 24, 56, 20, 63};
    // The seven providers' settings (I/O settings, panel lock, panel, I/O
    // triggers, travel, control source, position loop), as the text exports
    // list them (by name).
    row.settings = std::vector<std::string>{
        "controlLoops.position.integral", "controlLoops.position.proportional", "deviceControls.lock",
        "display.brightness", "display.dimLevel", "display.timeout", "inputPort.analogInputSource",
        "inputPort.filterCutOffFrequency", "io1.mode", "io1.polarity", "io2.mode", "io2.polarity",
        "joystick.directionSense", "joystick.gear", "joystick.mode", "joystick.positionStepSize",
        "joystick.presetPosition1", "joystick.presetPosition2", "joystick.presetVoltage1",
        "joystick.presetVoltage2", "joystick.voltageStepSize", "monitor.filterCutOffFrequency",
        "monitor.outputMode", "monitor.outputSoftwareValue", "outputVoltage.controlSource.externalSignal",
        "outputVoltage.controlSource.knob", "outputVoltage.hardwareVoltageMode", "outputVoltage.maximumVoltage",
        "strainGauge.displayMode", "strainGauge.forceCalibration", "strainGauge.lowerLimit",
        "strainGauge.upperLimit", "travelRange.maximumTravel",
    };
    row.script = &PreweAScript;
    row.connectModes = EndOfMoveMessages;
    row.connect = {
        "05 00 01 00 50 01",  // hardware information
        // The automatic connected product: I/O settings, travel.
        "F4 08 01 00 50 01", "50 06 01 00 50 01",
        // The eight loads: I/O settings, panel lock, panel, I/O triggers,
        // travel, control source, waveform, position loop.
        "F4 08 01 00 50 01", "51 02 01 00 50 01", "F1 08 01 00 50 01", "FD 07 01 00 50 01", "50 06 01 00 50 01",
        "53 06 01 00 50 01", "04 07 01 00 50 01", "56 06 01 00 50 01",
        "11 00 01 00 50 01",  // status updates on
    };
    // The persist feature's list is empty: group 0 goes as it is.
    row.persistGroup0 = {"B9 04 04 00 D0 01 01 00 00 00"};
    return row;
}

ProductRow DiscoveryProbeRow() {
    namespace F = Features;
    ProductRow row;
    row.name = "DiscoveryProbe";
    row.opening = Opening::AsDiscoveryProbe;
    row.isProduct = &IsA<QelDiscovery>;
    // It has not asked yet.
    row.firmwareInfo = ResultCode::NotInitialized;
    row.table = CheckOf<QelDiscoveryDeviceFeatures>();
    // Two message processors and the load-parameters feature.
    row.roleEntries = 3;
    row.published = {Probe<F::IDisconnectDeviceFeature>(), Probe<F::IHardwareInfoDeviceFeature>(),
                     Probe<F::ILoadParamsDeviceFeature>()};
    row.unpublished = {Probe<F::ISettingsDeviceFeature>(), Probe<F::IStatusItemsDeviceFeature>(),
                       Probe<F::IStatusModeDeviceFeature>(), Probe<F::IHomeParamsDeviceFeature>(),
                       Probe<F::IAutomaticStatusUpdatesDeviceFeature>()};
    // Connected by the factory with every step off.
    return row;
}

// The compact optical tracking controller's main unit: everything about
// tracking; the loop and its mode live on the two axes.
std::shared_ptr<ZORV_HardwareInfo> NesbiARecord() { return Testing::TrackingHardwareInfo(); }
void ScriptNesbiA(ScriptedController& controller) { Testing::ScriptTracking(controller); }

ProductRow NesbiARow() {
    namespace F = Features;
    namespace PZ = Features::Piezo;
    ProductRow row;
    row.name = "NesbiA";
    row.deviceType = 27;
    row.identifier = "57000001";
    row.address = std::byte{0x50};
    row.hardwareInfo = &NesbiARecord;
    row.isProduct = &IsA<NesbiA>;
    row.requiredFirmware = 0x020000;
    row.channel = std::byte{0};
    row.table = CheckOf<NesbiADeviceFeatures>();
    // 23 processors, 19 notifiers, 9 settings providers, 11 loaders, the
    // status store, the settings and load-parameters features and the
    // automatic status updates.
    row.roleEntries = 23 + 19 + 9 + 11 + 1 + 3;
    row.published = {
        Probe<F::IIdentifyDeviceFeature>(),       Probe<F::IHardwareInfoDeviceFeature>(),
        Probe<F::IStatusItemsDeviceFeature>(),    Probe<F::IDisconnectDeviceFeature>(),
        Probe<PZ::IOrbisenseModeDeviceFeature>(), Probe<PZ::IOrbisenseStatusDeviceFeature>(),
        Probe<PZ::IOrbisenseStatusBitsParamsDeviceFeature>(), Probe<F::IStatusRequestDeviceFeature>(),
        Probe<PZ::IOrbisenseCircleParamsDeviceFeature>(), Probe<F::IStatusModeDeviceFeature>(),
        Probe<PZ::IOrbisenseTiaRangeParamsDeviceFeature>(), Probe<F::IUnitConverterDeviceFeature>(),
        Probe<F::IAutoSetConnectedProductDeviceFeature>(),
        Probe<PZ::IOrbisensePhaseCompensationParamsDeviceFeature>(),
        Probe<PZ::INesbinIoTriggerParamsDeviceFeature>(),
        Probe<PZ::IOrbisenseCircleHomePositionParamsDeviceFeature>(),
        Probe<PZ::IOrbisenseFeedbackSourceDeviceFeature>(), Probe<PZ::IOrbisenseGainParamsDeviceFeature>(),
        Probe<PZ::IOrbisenseCircleToHomePositionDeviceFeature>(),
        Probe<PZ::IOrbisenseTrackThresholdDeviceFeature>(),
        Probe<PZ::IOrbisenseUlvaroIoSettingsDeviceFeature>(), Probe<PZ::INesbinMmiParamsDeviceFeature>(),
        Probe<PZ::IOrbisenseCircleDiameterDeviceFeature>(), Probe<F::ISettingsDeviceFeature>(),
        Probe<PZ::INesbinScanDeviceFeature>(), Probe<PZ::IOrbisenseCircleDiameterLookupTableDeviceFeature>(),
        Probe<F::ITesselMmiLockDeviceFeature>(),  Probe<PZ::IOrbisenseEEPROMParamsDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),
    };
    // No motion, calibration or flash programming; the loop and its mode
    // are the axes'.
    row.unpublished = {
        Probe<F::IMoveAbsoluteDeviceFeature>(),         Probe<F::IMoveStopDeviceFeature>(),
        Probe<F::IMoveHomeDeviceFeature>(),             Probe<F::ICalibrationDeviceFeature>(),
        Probe<F::INoFlashProgrammingDeviceFeature>(),   Probe<F::IEndOfMoveMessagesDeviceFeature>(),
        Probe<PZ::IPositionControlModeDeviceFeature>(), Probe<F::IAutomaticStatusUpdatesDeviceFeature>(),
    };
    row.statusItems = std::vector<ZORV_StatusItemId>{71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 55, 81,
                                                     82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92};
    // The nine providers' settings by name; no feedback source among them.
    row.settings = std::vector<std::string>{
        "circle.diameterMode", "circle.frequency", "circle.userDiameter", "device.controls.wheelStepSize",
        "device.display.intensity", "deviceControls.lock", "inputSignal.autoRangingMode",
        "inputSignal.lowerRangeChangeLimit", "inputSignal.settleSamples", "inputSignal.upperRangeChangeLimit",
        "io.channel1SignalRange", "io.channel2SignalRange", "io.outputSignal", "io.signalSource",
        "io.signalSourceBoost", "misc.loopGain", "misc.trackThreshold", "phaseCompensation.horizontal",
        "phaseCompensation.vertical", "triggers.io1.mode", "triggers.io1.polarity", "triggers.io2.mode",
        "triggers.io2.polarity",
    };
    row.scriptOwn = &ScriptNesbiA;
    row.connect = {
        "05 00 00 00 50 01",  // hardware information
        "19 06 00 00 50 01",  // the auto-set's circle parameters
        // The eleven loads: circle, gain, threshold, I/O trigger, phase
        // compensation, amplifier range, I/O settings, panel, panel lock,
        // lookup table, feedback source.
        "19 06 00 00 50 01", "34 06 00 00 50 01", "07 06 00 00 50 01", "8E 06 00 00 50 01",
        "27 06 00 00 50 01", "31 06 00 00 50 01", "EC 07 00 00 50 01", "8B 06 00 00 50 01",
        "51 02 00 00 50 01", "22 06 00 00 50 01", "3C 06 00 00 50 01",
        "11 00 00 00 50 01",  // status updates on
        // Each axis: loop parameters, then its mode, on its channel byte.
        "56 06 01 00 50 01", "41 06 01 00 50 01", "56 06 02 00 50 01", "41 06 02 00 50 01",
    };
    return row;
}

// The three-axis compact inertial stage controller's main unit, holding a
// stage on each of its three axes: what concerns the unit and the
// synchronised moves; the stages and motion are the axes'.
std::shared_ptr<ZORV_HardwareInfo> ZubrBRecord() { return Testing::InertialHardwareInfo(Testing::ZubrBFields()); }
void ScriptZubrB(ScriptedController& controller) {
    Testing::ScriptInertialStage(controller, Testing::ZubrBFields(), Testing::InertialStageAxisRecord());
}

// Each axis's stage-axis read, then its nine loads, on its channel byte.
std::vector<std::string> ZubrBAxisConnect(const std::string& bit) {
    std::vector<std::string> writes{"F1 04 " + bit + " 00 50 01"};
    for (const char* block : {"43", "45", "47", "39", "3B", "3C", "44", "46"}) {
        writes.push_back(std::string("C1 08 ") + block + " " + bit + " 50 01");
    }
    writes.push_back("F1 04 " + bit + " 00 50 01");
    return writes;
}

ProductRow ZubrBRow() {
    namespace F = Features;
    namespace PIM = Features::PiezoInertialMotor;
    ProductRow row;
    row.name = "ZubrB";
    row.deviceType = 19;
    row.identifier = "129000001";
    row.address = std::byte{0x50};
    row.hardwareInfo = &ZubrBRecord;
    row.isProduct = &IsA<ZubrB>;
    row.requiredFirmware = 0x010000;
    row.channel = std::byte{1};
    row.table = CheckOf<ZubrBDeviceFeatures>();
    // 8 processors, 7 notifiers, 3 settings providers, 3 loaders, the
    // settings and load-parameters features and the automatic status
    // updates.
    row.roleEntries = 8 + 7 + 3 + 3 + 3;
    row.published = {
        Probe<F::IHardwareInfoDeviceFeature>(),   Probe<F::IDisconnectDeviceFeature>(),
        Probe<F::IIdentifyDeviceFeature>(),       Probe<PIM::IEthernetParamsDeviceFeature>(),
        Probe<F::ILoadParamsDeviceFeature>(),     Probe<F::IMoveSyncArrayDeviceFeature>(),
        Probe<F::IMoveSyncParamsDeviceFeature>(), Probe<F::IMoveSyncStartDeviceFeature>(),
        Probe<F::ISettingsDeviceFeature>(),       Probe<F::IStatusModeDeviceFeature>(),
    };
    // Everything about a stage and its motion lives on the axes.
    row.unpublished = {
        Probe<F::IMoveHomeDeviceFeature>(),       Probe<F::IMoveStopDeviceFeature>(),
        Probe<F::IStatusItemsDeviceFeature>(),    Probe<F::IStatusRequestDeviceFeature>(),
        Probe<PIM::IPiezoInertialMotorStatusDeviceFeature>(), Probe<F::IConnectedProductDeviceFeature>(),
        Probe<F::Piezo::IPositionControlModeDeviceFeature>(), Probe<F::IPersistParamsDeviceFeature>(),
        Probe<F::IAutomaticStatusUpdatesDeviceFeature>(),
    };
    row.settings = ZubrBSettingNames();
    // The Ethernet set-up loads first but is the last settings provider.
    row.settingsProviderOrder =
        TypeNames<F::MoveSyncArrayDeviceFeature, F::MoveSyncStartDeviceFeature, PIM::EthernetParamsDeviceFeature>();
    row.loaderOrder =
        TypeNames<PIM::EthernetParamsDeviceFeature, F::MoveSyncArrayDeviceFeature, F::MoveSyncStartDeviceFeature>();
    row.scriptOwn = &ScriptZubrB;
    row.connectModes = EndOfMoveMessages;
    // The unit's Ethernet load (the synchronised-move features load their
    // constants without asking), then each axis in channel order.
    row.connect = {
        "05 00 01 00 50 01",  // hardware information
        "C1 08 3F 01 50 01",  // Ethernet
        "11 00 01 00 50 01",  // status updates on
    };
    for (const char* bit : {"01", "02", "04"}) {
        const std::vector<std::string> axis = ZubrBAxisConnect(bit);
        row.connect.insert(row.connect.end(), axis.begin(), axis.end());
    }
    return row;
}

std::vector<ProductRow> Rows() {
    return {DadazARow(), FeltrARow(), RindeARow(), MirreARow(), GantrBRow(), GantrARow(),
            // The universal motor controller.
            WybXRow(), WybXBrushlessLogicalChannelRow(), WybXStepperLogicalChannelRow(),
            // The compact inertial motor controllers.
            OttreARow(), OttreBRow(),
            // The compact optical tracking controller.
            NesbiARow(),
            // The compact inertial stage controller.
            ZubrARow(),
            // The brushless rack.
            WendrXRow(), WendrXLogicalChannelRow(),
            // The rack and single-channel benchtop stepper controllers.
            QuorrXRow(), StepperRow<0, QuorrXLogicalChannel>(), StepperRow<1, QuorrXv4LogicalChannel>(),
            StepperRow<2, QuorrA>(), StepperRow<3, QuorrAv4>(),
            // The linear stage with its integrated stepper controller.
            AmbrelRow(),
            // The benchtop piezo controllers.
            YarriXLogicalChannelRow(), YarriARow(), YarriXRow(),
            // The compact piezo controllers.
            CaskeARow(), PreweARow(),
            // The three-axis compact inertial stage controller's main unit.
            ZubrBRow(),
            // Every product before these two.
            AnonymousRow(), DiscoveryProbeRow()};
}

// The library's product table, with the row's own creation where it has one.
DI::DeviceProducts ProductsOf(const ProductRow& row) {
    DI::DeviceProducts products = DI::GetDeviceProducts();
    if (row.ownCreation) {
        products.byDeviceType[row.deviceType] = row.ownCreation;
    }
    return products;
}

std::shared_ptr<ZORV_DeviceInfo> DeviceInfoOf(const ProductRow& row) {
    auto info = std::make_shared<ZORV_DeviceInfo>();
    info->deviceType = row.deviceType;
    std::snprintf(info->device, sizeof(info->device), "%s", row.identifier.c_str());
    return info;
}

std::shared_ptr<ZORV_HardwareInfo> HardwareInfoOf(const ProductRow& row) {
    return row.hardwareInfo != nullptr ? row.hardwareInfo() : nullptr;
}

// The setting names of an export, in order: the part before '=' of each
// line, or each member name of the JSON object.
std::vector<std::string> SettingNames(const std::string& text, bool json) {
    std::vector<std::string> names;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (json) {
            const auto open = line.find('"');
            const auto close = open == std::string::npos ? open : line.find('"', open + 1);
            if (close != std::string::npos) {
                names.push_back(line.substr(open + 1, close - open - 1));
            }
        } else if (const auto equals = line.find('='); equals != std::string::npos) {
            names.push_back(line.substr(0, equals));
        }
    }
    return names;
}

// Each row's device from the library's factory, on a scripted controller at
// the row's address (0x50 unless it says otherwise) of the simulated stream.
class ProductTest : public ::testing::TestWithParam<ProductRow> {
protected:
    ProductTest() : bed(false) {
        const std::uint8_t address = std::to_integer<std::uint8_t>(GetParam().address.value_or(std::byte{0x50}));
        if (address != Testing::ScriptedDeviceBed::Address) {
            elsewhere.emplace(bed.stream, address);
        }
        if (GetParam().script != nullptr) {
            Testing::ScriptProduct(Controller(), GetParam().script());
        }
        if (GetParam().scriptOwn != nullptr) {
            GetParam().scriptOwn(Controller());
        }
    }

    ScriptedController& Controller() { return elsewhere ? *elsewhere : bed.controller; }

    std::shared_ptr<IQelDevice> Open() {
        const ProductRow& row = GetParam();
        ResultCode result = ResultCode::Fail;
        std::shared_ptr<IQelDevice> device =
            row.opening == Opening::AsDiscoveryProbe
                ? factory.CreateDiscoveryDevice(bed.stream, bed.stream, result)
                : factory.Create(DeviceInfoOf(row), row.address, bed.stream, bed.stream, row.connectModes,
                                 HardwareInfoOf(row), result);
        EXPECT_EQ(result, ResultCode::Success);
        return device;
    }

    // Opened and connected with the row's modes (the probe is connected by
    // the factory).
    std::shared_ptr<IQelDevice> Connect() {
        auto device = Open();
        if (device && GetParam().opening == Opening::ByDeviceType) {
            EXPECT_EQ(device->SetOperatingModes(GetParam().connectModes), ResultCode::Success);
        }
        return device;
    }

    // The row's product from the library's own creation row, built but not
    // initialised.
    static std::shared_ptr<IQelDevice> Build() {
        const ProductRow& row = GetParam();
        DI::DeviceContext context;
        context.hardwareInfo = HardwareInfoOf(row);
        context.operatingModes = row.connectModes;
        const DI::DeviceProducts products = ProductsOf(row);
        if (row.opening == Opening::AsDiscoveryProbe) {
            return products.discoveryDevice(DI::DeviceRootModule(context));
        }
        context.deviceInfo = DeviceInfoOf(row);
        return products.byDeviceType.at(row.deviceType)(DI::DeviceRootModule(context));
    }

    Testing::ScriptedDeviceBed bed;
    // The controller of a row addressed elsewhere than the bed's.
    std::optional<ScriptedController> elsewhere;
    // The library's file system under the test's temporary HOME: a product
    // with a calibration looks for its file on connect.
    QelDeviceFactory factory{bed.log,
                             std::make_shared<FileSystem::FileSystemManager>(
                                 std::make_shared<Settings::SettingsManager>()),
                             ProductsOf(GetParam())};
};

TEST_P(ProductTest, ItsTableIsCompleteAndLosingAnyRoleEntryFailsTheCheckAtItsRow) {
    const TableCheck& table = GetParam().table;
    EXPECT_EQ(table.firstMistake(), NoRoleMistake);
    EXPECT_THAT(table.missedEntries(), IsEmpty());
    EXPECT_EQ(table.roleEntries(), GetParam().roleEntries);
}

TEST_P(ProductTest, PublishesItsFeaturesBeforeInitialisationAndNothingElse) {
    const auto device = Build();
    ASSERT_NE(device, nullptr);
    for (const FeatureProbe& probe : GetParam().published) {
        bool found = false;
        EXPECT_EQ(probe.find(*device, found), ResultCode::Success) << probe.name;
        EXPECT_TRUE(found) << probe.name;
    }
    for (const FeatureProbe& probe : GetParam().unpublished) {
        bool found = true;
        EXPECT_EQ(probe.find(*device, found), ResultCode::FunctionNotSupported) << probe.name;
        EXPECT_FALSE(found) << probe.name;
    }
    auto* publisher = dynamic_cast<IGetPublishedDeviceFeatureGroup*>(device.get());
    ASSERT_NE(publisher, nullptr);
    const auto* group = dynamic_cast<const DeviceFeatureGroup*>(publisher->GetPublishedDeviceFeatureGroup());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetRoles().published.size(), GetParam().published.size());
}

TEST_P(ProductTest, ListsItsSettingsProvidersAndLoadersEachInItsOwnOrder) {
    const ProductRow& row = GetParam();
    const auto device = Build();
    ASSERT_NE(device, nullptr);
    auto* publisher = dynamic_cast<IGetPublishedDeviceFeatureGroup*>(device.get());
    ASSERT_NE(publisher, nullptr);
    const auto* group = dynamic_cast<const DeviceFeatureGroup*>(publisher->GetPublishedDeviceFeatureGroup());
    ASSERT_NE(group, nullptr);
    if (!row.settingsProviderOrder.empty()) {
        EXPECT_THAT(TypeNamesOf(group->GetRoles().settingsProviders), ElementsAreArray(row.settingsProviderOrder));
    }
    if (!row.loaderOrder.empty()) {
        EXPECT_THAT(TypeNamesOf(group->GetRoles().parameterLoaders), ElementsAreArray(row.loaderOrder));
    }
}

TEST_P(ProductTest, TheFactoryBuildsItWithItsIdentityAndStatusItemsAndSendsNothing) {
    const ProductRow& row = GetParam();
    const auto device = Open();
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(row.isProduct(*device));

    FirmwareVersion firmware;
    FirmwareVersion required;
    ASSERT_EQ(device->GetFirmwareVersionInfo(firmware, required), row.firmwareInfo);
    if (row.firmwareInfo == ResultCode::Success) {
        EXPECT_EQ(required.ToUInt32(), row.requiredFirmware);
    }
    std::byte channel{0x7F};
    EXPECT_EQ(device->GetRemoteChannel(channel), row.channel.has_value());
    EXPECT_EQ(channel, row.channel.value_or(std::byte{0x7F}));
    EXPECT_EQ(device->GetUniqueId(), row.opening == Opening::AsDiscoveryProbe
                                         ? std::nullopt
                                         : std::optional<std::string>(row.identifier));

    Features::IStatusItemsDeviceFeature* items = nullptr;
    const ResultCode lookup = FindFeature<Features::IStatusItemsDeviceFeature>(*device, items);
    if (row.statusItems) {
        ASSERT_EQ(lookup, ResultCode::Success);
        std::vector<ZORV_StatusItem> records(64);
        std::uint16_t returned = 0;
        ASSERT_EQ(items->GetStatusItems(0, 64, records[0], returned), ResultCode::Success);
        std::vector<ZORV_StatusItemId> ids;
        for (std::uint16_t i = 0; i < returned; ++i) {
            // Packed record: copy the field before it is bound to a reference.
            const ZORV_StatusItemId id = records[i].id;
            ids.push_back(id);
        }
        EXPECT_THAT(ids, ElementsAreArray(*row.statusItems));
    } else {
        EXPECT_EQ(lookup, ResultCode::FunctionNotSupported);
    }
    if (row.opening == Opening::ByDeviceType) {
        EXPECT_THAT(bed.journal->Written(), IsEmpty()) << "creation sends nothing";
    }
}

TEST_P(ProductTest, ConnectWritesExactlyItsSequenceAndExpertModesNothing) {
    const auto device = Connect();
    ASSERT_NE(device, nullptr);
    EXPECT_THAT(bed.journal->Written(), ElementsAreArray(GetParam().connect));
    EXPECT_THAT(Controller().Unexpected(), IsEmpty()) << Controller().Describe();

    const std::size_t before = bed.journal->Written().size();
    ASSERT_EQ(device->SetOperatingModes(ZORV_OperatingMode_Expert), ResultCode::Success);
    EXPECT_EQ(bed.journal->Written().size(), before);
}

TEST_P(ProductTest, PersistingGroupZeroWritesItsBytes) {
    const auto device = Connect();
    ASSERT_NE(device, nullptr);
    Features::IPersistParamsDeviceFeature* persist = nullptr;
    const ResultCode lookup = FindFeature<Features::IPersistParamsDeviceFeature>(*device, persist);
    if (GetParam().persistGroup0.empty()) {
        EXPECT_EQ(lookup, ResultCode::FunctionNotSupported);
        return;
    }
    ASSERT_EQ(lookup, ResultCode::Success);
    const std::size_t before = bed.journal->Written().size();
    ASSERT_EQ(persist->PersistParams(0), ResultCode::Success);
    const std::vector<std::string> written = bed.journal->Written();
    EXPECT_THAT(std::vector<std::string>(written.begin() + static_cast<std::ptrdiff_t>(before), written.end()),
                ElementsAreArray(GetParam().persistGroup0));
}

TEST_P(ProductTest, ExportsItsSettingsByNameInOrder) {
    const auto device = Connect();
    ASSERT_NE(device, nullptr);
    Features::ISettingsDeviceFeature* settings = nullptr;
    const ResultCode lookup = FindFeature<Features::ISettingsDeviceFeature>(*device, settings);
    if (!GetParam().settings) {
        EXPECT_EQ(lookup, ResultCode::FunctionNotSupported);
        return;
    }
    ASSERT_EQ(lookup, ResultCode::Success);
    std::string lines;
    std::string json;
    ASSERT_EQ(settings->GetSettings(lines, ZORV_SettingStringFormat_SemiStructured, true), ResultCode::Success);
    ASSERT_EQ(settings->GetSettings(json, ZORV_SettingStringFormat_Json, true), ResultCode::Success);
    // The scripted records are mostly zeros: a value outside its setting's
    // range is the controller's, which both exports leave out.
    std::uint16_t count = 0;
    ASSERT_EQ(settings->GetSettingCount(count), ResultCode::Success);
    std::vector<ZORV_Setting> all(count);
    std::uint16_t copied = 0;
    ASSERT_EQ(settings->GetSettings(0, count, all.data(), copied), ResultCode::Success);
    std::vector<std::string> expected = *GetParam().settings;
    for (const ZORV_Setting& setting : all) {
        const bool integer = setting.valueType == ZORV_ValueType_Integer;
        const bool number = integer || setting.valueType == ZORV_ValueType_Float;
        const auto below = [&] {
            return integer ? setting.value.integerValue < setting.minValue.integerValue
                           : setting.value.floatValue < setting.minValue.floatValue;
        };
        const auto above = [&] {
            return integer ? setting.value.integerValue > setting.maxValue.integerValue
                           : setting.value.floatValue > setting.maxValue.floatValue;
        };
        if (number && ((setting.hasMin != 0 && below()) || (setting.hasMax != 0 && above()))) {
            std::erase(expected, std::string(setting.name));
        }
    }
    EXPECT_THAT(SettingNames(lines, false), ElementsAreArray(expected)) << lines;
    EXPECT_THAT(SettingNames(json, true), ElementsAreArray(expected)) << json;
}

INSTANTIATE_TEST_SUITE_P(Products, ProductTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<ProductRow>& each) { return each.param.name; });

// The check itself.

TEST(ProductTableTest, ALostRoleEntryIsNamedByItsRow) {
    // The home parameters' notifications (row 12), at compile time.
    constexpr auto withoutHomeNotifications =
        WithoutRoles(DadazADeviceFeatures::Table(), 12, FeatureRole::NotificationProvider);
    static_assert(FirstRoleMistake(withoutHomeNotifications) == 12);
    SUCCEED();
}

TEST(ProductTableTest, ARowThatLeavesOutOrClaimsWhatItsTypeCannotPlayIsAMistake) {
    using F = DadazADeviceFeatures;
    // The status store keeps items but processes no message.
    static_assert(!PlaysItsRoles(MemberRow(&F::statusStore, FeatureRole::NotificationProvider |
                                                                FeatureRole::StatusItemSource |
                                                                FeatureRole::MessageProcessor)));
    // Leaving out a role the row plays.
    static_assert(!PlaysItsRoles(MemberRow(&F::identify, FeatureRole::MessageProcessor,
                                           LeftOut{FeatureRole::MessageProcessor})));
    // The identify feature is no notifier, so it has nothing to leave out.
    static_assert(PlaysItsRoles(MemberRow(&F::identify, FeatureRole::MessageProcessor)));
    SUCCEED();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Products
