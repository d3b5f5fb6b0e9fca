#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "simulation/features/simulatedbuttonparams.h"
#include "simulation/features/simulatedcurrentloopparams.h"
#include "simulation/features/simulateddcpidparams.h"
#include "simulation/features/simulatedgeneralmoveparams.h"
#include "simulation/features/simulatedhomeparams.h"
#include "simulation/features/simulatedjogparams.h"
#include "simulation/features/simulatedjoystickparams.h"
#include "simulation/features/simulatedlimitswitchparams.h"
#include "simulation/features/simulatedmotoroutputparams.h"
#include "simulation/features/simulatedpositionloopparams.h"
#include "simulation/features/simulatedpotentiometerparams.h"
#include "simulation/features/simulatedprofilemodeparams.h"
#include "simulation/features/simulatedstageaxisparams.h"
#include "simulation/features/simulatedtesselmmiparams.h"
#include "simulation/features/simulatedtracksettleparams.h"
#include "simulation/features/simulatedvelocityparams.h"
#include "simulation/simulatedindexedstorecell.h"
#include "support/hexbytes.h"

namespace Corvelin::MotionControl::Simulation::Features {
namespace {

// Copies a value into a record pre-filled with 0xFF and shows the bytes.
template <class Record, class Value>
std::string Copied(const Value& value) {
    Record record;
    std::memset(&record, 0xFF, sizeof(record));
    value.CopyToStruct(record);
    return Testing::ToHex(reinterpret_cast<const std::byte*>(&record), sizeof(record));
}

TEST(SimulatedParameterValuesTest, EachValueFillsOnlyItsFieldsAtTheRecordsOffsets) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* expected;
    };
    const Case cases[] = {
        {"velocity", Copied<ZORV_VelocityParams>(SimulatedVelocityParams(4506, 1000000, 0)),
         "00 00 00 00 9A 11 00 00 40 42 0F 00"},
        {"track settle", Copied<ZORV_TrackSettleParams>(SimulatedTrackSettleParams(1, 2, 3)),
         "01 00 02 00 03 00 FF FF FF FF"},
        {"profile", Copied<ZORV_ProfileModeParams>(SimulatedProfileModeParams(7, 2)), "02 00 07 00 00 00 FF FF FF FF"},
        {"potentiometer", Copied<ZORV_PotentiometerParams>(SimulatedPotentiometerParams(1, 2, 3, 4, 5, 6, 7, 8)),
         "01 00 02 00 00 00 03 00 04 00 00 00 05 00 06 00 00 00 07 00 08 00 00 00"},
        {"position loop", Copied<ZORV_PositionLoopParams>(SimulatedPositionLoopParams(1, 2, 3, 4, 5, 6, 7, 8, 9)),
         "06 00 04 00 05 00 00 00 02 00 08 00 09 00 07 00 01 00 03 00 00 00"},
        {"home", Copied<ZORV_HomeParams>(SimulatedHomeParams(2, 1, -1, 5)), "02 00 01 00 05 00 00 00 FF FF FF FF"},
        {"jog", Copied<ZORV_JogParams>(SimulatedJogParams(1, 2, 3, 4, 5, 6)),
         "04 00 05 00 00 00 03 00 00 00 01 00 00 00 02 00 00 00 06 00"},
        {"joystick", Copied<ZORV_JoystickParams>(SimulatedJoystickParams(1, 2, 3, 4, 5)),
         "05 00 00 00 03 00 00 00 04 00 00 00 02 00 00 00 01 00"},
        {"DC PID", Copied<ZORV_DcPidParams>(SimulatedDcPidParams(1, 2, 3, 4, 5)),
         "05 00 00 00 03 00 00 00 01 00 00 00 04 00 00 00 02 00"},
        {"motor output", Copied<ZORV_MotorOutputParams>(SimulatedMotorOutputParams(1, 2, 3, 4)),
         "01 00 02 00 04 00 03 00 FF FF FF FF"},
        {"limit switch", Copied<ZORV_LimitSwitchParams>(SimulatedLimitSwitchParams(1, 2, 3, 4, 5)),
         "01 00 02 00 03 00 00 00 04 00 00 00 05 00"},
        {"general move", Copied<ZORV_GeneralMoveParams>(SimulatedGeneralMoveParams(-2)), "FE FF FF FF"},
        {"panel", Copied<ZORV_TesselMmiParams>(SimulatedTesselMmiParams(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)),
         "01 00 02 00 00 00 03 00 00 00 04 00 05 00 00 00 06 00 00 00 07 00 08 00 09 00 0A 00 00 00 0B 00 FF FF"},
        {"button", Copied<ZORV_ButtonParams>(SimulatedButtonParams(1, 2, 3, 4, 5)),
         "01 00 02 00 00 00 03 00 00 00 04 00 05 00"},
        {"current loop", Copied<ZORV_CurrentLoopParams>(SimulatedCurrentLoopParams(1, 2, 3, 4, 5, 6, 4096)),
         "05 00 06 00 02 00 04 00 03 00 01 00 00 00 80 45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bytes, c.expected);
    }
}

TEST(SimulatedParameterValuesTest, StageAxisLeavesItsGapsAndCutsThePartNumber) {
    const SimulatedStageAxisParams value(2, 3, 4, 5, 6, 7, 8, -9, "ABCDEFGHIJKLMNOPQRSTUV", 10, 11, 1.0F, 2.0F, 3.0F);
    ZORV_StageAxisParams record;
    std::memset(&record, 0xFF, sizeof(record));
    // The serial number follows the part number: a 22-character name must
    // not run into it.
    value.CopyToStruct(record);
    EXPECT_EQ(std::string(record.partNumber, 16), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(+record.serialNumber, 10u);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    EXPECT_EQ(bytes[50], 0xFF);
    EXPECT_EQ(bytes[51], 0xFF);
    for (int i = 64; i < 72; ++i) {
        EXPECT_EQ(bytes[i], 0xFF) << i;
    }
    EXPECT_EQ(record.minPosition, -9);
    EXPECT_EQ(record.stageProductId, 11);
    EXPECT_FLOAT_EQ(record.accelerationScaleFactor, 3.0F);
}

TEST(SimulatedParameterValuesTest, AnIndexTheStoreLacksReadsZerosAndTakesNoWrite) {
    std::recursive_mutex mutex;
    SimulatedIndexedStoreCell<std::uint16_t, ZORV_IoConfigurationParams> ports(mutex, {{1, {}}});
    ZORV_IoConfigurationParams value;
    std::memset(&value, 0x5A, sizeof(value));
    ports.Write(1, value);
    ports.Write(0, value);
    const ZORV_IoConfigurationParams stored = ports.Read(1);
    EXPECT_EQ(std::memcmp(&value, &stored, sizeof(value)), 0);
    const ZORV_IoConfigurationParams missing = ports.Read(0);
    const ZORV_IoConfigurationParams zero{};
    EXPECT_EQ(std::memcmp(&missing, &zero, sizeof(zero)), 0);
    EXPECT_FALSE(ports.Holds(0));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Features
