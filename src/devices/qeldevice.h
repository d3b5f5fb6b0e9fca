#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"
#include "devices/controlleridentitycheck.h"
#include "devices/firmwareversion.h"
#include "devices/igetlogicalchild.h"
#include "devices/iqeldevice.h"
#include "devices/iqelsubchannel.h"
#include "devices/isetlogicalchildren.h"
#include "devices/qelmoduleof.h"

namespace Corvelin::MotionControl::Devices {

// The base of every controller object the library opens (each product, the
// discovery probe, the anonymous device).
//
// On top of the module it keeps the device's ZORV_DeviceInfo, the firmware
// its product requires, the operating modes chosen at open, and the child
// devices of a rack controller (one per bay). It runs the three phases of a
// device's life:
//
//   InitializeDevice   binds the module (and every axis the product lists
//                      through IGetSubchannelObjects) to its address and
//                      transport; sends nothing.
//   SetOperatingModes  the connect sequence: hardware-information request
//                      (also to the extra address, when there is one),
//                      which for a device discovery listed waits for the
//                      reply and holds the device to that controller
//                      (ControllerIdentityCheck), then the
//                      no-flash-programming message, stage identification
//                      and calibration, end-of-move messages, parameter load,
//                      status mode, then each axis's own steps. Each step
//                      can be switched off by a mode flag.
//   ShutdownDevice     stops the controller pushing status and ends
//                      automatic polling, says goodbye on the final close
//                      (to a controller not confirmed since its stream
//                      dropped, neither: it is not asked who it is any
//                      more), detaches from the transport, shuts the axes
//                      down and empties the dispatch table.
//
// Optional features are found at run time by their interfaces
// (IHardwareInfoDeviceFeature and the others) in the product's published
// feature group (featurelookup.h): a product without the feature answers 1
// (FunctionNotSupported) for that step, one that publishes it as null 10
// (InternalError).
//
// A product's own destructor must call ShutdownDevice(false) first, while its
// features still exist and the product still answers for its channel; the
// destructor here repeats it for what is left.
//
// InitializeDevice, SetOperatingModes and ShutdownDevice belong to the owner
// and are made one at a time. Received packets arrive on the stream's reader
// thread through the module.
class QelDevice : public QelModuleOf<IQelDevice>, public IGetLogicalChild, public ISetLogicalChildren {
public:
    // Nothing is sent. `extraAddress` is a second bus address that also gets
    // the hardware-information request on connect (the rack motherboard for
    // the bays that need it); empty for every other product. `group` holds
    // the product's features (see QelModule); may be null.
    QelDevice(std::shared_ptr<ZORV_DeviceInfo> deviceInfo, FirmwareVersion requiredFirmware,
              std::shared_ptr<IUnitProvider> unitProvider, ZORV_OperatingMode modes,
              std::optional<std::byte> extraAddress, std::shared_ptr<Features::IDeviceFeatureGroup> group = nullptr);
    // Runs ShutdownDevice(false): no disconnect message.
    ~QelDevice() override;

    // Once: further calls before ShutdownDevice do nothing. Binds the module
    // (which registers this device with the distributer and initialises the
    // product's features), then initialises each axis with the same
    // arguments, in the product's order.
    void InitializeDevice(std::optional<std::byte> address, std::shared_ptr<Logging::IAddTextToLog> logger,
                          std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer,
                          std::shared_ptr<Transport::DataStreams::IDataStream> stream) override;

    // The connect sequence. Stores the modes first (also when a step fails).
    // Returns 0, or the first failing step's code: 2 (DeviceNotFound) when
    // the controller reports another serial number than the one discovery
    // listed the device with (nothing more is sent to it, by this device or
    // its axes, from then on: each request gives 16 without being written),
    // 15 or 16 when that request could not go out; the stage-identification, calibration
    // and axis steps pass theirs on unchanged; the no-flash, end-of-move and
    // status-mode steps give 15 or 16 when their request could not go out or
    // the stream dropped, else 5 (Fail); the parameter load gives 14
    // (LoadParamsError). Steps before the failing one have taken effect.
    // With ZORV_OperatingMode_DoNotSendHardwareInfoRequestOnConnect the
    // controller is not asked, and the device is not held to it.
    ResultCode SetOperatingModes(ZORV_OperatingMode modes) override;

    // Also checks the controller again, before the next request goes out,
    // when the stream reports a drop (79): what answers after the reopen may
    // be another controller.
    void ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override;


    // Nothing unless initialised. Every result on the way is ignored.
    void ShutdownDevice(bool finalClose) override;

    std::shared_ptr<ZORV_DeviceInfo> GetDeviceInfo() override;

    // 1 without a hardware-information feature; the feature's error when it
    // has no record (19), `required` then untouched; else both versions and 0.
    ResultCode GetFirmwareVersionInfo(FirmwareVersion& device, FirmwareVersion& required) override;

    // Bus address 0x21 to 0x2A (a rack bay) gives 1 to 10; anything else, or
    // no address, false with `channel` untouched.
    bool GetLogicalChannelNumber(std::int64_t& channel) override;

    // The module's own callback registrations and waits and those of every
    // axis (a rack's bays are devices of their own, with their own handles).
    void EndCallbackRegistrations() override;
    void AcceptCallbackRegistrations() override;
    void EndWaits() override;
    void ResumeWaits() override;
    void SyncBytesWrittenAndWaitForCallbacksUnderWay() override;

    // Under the children lock. Children without an address (and null
    // entries) are skipped; a child replaces an earlier one of its bay;
    // children absent from the map stay.
    void SetLogicalChildren(const std::map<std::string, std::shared_ptr<IQelDevice>>& children) override;
    std::shared_ptr<IQelDevice> GetLogicalChild(std::uint32_t number) override;

    // Through the identity check; a device without one answers false and
    // refuses nothing.
    bool AnotherControllerAnswered() override;
    bool OwnControllerAnswers() override;
    void RefuseController() override;

    // The product supplies GetRemoteChannel and either a feature group (at
    // construction) or its own RegisterQelMessageProcessors and
    // InitializeDeviceFeatureGroup.

protected:
    // The modes of the latest SetOperatingModes, or of the constructor.
    ZORV_OperatingMode GetOperatingModes() const { return operatingModes_.load(); }

private:
    // Sets up the identity check when the device has a listed record, and
    // makes it the send gate of the device and its axes.
    void SetUpIdentityCheck(const std::shared_ptr<Logging::IAddTextToLog>& logger);
    std::shared_ptr<ControllerIdentityCheck> IdentityCheck() const;
    // `gate` (null for none) answers for the device and each of its axes.
    void HoldSendGate(const std::shared_ptr<Protocol::Qel::ISendGate>& gate);
    // The connect steps that talk to a feature.
    void RequestHardwareInformation();
    void RequestHardwareInformationOfExtraAddress();
    ResultCode SendNoFlashProgramming();
    ResultCode SetEndOfMoveMessages(ZORV_OperatingMode modes);
    ResultCode ApplyStatusMode(ZORV_OperatingMode modes);
    // Shutdown: leaves the controller not pushing status and ends automatic
    // polling.
    void StopStatusUpdates(ZORV_OperatingMode modes);
    void Disconnect();
    // Unregisters from the distributer and from the stream (bytes written,
    // notifications), so neither calls this device any more.
    void DetachFromTransport();
    // The product's axes, without null entries; empty when it has none.
    std::vector<std::shared_ptr<IQelSubchannel>> GetSubchannels();
    // Takes `step` on every axis, in the product's order.
    void ForEachAxis(void (IEndCallbackRegistrations::*step)());

    const std::shared_ptr<ZORV_DeviceInfo> deviceInfo_;
    std::atomic<bool> initialized_{false};
    std::unordered_map<std::uint32_t, std::shared_ptr<IQelDevice>> logicalChildren_;
    std::recursive_mutex childrenMutex_;
    const FirmwareVersion requiredFirmware_;
    std::atomic<ZORV_OperatingMode> operatingModes_;
    const std::optional<std::byte> extraAddress_;
    // The distributer of the latest InitializeDevice, until shutdown.
    std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer_;
    // Set when the status-mode feature was last told to poll automatically:
    // shutdown then switches it to manual polling, which ends the polling.
    std::atomic<bool> automaticPollingRequested_{false};
    // Set once at initialisation, read by any thread.
    mutable std::mutex identityMutex_;
    std::shared_ptr<ControllerIdentityCheck> identityCheck_;
};

}  // namespace Corvelin::MotionControl::Devices
