#include "devices/qeldevice.h"

#include <chrono>
#include <cstring>
#include <utility>

#include "devices/features/framework/idisconnectdevicefeature.h"
#include "devices/features/motion/iendofmovemessagesdevicefeature.h"
#include "devices/features/framework/ihardwareinfodevicefeature.h"
#include "devices/features/framework/inoflashprogrammingdevicefeature.h"
#include "devices/features/framework/istatusmodedevicefeature.h"
#include "devices/featurelookup.h"
#include "devices/igetsubchannelobjects.h"
#include "protocol/igetremoteaddress.h"
#include "protocol/addresses.h"
#include "protocol/commandids.h"
#include "protocol/qelmessageutilities.h"
#include "threading/lockguard.h"

namespace Corvelin::MotionControl::Devices {

namespace {

namespace Addresses = Protocol::Qel::HostControllerProtocol::Addresses;
namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

// The status-polling part of the operating modes.
constexpr ZORV_OperatingMode PollingModeMask = 0x7;

// Rack bays answer at 0x21 (bay 1) to 0x2A (bay 10).
constexpr std::uint8_t FirstBayAddress = 0x21;
constexpr std::uint8_t LastBayAddress = 0x2A;

bool IsSet(ZORV_OperatingMode modes, ZORV_OperatingMode flag) { return (modes & flag) == flag; }

// Results the connect sequence lets pass.
bool IsSuccessOrNotSupported(ResultCode result) { return ToUnderlying(result) <= 1; }

// A connect step that gives no code of its own fails with 5, unless its
// request could not go out or the stream dropped: that code says what
// happened.
ResultCode StepFailure(ResultCode step) {
    return step == ResultCode::TransportError || step == ResultCode::TransportClosed ? step : ResultCode::Fail;
}

// How long the connect sequence, and the first request after a drop, wait
// for the controller's hardware information: as long as discovery gives an
// address to answer.
constexpr std::chrono::milliseconds IdentityWait{2000};

}  // namespace

QelDevice::QelDevice(std::shared_ptr<ZORV_DeviceInfo> deviceInfo, FirmwareVersion requiredFirmware,
                     std::shared_ptr<IUnitProvider> unitProvider, ZORV_OperatingMode modes,
                     std::optional<std::byte> extraAddress, std::shared_ptr<Features::IDeviceFeatureGroup> group)
    : QelModuleOf(std::move(unitProvider), std::move(group)),
      deviceInfo_(std::move(deviceInfo)),
      requiredFirmware_(requiredFirmware),
      operatingModes_(modes),
      extraAddress_(extraAddress) {}

QelDevice::~QelDevice() {
    // The product's parts are gone by now; what is left here is unhooking
    // this object from the transport.
    try {
        QelDevice::ShutdownDevice(false);
    } catch (...) {
        // A destructor must not throw; the module's destructor still
        // unregisters from the stream.
    }
}

// Life cycle.

void QelDevice::InitializeDevice(std::optional<std::byte> address, std::shared_ptr<Logging::IAddTextToLog> logger,
                                 std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer,
                                 std::shared_ptr<Transport::DataStreams::IDataStream> stream) {
    if (initialized_.exchange(true)) {
        return;
    }
    distributer_ = distributer;
    InitializeModule(address, logger, distributer, stream);
    for (const auto& subchannel : GetSubchannels()) {
        subchannel->InitializeChannel(address, logger, distributer, stream);
    }
    SetUpIdentityCheck(logger);
}

void QelDevice::SetUpIdentityCheck(const std::shared_ptr<Logging::IAddTextToLog>& logger) {
    // Only a device discovery listed has a serial number to hold its
    // controller to: its product is seeded with the record discovery read.
    Features::IHardwareInfoDeviceFeature* hardwareInfo = nullptr;
    ZORV_HardwareInfo listed{};
    if (!deviceInfo_ || deviceInfo_->device[0] == '\0' ||
        FindFeature<Features::IHardwareInfoDeviceFeature>(*this, hardwareInfo) != ResultCode::Success ||
        hardwareInfo->GetHardwareInfo(&listed, std::chrono::milliseconds::zero()) != ResultCode::Success) {
        return;
    }
    const auto text = [](const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); };
    auto check = std::make_shared<ControllerIdentityCheck>(
        listed.serialNumber, text(deviceInfo_->device, sizeof(deviceInfo_->device)),
        text(deviceInfo_->transport, sizeof(deviceInfo_->transport)), logger,
        [this, hardwareInfo](ZORV_HardwareInfo& record) {
            RequestHardwareInformationOfExtraAddress();
            return hardwareInfo->GetHardwareInfo(&record, IdentityWait);
        });
    HoldSendGate(check);
    std::lock_guard lock(identityMutex_);
    identityCheck_ = std::move(check);
}

void QelDevice::ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) {
    if (const auto check = IdentityCheck()) {
        check->Notified(id);
    }
    QelModule::ConsumeNotification(id, param1, param2);
}

bool QelDevice::AnotherControllerAnswered() {
    const auto check = IdentityCheck();
    return check && check->IsRefused();
}

bool QelDevice::OwnControllerAnswers() {
    const auto check = IdentityCheck();
    return check && check->IsConfirmed();
}

void QelDevice::RefuseController() {
    if (const auto check = IdentityCheck()) {
        check->Refuse();
    }
}

std::shared_ptr<ControllerIdentityCheck> QelDevice::IdentityCheck() const {
    std::lock_guard lock(identityMutex_);
    return identityCheck_;
}

ResultCode QelDevice::SetOperatingModes(ZORV_OperatingMode modes) {
    operatingModes_.store(modes);

    const auto check = IdentityCheck();
    if (!IsSet(modes, ZORV_OperatingMode_DoNotSendHardwareInfoRequestOnConnect)) {
        if (check) {
            // Nothing else goes to a controller that reports another serial
            // number than the one this device was listed with.
            if (const ResultCode checked = check->CheckNow(); checked != ResultCode::Success) {
                return checked;
            }
        } else {
            RequestHardwareInformation();
        }
    } else if (check) {
        check->Waive();
    }

    if (!IsSet(modes, ZORV_OperatingMode_DoNotSendNoFlashProgrammingOnConnect)) {
        if (const ResultCode noFlash = SendNoFlashProgramming(); !IsSuccessOrNotSupported(noFlash)) {
            return StepFailure(noFlash);
        }
    }

    if (!IsSet(modes, ZORV_OperatingMode_DoNotAutoSetConnectedProduct)) {
        const ResultCode product = AutoSetConnectedProduct();
        if (!IsSuccessOrNotSupported(product) && product != ResultCode::ConnectedProductNotSet) {
            return product;
        }
        if (!IsSet(modes, ZORV_OperatingMode_DoNotAutoCalibrate)) {
            const ResultCode calibration = AutoSetCalibration();
            // Without a stage (channels opened without identification) the
            // calibration waits for Activate, as a missing file does.
            if (!IsSuccessOrNotSupported(calibration) && calibration != ResultCode::CalibrationFileNotPresent &&
                calibration != ResultCode::ConnectedProductNotSet) {
                return calibration;
            }
        }
    }

    if (const ResultCode endOfMove = SetEndOfMoveMessages(modes); !IsSuccessOrNotSupported(endOfMove)) {
        return StepFailure(endOfMove);
    }

    if (!IsSet(modes, ZORV_OperatingMode_DoNotLoadParamsOnConnect)) {
        if (const ResultCode loaded = LoadDeviceParametersOnConnect(); !IsSuccessOrNotSupported(loaded)) {
            return loaded;
        }
    }

    if (const ResultCode statusMode = ApplyStatusMode(modes); !IsSuccessOrNotSupported(statusMode)) {
        return StepFailure(statusMode);
    }

    for (const auto& subchannel : GetSubchannels()) {
        const ResultCode result = subchannel->SetOperatingModes(modes);
        if (result != ResultCode::Success) {
            return result;
        }
    }
    return ResultCode::Success;
}

void QelDevice::ShutdownDevice(bool finalClose) {
    if (!initialized_.exchange(false)) {
        return;
    }
    if (const auto check = IdentityCheck()) {
        check->EndAsking();
    }
    const ZORV_OperatingMode modes = operatingModes_.load();
    StopStatusUpdates(modes);
    // The stored mode may leave polling that a later call started running
    // (the mode 4, do not change, gives a refused stop).
    EndStatusPolling();
    if (finalClose && !IsSet(modes, ZORV_OperatingMode_DoNotSendDisconnectOnFinalClose)) {
        Disconnect();
    }
    DetachFromTransport();
    for (const auto& subchannel : GetSubchannels()) {
        subchannel->ShutdownChannel();
    }
    ClearMessageProcessors();
    // Nothing of this device sends any more.
    HoldSendGate(nullptr);
}

void QelDevice::HoldSendGate(const std::shared_ptr<Protocol::Qel::ISendGate>& gate) {
    // The device and its axes share it: their requests all go to this
    // controller.
    SetSendGate(gate);
    for (const auto& subchannel : GetSubchannels()) {
        if (Protocol::Qel::ISendGateSlot* const slot = subchannel ? subchannel->GetSendGateSlot() : nullptr) {
            slot->SetSendGate(gate);
        }
    }
}

void QelDevice::EndCallbackRegistrations() {
    QelModule::EndCallbackRegistrations();
    ForEachAxis(&IEndCallbackRegistrations::EndCallbackRegistrations);
}

void QelDevice::AcceptCallbackRegistrations() {
    QelModule::AcceptCallbackRegistrations();
    ForEachAxis(&IEndCallbackRegistrations::AcceptCallbackRegistrations);
}

void QelDevice::EndWaits() {
    QelModule::EndWaits();
    ForEachAxis(&IEndCallbackRegistrations::EndWaits);
}

void QelDevice::ResumeWaits() {
    QelModule::ResumeWaits();
    ForEachAxis(&IEndCallbackRegistrations::ResumeWaits);
}

void QelDevice::SyncBytesWrittenAndWaitForCallbacksUnderWay() {
    QelModule::SyncBytesWrittenAndWaitForCallbacksUnderWay();
    ForEachAxis(&IEndCallbackRegistrations::SyncBytesWrittenAndWaitForCallbacksUnderWay);
}

void QelDevice::ForEachAxis(void (IEndCallbackRegistrations::*step)()) {
    for (const auto& subchannel : GetSubchannels()) {
        (*subchannel.*step)();
    }
}

// Connect and shutdown steps.

void QelDevice::RequestHardwareInformation() {
    RequestHardwareInformationOfExtraAddress();
    Features::IHardwareInfoDeviceFeature* hardwareInfo = nullptr;
    if (FindFeature<Features::IHardwareInfoDeviceFeature>(*this, hardwareInfo) ==
        ResultCode::Success) {
        // Sends the request and returns at once; the feature stores the reply
        // when it comes.
        static_cast<void>(hardwareInfo->GetHardwareInfo(nullptr, std::chrono::milliseconds::zero()));
    }
}

void QelDevice::RequestHardwareInformationOfExtraAddress() {
    if (extraAddress_) {
        // The second unit behind this device (a rack's motherboard) is asked
        // too; whether that write succeeds does not matter to the connect.
        ResultCode built = ResultCode::Success;
        const std::vector<std::byte> request = Utilities::QelMessageUtilities::GetHeaderMessage(
            CommandIds::HCMSG_HW_REQ_INFO, std::byte{0}, std::byte{0}, *extraAddress_, Addresses::Host, built);
        if (built == ResultCode::Success) {
            static_cast<void>(WritePacket(request.data(), static_cast<unsigned>(request.size())));
        }
    }
}

ResultCode QelDevice::SendNoFlashProgramming() {
    Features::INoFlashProgrammingDeviceFeature* noFlash = nullptr;
    const ResultCode found =
        FindFeature<Features::INoFlashProgrammingDeviceFeature>(*this, noFlash);
    if (found != ResultCode::Success) {
        return found;
    }
    return noFlash->SendNoFlashProgramming();
}

ResultCode QelDevice::SetEndOfMoveMessages(ZORV_OperatingMode modes) {
    Features::IEndOfMoveMessagesDeviceFeature* endOfMove = nullptr;
    const ResultCode found = FindFeature<Features::IEndOfMoveMessagesDeviceFeature>(*this, endOfMove);
    if (found != ResultCode::Success) {
        return found;
    }
    if (IsSet(modes, ZORV_OperatingMode_DoNotSendEndOfMoveMessages)) {
        return endOfMove->SetEndOfMoveMessagesMode(ZORV_EndOfMoveMessagesMode_Disabled);
    }
    if (IsSet(modes, ZORV_OperatingMode_SendEndOfMoveMessages)) {
        return endOfMove->SetEndOfMoveMessagesMode(ZORV_EndOfMoveMessagesMode_Enabled);
    }
    return ResultCode::Success;
}

ResultCode QelDevice::ApplyStatusMode(ZORV_OperatingMode modes) {
    Features::IStatusModeDeviceFeature* statusMode = nullptr;
    const ResultCode found =
        FindFeature<Features::IStatusModeDeviceFeature>(*this, statusMode);
    if (found != ResultCode::Success) {
        return found;
    }
    switch (modes & PollingModeMask) {
        case ZORV_OperatingMode_AutomaticStatusPolling:
            automaticPollingRequested_.store(true);
            break;
        case ZORV_OperatingMode_StatusPushedByController:
        case ZORV_OperatingMode_ManualStatusPolling:
            // Either mode ends any polling first.
            automaticPollingRequested_.store(false);
            break;
        default:
            // Left as it is, or refused.
            break;
    }
    return statusMode->SetStatusMode(modes);
}

void QelDevice::StopStatusUpdates(ZORV_OperatingMode modes) {
    Features::IStatusModeDeviceFeature* statusMode = nullptr;
    if (FindFeature<Features::IStatusModeDeviceFeature>(*this, statusMode) !=
        ResultCode::Success) {
        return;
    }
    ZORV_OperatingMode stop = modes | ZORV_OperatingMode_ManualStatusPolling;
    if (automaticPollingRequested_.exchange(false)) {
        // Adding the manual bit to the automatic one would make a mode the
        // feature refuses, and its timer would go on polling a device that is
        // no longer listening; manual polling ends it.
        stop = (modes & ~PollingModeMask) | ZORV_OperatingMode_ManualStatusPolling;
    } else if ((modes & PollingModeMask) == PollingModeMask) {
        return;
    }
    static_cast<void>(statusMode->SetStatusMode(stop));
}

void QelDevice::Disconnect() {
    Features::IDisconnectDeviceFeature* disconnect = nullptr;
    if (FindFeature<Features::IDisconnectDeviceFeature>(*this, disconnect) ==
        ResultCode::Success) {
        static_cast<void>(disconnect->Disconnect());
    }
}

void QelDevice::DetachFromTransport() {
    if (const auto distributer = std::exchange(distributer_, nullptr)) {
        distributer->UnregisterPacketReceiver(static_cast<Transport::PacketFilters::IReceivePacket*>(this));
    }
    if (const auto stream = QelModule::GetDataStream()) {
        stream->UnregisterBytesWrittenHandler(this);
        UnregisterNotificationProvider(stream.get());
    }
}

std::vector<std::shared_ptr<IQelSubchannel>> QelDevice::GetSubchannels() {
    std::vector<std::shared_ptr<IQelSubchannel>> subchannels;
    if (auto* owner = dynamic_cast<IGetSubchannelObjects*>(this)) {
        for (auto& subchannel : owner->GetSubchannelObjects()) {
            if (subchannel) {
                subchannels.push_back(std::move(subchannel));
            }
        }
    }
    return subchannels;
}

// Queries.

std::shared_ptr<ZORV_DeviceInfo> QelDevice::GetDeviceInfo() { return deviceInfo_; }

ResultCode QelDevice::GetFirmwareVersionInfo(FirmwareVersion& device, FirmwareVersion& required) {
    Features::IHardwareInfoDeviceFeature* hardwareInfo = nullptr;
    if (FindFeature<Features::IHardwareInfoDeviceFeature>(*this, hardwareInfo) !=
        ResultCode::Success) {
        return ResultCode::FunctionNotSupported;
    }
    const ResultCode result = hardwareInfo->GetFirmwareVersion(&device);
    if (result != ResultCode::Success) {
        return result;
    }
    required = requiredFirmware_;
    return ResultCode::Success;
}

bool QelDevice::GetLogicalChannelNumber(std::int64_t& channel) {
    std::byte address{};
    if (!QelModule::GetRemoteAddress(address)) {
        return false;
    }
    const auto value = std::to_integer<std::uint8_t>(address);
    if (value < FirstBayAddress || value > LastBayAddress) {
        return false;
    }
    channel = value - std::to_integer<std::uint8_t>(Addresses::RackBayBase);
    return true;
}

// Logical children.

void QelDevice::SetLogicalChildren(const std::map<std::string, std::shared_ptr<IQelDevice>>& children) {
    Threading::LockGuard lock(childrenMutex_);
    for (const auto& [name, child] : children) {
        std::byte address{};
        if (!child || !child->GetRemoteAddress(address)) {
            continue;
        }
        // Unsigned arithmetic: an address below the bays wraps to a number no
        // bay uses instead of being undefined.
        const std::uint32_t bay = std::to_integer<std::uint32_t>(address) -
                                  std::to_integer<std::uint32_t>(Addresses::RackBayBase);
        logicalChildren_.insert_or_assign(bay, child);
    }
}

std::shared_ptr<IQelDevice> QelDevice::GetLogicalChild(std::uint32_t number) {
    Threading::LockGuard lock(childrenMutex_);
    const auto found = logicalChildren_.find(number);
    return found == logicalChildren_.end() ? nullptr : found->second;
}

}  // namespace Corvelin::MotionControl::Devices
