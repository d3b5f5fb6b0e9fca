/*
 * Drives simulated piezo features with hex packets and checks their replies, the store, or both.
 * The first fixture covers features that work on a store alone: a request reads a slot and a set
 * replaces it, except that the maximum output voltage is adjusted on the way in. The second
 * fixture adds an engine that takes the voltage, position, zero and mode commands and updates the
 * store as time advances. Time there moves only when a test ticks a manual source, so values in
 * the middle of a ramp can be checked exactly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "simulation/features/piezo/simulatedmaxoutputvoltageparamsdevicefeature.h"
#include "simulation/features/piezo/simulatedmaxtraveldevicefeature.h"
#include "simulation/features/piezo/simulatedoutputvoltagedevicefeature.h"
#include "simulation/features/piezo/simulatedoutputwaveformparamsgetterdevicefeature.h"
#include "simulation/features/piezo/simulatedpreweniosettingsparamsdevicefeature.h"
#include "simulation/features/piezo/simulatedpreweniotriggerparamsdevicefeature.h"
#include "simulation/features/piezo/simulatedprewenmmiparamsdevicefeature.h"
#include "simulation/features/piezo/simulatedpiezostatusbitsdevicefeature.h"
#include "simulation/features/piezo/simulatedpiezostatusmanager.h"
#include "simulation/features/piezo/simulatedpositioncontrolmodedevicefeature.h"
#include "simulation/features/piezo/simulatedpositiondevicefeature.h"
#include "simulation/features/piezo/simulatedzerodevicefeature.h"
#include "simulation/simulatedmanualticksource.h"
#include "simulation/features/piezo/simulatedoutputvoltagecontrolsourceparamsdevicefeature.h"
#include "simulation/features/piezo/simulatedpiezopositionloopparamsdevicefeature.h"
#include "simulation/features/piezo/simulatedslewrateparamsdevicefeature.h"
#include "simulation/simulatedstorelock.h"
#include "support/hexbytes.h"
#include "support/simulatedfeaturebed.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {
namespace {

// Fills the whole struct with one byte value, so the reply can be predicted from the struct's size
// without naming a field.
ZORV_PZ_OutputWaveformParams PzResponderTestWaveform() {
    ZORV_PZ_OutputWaveformParams params{};
    std::memset(&params, 0x5A, sizeof(params));
    return params;
}

// A hex record of count bytes 01, 02, ...
std::string PzResponderTestRecord(std::size_t count) {
    // Pairs are separated by a space with none at either end: a count of 3 gives 01 02 03. Above
    // 255 a number would need more than two digits and no longer be a byte.
    std::string text;
    for (std::size_t i = 1; i <= count; ++i) {
        char byte[4];
        std::snprintf(byte, sizeof(byte), "%02X", static_cast<unsigned>(i));
        text += (i == 1 ? "" : " ") + std::string(byte);
    }
    return text;
}

// Nine slots behind one lock; the features all receive this same store and each works on its own
// slot.
class PzResponderTestStore : private SimulatedStoreLock,
                             public SimulatedSlewRateParamsStoreSlot,
                             public SimulatedPiezoPositionLoopParamsStoreSlot,
                             public SimulatedOutputVoltageControlSourceParamsStoreSlot,
                             public SimulatedMaxTravelStoreSlot,
                             public SimulatedMaxOutputVoltageParamsStoreSlot,
                             public SimulatedPrewenIoSettingsParamsStoreSlot,
                             public SimulatedPrewenIoTriggerParamsStoreSlot,
                             public SimulatedPrewenMmiParamsStoreSlot,
                             public SimulatedOutputWaveformParamsGetterStoreSlot {
public:
    // These starting values appear in the first replies: 200 as C8 00, 100 as 64 00, 75 as 4B 00
    // and 1000 as E8 03. Changing one here means changing the expected packets below. The lock is
    // the first base, so storeMutex is constructed before the slots take it.
    PzResponderTestStore()
        : SimulatedSlewRateParamsStoreSlot(storeMutex, {200, 200}),
          SimulatedPiezoPositionLoopParamsStoreSlot(storeMutex, {100, 0}),
          SimulatedOutputVoltageControlSourceParamsStoreSlot(storeMutex, {5}),
          SimulatedMaxTravelStoreSlot(storeMutex, 75),
          SimulatedMaxOutputVoltageParamsStoreSlot(storeMutex, {1000, 8}),
          SimulatedPrewenIoSettingsParamsStoreSlot(storeMutex, {}),
          SimulatedPrewenIoTriggerParamsStoreSlot(storeMutex, {}),
          SimulatedPrewenMmiParamsStoreSlot(storeMutex, {}),
          SimulatedOutputWaveformParamsGetterStoreSlot(storeMutex, PzResponderTestWaveform()) {}
};

// The features are plain members and the group gets their addresses, so the group is declared last
// and destroyed first.
class PzRespondersTest : public ::testing::Test {
protected:
    PzRespondersTest() {
        // A new feature has to be added to this list as well as to the members, or the group does
        // not get to know it.
        group_ = std::make_unique<Testing::TestSimulatedFeatureGroup>(
            info_, std::vector<ISimulatedQelDeviceFeature*>{&slew_, &loop_, &source_, &travel_, &maxVoltage_, &ioSettings_, &ioTrigger_, &mmi_, &waveform_});
        bed_.Connect(*group_, std::byte{0x50});
    }
    // Detaches the group while the features it points at still exist.
    ~PzRespondersTest() override { bed_.Disconnect(*group_); }
    PzRespondersTest(const PzRespondersTest&) = delete;
    PzRespondersTest& operator=(const PzRespondersTest&) = delete;

    Testing::SimulatedFeatureBed bed_;
    Testing::FixedHardwareInfoStore info_;
    // Must precede the features, which are built from it in declaration order.
    PzResponderTestStore store_;
    SimulatedSlewRateParamsDeviceFeature slew_{store_};
    SimulatedPiezoPositionLoopParamsDeviceFeature loop_{store_};
    SimulatedOutputVoltageControlSourceParamsDeviceFeature source_{store_};
    SimulatedMaxTravelDeviceFeature travel_{store_};
    SimulatedMaxOutputVoltageParamsDeviceFeature maxVoltage_{store_};
    SimulatedPrewenIoSettingsParamsDeviceFeature ioSettings_{store_};
    SimulatedPrewenIoTriggerParamsDeviceFeature ioTrigger_{store_};
    SimulatedPrewenMmiParamsDeviceFeature mmi_{store_};
    SimulatedOutputWaveformParamsGetterDeviceFeature waveform_{store_};
    std::unique_ptr<Testing::TestSimulatedFeatureGroup> group_;
};

// Each case runs request, set and request again. bed_.Write returns the packets caused by that one
// write, so an empty result shows that the set was not answered.
TEST_F(PzRespondersTest, RequestsAnswerTheStoreAndSetsStoreTheRecord) {
    struct Case {
        const char* request;
        const char* fresh;
        const char* set;
        const char* afterSet;
    };
    // In the first row the reply length 06 00 counts two channel bytes and four record bytes, and
    // C8 00 C8 00 is 200 twice. In the last row 75 is replaced by 2C 01, which is 300. The rows
    // work on different slots, so they do not disturb one another.
    const Case cases[] = {
        {"84 06 01 00 50 01", "85 06 06 00 81 50 01 00 C8 00 C8 00", "83 06 06 00 D0 01 01 00 11 22 33 44",
         "85 06 06 00 81 50 01 00 11 22 33 44"},
        {"56 06 01 00 50 01", "57 06 06 00 81 50 01 00 64 00 00 00", "55 06 06 00 D0 01 01 00 0A 00 14 00",
         "57 06 06 00 81 50 01 00 0A 00 14 00"},
        {"53 06 01 00 50 01", "54 06 04 00 81 50 01 00 05 00", "52 06 04 00 D0 01 01 00 02 00",
         "54 06 04 00 81 50 01 00 02 00"},
        {"50 06 01 00 50 01", "51 06 04 00 81 50 01 00 4B 00", "4F 06 04 00 D0 01 01 00 2C 01",
         "51 06 04 00 81 50 01 00 2C 01"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(bed_.Write(c.request), ::testing::ElementsAre(c.fresh)) << c.request;
        EXPECT_THAT(bed_.Write(c.set), ::testing::IsEmpty()) << c.set;
        EXPECT_THAT(bed_.Write(c.request), ::testing::ElementsAre(c.afterSet)) << c.request;
    }
}

TEST_F(PzRespondersTest, LongRecordsTravelWholeBothWays) {
    struct Case {
        const char* setHead;
        const char* request;
        const char* getHead;
        std::size_t size;
    };
    // The lengths include the channel word: 0E 00 is 14 for a record of 12, 20 00 is 32 for 30,
    // and 22 00 is 34 for 32. The heads end in a space because the record text begins without one.
    for (const Case& c : {Case{"F3 08 0E 00 D0 01 01 00 ", "F4 08 01 00 50 01", "F5 08 0E 00 81 50 01 00 ", 12},
                          Case{"FC 07 20 00 D0 01 01 00 ", "FD 07 01 00 50 01", "FE 07 20 00 81 50 01 00 ", 30},
                          Case{"F0 08 22 00 D0 01 01 00 ", "F1 08 01 00 50 01", "F2 08 22 00 81 50 01 00 ", 32}}) {
        const std::string record = PzResponderTestRecord(c.size);
        bed_.Write((c.setHead + record).c_str());
        EXPECT_THAT(bed_.Write(c.request), ::testing::ElementsAre(c.getHead + record)) << c.request;
    }
    // No set is sent here; the reply shows the store's initial fill. 1E 00 is 30, two channel
    // bytes plus 28 record bytes.
    std::string waveform = "05 07 1E 00 81 50 01 00";
    for (int i = 0; i < 28; ++i) {
        waveform += " 5A";
    }
    // This request carries 03 07 where the others carry 01 00, and the reply still names channel
    // 1.
    EXPECT_THAT(bed_.Write("04 07 03 07 50 01"), ::testing::ElementsAre(waveform));
}

TEST_F(PzRespondersTest, MaxOutputVoltageSnapsToTheNextRangeAndKeepsTheSecondWord) {
    EXPECT_THAT(bed_.Write("81 06 01 00 50 01"), ::testing::ElementsAre("82 06 06 00 81 50 01 00 E8 03 08 00"));
    struct Case {
        const char* set;
        std::uint16_t stored;
    };
    // A value goes up to the next of 750, 1000 and 1500: F8 02 is 760 and becomes 1000, and 1001
    // becomes 1500. An exact 750 or 1000 stays, 0 becomes 750, and 2000 is held at 1500. The last
    // case sends FF FF as the second word, which must not be stored.
    for (const Case& c : {Case{"80 06 06 00 D0 01 01 00 F8 02 00 00", 1000}, Case{"80 06 06 00 D0 01 01 00 EE 02 00 00", 750},
                          Case{"80 06 06 00 D0 01 01 00 E9 03 00 00", 1500}, Case{"80 06 06 00 D0 01 01 00 D0 07 00 00", 1500},
                          Case{"80 06 06 00 D0 01 01 00 00 00 00 00", 750}, Case{"80 06 06 00 D0 01 01 00 E8 03 FF FF", 1000}}) {
        bed_.Write(c.set);
        // Unary plus hands EXPECT_EQ a promoted value instead of a reference to the record's
        // field.
        EXPECT_EQ(+store_.GetMaxOutputVoltageParams().voltageRange, c.stored) << c.set;
        // The sets run one after another on the same store, so the initial 8 has to survive each
        // of them.
        EXPECT_EQ(+store_.GetMaxOutputVoltageParams().reserved, 8) << c.set;
    }
}

TEST_F(PzRespondersTest, ASetShorterThanChannelWordAndRecordIsIgnored) {
    // The length fields agree with the bytes sent, so both packets are complete and only the
    // records are short: two bytes of four, then one of four. The bytes that did arrive must not
    // be stored either.
    bed_.Write("83 06 04 00 D0 01 01 00 11 22");
    bed_.Write("80 06 03 00 D0 01 01 00 F8");
    EXPECT_EQ(+store_.GetSlewRateParams().openLoopSlewRate, 200);
    EXPECT_EQ(+store_.GetMaxOutputVoltageParams().voltageRange, 1000);
}

class PzEngineResponderTestStore : private SimulatedStoreLock,
                                   public SimulatedPiezoStatusStoreSlot,
                                   public SimulatedPositionControlModeStoreSlot {
public:
    // Starts in mode 1 with status bits 0xA0001000, which reappear in the expected status replies
    // with further bits added.
    PzEngineResponderTestStore()
        : SimulatedPiezoStatusStoreSlot(storeMutex, ZORV_PZ_Status{0, 0, 0xA0001000U}),
          SimulatedPositionControlModeStoreSlot(storeMutex, 1) {}
};

class PzEngineRespondersTest : public ::testing::Test {
protected:
    PzEngineRespondersTest() {
        group_ = std::make_unique<Testing::TestSimulatedFeatureGroup>(
            info_, std::vector<ISimulatedQelDeviceFeature*>{&voltage_, &position_, &zero_, &bits_, &mode_});
        bed_.Connect(*group_, std::byte{0x50});
    }
    ~PzEngineRespondersTest() override { bed_.Disconnect(*group_); }
    PzEngineRespondersTest(const PzEngineRespondersTest&) = delete;
    PzEngineRespondersTest& operator=(const PzEngineRespondersTest&) = delete;

    Testing::SimulatedFeatureBed bed_;
    Testing::FixedHardwareInfoStore info_;
    PzEngineResponderTestStore store_;
    // Only Tick advances the engine, so a test decides how many steps have run before it looks.
    SimulatedManualTickSource ticks_;
    // store_ fills both store arguments because it holds the status slot and the mode slot. The
    // engine must be declared after store_ and ticks_ and before the features that command it.
    SimulatedPiezoStatusManager engine_{store_, store_, ticks_};
    SimulatedOutputVoltageDeviceFeature voltage_{store_, engine_};
    SimulatedPositionDeviceFeature position_{store_, engine_};
    // Zeroing needs the engine only, while the status bits feature below reads the store without
    // it.
    SimulatedZeroDeviceFeature zero_{engine_};
    SimulatedPiezoStatusBitsDeviceFeature bits_{store_};
    SimulatedPositionControlModeDeviceFeature mode_{store_, engine_};
    std::unique_ptr<Testing::TestSimulatedFeatureGroup> group_;
};

TEST_F(PzEngineRespondersTest, SetsGoToTheEngineAndRequestsReadTheRampAsItRuns) {
    // FF 7F is 32767. After one tick the voltage reads 3FFF, which is 16383; after the second tick
    // the position reads 7FFE, or 32766, twice that step.
    EXPECT_THAT(bed_.Write("43 06 04 00 D0 01 01 00 FF 7F"), ::testing::IsEmpty());
    ticks_.Tick();
    EXPECT_THAT(bed_.Write("44 06 01 00 50 01"), ::testing::ElementsAre("45 06 04 00 81 50 01 00 FF 3F"));
    ticks_.Tick();
    EXPECT_THAT(bed_.Write("47 06 01 00 50 01"), ::testing::ElementsAre("48 06 04 00 81 50 01 00 FE 7F"));
    // Lets the voltage ramp finish first, so that the next set meets an idle channel.
    ticks_.Tick(5);
    // A position set in open loop on an idle channel is taken as well.
    bed_.Write("46 06 04 00 D0 01 01 00 10 27");
    ticks_.Tick(5);
    // 10 27 is 0x2710, or 10000, read straight from the store without a request.
    EXPECT_EQ(+store_.GetPiezoStatus().position, 10000);
}

TEST_F(PzEngineRespondersTest, ZeroHasNoReplyAndStatusBitsAnswerWhateverTheParameters) {
    EXPECT_THAT(bed_.Write("58 06 01 00 50 01"), ::testing::IsEmpty());
    ticks_.Tick();
    // The 07 09 in the request has no effect on the answer. 20 10 00 A0 is 0xA0001020, the
    // starting bits plus 0x20 while zeroing runs.
    EXPECT_THAT(bed_.Write("5B 06 07 09 50 01"), ::testing::ElementsAre("5C 06 06 00 81 50 01 00 20 10 00 A0"));
    ticks_.Tick(12);
    // Twelve ticks later zeroing is over: 0x20 is gone and 0x10 is set, giving 0xA0001010.
    EXPECT_THAT(bed_.Write("5B 06 01 00 50 01"), ::testing::ElementsAre("5C 06 06 00 81 50 01 00 10 10 00 A0"));
}

TEST_F(PzEngineRespondersTest, AModeSetIsAnsweredAtOnceWithTheModeTheEngineLeft) {
    // Mode messages have no data part: the mode is the fourth byte, and the reply is addressed to
    // 01 without the top bit.
    EXPECT_THAT(bed_.Write("41 06 01 00 50 01"), ::testing::ElementsAre("42 06 01 01 01 50"));
    // No tick lies between the set and its reply, so the mode has to change within the write
    // itself.
    EXPECT_THAT(bed_.Write("40 06 01 02 50 01"), ::testing::ElementsAre("42 06 01 02 01 50"));
    // Mode 2 also raises 0x400 in the status, again without a tick; the mask ignores the other
    // bits.
    EXPECT_EQ(store_.GetPiezoStatus().statusBits & 0x400U, 0x400U);
    // While zeroing the engine refuses, and the answer says so.
    bed_.Write("58 06 01 00 50 01");
    // Gets zeroing under way before the mode set is tried.
    ticks_.Tick();
    // Mode 1 is asked for but the reply says 2: it reports the mode in force, not the one
    // requested.
    EXPECT_THAT(bed_.Write("40 06 01 01 50 01"), ::testing::ElementsAre("42 06 01 02 01 50"));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
