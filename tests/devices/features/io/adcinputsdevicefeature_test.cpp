/*
 * Checks that analog input readings are requested, size-checked, cached and announced when they
 * change, and that the cache holds up under concurrent use. Replies arrive either through the
 * scripted controller or by calling ProcessQelMessage directly, and zero-timeout gets then read
 * what was stored. The second test runs one storing thread against two readers.
 */
#include "devices/features/io/adcinputsdevicefeature.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/featurebed.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;

// The bed supplies the command, and the lambda builds the feature around it.
Testing::FeatureBed<AdcInputsDeviceFeature> MakeBed() {
    return Testing::FeatureBed<AdcInputsDeviceFeature>(
        [](auto command) { return std::make_shared<AdcInputsDeviceFeature>(FirmwareVersion(), command); });
}

TEST(AdcInputsDeviceFeatureTest, TheRequestNamesNoChannelAndOnlyChangedReadingsAreAnnounced) {
    auto f = MakeBed();
    ZORV_AdcInputs inputs{};
    EXPECT_EQ(f.feature->GetAdcInputs(&inputs, 0ms), ResultCode::DataNotLoaded);
    EXPECT_TRUE(f.bed.controller.Requests().empty());

    // Replies of 8 and 12 bytes are logged and not stored.
    f.bed.controller.Expect("2B 04 00 00 50 01")
        .Reply("2C 04 02 00 81 50 01 00")
        .Reply("2C 04 06 00 81 50 01 00 02 00 03 00")
        .Reply("2C 04 04 00 81 50 01 02 03 04");
    // The wait passes over the two replies of the wrong size and ends with the 10-byte one.
    ASSERT_EQ(f.feature->GetAdcInputs(nullptr, 1000ms), ResultCode::Success);
    for (const int size : {8, 12}) {
        EXPECT_TRUE(f.bed.log->WaitFor("Received HCMSG_MOT_GET_ADCINPUTS packet with unexpected size (" +
                                           std::to_string(size) + " bytes, expected 10). The packet was ignored.",
                                       60s));
    }
    ASSERT_EQ(f.feature->GetAdcInputs(&inputs, 0ms), ResultCode::Success);
    // Each input is a 16-bit word, low byte first, so 01 02 reads as 0x0201.
    EXPECT_EQ(inputs.adcInput1, 0x0201);
    EXPECT_EQ(inputs.adcInput2, 0x0403);

    const std::vector<std::byte> same = Testing::Hex("2C 04 04 00 81 50 01 02 03 04");
    // A repeated reading still counts as handled, though it announces nothing.
    EXPECT_TRUE(f.feature->ProcessQelMessage(0x042C, same));
    EXPECT_TRUE(f.feature->ProcessQelMessage(0x042C, Testing::Hex("2C 04 04 00 81 50 01 02 03 05")));
    // One for the first reading stored and one for the last byte changing from 04 to 05.
    EXPECT_EQ(f.notifications.Count(54), 2u);
    EXPECT_TRUE(f.Met()) << f.bed.controller.Describe();
}

// The reader thread stores while application threads read: run under the
// sanitizers to catch an unguarded cache or a torn record.
TEST(AdcInputsDeviceFeatureTest, AStorerAndReadersShareTheCacheSafely) {
    auto f = MakeBed();
    // Both inputs are equal within each packet, so a record mixed from the two packets shows up as
    // unequal inputs.
    const std::vector<std::byte> low = Testing::Hex("2C 04 04 00 81 50 00 00 00 00");
    const std::vector<std::byte> high = Testing::Hex("2C 04 04 00 81 50 FF FF FF FF");
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread storer([&] {
        for (int i = 0; i < 2000; ++i) {
            f.feature->ProcessQelMessage(0x042C, i % 2 == 0 ? low : high);
        }
        done = true;
    });
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r) {
        readers.emplace_back([&] {
            while (!done) {
                ZORV_AdcInputs inputs{};
                // Until the first store the get does not succeed, and such reads are skipped.
                if (f.feature->GetAdcInputs(&inputs, 0ms) == ResultCode::Success &&
                    inputs.adcInput1 != inputs.adcInput2) {
                    ++torn;
                }
            }
        });
    }
    // The storer sets done as it finishes, which lets the readers leave their loops.
    storer.join();
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(torn, 0);
    // Low and high alternate, so each of the 2000 stores changes the reading and is announced.
    EXPECT_EQ(f.notifications.Count(54), 2000u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
