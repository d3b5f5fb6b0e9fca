/*
 * Keeps the stage held for a universal stepper channel together with the list of stages offered in
 * its place. Choosing by name writes the id to the controller, reloads the parameters and then
 * identifies the stage afresh; handing over a product object stores it directly. Either way an
 * accepted change ends in CompleteChange, which renews the offered list and the unit converters,
 * and then in Announce. Where both locks are needed, changeMutex_ is taken before dataMutex_, and
 * collaborators are called without dataMutex_.
 */
#include "devices/features/stage/wybornstepperconnectedproductmanager.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace Corvelin::MotionControl::Devices::Features {

namespace {

// A record keeps at most 63 characters of a catalogue name.
constexpr std::uint32_t WybornStepperNameCapacity = 64;

// The three groups share no id, which lets SupportedFor stop at the first group that contains the
// stage. Each id here also needs a catalogue row, since a variant without one is left out of the
// offer.
constexpr std::uint16_t WybornStepperGroupOne[] = {178, 189, 96,  98,  190, 97,  99,  191, 100, 102,
                                                   104, 106, 108, 192, 101, 103, 105, 107, 109};
constexpr std::uint16_t WybornStepperGroupTwo[] = {73,  110, 112, 114, 111, 113, 115, 116, 129, 120,
                                                   122, 124, 126, 128, 130, 121, 123, 125, 127};
constexpr std::uint16_t WybornStepperGroupThree[] = {177, 187, 188, 204, 203};

constexpr auto WybornStepperCatalogue = WybornStepperConnectedProductManager::Catalogue();

// Gives the first row with this id, or null for an id outside the catalogue, such as 1. The row
// lives in a constant with static storage, so the pointer stays valid.
const WybornStepperConnectedProductManager::CatalogueRow* FindWybornStepperRow(std::uint16_t stageId) {
    const auto* row = std::find_if(WybornStepperCatalogue.begin(), WybornStepperCatalogue.end(),
                                   [stageId](const auto& entry) { return entry.stageId == stageId; });
    return row == WybornStepperCatalogue.end() ? nullptr : row;
}

}  // namespace

std::array<std::span<const std::uint16_t>, 3> WybornStepperConnectedProductManager::VariantGroups() {
    // The actuator VELMOF and the flexure-stage axes it drives; VELMOA and
    // its axes; VELMOH and the linear stages.
    return {std::span<const std::uint16_t>(WybornStepperGroupOne), std::span<const std::uint16_t>(WybornStepperGroupTwo),
            std::span<const std::uint16_t>(WybornStepperGroupThree)};
}

void WybornStepperConnectedProductManager::Initialize(IIsAutoIdPresent* autoId, ILoadParamsDeviceFeature* loadParams,
                                                      ISetActuatorTypeDeviceFeature* actuatorType,
                                                      IGetSetting* settings,
                                                      IInitializeMotorUnitConverterDeviceFeature* unitConverter,
                                                      IConnectedProductBuilder* builder) {
    // All six pointers are stored in one step, so a reader of the copy sees either no
    // collaborators or the full set.
    const std::lock_guard lock(dataMutex_);
    collaborators_ = Collaborators{autoId, loadParams, actuatorType, settings, unitConverter, builder};
}

std::optional<WybornStepperConnectedProductManager::Collaborators>
WybornStepperConnectedProductManager::GetCollaborators() const {
    const std::lock_guard lock(dataMutex_);
    return collaborators_;
}

bool WybornStepperConnectedProductManager::IsAutoIdPresent(const Collaborators& parts) const {
    return parts.autoId != nullptr && parts.autoId->IsAutoIdPresent();
}

ConnectedProducts::ConnectedProduct WybornStepperConnectedProductManager::CreateConnectedProduct(
    std::string_view name, std::uint16_t stageId) {
    ZORV_ConnectedProductInfo info;
    std::memset(&info, 0, sizeof(info));
    // A string_view need not end in a zero byte, so the name is copied into a string before its C
    // pointer is handed on.
    const std::string text(name);
    Utilities::StringUtilities().CopyString(info.name, text.c_str(), WybornStepperNameCapacity);
    return ConnectedProducts::ConnectedProduct(info, stageId);
}

ResultCode WybornStepperConnectedProductManager::AutoSetConnectedProduct() {
    const std::optional<Collaborators> parts = GetCollaborators();
    if (!parts) {
        return ResultCode::NotInitialized;
    }
    if (parts->settings == nullptr || parts->builder == nullptr) {
        return ResultCode::InternalError;
    }
    ZORV_ConnectedProductInfo info;
    std::memset(&info, 0, sizeof(info));
    // The build comes before the id is read. With the stage-axis feature as builder it loads the
    // record when none is cached, and the id setting, which comes from that same record, is then
    // asked for with a zero wait.
    ResultCode result = parts->builder->BuildConnectedProductInfo(info);
    if (result != ResultCode::Success) {
        return result;
    }
    ZORV_Setting setting;
    std::memset(&setting, 0, sizeof(setting));
    result = parts->settings->GetSetting(std::string(StageProductIdSetting), setting, std::chrono::milliseconds{0});
    if (result != ResultCode::Success) {
        return result;
    }
    const auto stageId = static_cast<std::uint16_t>(setting.value.integerValue & 0xFFFF);
    // The catalogue name replaces the one the builder filled in. An id without a row keeps the
    // builder's name and is still held.
    if (const CatalogueRow* row = FindWybornStepperRow(stageId); row != nullptr) {
        const std::string name(row->name);
        stringUtilities_.CopyString(info.name, name.c_str(), WybornStepperNameCapacity);
    }
    {
        // Taken only after the record and the id have been obtained, so a slow controller does not
        // hold up other changes. It is kept through CompleteChange so that product, offered list
        // and converters belong to the same change.
        const std::lock_guard changeLock(changeMutex_);
        {
            // This lock ends with the inner scope because CompleteChange locks dataMutex_ again,
            // and a std::mutex cannot be locked twice by one thread.
            const std::lock_guard dataLock(dataMutex_);
            // Here id 1 clears the held product, as the controller itself reports no stage. In
            // SetConnectedProduct the same id leaves the held product alone.
            if (stageId == NoStage) {
                product_.reset();
            } else {
                product_.emplace(info, stageId);
            }
        }
        result = CompleteChange(*parts, stageId, IsAutoIdPresent(*parts));
    }
    return Announce(result);
}

bool WybornStepperConnectedProductManager::IsConnectedProductSet() {
    const std::lock_guard lock(dataMutex_);
    return product_.has_value();
}

ResultCode WybornStepperConnectedProductManager::GetConnectedProductInfo(ZORV_ConnectedProductInfo& info) {
    const std::lock_guard lock(dataMutex_);
    // On refusal `info` keeps what the caller had in it.
    if (!product_) {
        return ResultCode::ConnectedProductNotSet;
    }
    product_->GetInfo(info);
    return ResultCode::Success;
}

ResultCode WybornStepperConnectedProductManager::GetConnectedProductName(std::string& name) {
    const std::lock_guard lock(dataMutex_);
    if (!product_) {
        return ResultCode::ConnectedProductNotSet;
    }
    name = product_->GetName();
    return ResultCode::Success;
}

ResultCode WybornStepperConnectedProductManager::GetConnectedProductSettings(std::string& settings) {
    const std::lock_guard lock(dataMutex_);
    if (!product_) {
        return ResultCode::ConnectedProductNotSet;
    }
    product_->GetSettings(settings);
    return ResultCode::Success;
}

bool WybornStepperConnectedProductManager::HasSettings() { return false; }

ResultCode WybornStepperConnectedProductManager::SetConnectedProduct(
    const ConnectedProducts::ConnectedProduct& product) {
    std::uint16_t stageId = 0;
    if (!product.GetStageId(stageId)) {
        return ResultCode::InvalidArgument;
    }
    // Before Initialize nothing identifies itself and there are no
    // converters.
    const Collaborators parts = GetCollaborators().value_or(Collaborators{});
    ResultCode result = ResultCode::Success;
    {
        const std::lock_guard changeLock(changeMutex_);
        // Asked once, so the variant check and the offered list rest on the same answer, and
        // before dataMutex_ is taken, because it calls into another feature.
        const bool autoIdPresent = IsAutoIdPresent(parts);
        {
            const std::lock_guard dataLock(dataMutex_);
            // With 177 held on a self-identifying stage, 187 is accepted because both are in group
            // three, while 73 from group two is refused before anything is stored.
            if (product_ && autoIdPresent) {
                std::uint16_t heldId = 0;
                // Both places that store a product give it a stage id, so a held product without
                // one means that this invariant is broken.
                if (!product_->GetStageId(heldId)) {
                    return ResultCode::InternalError;
                }
                if (!AreVariants(stageId, heldId)) {
                    return ResultCode::InvalidArgument;
                }
            }
            // Id 1 names no stage: whatever is held stays.
            if (stageId != NoStage) {
                product_ = product;
            }
        }
        // Runs for id 1 as well: the whole catalogue is then offered, and a product still held
        // gets its unit converters set again.
        result = CompleteChange(parts, stageId, autoIdPresent);
    }
    return Announce(result);
}

ResultCode WybornStepperConnectedProductManager::SetConnectedProductInfo(const ZORV_ConnectedProductInfo& info) {
    if (info.name[0] == '\0') {
        return ResultCode::InvalidArgument;
    }
    // A record alone has no stage id, which the controller needs.
    return SetConnectedProduct(ConnectedProducts::ConnectedProduct(info));
}

ResultCode WybornStepperConnectedProductManager::CompleteChange(const Collaborators& parts, std::uint16_t stageId,
                                                                bool autoIdPresent) {
    // Working on a copy lets the list be built and the converters be set without dataMutex_, so
    // readers wait only for the short copies. The caller's changeMutex_ keeps another change from
    // replacing the product meanwhile.
    std::optional<ConnectedProducts::ConnectedProduct> held;
    {
        const std::lock_guard dataLock(dataMutex_);
        held = product_;
    }
    std::vector<SupportedProduct> supported = SupportedFor(held, autoIdPresent, stageId);
    {
        const std::lock_guard dataLock(dataMutex_);
        supported_ = std::move(supported);
    }
    // Having no stage is a complete change too: there is nothing to convert, and the success lets
    // the caller send the notification.
    if (!held) {
        return ResultCode::Success;
    }
    // By now the product and the offered list are stored. A failure from here on leaves them in
    // place and only suppresses the notification.
    if (parts.unitConverter == nullptr) {
        return ResultCode::InternalError;
    }
    return held->SetUnitConverters(parts.unitConverter);
}

// Call it after changeMutex_ is released, since consumers may call back into the manager. A failed
// result passes through unchanged and without a notification.
ResultCode WybornStepperConnectedProductManager::Announce(ResultCode result) {
    if (result == ResultCode::Success) {
        notificationProvider_.Notify(ZORV_NotificationId_ConnectedProductChanged, 0, 0);
    }
    return result;
}

// True only when one group contains both ids: 177 and 203 match through group three, whereas 178
// and 110 sit in different groups. An id outside the groups matches nothing.
bool WybornStepperConnectedProductManager::AreVariants(std::uint16_t first, std::uint16_t second) {
    const auto groups = VariantGroups();
    return std::any_of(groups.begin(), groups.end(), [first, second](std::span<const std::uint16_t> group) {
        return std::find(group.begin(), group.end(), first) != group.end() &&
               std::find(group.begin(), group.end(), second) != group.end();
    });
}

std::vector<WybornStepperConnectedProductManager::SupportedProduct> WybornStepperConnectedProductManager::SupportedFor(
    const std::optional<ConnectedProducts::ConnectedProduct>& held, bool autoIdPresent, std::uint16_t stageId) {
    std::vector<SupportedProduct> supported;
    if (held && autoIdPresent) {
        // The held stage leads the list under the name it is held by, so it is offered even when
        // the catalogue has no row for it. With 203 held the ids come out as 203, 177, 187, 188,
        // 204; a stage outside the groups is offered alone.
        supported.push_back({held->GetName(), stageId});
        for (std::span<const std::uint16_t> group : VariantGroups()) {
            if (std::find(group.begin(), group.end(), stageId) == group.end()) {
                continue;
            }
            for (const std::uint16_t variant : group) {
                if (variant == stageId) {
                    continue;
                }
                if (const CatalogueRow* row = FindWybornStepperRow(variant); row != nullptr) {
                    supported.push_back({std::string(row->name), variant});
                }
            }
            break;
        }
        return supported;
    }
    // Reached when no product is held or the stage does not identify itself, so nothing limits the
    // choice.
    for (const CatalogueRow& row : WybornStepperCatalogue) {
        supported.push_back({std::string(row.name), row.stageId});
    }
    return supported;
}

void WybornStepperConnectedProductManager::Notify(ZORV_NotificationId id, std::uint32_t param1,
                                                  std::uint32_t param2) {
    // Uses the same provider as Announce, so both reach the same registered consumers.
    notificationProvider_.Notify(id, param1, param2);
}

void WybornStepperConnectedProductManager::RegisterNotificationConsumer(INotificationConsumer* consumer) {
    notificationProvider_.RegisterNotificationConsumer(consumer);
}

void WybornStepperConnectedProductManager::UnregisterNotificationConsumer(INotificationConsumer* consumer) {
    notificationProvider_.UnregisterNotificationConsumer(consumer);
}

ResultCode WybornStepperConnectedProductManager::FindSupportedProduct(const std::string& name, bool& found) {
    const std::lock_guard lock(dataMutex_);
    if (!collaborators_) {
        return ResultCode::NotInitialized;
    }
    // The comparison is exact, including case. Until a first change has completed the list is
    // empty, and the answer is success with `found` false.
    found = std::any_of(supported_.begin(), supported_.end(),
                        [&name](const SupportedProduct& product) { return product.name == name; });
    return ResultCode::Success;
}

ResultCode WybornStepperConnectedProductManager::GetSupportedProducts(std::string& names) {
    const std::lock_guard lock(dataMutex_);
    if (!collaborators_) {
        return ResultCode::NotInitialized;
    }
    std::string joined;
    for (const SupportedProduct& product : supported_) {
        // The separator goes in front of each name but the first, so there is no trailing comma,
        // and an empty list gives an empty string.
        if (!joined.empty()) {
            joined += ',';
        }
        joined += product.name;
    }
    names = std::move(joined);
    return ResultCode::Success;
}

ResultCode WybornStepperConnectedProductManager::SetConnectedProduct(const std::string& name) {
    const std::optional<Collaborators> parts = GetCollaborators();
    if (!parts) {
        return ResultCode::NotInitialized;
    }
    // The id is copied out because another change may replace the list, and with it the entry, as
    // soon as the lock is released.
    std::optional<std::uint16_t> stageId;
    {
        const std::lock_guard lock(dataMutex_);
        const auto entry = std::find_if(supported_.begin(), supported_.end(),
                                        [&name](const SupportedProduct& product) { return product.name == name; });
        if (entry != supported_.end()) {
            stageId = entry->stageId;
        }
    }
    if (!stageId) {
        return ResultCode::ConnectedProductNotSupported;
    }
    // Both are checked before the controller is written, so its stage is not changed when the
    // reload could not follow.
    if (parts->actuatorType == nullptr || parts->loadParams == nullptr) {
        return ResultCode::InternalError;
    }
    ResultCode result = parts->actuatorType->SetActuatorType(*stageId);
    if (result != ResultCode::Success) {
        return result;
    }
    // The reload has to come between the write and the identification: the stage-axis builder
    // works from its cached record when it has one, and would otherwise describe the previous
    // stage. A failure in either step returns with the held product and the offered list
    // unchanged.
    result = parts->loadParams->LoadParams();
    if (result != ResultCode::Success) {
        return result;
    }
    // What the controller now reports is held, not the catalogue entry.
    return AutoSetConnectedProduct();
}

}  // namespace Corvelin::MotionControl::Devices::Features
