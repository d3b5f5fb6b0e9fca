#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "zorv_qv_native_motion.h"
#include "devices/connectedproducts/connectedproduct.h"
#include "devices/connectedproducts/defaultsettingsblock.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

// One row of a stage catalogue: everything a product record holds except the
// minimum position (always 0), plus the stage's default settings and firmware
// stage id where it has them. Catalogues are constant tables of these.
//
// Rows are usually built from a family's template: a row without a name that
// holds the values the family shares, completed by the setters below, each of
// which returns a changed copy.
struct CatalogueEntry {
    const char* name = nullptr;  // at most 63 characters are kept
    ZORV_ConnectedProductAxisType axisType = ZORV_ConnectedProductAxisType_Unspecified;
    ZORV_ConnectedProductMovementType movementType = ZORV_ConnectedProductMovementType_Unspecified;
    ZORV_Unit unitType = 0;
    double distanceScaleFactor = 0.0;
    double velocityScaleFactor = 0.0;
    double accelerationScaleFactor = 0.0;
    double maxPosition = 0.0;
    double maxVelocity = 0.0;
    double maxAcceleration = 0.0;
    const DefaultSettingsBlock* settings = nullptr;
    std::optional<std::uint16_t> stageId = std::nullopt;

    // Each returns a copy with one thing changed. Written out rather than
    // through a member-pointer template, which not every compiler evaluates
    // in a constant expression.
    constexpr CatalogueEntry Named(const char* text) const {
        CatalogueEntry copy = *this;
        copy.name = text;
        return copy;
    }
    constexpr CatalogueEntry Scales(double distance, double velocity, double acceleration) const {
        CatalogueEntry copy = *this;
        copy.distanceScaleFactor = distance;
        copy.velocityScaleFactor = velocity;
        copy.accelerationScaleFactor = acceleration;
        return copy;
    }
    constexpr CatalogueEntry Axis(ZORV_ConnectedProductAxisType type) const {
        CatalogueEntry copy = *this;
        copy.axisType = type;
        return copy;
    }
    constexpr CatalogueEntry MaxPosition(double value) const {
        CatalogueEntry copy = *this;
        copy.maxPosition = value;
        return copy;
    }
    constexpr CatalogueEntry MaxVelocity(double value) const {
        CatalogueEntry copy = *this;
        copy.maxVelocity = value;
        return copy;
    }
    constexpr CatalogueEntry MaxAcceleration(double value) const {
        CatalogueEntry copy = *this;
        copy.maxAcceleration = value;
        return copy;
    }
    constexpr CatalogueEntry Settings(const DefaultSettingsBlock& block) const {
        CatalogueEntry copy = *this;
        copy.settings = &block;
        return copy;
    }
    constexpr CatalogueEntry StageId(std::uint16_t id) const {
        CatalogueEntry copy = *this;
        copy.stageId = id;
        return copy;
    }
};

// The unit types the catalogues use, numbered as ZORV_Unit.
inline constexpr ZORV_Unit UnitMillimetres = ZORV_Unit_Millimetres;
inline constexpr ZORV_Unit UnitDegrees = ZORV_Unit_Degrees;
inline constexpr ZORV_Unit UnitEncoderCounts = ZORV_Unit_EncoderCounts;

// The types every linear or rotary catalogue family starts from.
inline constexpr CatalogueEntry LinearStage{.axisType = ZORV_ConnectedProductAxisType_Single,
                                            .movementType = ZORV_ConnectedProductMovementType_Linear,
                                            .unitType = UnitMillimetres};
inline constexpr CatalogueEntry RotaryStage{.axisType = ZORV_ConnectedProductAxisType_Rotary,
                                            .movementType = ZORV_ConnectedProductMovementType_Rotary,
                                            .unitType = UnitDegrees};

// Whether a list carries the rows' stage ids: only controllers that are told
// their stage's id take them.
enum class StageIds { Omit, Keep };

// The rows as products, in row order: a zeroed record with the row's values
// and its name copied through `strings` (cut to 63 characters), the row's
// settings text when it has a block, and its stage id when it has one and
// `stageIds` keeps them. Throws only std::bad_alloc.
std::vector<ConnectedProduct> MakeConnectedProducts(std::span<const CatalogueEntry> rows,
                                                    const Utilities::IStringUtilities& strings, StageIds stageIds);

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
