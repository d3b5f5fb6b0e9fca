#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "zorv_qv_native_motion.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {
class IInitializeMotorUnitConverterDeviceFeature;
}  // namespace Corvelin::MotionControl::Devices::Features

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

// A stage or actuator that a motor channel can drive: its public record,
// optionally a text of default settings (a JSON object of device setting
// names to values in device units) and optionally the stage id the controller
// is told when the product is chosen (0 is a valid id).
//
// A plain value: copies keep all three parts. It has no locks; whoever holds
// one guards it.
class ConnectedProduct {
public:
    explicit ConnectedProduct(ZORV_ConnectedProductInfo info);
    ConnectedProduct(ZORV_ConnectedProductInfo info, std::string settings);
    ConnectedProduct(ZORV_ConnectedProductInfo info, std::string settings, std::uint16_t stageId);
    ConnectedProduct(ZORV_ConnectedProductInfo info, std::uint16_t stageId);

    // Copies the whole record.
    void GetInfo(ZORV_ConnectedProductInfo& info) const;
    // The name up to its first zero byte, or all 80 bytes when there is none.
    std::string GetName() const;
    // False, leaving `settings` as it was, when the product has none.
    bool GetSettings(std::string& settings) const;
    // False, leaving `stageId` as it was, when the product has none.
    bool GetStageId(std::uint16_t& stageId) const;
    bool HasSettings() const;
    // Whether the distance factor is non-zero; the other factors are not
    // looked at.
    bool SupportsUnitConversion() const;
    // Hands the unit type and the three factors to `initializer` (not null,
    // borrowed for the call) and returns its result; 0 without calling it when
    // the product has no unit conversion.
    ResultCode SetUnitConverters(Features::IInitializeMotorUnitConverterDeviceFeature* initializer) const;

    // Equal when record bytes, settings and stage id are.
    friend bool operator==(const ConnectedProduct& left, const ConnectedProduct& right);

private:
    ZORV_ConnectedProductInfo info_;
    std::string settings_;
    std::optional<std::uint16_t> stageId_;
};

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
