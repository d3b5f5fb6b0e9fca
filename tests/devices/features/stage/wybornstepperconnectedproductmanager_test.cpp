/*
 * Drives a manager that holds one connected stage product and offers a list of alternatives, using
 * a scripted channel in place of the controller. Identification starts with
 * AutoSetConnectedProduct: the manager reads the stage id from the channel's setting, takes the
 * built record, renames it from its catalogue, hands the factors to the unit converter and
 * announces the change. What is offered afterwards depends on whether the stage identifies itself:
 * its variant group if it does, otherwise the whole catalogue. The fixture wires the channel, a
 * recording converter and a notification recorder to the manager before each test body runs, since
 * the manager answers NotInitialized until Initialize is called. The last test runs a setter
 * thread against readers.
 */
#include "devices/features/stage/wybornstepperconnectedproductmanager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/notificationrecorder.h"
#include "support/recordingmotorunitconverter.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using WybornManager = WybornStepperConnectedProductManager;
constexpr ZORV_NotificationId WybornManagerProductChanged = ZORV_NotificationId_ConnectedProductChanged;

// The channel as the manager sees it: a stage id the controller reports
// (the setting and the record it builds), whether the stage identifies
// itself, and what a new actuator type makes it report after the reload.
class WybornManagerChannel : public IIsAutoIdPresent,
                             public ILoadParamsDeviceFeature,
                             public ISetActuatorTypeDeviceFeature,
                             public IGetSetting,
                             public IConnectedProductBuilder {
public:
    bool IsAutoIdPresent() override { return autoId.load(); }
    // The reload is the point where a newly set actuator type becomes visible: afterReload, if
    // given, replaces the reported id, otherwise the id stays. The replacement also happens when
    // loadResult is a failure, so a failing load still changes what the next GetSetting returns.
    ResultCode LoadParams() override {
        const std::lock_guard lock(mutex);
        ++loads;
        stageId = afterReload.value_or(stageId);
        return loadResult;
    }
    // Only records the type. The reported stage id does not follow it, so a test that wants the
    // controller to settle on something has to set afterReload.
    ResultCode SetActuatorType(std::uint16_t type) override {
        const std::lock_guard lock(mutex);
        actuatorTypes.push_back(type);
        return ResultCode::Success;
    }
    // Answers any setting name with the stage id and ignores the timeout. The names are kept so
    // that a test can check which setting was really asked for.
    ResultCode GetSetting(const std::string& name, ZORV_Setting& setting, std::chrono::milliseconds) override {
        const std::lock_guard lock(mutex);
        settingNames.push_back(name);
        setting.value.integerValue = stageId;
        return ResultCode::Success;
    }
    // The name is a marker: it survives only when the catalogue has no row for the id, as with 999
    // in the table below. The factor 409600 lets the tests follow this record into the converter
    // and back out of the manager. No lock is needed, because no member is touched.
    ResultCode BuildConnectedProductInfo(ZORV_ConnectedProductInfo& info) override {
        std::strcpy(info.name, "built");
        info.distanceScaleFactor = 409600;
        return ResultCode::Success;
    }

    // Atomic because IsAutoIdPresent reads it without taking the mutex.
    std::atomic<bool> autoId{false};
    // Guards the plain members inside the overrides. Test bodies write those members directly
    // without it, so they may do so only while no other thread is calling the manager.
    std::mutex mutex;
    std::int64_t stageId = 1;
    std::optional<std::int64_t> afterReload;
    ResultCode loadResult = ResultCode::Success;
    int loads = 0;
    std::vector<std::uint16_t> actuatorTypes;
    std::vector<std::string> settingNames;
};

class WybornStepperConnectedProductManagerTest : public testing::Test {
protected:
    WybornStepperConnectedProductManagerTest() {
        // One channel object fills five of the six roles; only the fifth argument, the converter,
        // is a separate recorder.
        manager.Initialize(&channel, &channel, &channel, &channel, &converter, &channel);
        manager.RegisterNotificationConsumer(&notifications);
    }
    ~WybornStepperConnectedProductManagerTest() override { manager.UnregisterNotificationConsumer(&notifications); }

    // Identifies the stage `id`, self-identifying or not.
    void Identify(std::int64_t id, bool autoId) {
        channel.stageId = id;
        channel.autoId = autoId;
        // A fatal assertion in a helper returns from the helper only, so the test body carries on
        // after a failed identification and its later checks may fail too.
        ASSERT_EQ(manager.AutoSetConnectedProduct(), ResultCode::Success);
    }
    std::string Supported() {
        std::string names;
        EXPECT_EQ(manager.GetSupportedProducts(names), ResultCode::Success);
        return names;
    }
    // Records a failure when nothing is held, so tests that expect ConnectedProductNotSet must
    // call the manager directly.
    std::string Held() {
        std::string name;
        EXPECT_EQ(manager.GetConnectedProductName(name), ResultCode::Success);
        return name;
    }

    // The manager is declared last and so destroyed first, while the channel, converter and
    // recorder it was given pointers to still exist.
    WybornManagerChannel channel;
    Testing::RecordingMotorUnitConverter converter;
    Testing::NotificationRecorder notifications;
    WybornManager manager;
};

// Builds the expected text for an unrestricted offer: the catalogue names in row order, with
// commas between them and none at the ends. For rows A and B it gives "A,B".
std::string WybornJoinedCatalogue() {
    std::string joined;
    for (const auto& row : WybornManager::Catalogue()) {
        joined += (joined.empty() ? "" : ",") + std::string(row.name);
    }
    return joined;
}

TEST(WybornStepperConnectedProductManagerTables, CatalogueAndGroupsHoldTheirRows) {
    const auto catalogue = WybornManager::Catalogue();
    EXPECT_EQ(catalogue.size(), 57u);
    EXPECT_EQ(catalogue[5].name, "VELMOH");
    // The unary plus hands gtest a promoted temporary instead of a reference to the field, and
    // makes the id print as a number.
    EXPECT_EQ(+catalogue[5].stageId, 177);
    EXPECT_EQ(catalogue[6].name, "VYRDC");
    EXPECT_EQ(+catalogue[6].stageId, 182) << "this family's own id";
    EXPECT_EQ(+catalogue[11].stageId, 187);
    EXPECT_EQ(catalogue[17].name, "Stilvane A X Axis (VELMOA)");
    EXPECT_EQ(catalogue[56].name, "GESSIB/M");
    std::vector<std::size_t> sizes;
    for (const auto group : WybornManager::VariantGroups()) {
        sizes.push_back(group.size());
        // Each variant id needs a catalogue row, because the offered list consists of names and a
        // group holds ids only.
        for (const std::uint16_t id : group) {
            EXPECT_TRUE(std::any_of(catalogue.begin(), catalogue.end(),
                                    [id](const auto& row) { return row.stageId == id; }))
                << id;
        }
    }
    // The sizes match the lists expected further down: 19 names are offered for id 110 and 5 for
    // id 177.
    EXPECT_THAT(sizes, testing::ElementsAre(19u, 19u, 5u));
}

// Uses its own manager, since the fixture's is already initialised. The untouched string shows
// that a refused call leaves its output alone.
TEST(WybornStepperConnectedProductManagerTables, NothingAnswersBeforeInitialize) {
    WybornManager manager;
    std::string names = "untouched";
    bool found = true;
    EXPECT_EQ(manager.AutoSetConnectedProduct(), ResultCode::NotInitialized);
    EXPECT_EQ(manager.GetSupportedProducts(names), ResultCode::NotInitialized);
    EXPECT_EQ(manager.FindSupportedProduct("VELMOH", found), ResultCode::NotInitialized);
    EXPECT_EQ(manager.SetConnectedProduct(std::string("VELMOH")), ResultCode::NotInitialized);
    EXPECT_EQ(names, "untouched");
    // Null collaborators are accepted here, and the error moves from NotInitialized to
    // InternalError when one is needed. Listing the products needs none of them, so it succeeds
    // with an empty list.
    manager.Initialize(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(manager.AutoSetConnectedProduct(), ResultCode::InternalError);
    EXPECT_EQ(manager.GetSupportedProducts(names), ResultCode::Success);
    EXPECT_EQ(names, "") << "nothing offered before the first change";
}

// Id 1 means that no product is known. The whole catalogue is offered even though the stage
// identifies itself, the change is announced once, and the converter is not called because there
// is no product to take factors from.
TEST_F(WybornStepperConnectedProductManagerTest, StageOneHoldsNothingAndOffersTheWholeCatalogue) {
    Identify(1, true);
    EXPECT_FALSE(manager.IsConnectedProductSet());
    std::string name;
    ZORV_ConnectedProductInfo info{};
    EXPECT_EQ(manager.GetConnectedProductName(name), ResultCode::ConnectedProductNotSet);
    EXPECT_EQ(manager.GetConnectedProductInfo(info), ResultCode::ConnectedProductNotSet);
    EXPECT_EQ(Supported(), WybornJoinedCatalogue());
    EXPECT_THAT(channel.settingNames, testing::ElementsAre("stage.stageProductId"));
    EXPECT_EQ(notifications.Count(WybornManagerProductChanged), 1u);
    EXPECT_TRUE(converter.Calls().empty());
}

// Held id, self-identification, and what is then offered.
struct WybornSupportedCase {
    // Wider than a stage id on purpose, so that a row can put bits above the lower sixteen.
    std::int64_t settingValue;
    bool autoId;
    const char* held;
    const char* supported;  // null: the whole catalogue
};

class WybornStepperSupportedTable : public WybornStepperConnectedProductManagerTest,
                                    public testing::WithParamInterface<WybornSupportedCase> {};

TEST_P(WybornStepperSupportedTable, HoldsTheNamedStageAndOffersItsVariants) {
    const WybornSupportedCase& row = GetParam();
    Identify(row.settingValue, row.autoId);
    EXPECT_EQ(Held(), row.held);
    EXPECT_EQ(Supported(), row.supported == nullptr ? WybornJoinedCatalogue() : std::string(row.supported));
    // One identification must reach the converter exactly once, with the factor from the channel's
    // record. That holds for id 999 as well, which has no catalogue row.
    ASSERT_EQ(converter.Calls().size(), 1u);
    EXPECT_EQ(+converter.Calls()[0].distanceFactor, 409600);
    ZORV_ConnectedProductInfo info{};
    ASSERT_EQ(manager.GetConnectedProductInfo(info), ResultCode::Success);
    EXPECT_EQ(+info.distanceScaleFactor, 409600) << "the controller's record, renamed";
}

// The held product leads the list and the rest of its group follows: 177 gives VELMOH first, while
// 187 gives OSTVIC first and VELMOH second. In the row with raised upper bits, 0x10000 + 187 is
// 65723, whose lower sixteen bits are 187 again.
INSTANTIATE_TEST_SUITE_P(
    Stages, WybornStepperSupportedTable,
    testing::Values(
        WybornSupportedCase{110, true, "Stilvane A X Axis (VELMOA)",
                            "Stilvane A X Axis (VELMOA),VELMOA,Stilvane A Y Axis (VELMOA),Stilvane A Z Axis (VELMOA),"
                            "Stilvane A/M X Axis (VELMOA),Stilvane A/M Y Axis (VELMOA),Stilvane A/M Z Axis (VELMOA),"
                            "Stilvane B X Axis (VELMOA),Stilvane B Y Axis (VELMOA),Stilvane B Z Axis (VELMOA),"
                            "Stilvane B Pitch Axis (VELMOA),Stilvane B Yaw Axis (VELMOA),"
                            "Stilvane B Roll Axis (VELMOA),Stilvane B/M X Axis (VELMOA),"
                            "Stilvane B/M Y Axis (VELMOA),Stilvane B/M Z Axis (VELMOA),"
                            "Stilvane B/M Pitch Axis (VELMOA),Stilvane B/M Yaw Axis (VELMOA),"
                            "Stilvane B/M Roll Axis (VELMOA)"},
        WybornSupportedCase{177, true, "VELMOH", "VELMOH,OSTVIC,OSTVIND,OSTVIND/M,OSTVIC/M"},
        // The setting's upper bits are not part of the id.
        WybornSupportedCase{0x10000 + 187, true, "OSTVIC", "OSTVIC,VELMOH,OSTVIND,OSTVIND/M,OSTVIC/M"},
        // In no group: itself alone.
        WybornSupportedCase{80, true, "VELMOB", "VELMOB"},
        // Not self-identifying: everything.
        WybornSupportedCase{178, false, "VELMOF", nullptr},
        // An id without a row keeps the controller's name.
        WybornSupportedCase{999, false, "built", nullptr}));

TEST_F(WybornStepperConnectedProductManagerTest, ASelfIdentifyingStageRefusesWhatIsNotItsVariant) {
    Identify(110, true);
    // A refusal by name gives ConnectedProductNotSupported and comes before any actuator type is
    // sent. The same kind of refusal for a ready-made product, tested below, gives
    // InvalidArgument.
    EXPECT_EQ(manager.SetConnectedProduct(std::string("VELMOB")), ResultCode::ConnectedProductNotSupported);
    EXPECT_TRUE(channel.actuatorTypes.empty());

    Identify(187, true);
    // Drops the announcements of the two identifications, so the final count of one belongs to the
    // accepted OSTVIND alone and shows that the refused product announced nothing.
    notifications.Clear();
    EXPECT_EQ(manager.SetConnectedProduct(WybornManager::CreateConnectedProduct("Stilvane A X Axis (VELMOA)", 110)),
              ResultCode::InvalidArgument);
    EXPECT_EQ(Held(), "OSTVIC");
    EXPECT_EQ(manager.SetConnectedProduct(WybornManager::CreateConnectedProduct("OSTVIND", 188)), ResultCode::Success);
    EXPECT_EQ(Held(), "OSTVIND");
    EXPECT_EQ(notifications.Count(WybornManagerProductChanged), 1u);
}

TEST_F(WybornStepperConnectedProductManagerTest, PresetResults) {
    Identify(178, false);
    ZORV_ConnectedProductInfo info{};
    EXPECT_EQ(manager.SetConnectedProductInfo(info), ResultCode::InvalidArgument) << "empty name";
    std::strcpy(info.name, "VELMOF");
    EXPECT_EQ(manager.SetConnectedProductInfo(info), ResultCode::InvalidArgument) << "no stage id";
    EXPECT_EQ(manager.SetConnectedProduct(ConnectedProducts::ConnectedProduct(info)), ResultCode::InvalidArgument);

    // Id 1 keeps what is held but repeats the change.
    notifications.Clear();
    EXPECT_EQ(manager.SetConnectedProduct(WybornManager::CreateConnectedProduct("none", 1)), ResultCode::Success);
    EXPECT_EQ(Held(), "VELMOF");
    EXPECT_EQ(notifications.Count(WybornManagerProductChanged), 1u);
    // The product already held is announced again.
    EXPECT_EQ(manager.SetConnectedProduct(WybornManager::CreateConnectedProduct("VELMOF", 178)), ResultCode::Success);
    EXPECT_EQ(notifications.Count(WybornManagerProductChanged), 2u);

    // The controller's record has factors; the converters refuse them.
    converter.SetResult(ResultCode::InvalidArgument);
    channel.stageId = 176;
    EXPECT_EQ(manager.AutoSetConnectedProduct(), ResultCode::InvalidArgument);
    EXPECT_EQ(notifications.Count(WybornManagerProductChanged), 2u) << "no notification for a refused converter";
    // The new product is held before the converter is asked, so a refusal by the converter leaves
    // VELMOG held, not the earlier VELMOF, and merely suppresses the notification.
    EXPECT_EQ(Held(), "VELMOG");
}

TEST_F(WybornStepperConnectedProductManagerTest, ChoosingByNameHoldsWhatTheControllerThenReports) {
    Identify(178, false);
    bool found = false;
    ASSERT_EQ(manager.FindSupportedProduct("VELMOF", found), ResultCode::Success);
    EXPECT_TRUE(found);
    // Names are matched with their case. The call itself still succeeds for an unknown name, and
    // only the flag tells the two outcomes apart.
    ASSERT_EQ(manager.FindSupportedProduct("velmof", found), ResultCode::Success);
    EXPECT_FALSE(found);

    channel.afterReload = 176;  // the controller settles on another stage
    notifications.Clear();
    EXPECT_EQ(manager.SetConnectedProduct(std::string("VELMOF")), ResultCode::Success);
    // VELMOF is turned into its id 178 and sent as the actuator type, the parameters are loaded
    // once, and the id is read again. That read gives 176, so VELMOG is held, and the whole
    // sequence announces one change.
    EXPECT_THAT(channel.actuatorTypes, testing::ElementsAre(178));
    EXPECT_EQ(+channel.loads, 1);
    EXPECT_EQ(Held(), "VELMOG");
    EXPECT_EQ(notifications.Count(WybornManagerProductChanged), 1u);

    // A failed reload is passed on to the caller, and no further change is announced.
    channel.loadResult = ResultCode::Timeout;
    EXPECT_EQ(manager.SetConnectedProduct(std::string("VELMOH")), ResultCode::Timeout);
    EXPECT_EQ(notifications.Count(WybornManagerProductChanged), 1u);
}

TEST_F(WybornStepperConnectedProductManagerTest, AnUnregisteredConsumerHearsNoMore) {
    manager.UnregisterNotificationConsumer(&notifications);
    Identify(177, true);
    EXPECT_EQ(notifications.Count(WybornManagerProductChanged), 0u);
    // Restores the registration, so that the unregistering in the fixture's destructor again has a
    // matching partner.
    manager.RegisterNotificationConsumer(&notifications);
}

// A setter thread against readers: the held product and offered list are
// only ever seen whole.
TEST_F(WybornStepperConnectedProductManagerTest, ASetterThreadAgainstReaders) {
    // Id 177 belongs to the group of five, so the three products the setter cycles through are
    // accepted as variants of one another.
    Identify(177, true);
    std::atomic<bool> stop{false};
    std::thread setter([this, &stop] {
        const char* names[] = {"OSTVIC", "VELMOH", "OSTVIND"};
        const std::uint16_t ids[] = {187, 177, 188};
        for (int i = 0; i < 300; ++i) {
            EXPECT_EQ(manager.SetConnectedProduct(WybornManager::CreateConnectedProduct(names[i % 3], ids[i % 3])),
                      ResultCode::Success);
        }
        // Reached even when an expectation in the loop fails, because EXPECT_EQ does not leave the
        // lambda. Without this store the reading loop would never end.
        stop = true;
    });
    while (!stop) {
        std::string name;
        std::string names;
        bool found = false;
        EXPECT_TRUE(manager.IsConnectedProductSet());
        EXPECT_EQ(manager.GetConnectedProductName(name), ResultCode::Success);
        // The name and the list come from separate calls, and the setter may change the product
        // between them. Each is therefore checked against all three candidates, not against the
        // other.
        EXPECT_THAT(name, testing::AnyOf("OSTVIC", "VELMOH", "OSTVIND"));
        EXPECT_EQ(manager.GetSupportedProducts(names), ResultCode::Success);
        EXPECT_THAT(names, testing::AnyOf(testing::StartsWith("OSTVIC,"), testing::StartsWith("VELMOH,"),
                                          testing::StartsWith("OSTVIND,")));
        // OSTVIC/M is in the group but is never set, so it must be found in whichever list is
        // current.
        EXPECT_EQ(manager.FindSupportedProduct("OSTVIC/M", found), ResultCode::Success);
        EXPECT_TRUE(found);
    }
    // Joining is required before the thread object goes out of scope, since destroying a joinable
    // std::thread terminates the program.
    setter.join();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
