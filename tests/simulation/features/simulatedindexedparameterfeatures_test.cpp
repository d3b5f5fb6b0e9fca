/*
 * Sends raw packets, written as hex text, to simulated device features and compares the replies
 * byte by byte. A test builds its features on the in-memory IndexedStore, hands them to Connect
 * and calls Answer, which writes a packet to the stream and returns what the host received. Set
 * packets get no reply, so their effect is read from a later get or from the store's public
 * members. Steps within a test share one store, so their order matters. Packets with data name
 * their length in bytes 2 and 3; header-only packets use those bytes for values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "simulation/features/simulatedanalogmonitorconfigurationparamsdevicefeature.h"
#include "simulation/features/simulatedauxioconfigurationparamsdevicefeature.h"
#include "simulation/features/simulatedchannelenablestatedevicefeature.h"
#include "simulation/features/simulatedcurrentloopparamsdevicefeature.h"
#include "simulation/features/simulateddigitalinputsdevicefeature.h"
#include "simulation/features/simulateddigitaloutputsdevicefeature.h"
#include "simulation/features/simulatedioconfigurationparamsdevicefeature.h"
#include "simulation/features/simulatedlimitswitchparamsgetterdevicefeature.h"
#include "simulation/features/simulatedlimitswitchparamssetterdevicefeature.h"
#include "simulation/features/simulatedpositionloopparamsdevicefeature.h"
#include "simulation/features/simulatedpoweroptionsdevicefeature.h"
#include "simulation/features/simulatedrackbayoccupiedstatedevicefeature.h"
#include "simulation/features/simulatedrestorefactorydefaultsdevicefeature.h"
#include "simulation/features/simulatedtesselmmilockstatedevicefeature.h"
#include "support/hexbytes.h"
#include "support/simulatedfeaturebed.h"
#include "support/simulatedmotorstore.h"

namespace Corvelin::MotionControl::Simulation::Features {
namespace {

using Testing::Bytes;
using Testing::Hex;
using Testing::ToHex;

// The indexed and header-carried values of a controller.
class IndexedStore : private Testing::SimulatedStoreLock,
                     public ISimulatedPositionLoopParamsStore,
                     public ISimulatedCurrentLoopParamsStore,
                     public ISimulatedAnalogMonitorConfigurationParamsStore,
                     public ISimulatedIoConfigurationParamsStore,
                     public ISimulatedAuxIoConfigurationParamsStore,
                     public ISimulatedRackBayOccupiedReadOnlyStore,
                     public ISimulatedDigitalInputsReadOnlyStore,
                     public ChannelEnableStateStoreSlot,
                     public TesselMmiLockStateStoreSlot,
                     public DigitalOutputsStoreSlot,
                     public LimitSwitchParamsStoreSlot,
                     public SimulatedPowerOptionsStoreSlot {
public:
    // SimulatedStoreLock is the first base, so storeMutex exists before the slots that take it;
    // bases are built in the order of the class head. The start values are what the first gets in
    // the header test return: enable state 1, lock state 2, outputs 0x05 and power options 128,
    // which is 0x80 on the wire.
    IndexedStore()
        : ChannelEnableStateStoreSlot(storeMutex, 1),
          TesselMmiLockStateStoreSlot(storeMutex, 2),
          DigitalOutputsStoreSlot(storeMutex, 0x05),
          LimitSwitchParamsStoreSlot(storeMutex, {}),
          SimulatedPowerOptionsStoreSlot(storeMutex, 128) {}

    // at() throws std::out_of_range for a scenario the map lacks, so a feature has to ask
    // PositionLoopScenarioExists before it reads.
    ZORV_PositionLoopParams GetPositionLoopParams(ZORV_PositionLoopScenario s) override { return positionLoops.at(s); }
    void SetPositionLoopParams(ZORV_PositionLoopScenario s, const ZORV_PositionLoopParams& p) override {
        // operator[] adds a record for a new scenario, so a set that skipped the existence check
        // would show up as a third map entry.
        positionLoops[s] = p;
    }
    bool PositionLoopScenarioExists(ZORV_PositionLoopScenario s) override { return positionLoops.count(s) != 0; }

    // Works like the position loop getter, but this map starts empty: a test adds the scenarios
    // that should exist before it sends packets.
    ZORV_CurrentLoopParams GetCurrentLoopParams(const ZORV_CurrentLoopScenario& s) override {
        return currentLoops.at(s);
    }
    void SetCurrentLoopParams(const ZORV_CurrentLoopScenario& s, const ZORV_CurrentLoopParams& p) override {
        currentLoops[s] = p;
    }
    bool CurrentLoopScenarioExists(const ZORV_CurrentLoopScenario& s) override { return currentLoops.count(s) != 0; }

    ZORV_AnalogMonitorConfigurationParams GetAnalogMonitorConfigurationParams(ZORV_AnalogMonitorNumber m) override {
        return monitors.at(m);
    }
    void SetAnalogMonitorConfigurationParams(ZORV_AnalogMonitorNumber m,
                                             ZORV_AnalogMonitorConfigurationParams p) override {
        // Writing through at() cannot create a record, so a set for a monitor other than 1 or 2
        // throws instead of growing the map.
        monitors.at(m) = p;
    }
    ZORV_IoConfigurationParams GetIoConfigurationParams(ZORV_IoPortNumber p) override { return ports.at(p); }
    void SetIoConfigurationParams(ZORV_IoPortNumber p, ZORV_IoConfigurationParams c) override { ports.at(p) = c; }

    // One word serves the whole store rather than one per port, so a set made through one port
    // changes what the other ports report.
    std::uint16_t GetAuxIoConfigurationParamsSoftwareStates() override { return softwareStates; }
    ZORV_AuxIoPortMode GetAuxIoConfigurationParamsPortMode(ZORV_AuxIoPortNumber p) override { return auxModes.at(p); }
    void SetAuxIoConfigurationParamsPortMode(ZORV_AuxIoPortNumber p, ZORV_AuxIoPortMode m) override {
        auxModes.at(p) = m;
    }
    void SetAuxIoConfigurationParamsSoftwareStates(std::uint16_t s) override { softwareStates = s; }

    // The header test asks for bay 1, which is in this list, and for bay 2, which is not.
    std::vector<ZORV_RackBayNumber> GetRackBaysOccupied() override { return {0, 1}; }
    // Four different bytes make the byte order visible: with the low byte first the wire shows 0D
    // 0C 0B 0A.
    std::uint32_t GetDigitalInputs() override { return 0x0A0B0C0D; }

    std::map<ZORV_PositionLoopScenario, ZORV_PositionLoopParams> positionLoops{{1, {}}, {2, {}}};
    std::map<ZORV_CurrentLoopScenario, ZORV_CurrentLoopParams> currentLoops;
    // .at() fails the test on a read of a monitor or port the store lacks.
    std::map<ZORV_AnalogMonitorNumber, ZORV_AnalogMonitorConfigurationParams> monitors{{1, {}}, {2, {}}};
    std::map<ZORV_IoPortNumber, ZORV_IoConfigurationParams> ports{{1, {}}, {2, {}}};
    // The two modes differ, so a reply shows which port was read.
    std::map<ZORV_AuxIoPortNumber, ZORV_AuxIoPortMode> auxModes{{1, 3}, {2, 4}};
    std::uint16_t softwareStates = 0x0102;
};

class IndexedParameterFeaturesTest : public ::testing::Test {
protected:
    // The group keeps raw pointers to the test's local features, and 0x50 is the address the test
    // packets are sent to. Sets carry it as D0, which is 0x50 with 0x80 added to mark a packet
    // with data.
    void Connect(std::vector<ISimulatedQelDeviceFeature*> features) {
        group_ = std::make_unique<Testing::TestSimulatedFeatureGroup>(info_, std::move(features));
        bed_.Connect(*group_, std::byte{0x50});
    }
    ~IndexedParameterFeaturesTest() override {
        if (group_) {
            bed_.Disconnect(*group_);
        }
    }
    // The reply to one packet, or "" for none.
    std::string Answer(const char* packet) {
        const Bytes bytes = Hex(packet);
        // The count from before the write tells a new reply from older ones. There is no wait
        // afterwards, so a reply has to be at the host by the time WriteBytes returns.
        const std::size_t before = bed_.host.Count();
        EXPECT_EQ(bed_.stream->WriteBytes(bytes.data(), static_cast<unsigned>(bytes.size())), ResultCode::Success);
        const auto packets = bed_.host.Packets();
        // At most one new packet is accepted, so two features answering the same request fail the
        // test here.
        EXPECT_LE(packets.size(), before + 1);
        return packets.size() == before ? "" : ToHex(packets.back());
    }

    Testing::SimulatedFeatureBed bed_;
    Testing::FixedHardwareInfoStore info_;
    IndexedStore store_;
    std::unique_ptr<Testing::TestSimulatedFeatureGroup> group_;
};

TEST_F(IndexedParameterFeaturesTest, PositionLoopIsKeptPerScenario) {
    SimulatedPositionLoopParamsDeviceFeature feature(store_);
    Connect({&feature});
    // These 22 bytes sit between the channel word and the scenario word. With the two trailing
    // bytes the payload is 2 + 22 + 2 + 2 = 28, the 0x1C in byte 2 of the set and of the reply.
    const std::string record = "01 00 02 00 03 00 00 00 04 00 05 00 06 00 07 00 08 00 09 00 00 00";
    // The set names scenario 2 at data offset 22; bytes 24-25 are not read.
    EXPECT_EQ(Answer(("D7 04 1C 00 D0 01 01 00 " + record + " 02 00 FF FF").c_str()), "");
    // The get names the channel in byte 2 and the scenario in byte 3. The reply is addressed to
    // 81, which is 01 plus the data mark, and its last two bytes are 00 although the set sent FF
    // FF.
    EXPECT_EQ(Answer("D8 04 01 02 50 01"), "D9 04 1C 00 81 50 01 00 " + record + " 02 00 00 00");
    // The eight bytes before the record take three characters each, so offset 24 is the first
    // record word. It would read 01 00 if the set had also reached scenario 1.
    EXPECT_EQ(Answer("D8 04 01 01 50 01").substr(24, 6), "00 00 ");  // scenario 1 untouched
    // Unknown scenario: no reply, nothing stored.
    EXPECT_EQ(Answer("D8 04 01 03 50 01"), "");
    EXPECT_EQ(Answer(("D7 04 1C 00 D0 01 01 00 " + record + " 03 00 00 00").c_str()), "");
    EXPECT_EQ(store_.positionLoops.size(), 2u);
}

TEST_F(IndexedParameterFeaturesTest, MonitorsAndPortsAnswerOnlyWithinTheirCount) {
    // Numbers run from 1 to the count of 2, so 0 and 3 are the nearest values outside on either
    // side.
    SimulatedAnalogMonitorConfigurationParamsDeviceFeature monitors(store_, 2);
    SimulatedIoConfigurationParamsDeviceFeature ports(store_, 2);
    Connect({&monitors, &ports});
    // The payload is the monitor number and 12 bytes of settings, 14 or 0x0E in all.
    EXPECT_EQ(Answer("69 02 0E 00 D0 01 02 00 01 02 03 04 05 06 07 08 09 0A 0B 0C"), "");
    EXPECT_EQ(Answer("70 02 01 02 50 01"), "71 02 0E 00 81 50 02 00 01 02 03 04 05 06 07 08 09 0A 0B 0C");
    for (const char* none : {"70 02 01 03 50 01", "70 02 01 00 50 01", "64 02 01 03 50 01", "64 02 01 00 50 01"}) {
        SCOPED_TRACE(none);
        EXPECT_EQ(Answer(none), "");
    }
    // Sets outside the count are dropped (the store would have no record).
    EXPECT_EQ(Answer("69 02 0E 00 D0 01 03 00 01 02 03 04 05 06 07 08 09 0A 0B 0C"), "");
    EXPECT_EQ(Answer("63 02 06 00 D0 01 00 00 01 02 03 04"), "");
    // Differs from the packet before it only in the port number, 1 instead of 0, and is stored.
    EXPECT_EQ(Answer("63 02 06 00 D0 01 01 00 01 02 03 04"), "");
    EXPECT_EQ(Answer("64 02 01 01 50 01"), "65 02 06 00 81 50 01 00 01 02 03 04");
}

TEST_F(IndexedParameterFeaturesTest, AuxiliaryPortsShareTheSoftwareStates) {
    SimulatedAuxIoConfigurationParamsDeviceFeature feature(store_, 2);
    Connect({&feature});
    EXPECT_EQ(Answer("67 02 01 02 50 01"), "68 02 06 00 81 50 02 00 04 00 02 01");
    // A port beyond the count is still answered: its number is echoed, the mode goes out as 0 and
    // the shared states are the real ones.
    EXPECT_EQ(Answer("67 02 01 04 50 01"), "68 02 06 00 81 50 04 00 00 00 02 01");
    // Port 4 is not valid with two ports: the states are stored, no mode.
    EXPECT_EQ(Answer("66 02 06 00 D0 01 04 00 07 00 33 00"), "");
    EXPECT_EQ(store_.softwareStates, 0x33);
    EXPECT_EQ(store_.auxModes.at(1), 3);
    EXPECT_EQ(store_.auxModes.at(2), 4);
}

TEST_F(IndexedParameterFeaturesTest, HeaderValuesTravelInBytesTwoAndThree) {
    SimulatedChannelEnableStateDeviceFeature enable(store_);
    SimulatedTesselMmiLockStateDeviceFeature lock(store_);
    SimulatedDigitalOutputsDeviceFeature outputs(store_, 1);
    SimulatedPowerOptionsDeviceFeature power(store_);
    SimulatedRackBayOccupiedStateDeviceFeature bays(store_);
    Connect({&enable, &lock, &outputs, &power, &bays});
    struct Case {
        const char* packet;
        const char* reply;
    };
    // The cases run in order on one store, so a set changes what the next get returns: 10 02 with
    // 2 in byte 3 turns the enable state from 1 into 2. Enable, lock and bay states travel in byte
    // 3, outputs and power options in byte 2. Bay 1 answers 1 because the store lists it, and bay
    // 2 answers 2. The replies are header-only, so they go to 01 without the data mark.
    const Case cases[] = {
        {"11 02 01 00 50 01", "12 02 01 01 01 50"},
        {"10 02 01 02 50 01", ""},
        {"11 02 01 00 50 01", "12 02 01 02 01 50"},
        {"51 02 01 00 50 01", "52 02 00 02 01 50"},
        {"50 02 01 01 50 01", ""},
        {"51 02 01 00 50 01", "52 02 00 01 01 50"},
        {"29 02 00 00 50 01", "30 02 05 00 01 50"},
        {"14 02 00 00 50 01", ""},  // the module request is not the rack variant's
        {"28 02 09 07 50 01", ""},
        {"29 02 00 00 50 01", "30 02 09 00 01 50"},
        {"DE CD 00 00 50 01", "DF CD 80 00 01 50"},
        {"DD CD C0 00 50 01", ""},
        {"DE CD 00 00 50 01", "DF CD C0 00 01 50"},
        {"60 00 02 00 50 01", "61 00 02 02 01 50"},
        {"60 00 01 00 50 01", "61 00 01 01 01 50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packet);
        EXPECT_EQ(Answer(c.packet), c.reply);
    }
    // Without a channel the enable state is not answered.
    bed_.remote.SetChannel(std::nullopt);
    EXPECT_EQ(Answer("11 02 01 00 50 01"), "");
}

TEST_F(IndexedParameterFeaturesTest, CurrentLoopScalingAndScenarios) {
    // Two scenarios with different factors make it visible if mode 0 reads or writes the wrong
    // one.
    store_.currentLoops[0] = {};
    store_.currentLoops[0].scalingFactor = 0.5F;
    store_.currentLoops[2] = {};
    store_.currentLoops[2].scalingFactor = 16.0F;
    SimulatedCurrentLoopParamsDeviceFeature modeZero(0, store_);
    Connect({&modeZero});
    // Mode 0: scenario 0 whatever byte 3 says; 0.5 goes out as 2048.
    EXPECT_EQ(Answer("D5 04 01 02 50 01"),
              "D6 04 12 00 81 50 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 08");
    // 6144 comes in as 1.5.
    Answer("D4 04 12 00 D0 01 01 00 01 00 02 00 03 00 04 00 05 00 06 00 02 00 00 18");
    EXPECT_FLOAT_EQ(store_.currentLoops[0].scalingFactor, 1.5F);
    EXPECT_EQ(store_.currentLoops[0].feedForward, 6);
    EXPECT_FLOAT_EQ(store_.currentLoops[2].scalingFactor, 16.0F);
    // Settled messages are ignored outside mode 2.
    EXPECT_EQ(Answer("EA 04 01 00 50 01"), "");
}

TEST_F(IndexedParameterFeaturesTest, CurrentLoopNamedAndSettledModes) {
    store_.currentLoops[1] = {};
    store_.currentLoops[2] = {};
    store_.currentLoops[2].scalingFactor = 16.0F;
    // Both features share the store and receive the same packets; the mode alone decides which of
    // them acts.
    SimulatedCurrentLoopParamsDeviceFeature named(1, store_);
    SimulatedCurrentLoopParamsDeviceFeature settled(2, store_);
    Connect({&named, &settled});
    // Mode 1 answers byte 3's scenario (16.0 wraps to 0); mode 2 reads
    // scenario 0, which this store lacks: one answer.
    EXPECT_EQ(Answer("D5 04 01 02 50 01"),
              "D6 04 12 00 81 50 01 00 00 00 00 00 00 00 00 00 00 00 00 00 02 00 00 00");
    EXPECT_EQ(Answer("D5 04 01 03 50 01"), "");
    // The settled pair, mode 2 only: scenario word 0 on the way out.
    EXPECT_EQ(Answer("EA 04 01 00 50 01"),
              "EB 04 12 00 81 50 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    // The scenario word says 5, yet the settled pair writes scenario 2. The factor word 0x1000 is
    // 4096, which gives 1.0.
    Answer("E9 04 12 00 D0 01 01 00 09 00 00 00 00 00 00 00 00 00 00 00 05 00 00 10");
    EXPECT_EQ(store_.currentLoops[2].phase, 9);
    EXPECT_FLOAT_EQ(store_.currentLoops[2].scalingFactor, 1.0F);
}

TEST_F(IndexedParameterFeaturesTest, AnswerOnlyAndStoreOnlyMembers) {
    SimulatedDigitalInputsDeviceFeature inputs(store_);
    SimulatedLimitSwitchParamsGetterDeviceFeature getter(store_);
    SimulatedLimitSwitchParamsSetterDeviceFeature setter(store_);
    // Takes no store, and its request at the end of the test gets no reply.
    SimulatedRestoreFactoryDefaultsDeviceFeature defaults;
    Connect({&inputs, &getter, &setter, &defaults});
    EXPECT_EQ(Answer("26 02 00 00 50 01"), "27 02 04 00 81 50 0D 0C 0B 0A");
    // The setter and the getter are separate features that meet only in the store: what 23 04
    // writes, 24 04 must return byte for byte.
    EXPECT_EQ(Answer("23 04 10 00 D0 01 01 00 02 00 03 00 04 00 00 00 05 00 00 00 01 00"), "");
    EXPECT_EQ(Answer("24 04 01 00 50 01"), "25 04 10 00 81 50 01 00 02 00 03 00 04 00 00 00 05 00 00 00 01 00");
    EXPECT_EQ(Answer("F3 04 01 00 50 01"), "");
}

}  // namespace
}  // namespace Corvelin::MotionControl::Simulation::Features
