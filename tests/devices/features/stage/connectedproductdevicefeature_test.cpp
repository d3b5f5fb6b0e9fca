/*
 * Checks how the connected product feature takes on a product record, passes its scaling to the
 * motor unit converter and tells its consumers. A new product is stored first, the converter is
 * set up next if there is one and the record has a distance factor, and the notification goes out
 * last, after the converter has succeeded. A record with the held name is accepted but changes
 * nothing, so tests that expect a change use a new name. The final test runs readers against a
 * setter, with a consumer that reads the product back from another thread while it is being
 * notified.
 */
#include "devices/features/stage/connectedproductdevicefeature.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/connectedproductinfo.h"
#include "support/notificationrecorder.h"
#include "support/recordingmotorunitconverter.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using ConnectedProducts::ConnectedProduct;
using namespace std::chrono_literals;

constexpr ZORV_NotificationId ProductChanged = ZORV_NotificationId_ConnectedProductChanged;

// The third and fourth arguments are derived from distance, so records with different distances
// differ there too: 1000 gives 53680 and about 11, while 0 makes them both 0.
ZORV_ConnectedProductInfo MakeInfo(const char* name, double distance, double maxPosition = 25) {
    return Testing::MakeConnectedProductInfo(name, distance, distance * 53.68, distance / 90.9, maxPosition);
}

class ConnectedProductDeviceFeatureTest : public testing::Test {
protected:
    ConnectedProductDeviceFeatureTest() {
        feature_.Initialize(&converter_);
        feature_.RegisterNotificationConsumer(&notifications_);
    }
    // The feature holds a plain pointer to the recorder, so the registration is withdrawn while
    // both still exist.
    ~ConnectedProductDeviceFeatureTest() override { feature_.UnregisterNotificationConsumer(&notifications_); }

    std::string Name() {
        std::string name;
        EXPECT_EQ(feature_.GetConnectedProductName(name), ResultCode::Success);
        return name;
    }

    // feature_ is declared last and so destroyed first, which keeps the converter and the recorder
    // alive for as long as it points to them.
    Testing::RecordingMotorUnitConverter converter_;
    Testing::NotificationRecorder notifications_;
    ConnectedProductDeviceFeature feature_;
};

TEST_F(ConnectedProductDeviceFeatureTest, GettersAnswerNotSetBeforeAProduct) {
    ZORV_ConnectedProductInfo info{};
    // The text survives both refused calls, which shows that a getter leaves its output alone when
    // it fails.
    std::string text = "untouched";
    EXPECT_FALSE(feature_.IsConnectedProductSet());
    EXPECT_FALSE(feature_.HasSettings());
    EXPECT_EQ(feature_.GetConnectedProductInfo(info), ResultCode::ConnectedProductNotSet);
    EXPECT_EQ(feature_.GetConnectedProductName(text), ResultCode::ConnectedProductNotSet);
    EXPECT_EQ(feature_.GetConnectedProductSettings(text), ResultCode::ConnectedProductNotSet);
    EXPECT_EQ(text, "untouched");
}

TEST_F(ConnectedProductDeviceFeatureTest, ANewProductSetsUpTheConvertersThenTellsConsumers) {
    const ZORV_ConnectedProductInfo info = MakeInfo("VELMOG", 409600);
    ASSERT_EQ(feature_.SetConnectedProduct(ConnectedProduct(info, std::string(R"({"jog.mode": 2})"), 176)),
              ResultCode::Success);

    ASSERT_EQ(converter_.Calls().size(), 1u);
    // The record's distance factor arrives at the converter unscaled.
    EXPECT_EQ(converter_.Calls()[0].distanceFactor, 409600);
    ASSERT_EQ(notifications_.Entries().size(), 1u);
    EXPECT_EQ(notifications_.Entries()[0].id, ProductChanged);
    EXPECT_EQ(notifications_.Entries()[0].param1, 0u);
    EXPECT_EQ(notifications_.Entries()[0].param2, 0u);

    EXPECT_TRUE(feature_.IsConnectedProductSet());
    ZORV_ConnectedProductInfo read{};
    ASSERT_EQ(feature_.GetConnectedProductInfo(read), ResultCode::Success);
    // Compares the whole record byte by byte, so a field dropped or altered on the way in or out
    // would show.
    EXPECT_EQ(std::memcmp(&read, &info, sizeof(info)), 0);
    EXPECT_EQ(Name(), "VELMOG");
    EXPECT_TRUE(feature_.HasSettings());
    std::string settings;
    EXPECT_EQ(feature_.GetConnectedProductSettings(settings), ResultCode::Success);
    EXPECT_EQ(settings, R"({"jog.mode": 2})");

    // A product without settings leaves the caller's text alone.
    ASSERT_EQ(feature_.SetConnectedProductInfo(MakeInfo("Custom", 1000)), ResultCode::Success);
    EXPECT_FALSE(feature_.HasSettings());
    settings = "untouched";
    // The call returns Success without writing, so a caller needs HasSettings to tell missing
    // settings from a text it already had.
    EXPECT_EQ(feature_.GetConnectedProductSettings(settings), ResultCode::Success);
    EXPECT_EQ(settings, "untouched");
    // A different name counts as a new product, so the converter is set up again and a second
    // notification follows.
    EXPECT_EQ(converter_.Calls().size(), 2u);
    EXPECT_EQ(notifications_.Count(ProductChanged), 2u);
}

TEST_F(ConnectedProductDeviceFeatureTest, AProductNamedLikeTheHeldOneChangesNothing) {
    ASSERT_EQ(feature_.SetConnectedProductInfo(MakeInfo("VELMOG", 409600, 25)), ResultCode::Success);
    // Forgets the notification of the first product, so what is recorded from here on belongs to
    // the second call.
    notifications_.Clear();

    // Same name, every other field different: still the held product.
    EXPECT_EQ(feature_.SetConnectedProduct(ConnectedProduct(MakeInfo("VELMOG", 7, 99), std::string("{}"), 1)),
              ResultCode::Success);
    // The count is still that of the first product: the call returns Success before it reaches the
    // converter. Changed values under an unchanged name are therefore not taken over, settings
    // included.
    EXPECT_EQ(converter_.Calls().size(), 1u);
    EXPECT_TRUE(notifications_.Entries().empty());
    ZORV_ConnectedProductInfo read{};
    ASSERT_EQ(feature_.GetConnectedProductInfo(read), ResultCode::Success);
    EXPECT_EQ(+read.maxPosition, 25);  // a copy: the packed field is unaligned
    EXPECT_FALSE(feature_.HasSettings());

    // The comparison is exact.
    EXPECT_EQ(feature_.SetConnectedProductInfo(MakeInfo("velmog", 409600)), ResultCode::Success);
    EXPECT_EQ(notifications_.Count(ProductChanged), 1u);
}

TEST_F(ConnectedProductDeviceFeatureTest, AnApplicationRecordNeedsANameAndIsReadNoFurtherThanItsField) {
    ASSERT_EQ(feature_.SetConnectedProductInfo(MakeInfo("VELMOG", 409600)), ResultCode::Success);
    notifications_.Clear();

    ZORV_ConnectedProductInfo unnamed = MakeInfo("", 409600);
    std::strcpy(unnamed.name + 1, "hidden");  // only the first byte decides
    // The name is checked before anything is stored, so the held product, the converter and the
    // consumers are untouched.
    EXPECT_EQ(feature_.SetConnectedProductInfo(unnamed), ResultCode::InvalidArgument);
    EXPECT_EQ(Name(), "VELMOG");
    EXPECT_EQ(converter_.Calls().size(), 1u);
    EXPECT_TRUE(notifications_.Entries().empty());

    ZORV_ConnectedProductInfo full = MakeInfo("", 409600);
    // Fills the field to its last byte and leaves no terminator. Reading the name has to stop at
    // the field's size, which gives 80 characters, and not run on into the next member.
    std::memset(full.name, 'F', sizeof(full.name));
    EXPECT_EQ(feature_.SetConnectedProductInfo(full), ResultCode::Success);
    EXPECT_EQ(Name(), std::string(80, 'F'));

    // With no product held there is no name to compare with, so this refusal rests on the record
    // alone.
    ConnectedProductDeviceFeature fresh;
    EXPECT_EQ(fresh.SetConnectedProductInfo(unnamed), ResultCode::InvalidArgument);
    EXPECT_FALSE(fresh.IsConnectedProductSet());
}

TEST_F(ConnectedProductDeviceFeatureTest, RefusedConvertersReturnTheirCodeKeepTheProductAndTellNoOne) {
    // The recorder still notes each call made to it but now answers Fail, which the setter passes
    // on.
    converter_.SetResult(ResultCode::Fail);
    EXPECT_EQ(feature_.SetConnectedProductInfo(MakeInfo("NoUnits", 409600)), ResultCode::Fail);
    // The product is stored before the converter is asked, so it stays in place although the call
    // returned Fail; what is left out is the notification.
    EXPECT_TRUE(feature_.IsConnectedProductSet());
    EXPECT_EQ(Name(), "NoUnits");
    EXPECT_EQ(notifications_.Count(ProductChanged), 0u);

    // A product without a distance factor never reaches the converter.
    EXPECT_EQ(feature_.SetConnectedProductInfo(MakeInfo("Shutter", 0)), ResultCode::Success);
    EXPECT_EQ(converter_.Calls().size(), 1u);
    EXPECT_EQ(notifications_.Count(ProductChanged), 1u);
}

TEST_F(ConnectedProductDeviceFeatureTest, WithoutAConverterTheChangeIsStillTold) {
    ConnectedProductDeviceFeature feature;
    // A null converter is accepted; setting a product then skips the conversion step and goes
    // straight to the notification.
    feature.Initialize(nullptr);
    Testing::NotificationRecorder recorder;
    feature.RegisterNotificationConsumer(&recorder);
    EXPECT_EQ(feature.SetConnectedProductInfo(MakeInfo("PZ", 409600)), ResultCode::Success);
    EXPECT_EQ(recorder.Count(ProductChanged), 1u);

    feature.UnregisterNotificationConsumer(&recorder);
    // The name has to differ from the held one; a repeated PZ would notify nobody, registered or
    // not, and prove nothing.
    EXPECT_EQ(feature.SetConnectedProductInfo(MakeInfo("PZ2", 409600)), ResultCode::Success);
    EXPECT_EQ(recorder.Count(ProductChanged), 1u);
}

// Reads the product back from another thread while it is being told of the
// change, as an application callback may; a lock held across the
// notification would stall the read.
class ReadBackConsumer : public Testing::NotificationRecorder {
public:
    explicit ReadBackConsumer(ConnectedProductDeviceFeature& feature) : feature_(feature) {}

    // Starts a thread that reads the record and the name, waits for it with a time limit, and
    // notes the name, or a marker if the read failed or stalled. The concurrency test later
    // compares these entries with the order of changes.
    void ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override {
        NotificationRecorder::ConsumeNotification(id, param1, param2);
        // Shared between this call and the reader, because a reader that stalls is detached and
        // may set its value after this call has returned.
        auto promise = std::make_shared<std::promise<std::string>>();
        std::future<std::string> name = promise->get_future();
        std::thread reader([this, promise] {
            std::string text;
            ZORV_ConnectedProductInfo info{};
            const bool read = feature_.GetConnectedProductInfo(info) == ResultCode::Success &&
                              feature_.GetConnectedProductName(text) == ResultCode::Success;
            promise->set_value(read ? text : "unreadable");
        });
        // The limit turns a deadlock into a recorded entry, which fails the name check at the end
        // instead of hanging the test run.
        if (name.wait_for(60s) != std::future_status::ready) {
            // Destroying a std::thread that is still joinable terminates the process, so a stalled
            // reader has to be let go first.
            reader.detach();
            Record("stalled");
            return;
        }
        reader.join();
        Record(name.get());
    }

    // Returns a copy taken under the lock, so the caller can go through it without holding the
    // mutex.
    std::vector<std::string> ReadNames() const {
        const std::lock_guard lock(mutex_);
        return names_;
    }

private:
    // Called on whichever thread delivers the notification, hence the lock around names_.
    void Record(std::string name) {
        const std::lock_guard lock(mutex_);
        names_.push_back(std::move(name));
    }

    ConnectedProductDeviceFeature& feature_;
    // Mutable so that the const ReadNames can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> names_;
};

TEST(ConnectedProductDeviceFeatureConcurrencyTest, ReadersSeeWholeProductsWhileASetterReplacesThem) {
    Testing::RecordingMotorUnitConverter converter;
    ConnectedProductDeviceFeature feature;
    feature.Initialize(&converter);
    ReadBackConsumer consumer(feature);
    feature.RegisterNotificationConsumer(&consumer);

    // Two products whose every part tells them apart, settings long enough to
    // live on the heap.
    const ConnectedProduct a(MakeInfo("Stage A", 1000, 10), std::string(200, 'a'), 1);
    const ConnectedProduct b(MakeInfo("Stage B", 2000, 20), std::string(300, 'b'), 2);
    // Set before the readers start, so an answer of not set counts as a fault in their loop. It is
    // also the extra one in the totals of Changes + 1 below.
    ASSERT_EQ(feature.SetConnectedProduct(a), ResultCode::Success);

    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int index = 0; index < 3; ++index) {
        readers.emplace_back([&] {
            while (!done.load()) {
                ZORV_ConnectedProductInfo info{};
                std::string name;
                std::string settings;
                // These are four separate calls, and the setter may replace the product between
                // any two of them. They have to succeed each time but need not describe the same
                // product.
                if (!feature.IsConnectedProductSet() || feature.GetConnectedProductInfo(info) != ResultCode::Success ||
                    feature.GetConnectedProductName(name) != ResultCode::Success ||
                    feature.GetConnectedProductSettings(settings) != ResultCode::Success) {
                    ++torn;
                    continue;
                }
                const bool isA = std::strcmp(info.name, "Stage A") == 0 && info.distanceScaleFactor == 1000 &&
                                 info.maxPosition == 10;
                const bool isB = std::strcmp(info.name, "Stage B") == 0 && info.distanceScaleFactor == 2000 &&
                                 info.maxPosition == 20;
                const bool settingsWhole = settings == std::string(200, 'a') || settings == std::string(300, 'b');
                // Each answer is therefore checked on its own: the record must be wholly A or
                // wholly B, and the name and the settings must each belong to one of them.
                // Requiring them to match each other would fail on correct behaviour.
                if (!(isA || isB) || (name != "Stage A" && name != "Stage B") || !settingsWhole) {
                    ++torn;
                }
            }
        });
    }
    constexpr int Changes = 400;
    std::thread setter([&] {
        for (int change = 0; change < Changes; ++change) {
            // Starts with b because a is already held, then alternates, so no call repeats the
            // held name. A repeat would be ignored and the totals below would fall short.
            const ResultCode result = feature.SetConnectedProduct(change % 2 == 0 ? b : a);
            if (result != ResultCode::Success) {
                // A failed set is counted together with the torn reads, so one check at the end
                // covers both.
                ++torn;
            }
        }
    });
    setter.join();
    // The readers run until the setter has finished, so they overlap the whole series of changes;
    // the flag has to be set before they are joined.
    done = true;
    for (std::thread& reader : readers) {
        reader.join();
    }
    feature.UnregisterNotificationConsumer(&consumer);

    EXPECT_EQ(torn.load(), 0);
    // 400 changes and the first product make 401 converter calls; the consumer must have recorded
    // as many names.
    EXPECT_EQ(converter.Calls().size(), static_cast<std::size_t>(Changes) + 1);
    const std::vector<std::string> names = consumer.ReadNames();
    ASSERT_EQ(names.size(), static_cast<std::size_t>(Changes) + 1);
    // The one setter's change is what a consumer reads back while told.
    EXPECT_EQ(names[0], "Stage A");
    for (std::size_t at = 1; at < names.size(); ++at) {
        // Change 0 sets b and is entry 1, so odd entries are Stage B and even ones Stage A. A
        // marker for a stalled or failed read matches neither.
        ASSERT_EQ(names[at], at % 2 == 1 ? "Stage B" : "Stage A") << "change " << at;
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
