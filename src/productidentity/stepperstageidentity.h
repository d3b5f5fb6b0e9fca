#pragma once

#include <cstdint>
#include <string_view>

#include "productidentity/connectedproductpartnumbers.h"

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

// The number by which a compact stepper controller reports its attached
// stage in two bytes of its hardware information (low byte first).
using StepperConnectedProductId = std::uint16_t;

// One stage a compact stepper controller can report: its number and the
// part number the host gives it. The host's stage identification and the
// simulated controller's stages both read these, so they cannot disagree.
// Constant data; any thread.
struct StepperStageIdentity {
    StepperConnectedProductId id;
    std::string_view name;
};

// The stages by name. The numbers are the controllers' own and not
// contiguous; there is no "unknown" stage.
namespace StepperStages {

inline constexpr StepperStageIdentity GLIMBD{48, ConnectedProduct_PartNumber_GlimbD};
inline constexpr StepperStageIdentity GLIMBE{49, ConnectedProduct_PartNumber_GlimbE};
inline constexpr StepperStageIdentity GLIMBF{50, ConnectedProduct_PartNumber_GlimbF};
inline constexpr StepperStageIdentity DUNVA{64, ConnectedProduct_PartNumber_DunvA};
inline constexpr StepperStageIdentity DUNVB{65, ConnectedProduct_PartNumber_DunvB};
inline constexpr StepperStageIdentity DUNVC{66, ConnectedProduct_PartNumber_DunvC};
inline constexpr StepperStageIdentity KOVRA{67, ConnectedProduct_PartNumber_KovrA};
inline constexpr StepperStageIdentity DWEA{68, ConnectedProduct_PartNumber_DweA};
inline constexpr StepperStageIdentity VYRDC{117, ConnectedProduct_PartNumber_VyrdC};
inline constexpr StepperStageIdentity VYA{118, ConnectedProduct_PartNumber_VyA};
inline constexpr StepperStageIdentity VYRB{119, ConnectedProduct_PartNumber_VyrB};
inline constexpr StepperStageIdentity VELMOG{176, ConnectedProduct_PartNumber_VelmoG};
inline constexpr StepperStageIdentity VELMOH{177, ConnectedProduct_PartNumber_VelmoH};

// Every stage the host identifies.
inline constexpr StepperStageIdentity All[] = {GLIMBD, GLIMBE, GLIMBF, DUNVA, DUNVB,  DUNVC,  KOVRA,
                                               DWEA,   VYRDC,  VYA,    VYRB,  VELMOG, VELMOH};

}  // namespace StepperStages

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
