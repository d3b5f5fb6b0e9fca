/*
 * Publishes the stage axis parameters as settings and prepares connected-product data from the
 * same record. MakeDescriptor gives ParameterFeature the message ids and the rows that tie each
 * setting to a field of the record. BuildConnectedProductInfo gets a copy of the cached record,
 * loading it first if there is none, and hands it to the derived class's Build. KnownAxis,
 * IsRotary and Describe are the building blocks for Build. One axis table feeds both the type
 * lookup and the names shown for the axis id.
 */
#include "devices/features/stage/stageaxisparamsfeaturebase.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "devices/converters/converterunit.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

namespace {

constexpr ZORV_Unit Degrees = ZORV_Unit_Degrees;
constexpr ZORV_Unit Millimetres = ZORV_Unit_Millimetres;

// Ties an axis id from the record to its display name and to the axis, movement and unit types
// that Describe copies into the product.
struct NamedAxis {
    ZORV_StageAxisId id;
    const char* name;
    StageAxisParamsFeatureBase::AxisTypes types;
};

// The middle value of each triple is the movement type: the millimetre axes share 1, Rotary has 2,
// and the remaining degree axes share 3. A new axis needs only a row here, since both KnownAxis
// and StageAxisNames walk this table.
constexpr NamedAxis Axes[] = {
    {ZORV_StageAxisId_Rotary, "Rotary", {ZORV_ConnectedProductAxisType_Rotary, 2, Degrees}},
    {ZORV_StageAxisId_X, "X", {ZORV_ConnectedProductAxisType_X, 1, Millimetres}},
    {ZORV_StageAxisId_Y, "Y", {ZORV_ConnectedProductAxisType_Y, 1, Millimetres}},
    {ZORV_StageAxisId_Single, "Single", {ZORV_ConnectedProductAxisType_Single, 1, Millimetres}},
    {ZORV_StageAxisId_Pitch, "Pitch", {ZORV_ConnectedProductAxisType_Pitch, 3, Degrees}},
    {ZORV_StageAxisId_Roll, "Roll", {ZORV_ConnectedProductAxisType_Roll, 3, Degrees}},
    {ZORV_StageAxisId_Yaw, "Yaw", {ZORV_ConnectedProductAxisType_Yaw, 3, Degrees}},
    {ZORV_StageAxisId_Z, "Z", {ZORV_ConnectedProductAxisType_Z, 1, Millimetres}},
    {ZORV_StageAxisId_Goniometer, "Goniometer", {ZORV_ConnectedProductAxisType_Goniometer, 3, Degrees}},
};

}  // namespace

// A derived class adapts the descriptor through the product id mask and the extra rows.
// MakeDescriptor runs before the base class is constructed, so it must not touch members of this
// object.
StageAxisParamsFeatureBase::StageAxisParamsFeatureBase(FirmwareVersion requiredFirmwareVersion,
                                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                                       std::uint32_t productIdMask,
                                                       std::vector<ParameterSetting> extra)
    : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command),
                       MakeDescriptor(productIdMask, std::move(extra))) {}

ParameterFeatureDescriptor StageAxisParamsFeatureBase::MakeDescriptor(std::uint32_t productIdMask,
                                                                      std::vector<ParameterSetting> extra) {
    using R = ZORV_StageAxisParams;
    using Converters::ConversionMeasure;
    using Converters::ConverterUnit;
    // Keys 0 to 9 are taken by these rows, so an extra row needs another key, as the gearbox ratio
    // does with 10. The offsets and types must follow ZORV_StageAxisParams, because values are
    // located in the raw record by them. Only the two position limits are not marked read-only
    // here, which matches the check in WriteSetting.
    std::vector<ParameterSetting> settings{
        {SettingDefinition::String(0, "partNumber", "Part Number").AsReadOnly(),
         RecordField::Text(offsetof(R, partNumber), sizeof(R::partNumber))},
        {SettingDefinition::Integer(1, "stageProductId", "Stage Product Id").AsReadOnly(),
         RecordField::Of<std::uint16_t>(offsetof(R, stageProductId), productIdMask)},
        {SettingDefinition::Integer(2, "serialNumber", "Serial Number").AsReadOnly(),
         RecordField::Of<std::uint32_t>(offsetof(R, serialNumber))},
        {SettingDefinition::Integer(3, "stageAxisId", "Stage Axis Id").AsReadOnly().WithDiscreteValues(StageAxisNames()),
         RecordField::Of<std::uint16_t>(offsetof(R, stageAxisId))},
        {SettingDefinition::Integer(4, "countsPerUnit", "Encoder Counts per Unit").AsReadOnly(),
         RecordField::Of<std::uint32_t>(offsetof(R, countsPerUnit))},
        {MotionSettings::Distance(MinPositionKey, "minPosition", "Min. Position"),
         RecordField::Of<std::int32_t>(offsetof(R, minPosition))},
        {MotionSettings::Distance(MaxPositionKey, "maxPosition", "Max. Position"),
         RecordField::Of<std::int32_t>(offsetof(R, maxPosition))},
        {SettingDefinition::Integer(7, "maxAcceleration", "Max. Acceleration")
             .AsReadOnly()
             .WithUnits(ConversionMeasure::Acceleration, ConverterUnit::EncoderCountsPerCyclePerCycle),
         RecordField::Of<std::uint32_t>(offsetof(R, maxAcceleration))},
        {SettingDefinition::Integer(8, "maxDeceleration", "Max. Deceleration")
             .AsReadOnly()
             .WithUnits(ConversionMeasure::Deceleration, ConverterUnit::EncoderCountsPerCyclePerCycle),
         RecordField::Of<std::uint32_t>(offsetof(R, maxDeceleration))},
        {SettingDefinition::Integer(9, "maxVelocity", "Max. Velocity")
             .AsReadOnly()
             .WithUnits(ConversionMeasure::Velocity, ConverterUnit::EncoderCountsPerCycle),
         RecordField::Of<std::uint32_t>(offsetof(R, maxVelocity))},
    };
    // Extra rows follow the common ones in the order given.
    for (ParameterSetting& setting : extra) {
        settings.push_back(std::move(setting));
    }
    // The get message appears both as an id and as text, so the two have to be changed together.
    return ParameterFeatureDescriptor{
        .setId = Ids::HCMSG_MOT_SET_STAGEAXISPARAMS,
        .requestId = Ids::HCMSG_MOT_REQ_STAGEAXISPARAMS,
        .getId = Ids::HCMSG_MOT_GET_STAGEAXISPARAMS,
        .getMessageName = "HCMSG_MOT_GET_STAGEAXISPARAMS",
        .notificationId = ZORV_NotificationId_StageAxisParamsChanged,
        .rootName = "stage",
        .rootDisplayName = "Stage",
        .settings = std::move(settings),
    };
}

// Lets only the two position limits through to the base class. Any other key, including one from
// an extra row, is refused before the record bytes are passed on.
ResultCode StageAxisParamsFeatureBase::WriteSetting(const BoundSetting& setting, const ZORV_Value& value,
                                                    std::span<std::byte> record) {
    const std::uint16_t key = setting.row->definition.key;
    if (key != MinPositionKey && key != MaxPositionKey) {
        return ResultCode::InvalidArgument;
    }
    return ParameterFeature::WriteSetting(setting, value, record);
}

bool StageAxisParamsFeatureBase::GetCachedRecord(ZORV_StageAxisParams& record) {
    // Read into a local first, so the caller's record is left alone when nothing is cached.
    ZORV_StageAxisParams cached;
    if (GetParams(&cached, std::chrono::milliseconds{0}) != ResultCode::Success) {
        return false;
    }
    record = cached;
    return true;
}

// Tries the cache, loads on a miss, then tries the cache once more. A failed load is returned as
// it is, and Build is reached only with a complete record.
ResultCode StageAxisParamsFeatureBase::BuildConnectedProductInfo(ZORV_ConnectedProductInfo& info) {
    ZORV_StageAxisParams record;
    if (!GetCachedRecord(record)) {
        // Nothing held: load without any lock, so the reader thread can
        // store the reply.
        if (const ResultCode loaded = GetParams(nullptr, LoadWait); loaded != ResultCode::Success) {
            return loaded;
        }
        // The load was given no buffer, so the record has to be fetched from the cache again. If
        // it is still not there, the caller gets DataNotLoaded.
        if (!GetCachedRecord(record)) {
            return ResultCode::DataNotLoaded;
        }
    }
    // Built from a copy: a reply stored meanwhile cannot tear the record.
    return Build(record, info);
}

// The Unknown id has no row in the table, so it gives an empty result like any unlisted id; the
// caller chooses the fallback.
std::optional<StageAxisParamsFeatureBase::AxisTypes> StageAxisParamsFeatureBase::KnownAxis(ZORV_StageAxisId id) {
    for (const NamedAxis& axis : Axes) {
        if (axis.id == id) {
            return axis.types;
        }
    }
    return std::nullopt;
}

// Angular movement counts as rotary too, so a scale factor provider is told the same for both.
bool StageAxisParamsFeatureBase::IsRotary(ZORV_ConnectedProductMovementType movement) {
    return movement == ZORV_ConnectedProductMovementType_Rotary ||
           movement == ZORV_ConnectedProductMovementType_Angular;
}

// Unknown is added by hand because the axis table leaves it out.
DiscreteValues StageAxisParamsFeatureBase::StageAxisNames() {
    DiscreteValues names{{ZORV_StageAxisId_Unknown, "Unknown"}};
    for (const NamedAxis& axis : Axes) {
        names.emplace(axis.id, axis.name);
    }
    return names;
}

// The three scale factors in info must already be set and must not be 0, since the limits below
// are divided by them. The part number becomes the product name.
void StageAxisParamsFeatureBase::Describe(const ZORV_StageAxisParams& record, const AxisTypes& types,
                                          ZORV_ConnectedProductInfo& info) {
    info.axisType = types.axis;
    info.movementType = types.movement;
    info.unitType = types.unit;
    // A part number that fills its field has no terminator: never read past
    // the field into the serial number.
    const void* end = std::memchr(record.partNumber, 0, sizeof(record.partNumber));
    // A part number "AB1" followed by a NUL gives 3; one without a NUL gives the full size of the
    // field.
    const std::size_t length = end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - record.partNumber)
                                              : sizeof(record.partNumber);
    std::memcpy(info.name, record.partNumber, length);
    // The terminator goes right after the copied text, so the name field must be at least one
    // character longer than the part number field.
    info.name[length] = '\0';
    // Limits arrive in device counts and leave in the axis unit: at 2000 counts per millimetre,
    // -50000 becomes -25.
    info.minPosition = record.minPosition / info.distanceScaleFactor;
    info.maxPosition = record.maxPosition / info.distanceScaleFactor;
    // Acceleration and velocity each use their own factor, because a provider may scale them
    // differently from distance.
    info.maxAcceleration = record.maxAcceleration / info.accelerationScaleFactor;
    info.maxVelocity = record.maxVelocity / info.velocityScaleFactor;
}

}  // namespace Corvelin::MotionControl::Devices::Features
