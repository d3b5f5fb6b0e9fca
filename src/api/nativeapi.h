#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "api/callarguments.h"
#include "api/nativeapidisplaytexts.h"
#include "api/zorv_qv_native_base.h"
#include "core/iclose.h"
#include "core/idevicelistchangehandlerregistration.h"
#include "core/igetcreatedmodule.h"
#include "core/igetdevicelistitemcount.h"
#include "core/igetdevicelistitems.h"
#include "core/igetsubchannel.h"
#include "core/iopen.h"
#include "core/ishutdown.h"
#include "core/istartup.h"
#include "utilities/resultcode.h"
#include "core/systemmanager.h"
#include "devices/featurelookup.h"
#include "devices/features/drive/igetcurrentloopparamsdevicefeature.h"
#include "devices/features/drive/igetrestorefactorydefaultsdevicefeature.h"
#include "devices/features/drive/igetunitconverterdevicefeature.h"
#include "devices/features/drive/igetyesflashprogrammingdevicefeature.h"
#include "devices/features/framework/igetchannelenablestatedevicefeature.h"
#include "devices/features/framework/igetdisconnectdevicefeature.h"
#include "devices/features/framework/igethardwareinfodevicefeature.h"
#include "devices/features/framework/igetidentifydevicefeature.h"
#include "devices/features/framework/igetloadparamsdevicefeature.h"
#include "devices/features/framework/igetnoflashprogrammingdevicefeature.h"
#include "devices/features/framework/igetnotificationdevicefeature.h"
#include "devices/features/framework/igetpersistparamsdevicefeature.h"
#include "devices/features/framework/igetrackidentifydevicefeature.h"
#include "devices/features/framework/igetrichresponsedevicefeature.h"
#include "devices/features/framework/igetsettingsdevicefeature.h"
#include "devices/features/framework/igetstatusitemsdevicefeature.h"
#include "devices/features/framework/igetstatusmodedevicefeature.h"
#include "devices/features/framework/igetstatusrequestdevicefeature.h"
#include "devices/features/io/igetadcinputsdevicefeature.h"
#include "devices/features/io/igetanalogmonitorconfigurationparamsdevicefeature.h"
#include "devices/features/io/igetauxioconfigurationparamsdevicefeature.h"
#include "devices/features/io/igetavmodesdevicefeature.h"
#include "devices/features/io/igetbuttonparamsdevicefeature.h"
#include "devices/features/io/igetdigitalinputsdevicefeature.h"
#include "devices/features/io/igetdigitaloutputsdevicefeature.h"
#include "devices/features/io/igetencodercounterdevicefeature.h"
#include "devices/features/io/igetioconfigurationparamsdevicefeature.h"
#include "devices/features/io/igetiopositiontriggerenablestatedevicefeature.h"
#include "devices/features/io/igetiotriggerparamsdevicefeature.h"
#include "devices/features/io/igetjoystickparamsdevicefeature.h"
#include "devices/features/io/igettesseliotriggerparamsdevicefeature.h"
#include "devices/features/io/igettesselmmilockdevicefeature.h"
#include "devices/features/io/igettesselmmiparamsdevicefeature.h"
#include "devices/features/io/igettesselpositiontriggerparamsdevicefeature.h"
#include "devices/features/motion/igetbowindexdevicefeature.h"
#include "devices/features/motion/igetdcpidparamsdevicefeature.h"
#include "devices/features/motion/igetendofmovemessagesdevicefeature.h"
#include "devices/features/motion/igetgeneralmoveparamsdevicefeature.h"
#include "devices/features/motion/igethomeparamsdevicefeature.h"
#include "devices/features/motion/igetjogparamsdevicefeature.h"
#include "devices/features/motion/igetmoveabsolutedevicefeature.h"
#include "devices/features/motion/igetmoveabsolutetoprogrammedpositiondevicefeature.h"
#include "devices/features/motion/igetmovehomedevicefeature.h"
#include "devices/features/motion/igetmovejogdevicefeature.h"
#include "devices/features/motion/igetmoverelativedevicefeature.h"
#include "devices/features/motion/igetmovestopdevicefeature.h"
#include "devices/features/motion/igetmovesyncarraydevicefeature.h"
#include "devices/features/motion/igetmovesyncparamsdevicefeature.h"
#include "devices/features/motion/igetmovesyncstartdevicefeature.h"
#include "devices/features/motion/igetmovevelocitydevicefeature.h"
#include "devices/features/stage/igetcalibrationdevicefeature.h"
#include "devices/features/stage/igetconnectedproductdevicefeature.h"
#include "devices/features/stage/igetpresetconnectedproductdevicefeature.h"
#include "devices/features/stage/igetsetactuatortypedevicefeature.h"
#include "devices/igetfirmwareversioninfo.h"
#include "devices/igetidetails.h"
#include "devices/igetipackethandlerregistration.h"
#include "devices/igetipacketstransceivedhandlerregistration.h"
#include "devices/igetiwritepacket.h"
#include "discovery/iethernetdiscovery.h"
#include "logging/iaddtexttolog.h"
#include "logging/ilogginghandlerregistration.h"
#include "settings/iupdatesystemsettings.h"
#include "simulation/icreatesimulation.h"
#include "simulation/iremovesimulation.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl {

// The feature type an export's call takes by reference (its one parameter).
template <typename Call>
struct ExportCallTraits : ExportCallTraits<decltype(&std::remove_cvref_t<Call>::operator())> {};
template <typename Lambda, typename Result, typename FeatureType>
struct ExportCallTraits<Result (Lambda::*)(FeatureType&) const> {
    using Feature = FeatureType;
};

// The system interfaces the exports call: views of one system manager, or
// of test doubles. Not owned; a null member makes the exports that need it
// answer 8 (StartRequired).
struct SystemInterfaces {
    IStartup* startup = nullptr;
    IShutdown* shutdown = nullptr;
    Settings::IUpdateSystemSettings* updateSystemSettings = nullptr;
    Logging::IAddTextToLog* addTextToLog = nullptr;
    Logging::ILoggingHandlerRegistration* loggingHandlerRegistration = nullptr;
    IGetCreatedModule* getCreatedModule = nullptr;
    IGetDeviceListItemCount* getDeviceListItemCount = nullptr;
    IGetDeviceListItems* getDeviceListItems = nullptr;
    IOpen* open = nullptr;
    IClose* close = nullptr;
    Discovery::IEthernetDiscovery* ethernetDiscovery = nullptr;
    IGetSubchannel* getSubchannel = nullptr;
    IDeviceListChangeHandlerRegistration* deviceListChangeHandlerRegistration = nullptr;
    Simulation::ICreateSimulation* createSimulation = nullptr;
    Simulation::IRemoveSimulation* removeSimulation = nullptr;

    // Every member the manager offers, from the one manager.
    static SystemInterfaces Of(SystemManager& manager);
};

// The object every ZORV_ function goes through (g_nativeApi), and the export
// frame they share.
//
// Created (by the first ZORV_Startup) it owns a SystemManager built from
// DI::SystemManagerRootModule and string utilities of its own, and caches the
// manager's system interfaces; deleted (failed start-up, ZORV_Shutdown,
// unload) everything is null again.
//
// Threads: Create, Attach and Delete run only inside ZORV_Startup and
// ZORV_Shutdown, which the application never runs at the same time as any
// other export; everything else may run on any number of threads at once
// (it only reads the cached pointers; each system interface guards its own
// state). No lock of its own.
//
// Adding an export is one row on the frame (name, arguments, required
// pointers, lookup, call), for example
//
//   ZORV_API ZORV_ResultCode ZORV_Home(uint32_t hDevice, int64_t maxWaitInMilliseconds) {
//       return g_nativeApi.DeviceExport(
//           "ZORV_Home", hDevice,
//           [&](CallArguments& line) {
//               line.Add("maxWaitInMilliseconds=", NativeApi::GetDisplayText_MaxWait, maxWaitInMilliseconds);
//           },
//           NativeApi::AllSet(), &NativeApi::GetIMoveHomeDeviceFeature,
//           [&](Devices::Features::IMoveHomeDeviceFeature& feature) { return feature.Home(...); });
//   }
//
// and a feature the frame has not looked up before is one lookup row (see
// the lookups below).
class NativeApi : public NativeApiDisplayTexts {
public:
    constexpr NativeApi() noexcept = default;
    // Deletes the graph (a started system shuts down).
    ~NativeApi();

    NativeApi(const NativeApi&) = delete;
    NativeApi& operator=(const NativeApi&) = delete;

    // ---- The object graph -------------------------------------------------

    // Builds the system graph and caches its interfaces. May throw
    // (std::bad_alloc); the object is then not created.
    void Create();
    // Serves `interfaces` as the created state, with `strings` as the owned
    // string utilities and no system manager of its own (tests build the
    // frame over doubles). The interfaces must outlive Delete.
    void Attach(const SystemInterfaces& interfaces, std::unique_ptr<Utilities::IStringUtilities> strings);
    // Clears the cached interfaces, then destroys the system manager (which
    // shuts down when started) and the string utilities. Any state.
    void Delete() noexcept;
    bool IsCreated() const { return created_.load(); }

    // Writes `line` at Information in "Native API"; nothing while not
    // created. The result is not reported: a lost call line changes nothing
    // for the call.
    void LogApiCall(const std::string& line);

    Utilities::IStringUtilities* Get_iStringUtilites() const { return strings_.get(); }
    IStartup* GetIStartup() const { return interfaces_.startup; }
    IShutdown* GetIShutdown() const { return interfaces_.shutdown; }
    Settings::IUpdateSystemSettings* GetIUpdateSystemSettings() const { return interfaces_.updateSystemSettings; }
    Logging::IAddTextToLog* GetIAddTextToLog() const { return interfaces_.addTextToLog; }
    Logging::ILoggingHandlerRegistration* GetILoggingHandlerRegistration() const {
        return interfaces_.loggingHandlerRegistration;
    }
    IGetDeviceListItemCount* GetIGetDeviceListItemCount() const { return interfaces_.getDeviceListItemCount; }
    IGetDeviceListItems* GetIGetDeviceListItems() const { return interfaces_.getDeviceListItems; }
    IOpen* GetIOpen() const { return interfaces_.open; }
    IClose* GetIClose() const { return interfaces_.close; }
    Discovery::IEthernetDiscovery* GetIEthernetDiscovery() const { return interfaces_.ethernetDiscovery; }
    IGetSubchannel* GetIGetSubchannel() const { return interfaces_.getSubchannel; }
    IDeviceListChangeHandlerRegistration* GetIDeviceListChangeHandlerRegistration() const {
        return interfaces_.deviceListChangeHandlerRegistration;
    }
    Simulation::ICreateSimulation* GetICreateSimulation() const { return interfaces_.createSimulation; }
    Simulation::IRemoveSimulation* GetIRemoveSimulation() const { return interfaces_.removeSimulation; }

    // ---- Display texts that ask the system ---------------------------------

    // The unique id of the device behind `handle`; `text` is left as it is
    // for a channel, an unknown handle, a device without an id, or when not
    // created (the finder is then not asked).
    void GetDisplayText_DeviceUniqueId(std::uint32_t handle, std::string& text);
    // "[" unique id "]", "[]" when there is none.
    void GetDisplayText_DeviceIdentity(std::uint32_t handle, std::string& text);

    // ---- Lookups: handle to interface --------------------------------------
    //
    // Each gives 8 (StartRequired) when not created or not started, 11
    // (InvalidHandle) for a handle no open device or channel has, 1
    // (FunctionNotSupported) when the device or channel (or the feature
    // group it publishes) does not derive from the accessor, 10
    // (InternalError) when the accessor answers null, else 0. On success
    // `out` shares ownership of the device or channel, so the interface
    // stays valid while `out` lives even if another thread closes the
    // handle; on failure `out` is untouched.

    // The one template every row below uses.
    template <typename Accessor, typename Feature>
    ResultCode Lookup(std::uint32_t hDevice, Feature* (Accessor::*get)(), std::shared_ptr<Feature>& out) {
        std::shared_ptr<Devices::IQelModule> module;
        if (const ResultCode found = FindModule(hDevice, module); found != ResultCode::Success) {
            return found;
        }
        Feature* feature = nullptr;
        if (const ResultCode published = Devices::FindFeature(*module, get, feature);
            published != ResultCode::Success) {
            return published;
        }
        out = std::shared_ptr<Feature>(std::move(module), feature);
        return ResultCode::Success;
    }

    // Variants. GetDeviceInfo copies the device's 525-byte record into
    // `info`: 12 for null `info` (nothing is looked up), 1 for a channel,
    // 22 (DataNotLoaded) when the device has no record (`info` untouched).
    ResultCode GetDeviceInfo(std::uint32_t hDevice, ZORV_DeviceInfo* info);
    // The device itself as its firmware-version interface: 1 for a channel,
    // never 10.
    ResultCode GetIGetFirmwareVersionInfo(std::uint32_t hDevice,
                                          std::shared_ptr<Devices::IGetFirmwareVersionInfo>& out);

    // Rows: one per accessor. Where two features share a name in two
    // namespaces, both rows keep the name and differ in `out`.
    ResultCode GetIDetails(std::uint32_t hDevice, std::shared_ptr<Devices::IDetails>& out) {
        return Lookup(hDevice, &Devices::IGetIDetails::GetIDetails, out);
    }
    ResultCode GetIPacketHandlerRegistration(std::uint32_t hDevice,
                                             std::shared_ptr<Devices::IPacketHandlerRegistration>& out) {
        return Lookup(hDevice, &Devices::IGetIPacketHandlerRegistration::GetIPacketHandlerRegistration, out);
    }
    ResultCode GetIPacketsTransceivedHandlerRegistration(
        std::uint32_t hDevice, std::shared_ptr<Devices::IPacketsTransceivedHandlerRegistration>& out) {
        return Lookup(hDevice,
                      &Devices::IGetIPacketsTransceivedHandlerRegistration::GetIPacketsTransceivedHandlerRegistration,
                      out);
    }
    ResultCode GetIWritePacket(std::uint32_t hDevice, std::shared_ptr<Devices::IWritePacket>& out) {
        return Lookup(hDevice, &Devices::IGetIWritePacket::GetIWritePacket, out);
    }
    ResultCode GetINotificationDeviceFeature(std::uint32_t hDevice,
                                             std::shared_ptr<Devices::Features::INotificationDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetNotificationDeviceFeature::GetNotificationDeviceFeature, out);
    }
    ResultCode GetIHardwareInfoDeviceFeature(std::uint32_t hDevice,
                                             std::shared_ptr<Devices::Features::IHardwareInfoDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetHardwareInfoDeviceFeature::GetHardwareInfoDeviceFeature, out);
    }
    // Parameter and state features.
    ResultCode GetIAdcInputsDeviceFeature(std::uint32_t hDevice,
                                          std::shared_ptr<Devices::Features::IAdcInputsDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetAdcInputsDeviceFeature::GetAdcInputsDeviceFeature, out);
    }
    ResultCode GetIAnalogMonitorConfigurationParamsDeviceFeature(
        std::uint32_t hDevice,
        std::shared_ptr<Devices::Features::IAnalogMonitorConfigurationParamsDeviceFeature>& out) {
        return Lookup(hDevice,
                      &Devices::Features::IGetAnalogMonitorConfigurationParamsDeviceFeature::
                          GetAnalogMonitorConfigurationParamsDeviceFeature,
                      out);
    }
    ResultCode GetIAuxIoConfigurationParamsDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IAuxIoConfigurationParamsDeviceFeature>& out) {
        return Lookup(
            hDevice,
            &Devices::Features::IGetAuxIoConfigurationParamsDeviceFeature::GetAuxIoConfigurationParamsDeviceFeature,
            out);
    }
    ResultCode GetIAvModesDeviceFeature(std::uint32_t hDevice,
                                        std::shared_ptr<Devices::Features::IAvModesDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetAvModesDeviceFeature::GetAvModesDeviceFeature, out);
    }
    ResultCode GetIBowIndexDeviceFeature(std::uint32_t hDevice,
                                         std::shared_ptr<Devices::Features::IBowIndexDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetBowIndexDeviceFeature::GetBowIndexDeviceFeature, out);
    }
    ResultCode GetIButtonParamsDeviceFeature(std::uint32_t hDevice,
                                             std::shared_ptr<Devices::Features::IButtonParamsDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetButtonParamsDeviceFeature::GetButtonParamsDeviceFeature, out);
    }
    ResultCode GetIChannelEnableStateDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IChannelEnableStateDeviceFeature>& out) {
        return Lookup(hDevice,
                      &Devices::Features::IGetChannelEnableStateDeviceFeature::GetChannelEnableStateDeviceFeature, out);
    }
    ResultCode GetICurrentLoopParamsDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::ICurrentLoopParamsDeviceFeature>& out) {
        return Lookup(hDevice,
                      &Devices::Features::IGetCurrentLoopParamsDeviceFeature::GetCurrentLoopParamsDeviceFeature, out);
    }
    ResultCode GetIDcPidParamsDeviceFeature(std::uint32_t hDevice,
                                            std::shared_ptr<Devices::Features::IDcPidParamsDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetDcPidParamsDeviceFeature::GetDcPidParamsDeviceFeature, out);
    }
    ResultCode GetIDigitalInputsDeviceFeature(std::uint32_t hDevice,
                                              std::shared_ptr<Devices::Features::IDigitalInputsDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetDigitalInputsDeviceFeature::GetDigitalInputsDeviceFeature, out);
    }
    ResultCode GetIDigitalOutputsDeviceFeature(std::uint32_t hDevice,
                                               std::shared_ptr<Devices::Features::IDigitalOutputsDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetDigitalOutputsDeviceFeature::GetDigitalOutputsDeviceFeature,
                      out);
    }
    ResultCode GetIEncoderCounterDeviceFeature(std::uint32_t hDevice,
                                               std::shared_ptr<Devices::Features::IEncoderCounterDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetEncoderCounterDeviceFeature::GetEncoderCounterDeviceFeature,
                      out);
    }
    ResultCode GetIGeneralMoveParamsDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IGeneralMoveParamsDeviceFeature>& out) {
        return Lookup(hDevice,
                      &Devices::Features::IGetGeneralMoveParamsDeviceFeature::GetGeneralMoveParamsDeviceFeature, out);
    }
    ResultCode GetIHomeParamsDeviceFeature(std::uint32_t hDevice,
                                           std::shared_ptr<Devices::Features::IHomeParamsDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetHomeParamsDeviceFeature::GetHomeParamsDeviceFeature, out);
    }
    ResultCode GetIIoConfigurationParamsDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IIoConfigurationParamsDeviceFeature>& out) {
        return Lookup(hDevice,
                      &Devices::Features::IGetIoConfigurationParamsDeviceFeature::GetIoConfigurationParamsDeviceFeature,
                      out);
    }
    ResultCode GetIIoPositionTriggerEnableStateDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IIoPositionTriggerEnableStateDeviceFeature>& out) {
        return Lookup(hDevice,
                      &Devices::Features::IGetIoPositionTriggerEnableStateDeviceFeature::
                          GetIoPositionTriggerEnableStateDeviceFeature,
                      out);
    }
    ResultCode GetIIoTriggerParamsDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IIoTriggerParamsDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetIoTriggerParamsDeviceFeature::GetIoTriggerParamsDeviceFeature,
                      out);
    }
    ResultCode GetIJogParamsDeviceFeature(std::uint32_t hDevice,
                                          std::shared_ptr<Devices::Features::IJogParamsDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetJogParamsDeviceFeature::GetJogParamsDeviceFeature, out);
    }
    ResultCode GetIJoystickParamsDeviceFeature(std::uint32_t hDevice,
                                               std::shared_ptr<Devices::Features::IJoystickParamsDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetJoystickParamsDeviceFeature::GetJoystickParamsDeviceFeature,
                      out);
    }
    ResultCode GetITesselIoTriggerParamsDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::ITesselIoTriggerParamsDeviceFeature>& out) {
        return Lookup(hDevice,
                      &Devices::Features::IGetTesselIoTriggerParamsDeviceFeature::GetTesselIoTriggerParamsDeviceFeature,
                      out);
    }
    ResultCode GetITesselMmiLockStateDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::ITesselMmiLockDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetTesselMmiLockDeviceFeature::GetTesselMmiLockDeviceFeature, out);
    }
    ResultCode GetITesselMmiParamsDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::ITesselMmiParamsDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetTesselMmiParamsDeviceFeature::GetTesselMmiParamsDeviceFeature,
                      out);
    }
    ResultCode GetITesselPositionTriggerParamsDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::ITesselPositionTriggerParamsDeviceFeature>& out) {
        return Lookup(hDevice,
                      &Devices::Features::IGetTesselPositionTriggerParamsDeviceFeature::
                          GetTesselPositionTriggerParamsDeviceFeature,
                      out);
    }

    // The features every product shares: settings, status, firmware, moves,
    // stage and calibration.
    ResultCode GetISettingsDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::ISettingsDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetSettingsDeviceFeature::GetSettingsDeviceFeature, out);
    }
    ResultCode GetIStatusItemsDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IStatusItemsDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetStatusItemsDeviceFeature::GetStatusItemsDeviceFeature, out);
    }
    ResultCode GetIStatusModeDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IStatusModeDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetStatusModeDeviceFeature::GetStatusModeDeviceFeature, out);
    }
    ResultCode GetIStatusRequestDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IStatusRequestDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetStatusRequestDeviceFeature::GetStatusRequestDeviceFeature, out);
    }
    ResultCode GetILoadParamsDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::ILoadParamsDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetLoadParamsDeviceFeature::GetLoadParamsDeviceFeature, out);
    }
    ResultCode GetIPersistParamsDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IPersistParamsDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetPersistParamsDeviceFeature::GetPersistParamsDeviceFeature, out);
    }
    ResultCode GetIRichResponseDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IRichResponseDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetRichResponseDeviceFeature::GetRichResponseDeviceFeature, out);
    }
    ResultCode GetIDisconnectDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IDisconnectDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetDisconnectDeviceFeature::GetDisconnectDeviceFeature, out);
    }
    ResultCode GetINoFlashProgrammingDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::INoFlashProgrammingDeviceFeature>& out) {
        return Lookup(hDevice,
                      &Devices::Features::IGetNoFlashProgrammingDeviceFeature::GetNoFlashProgrammingDeviceFeature, out);
    }
    ResultCode GetIIdentifyDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IIdentifyDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetIdentifyDeviceFeature::GetIdentifyDeviceFeature, out);
    }
    ResultCode GetIRackIdentifyDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IRackIdentifyDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetRackIdentifyDeviceFeature::GetRackIdentifyDeviceFeature, out);
    }
    ResultCode GetIEndOfMoveMessagesDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IEndOfMoveMessagesDeviceFeature>& out) {
        return Lookup(hDevice,
                      &Devices::Features::IGetEndOfMoveMessagesDeviceFeature::GetEndOfMoveMessagesDeviceFeature, out);
    }
    ResultCode GetIMoveHomeDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IMoveHomeDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetMoveHomeDeviceFeature::GetMoveHomeDeviceFeature, out);
    }
    ResultCode GetIMoveAbsoluteDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IMoveAbsoluteDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetMoveAbsoluteDeviceFeature::GetMoveAbsoluteDeviceFeature, out);
    }
    ResultCode GetIMoveAbsoluteToProgrammedPositionDeviceFeature(
        std::uint32_t hDevice,
        std::shared_ptr<Devices::Features::IMoveAbsoluteToProgrammedPositionDeviceFeature>& out) {
        using Accessor = Devices::Features::IGetMoveAbsoluteToProgrammedPositionDeviceFeature;
        return Lookup(hDevice, &Accessor::GetMoveAbsoluteToProgrammedPositionDeviceFeature, out);
    }
    ResultCode GetIMoveRelativeDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IMoveRelativeDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetMoveRelativeDeviceFeature::GetMoveRelativeDeviceFeature, out);
    }
    ResultCode GetIMoveJogDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IMoveJogDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetMoveJogDeviceFeature::GetMoveJogDeviceFeature, out);
    }
    ResultCode GetIMoveVelocityDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IMoveVelocityDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetMoveVelocityDeviceFeature::GetMoveVelocityDeviceFeature, out);
    }
    ResultCode GetIMoveStopDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IMoveStopDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetMoveStopDeviceFeature::GetMoveStopDeviceFeature, out);
    }
    ResultCode GetIMoveSyncArrayDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IMoveSyncArrayDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetMoveSyncArrayDeviceFeature::GetMoveSyncArrayDeviceFeature, out);
    }
    ResultCode GetIMoveSyncParamsDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IMoveSyncParamsDeviceFeature>& out) {
        return Lookup(hDevice,
                      &Devices::Features::IGetMoveSyncParamsDeviceFeature::GetMoveSyncParamsDeviceFeature, out);
    }
    ResultCode GetIMoveSyncStartDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IMoveSyncStartDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetMoveSyncStartDeviceFeature::GetMoveSyncStartDeviceFeature, out);
    }
    ResultCode GetIRestoreFactoryDefaultsDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IRestoreFactoryDefaultsDeviceFeature>& out) {
        using Accessor = Devices::Features::IGetRestoreFactoryDefaultsDeviceFeature;
        return Lookup(hDevice, &Accessor::GetRestoreFactoryDefaultsDeviceFeature, out);
    }
    ResultCode GetIYesFlashProgrammingDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IYesFlashProgrammingDeviceFeature>& out) {
        using Accessor = Devices::Features::IGetYesFlashProgrammingDeviceFeature;
        return Lookup(hDevice, &Accessor::GetYesFlashProgrammingDeviceFeature, out);
    }
    ResultCode GetIUnitConverterDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IUnitConverterDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetUnitConverterDeviceFeature::GetUnitConverterDeviceFeature, out);
    }
    ResultCode GetICalibrationDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::ICalibrationDeviceFeature>& out) {
        return Lookup(hDevice, &Devices::Features::IGetCalibrationDeviceFeature::GetCalibrationDeviceFeature, out);
    }
    ResultCode GetIConnectedProductDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IConnectedProductDeviceFeature>& out) {
        return Lookup(hDevice,
                      &Devices::Features::IGetConnectedProductDeviceFeature::GetConnectedProductDeviceFeature, out);
    }
    ResultCode GetIPresetConnectedProductDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::IPresetConnectedProductDeviceFeature>& out) {
        using Accessor = Devices::Features::IGetPresetConnectedProductDeviceFeature;
        return Lookup(hDevice, &Accessor::GetPresetConnectedProductDeviceFeature, out);
    }
    ResultCode GetISetActuatorTypeDeviceFeature(
        std::uint32_t hDevice, std::shared_ptr<Devices::Features::ISetActuatorTypeDeviceFeature>& out) {
        return Lookup(hDevice,
                      &Devices::Features::IGetSetActuatorTypeDeviceFeature::GetSetActuatorTypeDeviceFeature, out);
    }

    // ---- The export frame ---------------------------------------------------
    //
    // Every form runs on the exporting thread, returns what the C interface
    // returns and lets no exception out: std::bad_alloc gives 9
    // (AllocationError), anything else 5 (Fail), either logged at Error in
    // "Native API" as "Unable to complete <export>: <what>" (when a logger
    // exists). Building the call line is inside the guard.

    // True when no pointer (object or function) is null: the frame's
    // required-pointer test.
    template <typename... Pointers>
    static bool AllSet(const Pointers&... pointers) {
        return ((pointers != nullptr) && ...);
    }

    // Runs `body` (which returns a ResultCode) under the guard only: for the
    // exports that write no call line or need a form of their own.
    template <typename Body>
    std::uint32_t Guard(const char* exportName, Body&& body) noexcept {
        return Guard<std::uint32_t>(exportName, ToUnderlying(ResultCode::AllocationError),
                                    ToUnderlying(ResultCode::Fail),
                                    [&] { return ToUnderlying(std::forward<Body>(body)()); });
    }

    // The guard for an export whose result is not a code (a char): `body`'s
    // value, or the given values after an exception.
    template <typename Result, typename Body>
    Result Guard(const char* exportName, Result onAllocationFailure, Result onFailure, Body&& body) noexcept {
        // A call that overlaps start-up or shutdown (which the application
        // must not do) does nothing rather than touch a graph being changed.
        const CallGate gate(*this);
        if (!gate.Admitted()) {
            if constexpr (std::is_same_v<Result, std::uint32_t>) {
                return ToUnderlying(ResultCode::StartRequired);
            } else {
                return onFailure;
            }
        }
        try {
            return std::forward<Body>(body)();
        } catch (const std::bad_alloc& error) {
            ReportException(exportName, error.what());
            return onAllocationFailure;
        } catch (const std::exception& error) {
            ReportException(exportName, error.what());
            return onFailure;
        } catch (...) {
            ReportException(exportName, "unknown exception");
            return onFailure;
        }
    }

    // An export with a device handle and a feature: logs
    // "[identity] name(hDevice=0x…, <arguments>)"; gives 12 when
    // `requiredPointersSet` is false; looks the feature up with `lookup`
    // (any row above, overloaded or not: the call's parameter picks it); and
    // returns `call(feature)`. The device is held until `call` returns.
    template <typename Arguments, typename Call>
    std::uint32_t DeviceExport(
        const char* name, std::uint32_t hDevice, Arguments&& arguments, bool requiredPointersSet,
        ResultCode (NativeApi::*lookup)(std::uint32_t, std::shared_ptr<typename ExportCallTraits<Call>::Feature>&),
        Call&& call) noexcept {
        return Guard(name, [&] {
            LogDeviceCall(name, hDevice, arguments);
            if (!requiredPointersSet) {
                return ResultCode::InvalidArgument;
            }
            return WithFeature(hDevice, lookup, std::forward<Call>(call));
        });
    }

    // The lookup and call of the row above, for an export whose line and
    // checks are done and that picks the feature itself (a choice by mode):
    // the lookup's failure, else `call(feature)` with the device held.
    template <typename Call>
    ResultCode WithFeature(
        std::uint32_t hDevice,
        ResultCode (NativeApi::*lookup)(std::uint32_t, std::shared_ptr<typename ExportCallTraits<Call>::Feature>&),
        Call&& call) {
        std::shared_ptr<typename ExportCallTraits<Call>::Feature> feature;
        if (const ResultCode found = (this->*lookup)(hDevice, feature); found != ResultCode::Success) {
            return found;
        }
        return call(*feature);
    }

    // An export with a device handle whose `call()` does its own lookup (a
    // lookup variant, or several features): the line and the pointer test as
    // above, then `call()`.
    template <typename Arguments, typename Call>
    std::uint32_t DeviceExport(const char* name, std::uint32_t hDevice, Arguments&& arguments, bool requiredPointersSet,
                               Call&& call) noexcept {
        return Guard(name, [&] {
            LogDeviceCall(name, hDevice, arguments);
            return requiredPointersSet ? call() : ResultCode::InvalidArgument;
        });
    }

    // An export without a handle that calls a cached system interface:
    // logs "name(<arguments>)"; 12 when `requiredPointersSet` is false; 8
    // (StartRequired) when `get` gives null; else `call(interface)`.
    template <typename Interface, typename Arguments, typename Call>
    std::uint32_t SystemExport(const char* name, Arguments&& arguments, bool requiredPointersSet,
                               Interface* (NativeApi::*get)() const, Call&& call) noexcept {
        return Guard(name, [&] {
            CallArguments line;
            arguments(line);
            LogApiCall(std::string(name) + "(" + line.Text() + ")");
            if (!requiredPointersSet) {
                return ResultCode::InvalidArgument;
            }
            Interface* system = (this->*get)();
            return system == nullptr ? ResultCode::StartRequired : call(*system);
        });
    }

    // For exports without logged arguments.
    static void NoArguments(CallArguments& /*line*/) {}

    // ---- Text results --------------------------------------------------------
    //
    // The buffer convention of the exports that return a text (pBuffer,
    // bufferLength, pResultLength): `fill(text)` makes the text and its
    // failure is returned with nothing written. Otherwise the text's length
    // (without the zero) goes to `*pResultLength` in every case; with a
    // buffer, 12 when it has no room for the text and its zero (nothing
    // copied), 10 when there are no string utilities, else the text and its
    // zero are copied and 0 is returned. Without a buffer (NULL) the length
    // alone is the answer (0). `pResultLength` must not be null (the export
    // tested it).
    template <typename Fill>
    ResultCode ReturnText(char* pBuffer, std::uint32_t bufferLength, std::uint32_t* pResultLength, Fill&& fill) {
        std::string text;
        if (const ResultCode filled = std::forward<Fill>(fill)(text); filled != ResultCode::Success) {
            return filled;
        }
        return CopyTextResult(text, pBuffer, bufferLength, *pResultLength);
    }

private:
    ResultCode CopyTextResult(const std::string& text, char* pBuffer, std::uint32_t bufferLength,
                              std::uint32_t& resultLength);
    ResultCode FindModule(std::uint32_t hDevice, std::shared_ptr<Devices::IQelModule>& module);

    template <typename Arguments>
    void LogDeviceCall(const char* name, std::uint32_t hDevice, Arguments& arguments) {
        std::string identity;
        GetDisplayText_DeviceIdentity(hDevice, identity);
        CallArguments line;
        line.Add("hDevice=", GetDisplayText_DeviceHandle, hDevice);
        arguments(line);
        LogApiCall(identity + " " + name + "(" + line.Text() + ")");
    }

    // Logs "Unable to complete <export>: <what>" at Error; never throws.
    void ReportException(const char* exportName, const char* what) noexcept;

    // Admits one export call for its duration: counted in calls_ (and in
    // the thread's own count), so that the graph is made or taken apart only
    // when no other call is inside it. A call that comes while that is under
    // way is not admitted and does nothing (Guard answers 8, StartRequired).
    class CallGate {
    public:
        explicit CallGate(NativeApi& api) noexcept;
        ~CallGate();
        CallGate(const CallGate&) = delete;
        CallGate& operator=(const CallGate&) = delete;
        bool Admitted() const { return admitted_; }

    private:
        NativeApi& api_;
        bool admitted_ = false;
    };
    // Held by Create, Attach and Delete: turns new calls away, then waits
    // until every call but the thread's own has left.
    class Exclusive {
    public:
        explicit Exclusive(NativeApi& api) noexcept;
        ~Exclusive();
        Exclusive(const Exclusive&) = delete;
        Exclusive& operator=(const Exclusive&) = delete;

    private:
        NativeApi& api_;
    };
    // Export calls this thread is inside (a callback may call in again).
    static unsigned& CallsOnThisThread() noexcept;

    std::atomic<std::uint32_t> calls_{0};
    std::atomic<bool> changing_{false};
    std::atomic<bool> created_{false};
    std::unique_ptr<SystemManager> systemManager_;
    std::unique_ptr<Utilities::IStringUtilities> strings_;
    SystemInterfaces interfaces_;
};

// The one object behind the C interface: constant-initialised at load (so
// no export can see it unconstructed), deleted at unload.
extern NativeApi g_nativeApi;

}  // namespace Corvelin::MotionControl
