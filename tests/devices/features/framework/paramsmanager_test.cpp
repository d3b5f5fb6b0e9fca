/*
 * Checks how pending parameter changes are collected and sent, first on the manager alone and then
 * through a feature talking to a scripted controller. A write with a batch number edits a copy
 * held for that batch, which is seeded from the current record when first touched; completing the
 * batch sends the copy, and abandoning drops it. A write without a batch seeds, changes and sends
 * in one call. The wire tests need a loaded cache first, and they compare the full list of
 * requests, so an extra or missing packet fails them.
 */
#include "devices/features/framework/paramsmanager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/scriptedmodulebed.h"
#include "support/testparamsdevicefeature.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using Testing::Integer;

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::Pair;
using Testing::MakeTestParams;
using Testing::TestParams;
using Testing::TestParamsDeviceFeature;
using Testing::ToHex;

struct ManagedRecord {
    std::int32_t first;
    std::int32_t second;
};

// ---- The pending copies -----------------------------------------------------

TEST(ParamsManagerTest, ACopyIsKeptUnderItsBatchOnly) {
    ParamsManager<ManagedRecord> manager;
    bool created = false;

    // Without a batch there is no key to store the copy under, so each call hands out a new zeroed
    // record and reports it as created.
    const auto unbatched = manager.GetOrCreateParams(std::nullopt, created);
    ASSERT_TRUE(unbatched);
    EXPECT_TRUE(created);
    EXPECT_EQ(unbatched->first, 0);
    EXPECT_EQ(unbatched->second, 0);
    EXPECT_NE(manager.GetOrCreateParams(std::nullopt, created), unbatched);
    EXPECT_TRUE(created);

    const auto seven = manager.GetOrCreateParams(7, created);
    EXPECT_TRUE(created);
    // The false result below also shows that the flag is written on every outcome, since it was
    // still true from the call before.
    EXPECT_EQ(manager.GetOrCreateParams(7, created), seven);
    EXPECT_FALSE(created);
    EXPECT_EQ(manager.GetExistingParams(7), seven);

    const auto eight = manager.GetOrCreateParams(8, created);
    EXPECT_NE(eight, seven);
    manager.Abandon(8);
    EXPECT_FALSE(manager.GetExistingParams(8));
    EXPECT_EQ(manager.GetExistingParams(7), seven);
    manager.Abandon(9);  // never used: nothing happens
    EXPECT_FALSE(manager.GetExistingParams(9));
}

// A feature with several records of one type (ports, scenarios): the
// writes of a batch are sent one record per index, in ascending order.
class IndexedFeature {
public:
    // Passes the manager three steps: seed, change and send. The seed puts index * 100 in the
    // first field and the change puts the value in the second, so a sent line shows whether both
    // ran: Update(5, 3, 31) builds {300, 31}, which Send would write as "3:300,31".
    ResultCode Update(std::optional<std::int32_t> batch, ParamsIndex index, std::int32_t value) {
        return manager.UpdateParams(
            batch, index,
            [this](ParamsIndex i, ManagedRecord& record) {
                // A failing seed returns before it touches the record, and the manager must then
                // neither change nor send it.
                if (seedResult != ResultCode::Success) {
                    return seedResult;
                }
                record = ManagedRecord{static_cast<std::int32_t>(i) * 100, 0};
                return ResultCode::Success;
            },
            [value](ManagedRecord& record) {
                record.second = value;
                return ResultCode::Success;
            },
            [this](ParamsIndex i, const ManagedRecord& record) { return Send(i, record); });
    }
    ResultCode Complete(std::int32_t batch) {
        return manager.CompleteBatchUpdate(batch, [this](ParamsIndex i, const ManagedRecord& r) { return Send(i, r); });
    }

    ResultCode Send(ParamsIndex index, const ManagedRecord& record) {
        // The record is logged before the result is chosen, so a refused send still shows up in
        // the list.
        sent.push_back(std::to_string(index) + ":" + std::to_string(record.first) + "," +
                       std::to_string(record.second));
        // An empty optional equals no index, so each send succeeds until a test picks one to fail.
        return index == failingIndex ? ResultCode::TransportError : ResultCode::Success;
    }

    ParamsManager<ManagedRecord> manager;
    std::vector<std::string> sent;
    ResultCode seedResult = ResultCode::Success;
    std::optional<ParamsIndex> failingIndex;
};

TEST(ParamsManagerTest, ABatchSendsOneRecordPerIndexInAscendingOrder) {
    IndexedFeature feature;
    ASSERT_EQ(feature.Update(5, 3, 31), ResultCode::Success);
    ASSERT_EQ(feature.Update(5, 1, 11), ResultCode::Success);
    // A second write to index 3 edits the copy already pending: 31 becomes 32 and index 3 still
    // goes out once, although it was touched first and last.
    ASSERT_EQ(feature.Update(5, 3, 32), ResultCode::Success);
    ASSERT_EQ(feature.Update(5, 2, 21), ResultCode::Success);
    EXPECT_TRUE(feature.sent.empty());

    EXPECT_EQ(feature.Complete(5), ResultCode::Success);
    EXPECT_THAT(feature.sent, ElementsAre("1:100,11", "2:200,21", "3:300,32"));
    EXPECT_TRUE(feature.manager.GetExistingParamsByIndex(5).empty());

    // Without a batch each write goes out at once.
    feature.sent.clear();
    EXPECT_EQ(feature.Update(std::nullopt, 4, 41), ResultCode::Success);
    EXPECT_THAT(feature.sent, ElementsAre("4:400,41"));
}

TEST(ParamsManagerTest, AFailedSendKeepsTheFailingRecordAndThoseAfterIt) {
    IndexedFeature feature;
    for (const ParamsIndex index : {ParamsIndex{1}, ParamsIndex{2}, ParamsIndex{3}}) {
        // The index doubles as the value, so index 2 is sent as "2:200,2".
        ASSERT_EQ(feature.Update(5, index, index), ResultCode::Success);
    }
    feature.failingIndex = 2;

    EXPECT_EQ(feature.Complete(5), ResultCode::TransportError);
    // Index 3 is missing because completion stops at the first error and returns it. Index 1 has
    // gone out and is no longer pending, so the batch holds just what the controller has not
    // accepted.
    EXPECT_THAT(feature.sent, ElementsAre("1:100,1", "2:200,2"));
    const auto pending = feature.manager.GetExistingParamsByIndex(5);
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending.begin()->first, 2);
    EXPECT_EQ(pending.rbegin()->first, 3);

    feature.manager.Abandon(5);
    EXPECT_TRUE(feature.manager.GetExistingParamsByIndex(5).empty());
}

TEST(ParamsManagerTest, AFailedSeedDropsOnlyItsOwnIndex) {
    IndexedFeature feature;
    ASSERT_EQ(feature.Update(5, 1, 11), ResultCode::Success);
    // Changing the seed result between two writes of one batch leaves index 1 with a good copy
    // while index 2 fails. The half-made copy must go, or completing the batch would send a record
    // that was never seeded.
    feature.seedResult = ResultCode::DataNotLoaded;
    EXPECT_EQ(feature.Update(5, 2, 21), ResultCode::DataNotLoaded);
    EXPECT_FALSE(feature.manager.GetExistingParams(5, 2));
    EXPECT_TRUE(feature.manager.GetExistingParams(5, 1));

    // Unbatched, nothing is kept either way.
    EXPECT_EQ(feature.Update(std::nullopt, 3, 31), ResultCode::DataNotLoaded);
    EXPECT_TRUE(feature.sent.empty());
}

// ---- The batch contract of a parameter feature, on the wire ------------------

class ParamsBatchTest : public ::testing::Test {
protected:
    static constexpr std::uint8_t Address = 0x50;

    // The feature is added before the bed is initialised, and nothing is loaded yet, so a test can
    // choose to start with an empty cache.
    ParamsBatchTest() {
        feature_ = bed_.module.Add(std::make_shared<TestParamsDeviceFeature>(
            "alpha", "Alpha", TestParamsDeviceFeature::DefaultMessages,
            std::make_shared<Protocol::Qel::StandardQelCommand>()));
        bed_.Initialize();
    }

    // Fills the cache through a real request and reply. That request stays in the controller's
    // list, which is why the expected lists in tests that call this begin with Request().
    void Load() {
        bed_.controller.Expect(feature_->RequestPacket(Address)).Reply(feature_->GetPacket(Address, loaded_));
        ASSERT_EQ(feature_->LoadParams(2000ms), ResultCode::Success);
    }

    std::vector<std::string> Requests() const {
        std::vector<std::string> requests;
        for (const auto& request : bed_.controller.Requests()) {
            requests.push_back(ToHex(request));
        }
        return requests;
    }

    // The expected bytes come from the feature's own packet builder, so these tests prove which
    // record is sent and when, not how its fields are encoded.
    std::string SetOf(const TestParams& record) const { return ToHex(feature_->SetPacket(Address, record)); }
    std::string Request() const { return ToHex(feature_->RequestPacket(Address)); }

    const TestParams loaded_ = MakeTestParams(1, -3, true, 0.5f, "lab", 77);
    Testing::ScriptedModuleBed bed_{Address};
    std::shared_ptr<TestParamsDeviceFeature> feature_;
};

TEST_F(ParamsBatchTest, WritesOfOneBatchGoOutInOneSetWhenItCompletes) {
    Load();
    ASSERT_EQ(feature_->UpdateParams(TestParamsDeviceFeature::Mode, Integer(2), 7), ResultCode::Success);
    ASSERT_EQ(feature_->UpdateParams(TestParamsDeviceFeature::Offset, Integer(9), 7), ResultCode::Success);
    ASSERT_EQ(feature_->UpdateParams(TestParamsDeviceFeature::Offset, Integer(10), 7), ResultCode::Success);
    // An unknown field number is refused without harming the batch: the set sent below still
    // carries mode 2 and offset 10, the later of the two offsets.
    EXPECT_EQ(feature_->UpdateParams(99, Integer(1), 7), ResultCode::InvalidArgument);
    EXPECT_THAT(Requests(), ElementsAre(Request()));

    TestParams expected = loaded_;
    expected.mode = 2;
    expected.offset = 10;
    EXPECT_EQ(feature_->CompleteBatchUpdate(7), ResultCode::Success);
    EXPECT_THAT(Requests(), ElementsAre(Request(), SetOf(expected)));
    EXPECT_FALSE(feature_->GetParamsManager().GetExistingParams(7));

    // The batch is gone: completing it again sends nothing.
    EXPECT_EQ(feature_->CompleteBatchUpdate(7), ResultCode::Success);
    EXPECT_EQ(Requests().size(), 2u);
}

TEST_F(ParamsBatchTest, AnAbandonedOrUntouchedBatchSendsNothing) {
    Load();
    // Completing a batch that never had a write is a success, not an error, so a caller need not
    // know whether the feature was touched.
    EXPECT_EQ(feature_->CompleteBatchUpdate(3), ResultCode::Success);
    ASSERT_EQ(feature_->UpdateParams(TestParamsDeviceFeature::Mode, Integer(2), 7), ResultCode::Success);
    ASSERT_EQ(feature_->UpdateParams(TestParamsDeviceFeature::Offset, Integer(9), 7), ResultCode::Success);
    feature_->AbandonBatchUpdate(7);
    EXPECT_EQ(feature_->CompleteBatchUpdate(7), ResultCode::Success);
    EXPECT_THAT(Requests(), ElementsAre(Request()));
}

TEST_F(ParamsBatchTest, BatchesKeepSeparateCopiesSeededWhenFirstTouched) {
    Load();
    ASSERT_EQ(feature_->UpdateParams(TestParamsDeviceFeature::Mode, Integer(2), 7), ResultCode::Success);
    // The cache changes after batch 7 was seeded; batch 8 starts from it.
    TestParams changed = loaded_;
    // The serial number is not written by either batch, so it shows which cache state each copy
    // was seeded from.
    changed.serialNumber = 88;
    bed_.controller.Expect(feature_->RequestPacket(Address)).Reply(feature_->GetPacket(Address, changed));
    ASSERT_EQ(feature_->LoadParams(2000ms), ResultCode::Success);
    ASSERT_EQ(feature_->UpdateParams(TestParamsDeviceFeature::Offset, Integer(9), 8), ResultCode::Success);

    TestParams eight = changed;
    eight.offset = 9;
    EXPECT_EQ(feature_->CompleteBatchUpdate(8), ResultCode::Success);
    EXPECT_EQ(Requests().back(), SetOf(eight));
    EXPECT_TRUE(feature_->GetParamsManager().GetExistingParams(7));

    // Batch 7 still carries the serial number and offset from its seeding. A batch sends its whole
    // record, not just the fields written, so this later set also replaces the offset that batch 8
    // sent.
    TestParams seven = loaded_;
    seven.mode = 2;
    EXPECT_EQ(feature_->CompleteBatchUpdate(7), ResultCode::Success);
    EXPECT_EQ(Requests().back(), SetOf(seven));
}

TEST_F(ParamsBatchTest, ABatchWriteBeforeAnyLoadKeepsNoCopyAndTheSettingWriteLoadsAndRetries) {
    // With no cache there is nothing to seed from, so the direct write fails at once and sends no
    // request.
    EXPECT_EQ(feature_->UpdateParams(TestParamsDeviceFeature::Offset, Integer(9), 7), ResultCode::DataNotLoaded);
    EXPECT_FALSE(feature_->GetParamsManager().GetExistingParams(7));
    EXPECT_TRUE(Requests().empty());

    bed_.controller.Expect(feature_->RequestPacket(Address)).Reply(feature_->GetPacket(Address, loaded_));
    // The setting route meets the same empty cache, but loads the record and tries again, so the
    // write lands in batch 7 and goes out when that completes.
    EXPECT_EQ(feature_->SetSetting("alpha.offset", Integer(9), 7), ResultCode::Success);
    TestParams expected = loaded_;
    expected.offset = 9;
    EXPECT_EQ(feature_->CompleteBatchUpdate(7), ResultCode::Success);
    EXPECT_THAT(Requests(), ElementsAre(Request(), SetOf(expected)));
}

TEST_F(ParamsBatchTest, AnUnbatchedWriteSendsTheCacheWithTheOneFieldChanged) {
    Load();
    const ZORV_Value label = Testing::Text("new");
    ASSERT_EQ(feature_->UpdateParams(TestParamsDeviceFeature::Label, label, std::nullopt), ResultCode::Success);

    TestParams expected = loaded_;
    // The whole label is cleared first because both the packet and the byte compare below cover
    // the bytes after the text.
    std::memset(expected.label, 0, sizeof(expected.label));
    std::memcpy(expected.label, "new", 3);
    EXPECT_THAT(Requests(), ElementsAre(Request(), SetOf(expected)));
    // The record sent is now the cached one.
    TestParams cached;
    ASSERT_EQ(feature_->GetTestParams(&cached, 0ms), ResultCode::Success);
    EXPECT_EQ(std::memcmp(&cached, &expected, sizeof(expected)), 0);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
