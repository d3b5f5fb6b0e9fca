/*
 * Builds a test device from real features, fakes and recording fronts, plus simpler axes for it.
 * The options pass through the TestDevice constructors into TestDeviceFeatures, which constructs
 * the features and then links them by pointer. Roles turns the compile-time member table, extended
 * by the run-time additions, into what the group publishes. One journal is shared by the device
 * and its recording features, and shutdown starts in the TestDevice destructor, before the base
 * parts are destroyed.
 */
#include "support/testdevice.h"

#include <utility>

#include "devices/connectedproducts/connectedproductfactory.h"
#include "devices/converters/unitprovider.h"
#include "filesystem/filesystemmanager.h"
#include "filesystem/infilestream.h"
#include "protocol/standardqelcommand.h"
#include "settings/settingsmanager.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Testing {

namespace {

// Each call makes a separate command object, so no two features share one.
std::shared_ptr<Protocol::Qel::StandardQelCommand> NewCommand() {
    return std::make_shared<Protocol::Qel::StandardQelCommand>();
}

// Called once per device, in the public constructor. A second call with an empty option would give
// a different journal, and entries would be split between the two.
std::shared_ptr<ActivityJournal> JournalOf(const TestDeviceOptions& options) {
    return options.journal ? options.journal : std::make_shared<ActivityJournal>();
}

std::shared_ptr<Devices::IUnitProvider> UnitsOf(const TestDeviceOptions& options) {
    return options.unitProvider ? options.unitProvider : std::make_shared<Devices::Converters::UnitProvider>();
}

std::shared_ptr<FileSystem::IFileSystem> FileSystemOf(const TestDeviceOptions& options) {
    return options.fileSystem ? options.fileSystem
                              : std::make_shared<FileSystem::FileSystemManager>(
                                    std::make_shared<Settings::SettingsManager>());
}

// The calibration file is named after the decimal serial number; without
// hardware information the calibration stays disabled.
std::string CalibrationNameOf(const TestDeviceOptions& options) {
    // Serial number 12345678 gives "12345678", and a serial number of 0 still gives "0". Only a
    // null record gives an empty name.
    return options.hardwareInfo ? std::to_string(options.hardwareInfo->serialNumber) : std::string();
}

std::vector<Devices::ConnectedProducts::ConnectedProduct> CompactServoCatalogue() {
    // A named local, so that it outlives the factory built from it in the return statement.
    const Utilities::StringUtilities strings;
    return Devices::ConnectedProducts::ConnectedProductFactory(strings).GetDovrickSupportedProducts();
}

}  // namespace

// TestDevice.

TestDeviceFeatures::TestDeviceFeatures(const std::shared_ptr<ActivityJournal>& journal,
                                       const TestDeviceOptions& options)
    : hardwareInfo(Devices::FirmwareVersion(), options.hardwareInfo, NewCommand()),
      noFlash(Devices::FirmwareVersion(), NewCommand()),
      disconnect(Devices::FirmwareVersion(), NewCommand()),
      endOfMove(journal, NewCommand()),
      automaticUpdates(Devices::FirmwareVersion(), NewCommand(),
                       Devices::Features::StartUpdateMessagesCommand::StartUpdateMessages),
      statusRequest({&statusSource, options.statusAsksTheController ? &probe : nullptr}),
      recordingStatusMode(journal, statusMode),
      params(journal),
      converter(UnitsOf(options)),
      preset(nullptr),
      calibration(CalibrationNameOf(options), options.logger, FileSystemOf(options),
                  std::make_shared<File::InFileStream>()),
      recordingIdentification(journal, &identification),
      recordingCalibration(journal, &calibration),
      probe({ProbeMessageId}, NewCommand()),
      alsoPublished(options.alsoPublished) {
    // Linking waits for the constructor body, when all members exist. statusMode is given pointers
    // to sibling members, and the destructor uninitializes it before they go.
    statusMode.Initialize(&automaticUpdates, &statusRequest, options.logger);
    // The next three calls build a chain from the bottom up: identification points to preset,
    // preset to connectedProduct, and connectedProduct to converter.
    connectedProduct.Initialize(&converter);
    preset.Initialize(CompactServoCatalogue(), &connectedProduct, nullptr);
    identification.Initialize(&preset, &hardwareInfo);
    calibration.Initialize(&converter);
    // The forced results make the two recording fronts answer without running the real features,
    // which are linked either way.
    if (!options.runsStageSteps) {
        recordingIdentification.ForceResult(ResultCode::Success);
        recordingCalibration.ForceResult(ResultCode::Success);
    }
}

// This body runs before any member is destroyed, so automaticUpdates and statusRequest still exist
// while statusMode lets go of them.
TestDeviceFeatures::~TestDeviceFeatures() { statusMode.UnInitialize(); }

Devices::DeviceFeatureRoles TestDeviceFeatures::Roles() {
    // Checked at compile time, so a table row that misses a role stops the build instead of
    // failing a test.
    static_assert(Devices::NoRoleMistakeAt<Devices::FirstRoleMistake(MemberTable())>,
                  "a member of the table misses a role its type plays (see featuretable.h)");
    Devices::DeviceFeatureRoles roles = Devices::RolesFromTable(MemberTable(), *this);
    // Appended behind the entries of the table and not covered by the check above, since their
    // content is known only at run time.
    roles.published.insert(roles.published.end(), alsoPublished.begin(), alsoPublished.end());
    return roles;
}

TestDeviceFeatureGroup::TestDeviceFeatureGroup(const std::shared_ptr<ActivityJournal>& journal,
                                               const TestDeviceOptions& options)
    : DeviceFeatureGroupOf(journal, options) {}

// Taking the options by value gives the private constructor an object of its own to move the
// subchannels from.
TestDevice::TestDevice(TestDeviceOptions options) : TestDevice(options, JournalOf(options)) {}

// The base is initialized before journal_, so the feature group receives the journal before it is
// moved from. The subchannels are moved in the same argument list that builds the group, which is
// harmless because the feature constructor does not read them. The cast for features_ relies on
// the published group being the one made here.
TestDevice::TestDevice(TestDeviceOptions& options, std::shared_ptr<ActivityJournal> journal)
    : MultiAxisDevice(options.deviceInfo, options.requiredFirmware, options.unitProvider, options.modes,
                      options.extraAddress, std::make_shared<TestDeviceFeatureGroup>(journal, options),
                      std::move(options.subchannels)),
      journal_(std::move(journal)),
      channel_(options.channel),
      features_(static_cast<TestDeviceFeatureGroup&>(*GetPublishedDeviceFeatureGroup()).Members()) {}

// Called here and not left to a base destructor, because virtual calls made during the shutdown
// still reach the overrides of TestDevice at this point.
TestDevice::~TestDevice() { ShutdownDevice(false); }

bool TestDevice::GetRemoteChannel(std::byte& channel) {
    channel = channel_;
    return true;
}

// TestSubchannel.

TestSubchannelFeatures::TestSubchannelFeatures(const std::shared_ptr<ActivityJournal>& journal,
                                               const std::string& label)
    : identification(journal, nullptr, label + ": "),
      params(journal, label + ": "),
      probe({ProbeMessageId}, NewCommand()) {}

// The label becomes a prefix for the axis's journalling: with "x", identification and params are
// given "x: ". This keeps axes that share a journal apart.
TestSubchannel::TestSubchannel(std::shared_ptr<ActivityJournal> journal, std::string label,
                               std::shared_ptr<Devices::IUnitProvider> unitProvider)
    : QelAxis(std::move(unitProvider), std::make_shared<Group>(journal, label)) {}

}  // namespace Corvelin::MotionControl::Testing
