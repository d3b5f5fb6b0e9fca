#pragma once

#include <cstdint>
#include <string_view>

#include "productidentity/connectedproductnames.h"
#include "productidentity/connectedproductpartnumbers.h"

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

// The number by which a compact DC servo controller reports its attached
// stage in two bytes of its hardware information (low byte first).
using DcConnectedProductId = std::uint16_t;

// One stage a compact DC servo controller can report: its number and the
// catalogue name the host gives it. The host's stage identification and the
// simulated controller's stages both read these, so they cannot disagree.
// Constant data; any thread.
struct DcStageIdentity {
    DcConnectedProductId id;
    std::string_view name;
};

// The stages by name. The numbers are the controllers' own and not
// contiguous (14 to 20 do not occur).
namespace DcStages {

inline constexpr DcStageIdentity Unknown{1, ConnectedProduct_Name_UnknownStage};
inline constexpr DcStageIdentity Q3KA{2, ConnectedProduct_PartNumber_Q3KA};
inline constexpr DcStageIdentity Q3KB{3, ConnectedProduct_PartNumber_Q3KB};
inline constexpr DcStageIdentity Q3KC{4, ConnectedProduct_PartNumber_Q3KC};
inline constexpr DcStageIdentity GWAQ3{5, ConnectedProduct_Name_GwAQ3};
inline constexpr DcStageIdentity HYNAQ5{6, ConnectedProduct_PartNumber_HynAQ5};
inline constexpr DcStageIdentity BRESAQ5{7, ConnectedProduct_Name_BresAQ5};
inline constexpr DcStageIdentity BRESBQ5{8, ConnectedProduct_Name_BresBQ5};
inline constexpr DcStageIdentity Q5KC{9, ConnectedProduct_PartNumber_Q5KC};
inline constexpr DcStageIdentity Q5KB{10, ConnectedProduct_PartNumber_Q5KB};
inline constexpr DcStageIdentity Q5KA{11, ConnectedProduct_PartNumber_Q5KA};
inline constexpr DcStageIdentity GWAQ4{12, ConnectedProduct_Name_GwAQ4};
inline constexpr DcStageIdentity HYNBQ5{13, ConnectedProduct_PartNumber_HynBQ5};
inline constexpr DcStageIdentity Q7KA{21, ConnectedProduct_PartNumber_Q7KA};
inline constexpr DcStageIdentity Q7KB{22, ConnectedProduct_PartNumber_Q7KB};
inline constexpr DcStageIdentity Q7KC{23, ConnectedProduct_PartNumber_Q7KC};
inline constexpr DcStageIdentity BRESSCQ5{24, ConnectedProduct_Name_BressCQ5};

// Every stage the host identifies.
inline constexpr DcStageIdentity All[] = {Unknown, Q3KA, Q3KB, Q3KC,  GWAQ3, HYNAQ5, BRESAQ5, BRESBQ5, Q5KC,
                                          Q5KB,    Q5KA, GWAQ4, HYNBQ5, Q7KA, Q7KB,   Q7KC,    BRESSCQ5};

}  // namespace DcStages

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
