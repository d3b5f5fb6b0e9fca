#pragma once

#include <cstdint>
#include <string_view>

#include "productidentity/connectedproductnames.h"
#include "productidentity/connectedproductpartnumbers.h"
#include "simulation/connectedproducts/simulatedbrushlesschannelstagerecipe.h"

// The stages a bay of the simulated benchtop brushless rack can carry: the
// rotation stage BREVIA, the linear stages VARNEA, VARNEB, VARNEC, VARNED
// and VARNELE (220 to 1000 mm of travel, each under its imperial and metric
// part number) and the two axes of the scanning stage GORVAA, selected by
// their catalogue names, made by SimulatedBrushlessChannelStageRecipe with
// this family's home offset. The imperial and metric keys of a stage give
// the same stage with another part number. Constant data; any thread.
namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedWendrXLogicalChannelStages {

namespace Catalogue = MotionControl::Devices::ConnectedProducts;

using namespace SimulatedBrushlessChannelStageRecipe;

inline constexpr std::int32_t HomeOffset_FromFirmware = 0;

inline constexpr ZORV_PositionLoopParams VarneDEPositionLoop{
    .proportional = 700, .integral = 1150, .integralLimit = 17000, .derivative = 1000, .servoCycles = 3,
    .scale = 2050, .velocityFeedForward = 0, .accelerationFeedForward = 1000, .errorLimit = 65535};

// VARNED and VARNELE differ only in their travel.
inline constexpr StageConstants VarneD = Linear(16000000, SerialNumber_FromIdtFile, 13744, 53687091,
                                                HomeVelocity(LinearDefaultVelocity_FromIdtFile), 19660, 16390, 250,
                                                250, 290, VarneDEPositionLoop);
inline constexpr StageConstants VarnelE = Linear(20000000, SerialNumber_FromIdtFile, 13744, 53687091,
                                                 HomeVelocity(LinearDefaultVelocity_FromIdtFile), 19660, 16390, 250,
                                                 250, 290, VarneDEPositionLoop);

constexpr SimulatedBrushlessChannelStage WendrXStage(const StageConstants& c, std::string_view partNumber,
                                                     std::string_view key) {
    return Stage(c, HomeOffset_FromFirmware, partNumber, key);
}
// A rotation or linear stage is keyed by its part number.
constexpr SimulatedBrushlessChannelStage WendrXStage(const StageConstants& c, std::string_view partNumber) {
    return WendrXStage(c, partNumber, partNumber);
}

inline constexpr SimulatedBrushlessChannelStage All[] = {
    WendrXStage(BreviA, Catalogue::ConnectedProduct_PartNumber_BreviA),
    WendrXStage(BreviA, Catalogue::ConnectedProduct_PartNumber_BreviA_Metric),
    WendrXStage(VarneA, Catalogue::ConnectedProduct_PartNumber_VarneA),
    WendrXStage(VarneA, Catalogue::ConnectedProduct_PartNumber_VarneA_Metric),
    WendrXStage(VarneB, Catalogue::ConnectedProduct_PartNumber_VarneB),
    WendrXStage(VarneB, Catalogue::ConnectedProduct_PartNumber_VarneB_Metric),
    WendrXStage(VarneC, Catalogue::ConnectedProduct_PartNumber_VarneC),
    WendrXStage(VarneC, Catalogue::ConnectedProduct_PartNumber_VarneC_Metric),
    WendrXStage(VarneD, Catalogue::ConnectedProduct_PartNumber_VarneD),
    WendrXStage(VarneD, Catalogue::ConnectedProduct_PartNumber_VarneD_Metric),
    WendrXStage(VarnelE, Catalogue::ConnectedProduct_PartNumber_VarnelE),
    WendrXStage(VarnelE, Catalogue::ConnectedProduct_PartNumber_VarnelE_Metric),
    // The two-axis stage is keyed by its catalogue names, and reports its
    // axis's own part number.
    WendrXStage(GorvaA(16, 500), PartNumber_XAxis_FromIdtFile, Catalogue::ConnectedProduct_Name_GorvaAX),
    WendrXStage(GorvaA(17, 400), PartNumber_YAxis_FromIdtFile, Catalogue::ConnectedProduct_Name_GorvaAY),
};

// The stage a description text selects (exact, case-sensitive); null for
// none.
constexpr const SimulatedBrushlessChannelStage* Find(std::string_view key) { return FindStage(All, key); }

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedWendrXLogicalChannelStages
