/*
 * Runs QelDeviceFactory against tables of creation functions made by the tests, and checks which
 * function is called, what its module hands over, which result code comes back and what gets
 * logged. A creation function builds a TestDevice from the module; the factory then returns it,
 * and the test reads the device's state and the journal, which records the steps a device runs.
 * The fixture inherits the log, stream and journal that the tests share with the factory and the
 * devices. Two tests also use the factory without a table, to reach the library's own products.
 */
#include "devices/qeldevicefactory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "devices/converters/unitprovider.h"
#include "devices/products/qelanonymous.h"
#include "filesystem/filesystemmanager.h"
#include "support/scripteddevicebed.h"
#include "support/testdevice.h"

namespace Corvelin::MotionControl::Devices {
namespace {

using Testing::TestDevice;
using Testing::TestDeviceOptions;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds zeroed device information with only the type and identifier set. snprintf cuts an
// identifier that is too long and still ends it with a zero byte, so this helper can't fill the
// field to its last byte; the identifier test writes the bytes itself for that.
std::shared_ptr<ZORV_DeviceInfo> MakeInfo(ZORV_DeviceType type, const char* identifier = "83000001") {
    auto info = std::make_shared<ZORV_DeviceInfo>();
    info->deviceType = type;
    std::snprintf(info->device, sizeof(info->device), "%s", identifier);
    return info;
}

// What a creation function saw of its module.
struct Seen {
    std::shared_ptr<ZORV_DeviceInfo> deviceInfo;
    // Starts at a value no test expects, so a creation function that never ran can't pass a check
    // on the modes.
    ZORV_OperatingMode modes = 0xFFFFFFFF;
    std::shared_ptr<ZORV_HardwareInfo> hardwareInfo;
    std::shared_ptr<Logging::IAddTextToLog> logger;
    std::shared_ptr<FileSystem::IFileSystem> fileSystem;
    std::shared_ptr<Features::IStatusItemStore> statusItemStore;
    // A plain counter without a lock: use this record only where devices are created on one
    // thread. The threaded test brings its own creation function and mutex.
    int calls = 0;
};

class QelDeviceFactoryTest : public ::testing::Test, protected Testing::ScriptedDeviceBed {
protected:
    // A creation function that builds a TestDevice the way a product's does
    // (device information, shared unit provider, modes from the module) and
    // records what it was given.
    DI::DeviceCreationFunction TestDeviceRow(const std::shared_ptr<Seen>& seen) const {
        // The local copy lets the lambda hold the journal by value. Naming the member inside the
        // lambda would capture the fixture pointer instead.
        auto sharedJournal = journal;
        return [seen, sharedJournal](const DI::DeviceRootModule& module) -> std::shared_ptr<IQelDevice> {
            ++seen->calls;
            seen->deviceInfo = module.GetDeviceInfo();
            seen->modes = module.GetOperatingModes();
            seen->hardwareInfo = module.GetHardwareInfo();
            seen->logger = module.GetLogger();
            seen->fileSystem = module.GetFileSystem();
            seen->statusItemStore = module.CreateStatusItemStore();
            TestDeviceOptions options;
            options.deviceInfo = module.GetDeviceInfo();
            options.unitProvider = DI::DeviceRootModule::GetUnitProvider();
            options.modes = module.GetOperatingModes();
            options.hardwareInfo = module.GetHardwareInfo();
            options.journal = sharedJournal;
            return std::make_shared<TestDevice>(options);
        };
    }

    // Creates with fixed arguments for tests that only vary the device information: address 0x50,
    // modes 0x100 and no hardware information. The result is passed through by reference, so its
    // value before the call is the caller's choice.
    std::shared_ptr<IQelDevice> Create(QelDeviceFactory& factory, std::shared_ptr<ZORV_DeviceInfo> info,
                                       ResultCode& result) {
        return factory.Create(std::move(info), std::byte{0x50}, stream, stream, 0x100, nullptr, result);
    }
};

TEST_F(QelDeviceFactoryTest, BuildsTheRowOfTheDeviceTypeNamesItAndInitialisesItWithoutConnecting) {
    auto seen = std::make_shared<Seen>();
    DI::DeviceProducts products;
    products.byDeviceType[24] = TestDeviceRow(seen);
    const auto fileSystem = std::make_shared<FileSystem::FileSystemManager>(nullptr);
    QelDeviceFactory factory(log, fileSystem, products);
    const auto info = MakeInfo(24);
    const auto hardwareInfo = std::make_shared<ZORV_HardwareInfo>();

    // Starts as an error so that Success can only come from the factory. Tests that expect a
    // failure start from Success for the same reason.
    ResultCode result = ResultCode::InternalError;
    // Calls the factory directly because the fixture's helper always passes null hardware
    // information, and this test checks that the pointer reaches the module.
    const auto device = factory.Create(info, std::byte{0x50}, stream, stream, 0x100, hardwareInfo, result);
    ASSERT_EQ(result, ResultCode::Success);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(seen->calls, 1);
    EXPECT_EQ(seen->deviceInfo, info);
    EXPECT_EQ(seen->modes, 0x100u);
    EXPECT_EQ(seen->hardwareInfo, hardwareInfo);
    EXPECT_EQ(seen->logger, log);
    EXPECT_EQ(seen->fileSystem, fileSystem);

    EXPECT_EQ(device->GetUniqueId(), std::optional<std::string>("83000001"));
    EXPECT_EQ(device->GetDeviceInfo(), info);
    std::byte address{};
    ASSERT_TRUE(device->GetRemoteAddress(address));
    EXPECT_EQ(address, std::byte{0x50});
    EXPECT_EQ(device->GetDataStream(), stream);
    EXPECT_EQ(std::dynamic_pointer_cast<TestDevice>(device)->StoredModes(), 0x100u);
    EXPECT_THAT(journal->Entries(), IsEmpty()) << "no connect step runs";
}

// With no table given, the factory falls back on the library's own products, where type 23 yields
// a QelAnonymous. An empty identifier still counts as one: the unique id is an optional holding
// "", unlike the discovery probe, which has no device information and returns nullopt.
TEST_F(QelDeviceFactoryTest, BuildsTheAnonymousDeviceForDeviceType23) {
    QelDeviceFactory factory(log, nullptr);
    ResultCode result = ResultCode::InternalError;
    const auto device = factory.Create(MakeInfo(23, ""), std::nullopt, stream, stream, ZORV_OperatingMode_Expert,
                                       nullptr, result);
    EXPECT_EQ(result, ResultCode::Success);
    ASSERT_NE(std::dynamic_pointer_cast<Products::QelAnonymous>(device), nullptr);
    EXPECT_EQ(device->GetUniqueId(), std::optional<std::string>(""));
    std::byte channel{0x7F};
    EXPECT_FALSE(device->GetRemoteChannel(channel));
    EXPECT_EQ(device->SetOperatingModes(ZORV_OperatingMode_Expert), ResultCode::Success);
    EXPECT_THAT(journal->Entries(), IsEmpty()) << "no connect step, nothing published";
}

TEST_F(QelDeviceFactoryTest, RefusesWhatItCannotBuild) {
    auto seen = std::make_shared<Seen>();
    DI::DeviceProducts products;
    // These two types get working rows on purpose. The call count of 0 at the end then proves that
    // they are refused by type, before the table is used.
    for (ZORV_DeviceType type : {10u, 28u}) {
        products.byDeviceType[type] = TestDeviceRow(seen);
    }
    products.byDeviceType[5] = [](const DI::DeviceRootModule&) { return std::shared_ptr<IQelDevice>(); };
    products.byDeviceType[6] = nullptr;
    QelDeviceFactory factory(log, nullptr, products);

    // Two kinds of refusal are kept apart: DeviceNotSupported for a type that is ruled out
    // whatever the table holds, and Fail for missing information or for a type whose row is
    // absent, empty or returns null.
    struct Case {
        std::shared_ptr<ZORV_DeviceInfo> info;
        ResultCode expected;
    };
    const std::vector<Case> cases{
        {nullptr, ResultCode::Fail},
        {MakeInfo(10), ResultCode::DeviceNotSupported},
        {MakeInfo(28), ResultCode::DeviceNotSupported},
        {MakeInfo(0xFFFFFFFF), ResultCode::DeviceNotSupported},
        {MakeInfo(7), ResultCode::Fail},  // no row yet
        {MakeInfo(5), ResultCode::Fail},  // the row gives nothing
        {MakeInfo(6), ResultCode::Fail},  // an empty row
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.info ? static_cast<int>(each.info->deviceType) : -1);
        ResultCode result = ResultCode::Success;
        EXPECT_EQ(Create(factory, each.info, result), nullptr);
        EXPECT_EQ(result, each.expected);
    }
    EXPECT_EQ(seen->calls, 0) << "unsupported types build nothing";
    // Exceptions are logged as errors, so an empty log also shows that the empty row and the null
    // device end in Fail without passing through the exception handling.
    EXPECT_THAT(log->Entries(), IsEmpty());

    // The library's own table answers the same for what no product takes.
    QelDeviceFactory library(log, nullptr);
    ResultCode result = ResultCode::Success;
    EXPECT_EQ(Create(library, MakeInfo(10), result), nullptr);
    EXPECT_EQ(result, ResultCode::DeviceNotSupported);
    EXPECT_EQ(Create(library, nullptr, result), nullptr);
    EXPECT_EQ(result, ResultCode::Fail);
}

TEST_F(QelDeviceFactoryTest, TurnsExceptionsIntoResultsAndLogsThem) {
    DI::DeviceProducts products;
    products.byDeviceType[1] = [](const DI::DeviceRootModule&) -> std::shared_ptr<IQelDevice> {
        throw std::bad_alloc();
    };
    products.byDeviceType[2] = [](const DI::DeviceRootModule&) -> std::shared_ptr<IQelDevice> {
        throw std::runtime_error("no parts");
    };
    // An int has no what(), so the log text falls back to "unknown exception".
    products.byDeviceType[3] = [](const DI::DeviceRootModule&) -> std::shared_ptr<IQelDevice> { throw 42; };
    // A thread the system refused, as std::thread throws it.
    products.byDeviceType[4] = [](const DI::DeviceRootModule&) -> std::shared_ptr<IQelDevice> {
        // Reported as AllocationError, not as the Fail that other exceptions get, because the
        // system ran out of a resource. Its what() joins the given text and the system's message,
        // which gives "thread: Resource temporarily unavailable" in the log.
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread");
    };
    products.discoveryDevice = [](const DI::DeviceRootModule&) -> std::shared_ptr<IQelDevice> {
        throw std::bad_alloc();
    };
    QelDeviceFactory factory(log, nullptr, products);

    ResultCode result = ResultCode::Success;
    EXPECT_EQ(Create(factory, MakeInfo(1), result), nullptr);
    EXPECT_EQ(result, ResultCode::AllocationError);
    EXPECT_EQ(Create(factory, MakeInfo(2), result), nullptr);
    EXPECT_EQ(result, ResultCode::Fail);
    EXPECT_EQ(Create(factory, MakeInfo(3), result), nullptr);
    EXPECT_EQ(result, ResultCode::Fail);
    EXPECT_EQ(Create(factory, MakeInfo(4), result), nullptr);
    EXPECT_EQ(result, ResultCode::AllocationError);
    EXPECT_EQ(factory.CreateDiscoveryDevice(stream, stream, result), nullptr);
    EXPECT_EQ(result, ResultCode::AllocationError);

    // Only error entries are gathered, so entries of other levels don't matter. The match below is
    // exact in count and order: one error for each failed call, in the order of the calls.
    std::vector<std::string> errors;
    for (const auto& entry : log->Entries()) {
        if (entry.level == Logging::LogLevel::Error) {
            errors.push_back(entry.text);
        }
    }
    EXPECT_THAT(errors, ElementsAre("Unable to create device of type 1: std::bad_alloc",
                                    "Unable to create device of type 2: no parts",
                                    "Unable to create device of type 3: unknown exception",
                                    "Unable to create device of type 4: thread: Resource temporarily unavailable",
                                    "Unable to create discovery device: std::bad_alloc"));
}

TEST_F(QelDeviceFactoryTest, TakesTheIdentifierUpToItsFirstZeroByteAndNoFurtherThanItsField) {
    ZORV_DeviceInfo info{};
    // Copies 13 bytes: eight digits, the zero byte and "junk". The identifier must stop at the
    // zero and ignore what follows it.
    std::memcpy(info.device, "12345678\0junk", 13);
    EXPECT_EQ(QelDeviceFactory::GetDeviceIdentifier(info), "12345678");
    // All 64 bytes are now non-zero, so only the size of the field can end the identifier. The
    // transport field is filled as well, so that reading on into it would show up as extra
    // characters.
    std::memset(info.device, '7', sizeof(info.device));
    std::memset(info.transport, 'x', sizeof(info.transport));
    EXPECT_EQ(QelDeviceFactory::GetDeviceIdentifier(info), std::string(64, '7'));
}

TEST_F(QelDeviceFactoryTest, BuildsTheDiscoveryProbeToDisconnectAtItsFinalCloseOnly) {
    auto seen = std::make_shared<Seen>();
    DI::DeviceProducts products;
    products.discoveryDevice = TestDeviceRow(seen);
    QelDeviceFactory factory(log, nullptr, products);

    ResultCode result = ResultCode::InternalError;
    const auto probe = factory.CreateDiscoveryDevice(stream, stream, result);
    ASSERT_EQ(result, ResultCode::Success);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(seen->modes, static_cast<ZORV_OperatingMode>(ZORV_OperatingMode_Expert));
    // The probe's module carries none of these, not even the log that the factory itself was
    // given.
    EXPECT_EQ(seen->deviceInfo, nullptr);
    EXPECT_EQ(seen->hardwareInfo, nullptr);
    EXPECT_EQ(seen->logger, nullptr);
    EXPECT_EQ(seen->fileSystem, nullptr);

    // The creation function was handed Expert, yet the device ends with 0x3D0004: the factory sets
    // these modes after the build, which is the one step the journal shows.
    EXPECT_EQ(std::dynamic_pointer_cast<TestDevice>(probe)->StoredModes(), 0x3D0004u);
    EXPECT_EQ(probe->GetUniqueId(), std::nullopt);
    std::byte address{};
    EXPECT_FALSE(probe->GetRemoteAddress(address));
    EXPECT_EQ(probe->GetDataStream(), stream);
    // Connected with every step off: nothing on the wire.
    EXPECT_THAT(journal->Entries(), ElementsAre("SetStatusMode 0x3D0004"));

    // An empty table has no discovery function. The result still holds Success from the call
    // above, so Fail has to be written by this one.
    QelDeviceFactory withoutProbe(log, nullptr, DI::DeviceProducts());
    EXPECT_EQ(withoutProbe.CreateDiscoveryDevice(stream, stream, result), nullptr);
    EXPECT_EQ(result, ResultCode::Fail);
}

TEST_F(QelDeviceFactoryTest, DevicesShareOneUnitProviderButNothingElse) {
    std::mutex mutex;
    // Keeps every store alive until the comparison. A released store's address could be reused,
    // and two different stores would then look the same.
    std::vector<std::shared_ptr<Features::IStatusItemStore>> stores;
    DI::DeviceProducts products;
    products.byDeviceType[24] = [&](const DI::DeviceRootModule& module) -> std::shared_ptr<IQelDevice> {
        {
            // Creation functions run on several threads at once, and push_back is not safe without
            // a lock. Stores arrive in the order the threads get here, so stores[index] need not
            // belong to devices[index].
            std::lock_guard lock(mutex);
            stores.push_back(module.CreateStatusItemStore());
        }
        TestDeviceOptions options;
        options.deviceInfo = module.GetDeviceInfo();
        options.unitProvider = DI::DeviceRootModule::GetUnitProvider();
        return std::make_shared<TestDevice>(options);
    };
    QelDeviceFactory factory(log, nullptr, products);

    // Several threads at once, as discovery calls it.
    constexpr std::size_t Count = 6;
    // Sized before the threads start, so each thread writes only its own element and nothing is
    // reallocated; no lock is needed.
    std::vector<std::shared_ptr<IQelDevice>> devices(Count);
    std::vector<ResultCode> results(Count, ResultCode::InternalError);
    {
        std::vector<std::thread> threads;
        for (std::size_t index = 0; index < Count; ++index) {
            // The index is captured by value because the loop changes it while the threads run.
            threads.emplace_back([&, index] { devices[index] = Create(factory, MakeInfo(24), results[index]); });
        }
        // Joining makes the results visible to this thread, and destroying a thread that is still
        // joinable would end the program.
        for (auto& thread : threads) {
            thread.join();
        }
    }

    const auto shared = Converters::UnitProvider::GetSharedInstance();
    ASSERT_EQ(stores.size(), Count);
    for (std::size_t index = 0; index < Count; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(results[index], ResultCode::Success);
        ASSERT_NE(devices[index], nullptr);
        EXPECT_EQ(std::dynamic_pointer_cast<TestDevice>(devices[index])->UnitProvider(), shared);
        ASSERT_NE(stores[index], nullptr);
        // Compares each pair once: for six devices, 0+1+2+3+4+5 = 15 pairs.
        for (std::size_t other = 0; other < index; ++other) {
            EXPECT_NE(stores[index], stores[other]);
            EXPECT_NE(devices[index], devices[other]);
        }
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices
