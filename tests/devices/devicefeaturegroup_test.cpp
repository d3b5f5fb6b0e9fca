/*
 * Checks a group that owns a product's features and hands them to the module by role: message
 * processors, notification providers, settings providers, parameter loaders and published
 * features. ProbeFeatures builds the members and describes them in a role table, optionally with
 * one wiring fault, and ProbeGroup turns that into a group. The fakes write each call to a shared
 * journal, so the tests can assert the order of calls as well as their effect. The group is tried
 * alone, then inside a QelSubchannel, and last as the only content of a device that connects and
 * shuts down.
 */
#include "devices/devicefeaturegroup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/devicefeaturegroupof.h"
#include "devices/featurelookup.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/features/stage/icalibrationdevicefeature.h"
#include "devices/features/framework/ihardwareinfodevicefeature.h"
#include "devices/features/framework/iloadparamsdevicefeature.h"
#include "devices/qelsubchannel.h"
#include "protocol/standardqelcommand.h"
#include "support/fakedevicefeatures.h"
#include "support/scripteddevicebed.h"
#include "support/testdevice.h"
#include "support/testparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices {
namespace {

using Testing::ActivityJournal;
using Testing::FakeParamsSource;
using Testing::TestParamsDeviceFeature;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Makes a new command on each call, so features built with it never share one.
std::shared_ptr<Protocol::Qel::StandardQelCommand> NewCommand() {
    return std::make_shared<Protocol::Qel::StandardQelCommand>();
}

// A message processor and notification provider that journals when the
// module binds it and when a consumer comes or goes.
class JournallingFeature : public Features::DeviceFeature {
public:
    // The base receives a single processor key made from messageId, so each probe needs an id of
    // its own to be told apart from the others.
    JournallingFeature(std::shared_ptr<ActivityJournal> journal, std::string name, std::uint16_t messageId)
        : DeviceFeature(FirmwareVersion(), {QelProcessorKey(messageId, 0)}, NewCommand()),
          journal_(std::move(journal)),
          name_(std::move(name)) {}

    // The entry is written before the call is passed on, and the base still does the real binding,
    // so the probe behaves like an ordinary feature.
    void InitializeQelMessageProcessor(std::shared_ptr<Logging::IAddTextToLog> logger, IGetRemoteAddress* address,
                                       IGetRemoteChannel* channel,
                                       std::shared_ptr<Transport::DataStreams::IDataStream> stream) override {
        journal_->Add("bind " + name_);
        DeviceFeature::InitializeQelMessageProcessor(std::move(logger), address, channel, std::move(stream));
    }
    void RegisterNotificationConsumer(Features::INotificationConsumer* consumer) override {
        journal_->Add("consumer+ " + name_);
        DeviceFeature::RegisterNotificationConsumer(consumer);
    }
    // The group's destructor leads here, so the entry also proves that the feature was still alive
    // when its consumer was withdrawn.
    void UnregisterNotificationConsumer(Features::INotificationConsumer* consumer) override {
        journal_->Add("consumer- " + name_);
        DeviceFeature::UnregisterNotificationConsumer(consumer);
    }

private:
    const std::shared_ptr<ActivityJournal> journal_;
    const std::string name_;
};

// Stands in for the settings feature: it keeps what the group hands over, for comparison, and
// journals when that happens.
class RecordingSettingsRegistration : public Features::ISettingsProvidersRegistration {
public:
    explicit RecordingSettingsRegistration(std::shared_ptr<ActivityJournal> journal) : journal_(std::move(journal)) {}
    // The list replaces the earlier one instead of being added to it, so registered shows just the
    // latest call.
    void RegisterSettingsProviders(const std::vector<Features::ISettingsProvider*>& providers) override {
        journal_->Add("settings registered");
        registered = providers;
    }
    void UnregisterAllSettingsProviders() override {
        journal_->Add("settings unregistered");
        registered.clear();
    }
    // Journals the call for a null logger as well, which the first test relies on when it
    // initialises the group without one.
    void UseLogger(std::shared_ptr<Logging::IAddTextToLog> given) override {
        journal_->Add("settings logger");
        logger = std::move(given);
    }
    // These pointers do not own the providers; they point at members of the same ProbeFeatures and
    // are valid only as long as it is.
    std::vector<Features::ISettingsProvider*> registered;
    std::shared_ptr<Logging::IAddTextToLog> logger;

private:
    const std::shared_ptr<ActivityJournal> journal_;
};

// Reports success with no items. The tests use its instances only for their addresses, to check
// the order of the status item sources.
class NoStatusItems : public Features::IStatusItemProvider {
public:
    ResultCode GetStatusItemCount(std::uint16_t& count) override {
        count = 0;
        return ResultCode::Success;
    }
    // The item reference is left untouched, so a caller has to go by the returned count of 0.
    ResultCode GetStatusItems(std::uint16_t, std::uint16_t, ZORV_StatusItem&, std::uint16_t& returned) override {
        returned = 0;
        return ResultCode::Success;
    }
};

// Wiring faults a product table can have; the group must refuse them.
enum class Fault { None, NullProcessor, NullProvider, LoadersWithoutFeature, SettingsWithoutFeature, PublishedTwice };

// Every list in an order unlike the declaration order, so that the tests
// see the lists' orders and not the members'.
struct ProbeFeatures {
    // Each fake gets the same journal, which puts calls on different members into one common
    // sequence. loaderA and loaderB carry a prefix so that their otherwise equal entries can be
    // told apart.
    ProbeFeatures(const std::shared_ptr<ActivityJournal>& journal, Fault faultToMake)
        : fault(faultToMake),
          a(journal, "a", 0x0F10),
          b(journal, "b", 0x0F11),
          c(journal, "c", 0x0F12),
          loaderA(journal, "a: "),
          loaderB(journal, "b: "),
          alpha("alpha", "Alpha", TestParamsDeviceFeature::DefaultMessages, NewCommand()),
          beta("beta", "Beta", {0x7E00, 0x7E01, 0x7E02, 0x7E03}, NewCommand()),
          settings(journal) {}

    // Builds the table from addresses of this object's own members, so it holds good only while
    // the object lives and stays where it is.
    DeviceFeatureRoles Roles() {
        DeviceFeatureRoles roles;
        // The members are declared a, b, c, but processors are listed c, a, b and providers b, c,
        // a. A group that sorted its lists, or used one for the other, would fail the order
        // checks.
        roles.messageProcessors = {&c, &a, &b};
        roles.notificationProviders = {&b, &c, &a};
        roles.settingsProviders = {&beta, &alpha};
        roles.parameterLoaders = {&loaderB, &loaderA};
        roles.statusItemSources = {&secondItems, &firstItems};
        roles.settings = &settings;
        roles.loadParams = &loadParams;
        // Load parameters as a feature, calibration as null; no hardware
        // information.
        roles.published = {PublishedFeature::As<Features::ILoadParamsDeviceFeature>(loadParams),
                           {FeatureKeyOf<Features::ICalibrationDeviceFeature>(), nullptr}};
        // The fault is applied to a complete and valid table, so every faulty table differs from
        // the good one in a single respect.
        switch (fault) {
            case Fault::NullProcessor: roles.messageProcessors.push_back(nullptr); break;
            // This null goes in at the front, whereas the null processor goes in at the end, so a
            // check that looked at one end only would miss one of them.
            case Fault::NullProvider: roles.notificationProviders.insert(roles.notificationProviders.begin(), nullptr); break;
            // The loaders stay in their list, but the feature that would run them is gone.
            case Fault::LoadersWithoutFeature: roles.loadParams = nullptr; break;
            case Fault::SettingsWithoutFeature: roles.settings = nullptr; break;
            // Copies the load parameters entry, so the same feature key stands in the table twice
            // and a lookup would have two answers.
            case Fault::PublishedTwice: roles.published.push_back(roles.published.front()); break;
            case Fault::None: break;
        }
        return roles;
    }

    // Set once at construction, and read by Roles() to choose the fault.
    const Fault fault;
    JournallingFeature a;
    JournallingFeature b;
    JournallingFeature c;
    FakeParamsSource loaderA;
    FakeParamsSource loaderB;
    TestParamsDeviceFeature alpha;
    TestParamsDeviceFeature beta;
    NoStatusItems firstItems;
    NoStatusItems secondItems;
    RecordingSettingsRegistration settings;
    Features::LoadParamsDeviceFeature loadParams;
};

class ProbeGroup : public DeviceFeatureGroupOf<ProbeFeatures> {
public:
    explicit ProbeGroup(const std::shared_ptr<ActivityJournal>& journal, Fault fault = Fault::None)
        : DeviceFeatureGroupOf(journal, fault) {}
    // Opens the features to the tests, which compare the group's lists with the addresses of these
    // members.
    ProbeFeatures& Members() { return GetFeatures(); }
};

// Plays the module's part as consumer: it keeps the provider list and registers itself with each
// provider in list order, which is what produces the "consumer+" entries.
class RecordingConsumer : public Features::INotificationConsumer {
public:
    void ConsumeNotification(ZORV_NotificationId, std::uint32_t, std::uint32_t) override {}
    void RegisterNotificationProviders(const std::vector<Features::INotificationProvider*>& list) override {
        providers = list;
        for (auto* provider : list) {
            provider->RegisterNotificationConsumer(this);
        }
    }
    // On its way out the group must go to the providers directly. A call here fails the test even
    // if the journal entries come out right.
    void UnregisterAllNotificationProviders() override { ADD_FAILURE() << "the group must not call its consumer"; }
    void RegisterNotificationProvider(Features::INotificationProvider*) override {}
    void UnregisterNotificationProvider(Features::INotificationProvider*) override {}
    std::vector<Features::INotificationProvider*> providers;
};

// The bed supplies the journal, log, stream and address that the tests below use by their plain
// names.
class DeviceFeatureGroupTest : public ::testing::Test, protected Testing::ScriptedDeviceBed {};

TEST_F(DeviceFeatureGroupTest, HandsEveryRoleListOverInItsOwnOrderAndWithdrawsBeforeTheFeaturesGo) {
    auto group = std::make_unique<ProbeGroup>(journal);
    ProbeFeatures& f = group->Members();
    // Initialize has not been called yet, so constructing the group is enough to register the
    // settings providers.
    EXPECT_THAT(f.settings.registered, ElementsAre(&f.beta, &f.alpha));
    EXPECT_THAT(group->GetRoles().statusItemSources, ElementsAre(&f.secondItems, &f.firstItems));
    EXPECT_THAT(group->GetQelMessageProcessors(), ElementsAre(&f.c, &f.a, &f.b));
    // Calling the feature runs both loaders, b before a, which shows that the group had already
    // connected them to it.
    EXPECT_EQ(f.loadParams.LoadParams(), ResultCode::Success);

    RecordingConsumer consumer;
    group->Initialize(consumer, nullptr);
    EXPECT_THAT(consumer.providers, ElementsAre(&f.b, &f.c, &f.a));
    // The first entry comes from the constructor and the next two from the LoadParams call above.
    // Initialize adds the rest, handing out the logger before any provider gets its consumer.
    EXPECT_THAT(journal->Entries(), ElementsAre("settings registered", "b: LoadParams", "a: LoadParams",
                                                "settings logger", "consumer+ b", "consumer+ c", "consumer+ a"));

    journal->Clear();
    // Destroys the group while consumer still exists, as the providers are passed its address when
    // they withdraw it. The reference f dangles from here on.
    group.reset();
    // Consumers are withdrawn first, in provider order, and the settings last. The fakes write
    // these entries themselves, so they must still exist at that point.
    EXPECT_THAT(journal->Entries(),
                ElementsAre("consumer- b", "consumer- c", "consumer- a", "settings unregistered"));
}

TEST_F(DeviceFeatureGroupTest, RefusesAWiringFaultWithoutRegisteringAnything) {
    for (const Fault fault :
         {Fault::NullProcessor, Fault::NullProvider, Fault::LoadersWithoutFeature, Fault::SettingsWithoutFeature,
          Fault::PublishedTwice}) {
        // An enum class cannot be streamed directly, hence the cast; a failure shows the position
        // in Fault, for example 1 for NullProcessor.
        EXPECT_THROW(ProbeGroup(journal, fault), std::invalid_argument) << static_cast<int>(fault);
    }
    // Not even "settings registered" may appear, so the whole table has to be checked before the
    // first registration. Checking each list just before its use would leave a half-wired group
    // behind.
    EXPECT_THAT(journal->Entries(), IsEmpty());
}

TEST_F(DeviceFeatureGroupTest, AnAxisWithAGroupRegistersItsRolesAndIsSearchedThroughIt) {
    auto group = std::make_shared<ProbeGroup>(journal);
    ProbeFeatures& f = group->Members();
    QelSubchannel axis(nullptr, group);
    // Drops the "settings registered" entry from the group's construction, so that what follows is
    // the work of the axis alone.
    journal->Clear();
    axis.InitializeChannel(std::byte{Address}, log, stream, stream);
    // The group is initialised completely before the axis binds a message processor. The binding
    // follows the processor list, c, a, b, and not the provider list.
    EXPECT_THAT(journal->Entries(), ElementsAre("settings logger", "consumer+ b", "consumer+ c", "consumer+ a",
                                                "bind c", "bind a", "bind b"));
    // The settings feature writes its lines to the axis's log.
    EXPECT_EQ(f.settings.logger, log);

    // 0, 10 and 1 through the published group, also as the interface the
    // native calls hold.
    IQelSubchannel& published = axis;
    Features::ILoadParamsDeviceFeature* loadParams = nullptr;
    EXPECT_EQ(FindFeature<Features::ILoadParamsDeviceFeature>(published, loadParams),
              ResultCode::Success);
    EXPECT_EQ(loadParams, &f.loadParams);
    Features::ICalibrationDeviceFeature* calibration = nullptr;
    // A feature published as null and one not published at all give different codes: calibration
    // is in the table with no object behind it, while hardware information, below, has no entry.
    EXPECT_EQ(FindFeature<Features::ICalibrationDeviceFeature>(published, calibration),
              ResultCode::InternalError);
    EXPECT_EQ(calibration, nullptr);
    Features::IHardwareInfoDeviceFeature* hardwareInfo = nullptr;
    EXPECT_EQ(
        FindFeature<Features::IHardwareInfoDeviceFeature>(published, hardwareInfo),
        ResultCode::FunctionNotSupported);

    // The module's own steps reach the group's features the same way.
    journal->Clear();
    // The axis looks calibration up in the same table, so it reports the null entry with the code
    // that FindFeature gave.
    EXPECT_EQ(axis.AutoSetCalibration(), ResultCode::InternalError);
    // Setting the modes also loads the parameters, through the group's own feature, so the entries
    // come in loader order.
    EXPECT_EQ(axis.SetOperatingModes(ZORV_OperatingMode_DoNotAutoSetConnectedProduct), ResultCode::Success);
    EXPECT_THAT(journal->Entries(), ElementsAre("b: LoadParams", "a: LoadParams"));
}

TEST_F(DeviceFeatureGroupTest, WhatTheGroupDoesNotPublishIsSoughtOnTheModuleItself) {
    // The axis is never initialised here, so these lookups must work without an address or a
    // stream.
    QelSubchannel axis(nullptr, std::make_shared<ProbeGroup>(journal));
    IQelSubchannel& published = axis;
    IDetails* details = nullptr;
    EXPECT_EQ(FindFeature<IDetails>(published, details), ResultCode::Success);
    // The cast gives the address of the IDetails base within the axis, which need not be the
    // address of the axis itself.
    EXPECT_EQ(details, static_cast<IDetails*>(&axis));
    // The table answers first: calibration published as null stays 10, and
    // the module's own stage-identification step is not taken for a feature.
    Features::ICalibrationDeviceFeature* calibration = nullptr;
    EXPECT_EQ(FindFeature<Features::IGetCalibrationDeviceFeature>(published, calibration), ResultCode::InternalError);
    // The group publishes nothing for this step, so the call reports that it is not supported
    // instead of finding itself.
    EXPECT_EQ(axis.AutoSetConnectedProduct(), ResultCode::FunctionNotSupported);
}

// A product built only of a group and its channel, shutting down first as
// every product must.
class GroupedDevice : public QelDevice {
public:
    // Everything but the group is left null or empty, so whatever the device does beyond its base
    // behaviour comes from the group. The group is moved in, which leaves the caller without a
    // share.
    explicit GroupedDevice(std::shared_ptr<Testing::TestDeviceFeatureGroup> group)
        : QelDevice(nullptr, FirmwareVersion(), nullptr, 0, std::nullopt, std::move(group)) {}
    // Shutting down here, and not in a base destructor, keeps the GetRemoteChannel override
    // reachable; once this destructor has finished, virtual calls no longer arrive in this class.
    ~GroupedDevice() override { ShutdownDevice(false); }
    bool GetRemoteChannel(std::byte& channel) override {
        channel = std::byte{0x01};
        return true;
    }
};

TEST_F(DeviceFeatureGroupTest, AProductOfAGroupAloneConnectsShutsDownAndFreesItsGroup) {
    auto group = std::make_shared<Testing::TestDeviceFeatureGroup>(journal, Testing::TestDeviceOptions());
    // A weak pointer sees whether the group is alive without keeping it so. Together with the move
    // below, it leaves the device's side as the only owner.
    const std::weak_ptr<Testing::TestDeviceFeatureGroup> watch = group;
    auto device = std::make_unique<GroupedDevice>(std::move(group));
    Initialize(*device);
    EXPECT_EQ(device->SetOperatingModes(ZORV_OperatingMode_DoNotSendHardwareInfoRequestOnConnect |
                                        ZORV_OperatingMode_DoNotSendNoFlashProgrammingOnConnect),
              ResultCode::Success);
    // Connecting goes through the group's features in a fixed order, with the connected product
    // before calibration and both before the parameters. The status mode is set next, and the one
    // message sent comes last.
    EXPECT_THAT(journal->Entries(), ElementsAre("AutoSetConnectedProduct", "AutoSetCalibration", "LoadParams",
                                                "SetStatusMode 0x280000", "TX 11 00 01 00 50 01"));

    journal->Clear();
    // Runs ShutdownDevice from the destructor, so the two entries below are the shutdown, written
    // while the group's features still existed.
    device.reset();
    EXPECT_THAT(journal->Entries(), ElementsAre("SetStatusMode 0x280001", "TX 12 00 01 00 50 01"));
    EXPECT_TRUE(watch.expired()) << "the module is the group's last owner";
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices
