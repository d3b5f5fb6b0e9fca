/*
 * Stores one product's record, settings text and stage id and answers questions about them.
 * Absence is held in the data itself: an empty text means no settings, an empty optional no stage
 * id, and a zero distance factor no unit conversion.
 */
#include "devices/connectedproducts/connectedproduct.h"

#include <cstring>
#include <utility>

#include "devices/converters/converterunit.h"
#include "devices/features/drive/iinitializemotorunitconverterdevicefeature.h"

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

ConnectedProduct::ConnectedProduct(ZORV_ConnectedProductInfo info) : info_(info) {}

// Passing an empty text here is the same as giving no settings.
ConnectedProduct::ConnectedProduct(ZORV_ConnectedProductInfo info, std::string settings)
    : info_(info), settings_(std::move(settings)) {}

ConnectedProduct::ConnectedProduct(ZORV_ConnectedProductInfo info, std::string settings, std::uint16_t stageId)
    : info_(info), settings_(std::move(settings)), stageId_(stageId) {}

ConnectedProduct::ConnectedProduct(ZORV_ConnectedProductInfo info, std::uint16_t stageId)
    : info_(info), stageId_(stageId) {}

void ConnectedProduct::GetInfo(ZORV_ConnectedProductInfo& info) const { info = info_; }

std::string ConnectedProduct::GetName() const {
    // An application's record need not end its name; never read past the field.
    return std::string(info_.name, ::strnlen(info_.name, sizeof(info_.name)));
}

bool ConnectedProduct::GetSettings(std::string& settings) const {
    if (!HasSettings()) {
        return false;
    }
    settings = settings_;
    return true;
}

bool ConnectedProduct::GetStageId(std::uint16_t& stageId) const {
    if (!stageId_) {
        return false;
    }
    stageId = *stageId_;
    return true;
}

bool ConnectedProduct::HasSettings() const { return !settings_.empty(); }

bool ConnectedProduct::SupportsUnitConversion() const { return info_.distanceScaleFactor != 0.0; }

ResultCode ConnectedProduct::SetUnitConverters(
    Features::IInitializeMotorUnitConverterDeviceFeature* initializer) const {
    // Having nothing to convert counts as success, so callers need not ask SupportsUnitConversion
    // first.
    if (!SupportsUnitConversion()) {
        return ResultCode::Success;
    }
    // The cast neither checks nor translates the number, so ZORV_Unit and ConverterUnit must
    // number their units alike.
    return initializer->Initialize(static_cast<Converters::ConverterUnit>(info_.unitType),
                                   info_.distanceScaleFactor, info_.velocityScaleFactor,
                                   info_.accelerationScaleFactor);
}

bool operator==(const ConnectedProduct& left, const ConnectedProduct& right) {
    // Comparing bytes also counts what follows the name's terminating zero, so two records that
    // read the same can still differ.
    return std::memcmp(&left.info_, &right.info_, sizeof(left.info_)) == 0 && left.settings_ == right.settings_ &&
           left.stageId_ == right.stageId_;
}

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
