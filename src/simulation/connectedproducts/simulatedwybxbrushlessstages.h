#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "productidentity/connectedproductnames.h"
#include "productidentity/connectedproductpartnumbers.h"
#include "simulation/connectedproducts/simulatedbrushlesschannelstagerecipe.h"

// The stages a brushless channel of the simulated universal motor
// controller can carry: the rotation stage BREVIA, the linear stages
// VARNEA, VARNEB and VARNEC (each under its imperial and metric part
// number) and the two axes of the scanning stage GORVAA, selected by their
// catalogue names, made by SimulatedBrushlessChannelStageRecipe with this
// family's home offset.
// Constant data; any thread.
namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedWybXBrushlessStages {

namespace Catalogue = MotionControl::Devices::ConnectedProducts;

using namespace SimulatedBrushlessChannelStageRecipe;

inline constexpr std::int32_t HomeOffset_FromFirmware = 40960;

// VARNEA homes at its own velocity here, not a tenth of its default.
inline constexpr StageConstants WybXVarneA = [] {
    StageConstants c = VarneA;
    c.homeVelocity = 21990233;
    return c;
}();

constexpr SimulatedBrushlessChannelStage WybXStage(const StageConstants& c, std::string_view partNumber,
                                                   std::string_view key) {
    return Stage(c, HomeOffset_FromFirmware, partNumber, key);
}

inline constexpr SimulatedBrushlessChannelStage All[] = {
    WybXStage(BreviA, Catalogue::ConnectedProduct_PartNumber_BreviA, Catalogue::ConnectedProduct_PartNumber_BreviA),
    WybXStage(BreviA, Catalogue::ConnectedProduct_PartNumber_BreviA_Metric,
              Catalogue::ConnectedProduct_PartNumber_BreviA_Metric),
    WybXStage(WybXVarneA, Catalogue::ConnectedProduct_PartNumber_VarneA, Catalogue::ConnectedProduct_PartNumber_VarneA),
    WybXStage(WybXVarneA, Catalogue::ConnectedProduct_PartNumber_VarneA_Metric,
              Catalogue::ConnectedProduct_PartNumber_VarneA_Metric),
    WybXStage(VarneB, Catalogue::ConnectedProduct_PartNumber_VarneB, Catalogue::ConnectedProduct_PartNumber_VarneB),
    WybXStage(VarneB, Catalogue::ConnectedProduct_PartNumber_VarneB_Metric,
              Catalogue::ConnectedProduct_PartNumber_VarneB_Metric),
    WybXStage(VarneC, Catalogue::ConnectedProduct_PartNumber_VarneC, Catalogue::ConnectedProduct_PartNumber_VarneC),
    WybXStage(VarneC, Catalogue::ConnectedProduct_PartNumber_VarneC_Metric,
              Catalogue::ConnectedProduct_PartNumber_VarneC_Metric),
    WybXStage(GorvaA(16, 500), PartNumber_XAxis_FromIdtFile, Catalogue::ConnectedProduct_Name_GorvaAX),
    WybXStage(GorvaA(17, 400), PartNumber_YAxis_FromIdtFile, Catalogue::ConnectedProduct_Name_GorvaAY),
};

// The stage a description text selects (exact, case-sensitive); null for
// none.
constexpr const SimulatedBrushlessChannelStage* Find(std::string_view key) { return FindStage(All, key); }

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts::SimulatedWybXBrushlessStages
