/*
 * Checks what the root module shares and what it makes anew. The values given at construction come
 * back as the very same objects, status item stores and file streams are new on each request, and
 * the string utilities, unit provider and connected product factory exist once per process. The
 * getters for those three are static, so four threads call them at once without a module, and the
 * main thread compares the results after joining.
 */
#include "devices/di/devicerootmodule.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "devices/converters/unitprovider.h"
#include "support/logcapture.h"

namespace Corvelin::MotionControl::DI {
namespace {

TEST(DeviceRootModuleTest, HandsOutTheGivenValuesAsTheyAre) {
    auto info = std::make_shared<ZORV_DeviceInfo>();
    auto hardwareInfo = std::make_shared<ZORV_HardwareInfo>();
    hardwareInfo->serialNumber = 83000001;
    hardwareInfo->hardwareVersion = 4;
    auto log = std::make_shared<Testing::LogCapture>();
    const DeviceRootModule module({hardwareInfo, 0x102, info, nullptr, log});

    EXPECT_EQ(module.GetDeviceInfo(), info);
    EXPECT_EQ(module.GetHardwareInfo(), hardwareInfo);
    EXPECT_EQ(module.GetOperatingModes(), 0x102u);
    EXPECT_EQ(module.GetLogger(), log);
    EXPECT_EQ(module.GetFileSystem(), nullptr);
    const ZORV_HardwareInfo copy = module.CopyHardwareInfo();
    EXPECT_EQ(copy.serialNumber, 83000001u);
    EXPECT_EQ(copy.hardwareVersion, 4);

    // With no hardware info given, the copy is still a usable record, with serial number and
    // version zero.
    const DeviceRootModule empty({});
    const ZORV_HardwareInfo zero = empty.CopyHardwareInfo();
    EXPECT_EQ(zero.serialNumber, 0u);
    EXPECT_EQ(zero.hardwareVersion, 0);
}

TEST(DeviceRootModuleTest, MakesANewObjectPerRequestButOneProcessWideUnitProviderAndStringUtilities) {
    const DeviceRootModule module({});
    EXPECT_NE(module.CreateStatusItemStore(), nullptr);
    // Both results live until the comparison ends, so the second cannot reuse the address of a
    // freed first one.
    EXPECT_NE(module.CreateStatusItemStore(), module.CreateStatusItemStore());
    EXPECT_NE(module.CreateInFileStream(), module.CreateInFileStream());

    std::vector<std::shared_ptr<Utilities::IStringUtilities>> strings(4);
    std::vector<std::shared_ptr<Devices::IUnitProvider>> units(4);
    {
        std::vector<std::thread> threads;
        for (std::size_t index = 0; index < strings.size(); ++index) {
            // The index is captured by value because the loop goes on changing it. Each thread
            // writes just its own slot, so the vectors need no lock.
            threads.emplace_back([&, index] {
                strings[index] = DeviceRootModule::GetStringUtilities();
                units[index] = DeviceRootModule::GetUnitProvider();
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
    }
    for (std::size_t index = 0; index < strings.size(); ++index) {
        // Without this check, four null pointers would pass as one shared object.
        ASSERT_NE(strings[index], nullptr);
        EXPECT_EQ(strings[index], DeviceRootModule::GetStringUtilities());
        EXPECT_EQ(units[index], Devices::Converters::UnitProvider::GetSharedInstance());
    }
}

TEST(DeviceRootModuleTest, HandsOutOneConnectedProductFactoryPerProcess) {
    std::vector<Devices::ConnectedProducts::IConnectedProductFactory*> factories(4);
    {
        std::vector<std::thread> threads;
        for (std::size_t index = 0; index < factories.size(); ++index) {
            threads.emplace_back([&, index] { factories[index] = &DeviceRootModule::GetConnectedProductFactory(); });
        }
        // Joining makes the slots written by the threads visible to the checks below.
        for (auto& thread : threads) {
            thread.join();
        }
    }
    for (auto* factory : factories) {
        EXPECT_EQ(factory, &DeviceRootModule::GetConnectedProductFactory());
    }
    // Pins the size of the product list, so a change to the supported products must change this
    // number too.
    EXPECT_EQ(DeviceRootModule::GetConnectedProductFactory().GetQuorrXv4SupportedProducts().size(), 38u);
}

}  // namespace
}  // namespace Corvelin::MotionControl::DI
