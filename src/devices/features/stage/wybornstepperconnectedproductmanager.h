#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zorv_qv_native_motion.h"
#include "devices/connectedproducts/connectedproduct.h"
#include "devices/features/drive/iinitializemotorunitconverterdevicefeature.h"
#include "devices/features/framework/igetsetting.h"
#include "devices/features/framework/iloadparamsdevicefeature.h"
#include "devices/features/stage/iautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/iconnectedproductbuilder.h"
#include "devices/features/stage/iconnectedproductdevicefeature.h"
#include "devices/features/stage/iisautoidpresent.h"
#include "devices/features/stage/ipresetconnectedproductdevicefeature.h"
#include "devices/features/stage/isetactuatortypedevicefeature.h"
#include "productidentity/connectedproductnames.h"
#include "productidentity/connectedproductpartnumbers.h"
#include "utilities/inotificationprovider.h"
#include "utilities/notificationprovider.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Devices::Features {

// The stage of a universal stepper channel, in the three roles other
// products split over three features: identification from the controller
// (the stage-axis record and its stage product id), the held connected
// product, and choosing a stage by name from a catalogue of its own.
// A stage that identifies itself may only be swapped for one of its
// variants; otherwise every catalogue stage is offered.
//
// Threads: the opening thread identifies; application threads read, move
// (asking IsConnectedProductSet) and choose a stage by name, all at once.
// The held product and the offered list are copied in and out under one
// short lock; a change (store, offered list, unit converters) is
// serialised by a second. Neither is held while the controller is written
// or read, while parameters reload, or while notification 52 goes out (on
// the changing thread), so a consumer may read the product back.
//
// Failure codes: 19 before Initialize, 10 for a missing collaborator, 12
// for a product without stage id or one that is not a variant of a
// self-identifying stage, 23 for a name not offered, 25 for a getter while
// no product is held; others are passed up from the collaborators.
class WybornStepperConnectedProductManager : public IAutoSetConnectedProductDeviceFeature,
                                             public IConnectedProductDeviceFeature,
                                             public INotificationProvider,
                                             public IPresetConnectedProductDeviceFeature {
public:
    struct CatalogueRow {
        std::string_view name;
        std::uint16_t stageId;
    };

    // The stage id that means no stage is attached.
    static constexpr std::uint16_t NoStage = 1;
    // The setting the stage id is read from (the stage-axis feature's).
    static constexpr std::string_view StageProductIdSetting = "stage.stageProductId";

    WybornStepperConnectedProductManager() = default;
    WybornStepperConnectedProductManager(const WybornStepperConnectedProductManager&) = delete;
    WybornStepperConnectedProductManager& operator=(const WybornStepperConnectedProductManager&) = delete;
    ~WybornStepperConnectedProductManager() override = default;

    // Borrows the collaborators until the manager is destroyed (any may be
    // null; the operation that needs one then gives 10, a missing
    // self-identification answers false). Called once, while the channel's
    // features are built, before any other operation.
    void Initialize(IIsAutoIdPresent* autoId, ILoadParamsDeviceFeature* loadParams,
                    ISetActuatorTypeDeviceFeature* actuatorType, IGetSetting* settings,
                    IInitializeMotorUnitConverterDeviceFeature* unitConverter, IConnectedProductBuilder* builder);

    // Reads the stage from the controller (the builder's record, named from
    // the catalogue by the stage id setting) and holds it; stage id 1 holds
    // none. Blocks while the builder asks the controller.
    ResultCode AutoSetConnectedProduct() override;

    bool IsConnectedProductSet() override;
    ResultCode GetConnectedProductInfo(ZORV_ConnectedProductInfo& info) override;
    ResultCode GetConnectedProductName(std::string& name) override;
    ResultCode GetConnectedProductSettings(std::string& settings) override;
    // Catalogue stages carry no settings.
    bool HasSettings() override;
    // Holds a copy of `product` (unless its id is 1) and repeats the whole
    // change, notification 52 included, also for the product already held.
    ResultCode SetConnectedProduct(const ConnectedProducts::ConnectedProduct& product) override;
    // Always refused: a record carries no stage id (12).
    ResultCode SetConnectedProductInfo(const ZORV_ConnectedProductInfo& info) override;

    void Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override;
    void RegisterNotificationConsumer(INotificationConsumer* consumer) override;
    void UnregisterNotificationConsumer(INotificationConsumer* consumer) override;

    ResultCode FindSupportedProduct(const std::string& name, bool& found) override;
    ResultCode GetSupportedProducts(std::string& names) override;
    // Tells the controller the stage id of the offered product, reloads the
    // channel's parameters and holds what the controller then reports.
    ResultCode SetConnectedProduct(const std::string& name) override;

    // A product whose record is all zero but for its name (at most 63
    // characters), carrying `stageId`.
    static ConnectedProducts::ConnectedProduct CreateConnectedProduct(std::string_view name, std::uint16_t stageId);

    // The stages this channel knows, in the order they are offered.
    static constexpr std::array<CatalogueRow, 57> Catalogue();
    // The groups of stages that may replace one another, each in the order
    // its variants are offered.
    static std::array<std::span<const std::uint16_t>, 3> VariantGroups();

private:
    struct Collaborators {
        IIsAutoIdPresent* autoId = nullptr;
        ILoadParamsDeviceFeature* loadParams = nullptr;
        ISetActuatorTypeDeviceFeature* actuatorType = nullptr;
        IGetSetting* settings = nullptr;
        IInitializeMotorUnitConverterDeviceFeature* unitConverter = nullptr;
        IConnectedProductBuilder* builder = nullptr;
    };
    struct SupportedProduct {
        std::string name;
        std::uint16_t stageId;
    };

    // Copied under dataMutex_; nullopt before Initialize.
    std::optional<Collaborators> GetCollaborators() const;
    bool IsAutoIdPresent(const Collaborators& parts) const;
    // The end of every change, under changeMutex_ once the held product is
    // stored: the offered list for `stageId`, then the held product's unit
    // converters. Notifies nothing.
    ResultCode CompleteChange(const Collaborators& parts, std::uint16_t stageId, bool autoIdPresent);
    // Notification 52, with no lock held.
    ResultCode Announce(ResultCode result);

    static bool AreVariants(std::uint16_t first, std::uint16_t second);
    static std::vector<SupportedProduct> SupportedFor(const std::optional<ConnectedProducts::ConnectedProduct>& held,
                                                      bool autoIdPresent, std::uint16_t stageId);

    // Serialises whole changes: store, offered list and converters.
    std::mutex changeMutex_;
    // Held only while the fields below are copied in or out.
    mutable std::mutex dataMutex_;
    std::optional<Collaborators> collaborators_;                // guarded by dataMutex_
    std::optional<ConnectedProducts::ConnectedProduct> product_;  // guarded by dataMutex_
    std::vector<SupportedProduct> supported_;                    // guarded by dataMutex_

    NotificationProvider notificationProvider_;
    Utilities::StringUtilities stringUtilities_;
};

constexpr std::array<WybornStepperConnectedProductManager::CatalogueRow, 57>
WybornStepperConnectedProductManager::Catalogue() {
    using namespace ConnectedProducts;
    return {{
        {ConnectedProduct_PartNumber_VelmoA, 73},
        {ConnectedProduct_PartNumber_VelmoB, 80},
        {ConnectedProduct_PartNumber_VelmoC, 81},
        {ConnectedProduct_PartNumber_VelmoF, 178},
        {ConnectedProduct_PartNumber_VelmoG, 176},
        {ConnectedProduct_PartNumber_VelmoH, 177},
        // This family's own ids; the compact stepper's tables number it 117.
        {ConnectedProduct_PartNumber_VyrdC, 182},
        {ConnectedProduct_PartNumber_VyA, 118},
        {ConnectedProduct_PartNumber_VyrB, 119},
        {ConnectedProduct_PartNumber_JeskA, 175},
        {ConnectedProduct_PartNumber_JeskAM, 174},
        {ConnectedProduct_PartNumber_OstviC, 187},
        {ConnectedProduct_PartNumber_OstviCM, 203},
        {ConnectedProduct_PartNumber_OstvinD, 188},
        {ConnectedProduct_PartNumber_OstvinDM, 204},
        {ConnectedProduct_Name_CrenA_X_Axis, 184},
        {ConnectedProduct_Name_CrenA_Y_Axis, 185},
        {ConnectedProduct_Name_Stilvane_A_X_Axis_VELMOA, 110},
        {ConnectedProduct_Name_Stilvane_A_X_Axis_VELMOF, 189},
        {ConnectedProduct_Name_Stilvane_A_Y_Axis_VELMOA, 112},
        {ConnectedProduct_Name_Stilvane_A_Y_Axis_VELMOF, 96},
        {ConnectedProduct_Name_Stilvane_A_Z_Axis_VELMOA, 114},
        {ConnectedProduct_Name_Stilvane_A_Z_Axis_VELMOF, 98},
        {ConnectedProduct_Name_Stilvane_AM_X_Axis_VELMOA, 111},
        {ConnectedProduct_Name_Stilvane_AM_X_Axis_VELMOF, 190},
        {ConnectedProduct_Name_Stilvane_AM_Y_Axis_VELMOA, 113},
        {ConnectedProduct_Name_Stilvane_AM_Y_Axis_VELMOF, 97},
        {ConnectedProduct_Name_Stilvane_AM_Z_Axis_VELMOA, 115},
        {ConnectedProduct_Name_Stilvane_AM_Z_Axis_VELMOF, 99},
        {ConnectedProduct_Name_Stilvane_B_X_Axis_VELMOA, 116},
        {ConnectedProduct_Name_Stilvane_B_X_Axis_VELMOF, 191},
        {ConnectedProduct_Name_Stilvane_B_Y_Axis_VELMOA, 129},
        {ConnectedProduct_Name_Stilvane_B_Y_Axis_VELMOF, 100},
        {ConnectedProduct_Name_Stilvane_B_Z_Axis_VELMOA, 120},
        {ConnectedProduct_Name_Stilvane_B_Z_Axis_VELMOF, 102},
        {ConnectedProduct_Name_Stilvane_B_Pitch_Axis_VELMOA, 122},
        {ConnectedProduct_Name_Stilvane_B_Pitch_Axis_VELMOF, 104},
        {ConnectedProduct_Name_Stilvane_B_Yaw_Axis_VELMOA, 124},
        {ConnectedProduct_Name_Stilvane_B_Yaw_Axis_VELMOF, 106},
        {ConnectedProduct_Name_Stilvane_B_Roll_Axis_VELMOA, 126},
        {ConnectedProduct_Name_Stilvane_B_Roll_Axis_VELMOF, 108},
        {ConnectedProduct_Name_Stilvane_BM_X_Axis_VELMOA, 128},
        {ConnectedProduct_Name_Stilvane_BM_X_Axis_VELMOF, 192},
        {ConnectedProduct_Name_Stilvane_BM_Y_Axis_VELMOA, 130},
        {ConnectedProduct_Name_Stilvane_BM_Y_Axis_VELMOF, 101},
        {ConnectedProduct_Name_Stilvane_BM_Z_Axis_VELMOA, 121},
        {ConnectedProduct_Name_Stilvane_BM_Z_Axis_VELMOF, 103},
        {ConnectedProduct_Name_Stilvane_BM_Pitch_Axis_VELMOA, 123},
        {ConnectedProduct_Name_Stilvane_BM_Pitch_Axis_VELMOF, 105},
        {ConnectedProduct_Name_Stilvane_BM_Yaw_Axis_VELMOA, 125},
        {ConnectedProduct_Name_Stilvane_BM_Yaw_Axis_VELMOF, 107},
        {ConnectedProduct_Name_Stilvane_BM_Roll_Axis_VELMOA, 127},
        {ConnectedProduct_Name_Stilvane_BM_Roll_Axis_VELMOF, 109},
        {ConnectedProduct_PartNumber_GessiA, 179},
        {ConnectedProduct_PartNumber_GessiAM, 195},
        {ConnectedProduct_PartNumber_GessiB, 180},
        {ConnectedProduct_PartNumber_GessiBM, 196},
    }};
}

}  // namespace Corvelin::MotionControl::Devices::Features
