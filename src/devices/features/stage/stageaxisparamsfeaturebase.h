#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "zorv_qv_native_drive.h"
#include "zorv_qv_native_motion.h"
#include "utilities/resultcode.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/stage/iconnectedproductbuilder.h"
#include "devices/features/stage/istageaxisparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// What the two stage axis features share: the 72-byte record on messages
// 0x04F0/0x04F1/0x04F2 behind the channel word, notification 43, the
// "stage." settings of keys 0-9 (only the position limits, keys 5 and 6,
// writable), and the build of a connected-product record from the cached
// record. The derived feature decides how the record's ids and factors read
// (Build).
//
// Threads: as every parameter feature (see ParameterFeatureCore);
// BuildConnectedProductInfo runs on the opening thread and may block up to
// LoadWait while it loads the record, holding no lock of the feature.
class StageAxisParamsFeatureBase : public ParameterFeature<ZORV_StageAxisParams, IStageAxisParamsDeviceFeature>,
                                   public IConnectedProductBuilder {
public:
    // The axis, movement and unit types a stage axis id stands for.
    struct AxisTypes {
        ZORV_ConnectedProductAxisType axis = 0;
        ZORV_ConnectedProductMovementType movement = 0;
        ZORV_Unit unit = 0;
    };

    static constexpr std::chrono::milliseconds LoadWait{2500};
    static constexpr std::uint16_t MinPositionKey = 5;
    static constexpr std::uint16_t MaxPositionKey = 6;
    static constexpr double DegreesPerRevolution = 360.0;

    ~StageAxisParamsFeatureBase() override = default;

    ResultCode GetStageAxisParams(ZORV_StageAxisParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetStageAxisParams(const ZORV_StageAxisParams& params) override { return SetParams(params); }

    // Loads the record first when none is cached (LoadWait; its failure is
    // returned), then builds from a copy of the cache: 22 when still nothing
    // is cached, else Build's result.
    ResultCode BuildConnectedProductInfo(ZORV_ConnectedProductInfo& info) override;

    // The cached record; false, `record` untouched, while none is cached.
    bool GetCachedRecord(ZORV_StageAxisParams& record);

    // The types of the nine axes a stage names; nothing for other ids
    // (including 1, "Unknown"), which each feature reads its own way.
    static std::optional<AxisTypes> KnownAxis(ZORV_StageAxisId id);
    // Movement types 2 (rotary) and 3 (tilting) are rotary.
    static bool IsRotary(ZORV_ConnectedProductMovementType movement);
    // The ten ids and their names, the discrete values of "stage.stageAxisId".
    static DiscreteValues StageAxisNames();

protected:
    // `extra` follows the shared keys 0-9; `productIdMask` selects the bits
    // of the first word that make the key-1 product id (0: the whole word).
    StageAxisParamsFeatureBase(FirmwareVersion requiredFirmwareVersion,
                               std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                               std::uint32_t productIdMask, std::vector<ParameterSetting> extra);

    // Fills `info` from a cached record, or refuses it with `info` untouched.
    virtual ResultCode Build(const ZORV_StageAxisParams& record, ZORV_ConnectedProductInfo& info) const = 0;

    // The part of a build both features share, once the three scale factors
    // are in `info`: the types, the name (the part number, never read past
    // its 16 bytes) and the limits divided by the factors (IEEE division: a
    // zero factor gives infinities or NaN).
    static void Describe(const ZORV_StageAxisParams& record, const AxisTypes& types, ZORV_ConnectedProductInfo& info);

    // Only the position limits are written; any other key gives 12.
    ResultCode WriteSetting(const BoundSetting& setting, const ZORV_Value& value, std::span<std::byte> record) override;

private:
    static ParameterFeatureDescriptor MakeDescriptor(std::uint32_t productIdMask, std::vector<ParameterSetting> extra);
};

}  // namespace Corvelin::MotionControl::Devices::Features
