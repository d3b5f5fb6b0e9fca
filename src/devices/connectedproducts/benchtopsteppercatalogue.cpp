/*
 * Builds, at compile time, the constant table that GetBenchtopStepperCatalogue hands out as a
 * span. The table is layered: the blocks S1 to S25 hold default settings in device units, the
 * family templates hold scale factors and shared limits, and each row completes a template with a
 * name and whatever the template leaves open. A row points to its settings block instead of
 * copying it, so one block can serve several rows. A number in a block stands for a distance or
 * speed only together with the scale factors of the row that uses it, so blocks and templates have
 * to be changed together.
 */
#include "devices/connectedproducts/benchtopsteppercatalogue.h"

#include <array>
#include <optional>

#include "productidentity/connectedproductnames.h"
#include "productidentity/connectedproductpartnumbers.h"

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

namespace {

using KeyOrder = DefaultSettingsBlock::KeyOrder;
// Leaves the stage-connected column without a value. That is not the same as LinearStageConnected,
// which is a real value that happens to be 0.
constexpr std::optional<std::int32_t> Absent = std::nullopt;

// Stage-connected values of the limit-switch settings.
constexpr std::int32_t LinearStageConnected = 0;
constexpr std::int32_t FilterWheelConnected = 64;
constexpr std::int32_t RotationalStageConnected = 128;

// Axis() replaces only the axis type. The pitch, roll and yaw rows below therefore keep the linear
// movement type and the millimetre unit of the template they start from.
constexpr ZORV_ConnectedProductAxisType X = ZORV_ConnectedProductAxisType_X;
constexpr ZORV_ConnectedProductAxisType Y = ZORV_ConnectedProductAxisType_Y;
constexpr ZORV_ConnectedProductAxisType Z = ZORV_ConnectedProductAxisType_Z;
constexpr ZORV_ConnectedProductAxisType Pitch = ZORV_ConnectedProductAxisType_Pitch;
constexpr ZORV_ConnectedProductAxisType Roll = ZORV_ConnectedProductAxisType_Roll;
constexpr ZORV_ConnectedProductAxisType Yaw = ZORV_ConnectedProductAxisType_Yaw;

// Columns: home offset, home velocity, jog acceleration, jog maximum velocity,
// jog step; clockwise hard limit mode, clockwise soft limit, counterclockwise
// hard limit mode, counterclockwise soft limit, stage connected; move
// acceleration, backlash, move maximum velocity, preset relative distance,
// rest factor.
constexpr DefaultSettingsBlock S1{409600, 43980465, 4506, 43980465, 409600, 3, 2457600, 1, 819200, LinearStageConnected,
                                  36048, 8192, 87960930, 81920, 15};
// With the factors of Linear409600 this is a home offset of 204800 / 409600 = 0.5 mm, a jog step
// of 0.1 mm, a backlash of 0.01 mm and a move velocity of 439804651 / 21987328, about 20 mm/s,
// which is the limit VelmoB sets. It is the only block that asks for BacklashFirst.
constexpr DefaultSettingsBlock S2{204800, 21990233, 2253, 21990233, 40960, 3, 1228800, 3, 409600, Absent,
                                  90121, 4096, 439804651, 40960, 15, KeyOrder::BacklashFirst};
// S2 with no backlash and without the special key order, for the encoder row of the same travel.
constexpr DefaultSettingsBlock S3{204800, 21990233, 2253, 21990233, 40960, 3, 1228800, 3, 409600, Absent,
                                  90121, 0, 439804651, 40960, 15};
// Home offset and jog step are the reverse of S2's: 0.1 mm and 0.5 mm.
constexpr DefaultSettingsBlock S4{40960, 21990233, 2253, 21990233, 204800, 3, 1228800, 3, 409600, Absent,
                                  90121, 4096, 439804651, 40960, 15};
// S4 with no backlash. Both the 50 mm encoder row and the Ostve template use it, so a change here
// reaches two stages.
constexpr DefaultSettingsBlock S5{40960, 21990233, 2253, 21990233, 204800, 3, 1228800, 3, 409600, Absent,
                                  90121, 0, 439804651, 40960, 15};
// S1 with clockwise hard limit mode 2 instead of 3 and no stage-connected value. S13/S14, S15/S16,
// S17/S18, S19/S20 and S21/S22 are pairs of the same kind: the first goes with VelmoAInfo rows,
// the second with VelmoFInfo rows, and a change to a shared value belongs in both.
constexpr DefaultSettingsBlock S6{409600, 43980465, 4506, 43980465, 409600, 2, 2457600, 1, 819200, Absent,
                                  36048, 8192, 87960930, 81920, 15};
// S7 and S8 repeat S3 and S4 with both hard limit modes at 2 and a stage-connected value of 0.
constexpr DefaultSettingsBlock S7{204800, 21990233, 2253, 21990233, 40960, 2, 1228800, 2, 409600, LinearStageConnected,
                                  90121, 0, 439804651, 40960, 15};
constexpr DefaultSettingsBlock S8{40960, 21990233, 2253, 21990233, 204800, 2, 1228800, 2, 409600, LinearStageConnected,
                                  90121, 4096, 439804651, 40960, 15};
constexpr DefaultSettingsBlock S9{59164, 6108398, 938761, 488671835, 68267, 2, 3413, 2, 1138, FilterWheelConnected,
                                  938761, 0, 488671835, 114, 15};
// In degrees, through Jeska's factors: the home offset is 225280 / 75091, about 3, the backlash
// about 1 and the move velocity 201577333 / 4030885, about 50 per second, which is Jeska's limit.
constexpr DefaultSettingsBlock S10{225280, 24189280, 4131, 40315467, 37547, 2, 225280, 1, 75093, RotationalStageConnected,
                                   20653, 75093, 201577333, 7509, 15};
// S8 without a stage-connected value.
constexpr DefaultSettingsBlock S11{40960, 21990233, 2253, 21990233, 204800, 2, 1228800, 2, 409600, Absent,
                                   90121, 4096, 439804651, 40960, 15};
// The only block whose rest factor is 10; the others use 15.
constexpr DefaultSettingsBlock S12{161260, 173151437, 1774, 17315144, 161260, 2, 645039, 2, 322520, Absent,
                                   354807, 3225, 173151437, 32252, 10};
// At 819200 counts per millimetre the home offset is 3 mm and the jog step 0.05 mm.
constexpr DefaultSettingsBlock S13{2457600, 43980465, 4506, 43980465, 40960, 3, 2457600, 1, 819200, LinearStageConnected,
                                   36048, 8192, 87960930, 81920, 15};
constexpr DefaultSettingsBlock S14{2457600, 43980465, 4506, 43980465, 40960, 2, 2457600, 1, 819200, Absent,
                                   36048, 8192, 87960930, 81920, 15};
// Differs from S17 only in the move velocity, which here equals the jog velocity, about 1 mm/s
// instead of 2.
constexpr DefaultSettingsBlock S15{1638400, 43980465, 4506, 43980465, 409600, 3, 2457600, 1, 819200, LinearStageConnected,
                                   36048, 8192, 43980465, 81920, 15};
constexpr DefaultSettingsBlock S16{1638400, 43980465, 4506, 43980465, 409600, 2, 2457600, 1, 819200, Absent,
                                   36048, 8192, 43980465, 81920, 15};
constexpr DefaultSettingsBlock S17{1638400, 43980465, 4506, 43980465, 409600, 3, 2457600, 1, 819200, LinearStageConnected,
                                   36048, 8192, 87960930, 81920, 15};
constexpr DefaultSettingsBlock S18{1638400, 43980465, 4506, 43980465, 409600, 2, 2457600, 1, 819200, Absent,
                                   36048, 8192, 87960930, 81920, 15};
// Apart from the home offset, rest factor and limit modes, these are two thirds of S17's values:
// the jog step is 409600 * 2 / 3 = 273067, the move velocity 87960930 * 2 / 3 = 58640620. Keep the
// proportion when changing either block.
constexpr DefaultSettingsBlock S19{3003733, 29320310, 3004, 29320310, 273067, 3, 1638400, 1, 546133, LinearStageConnected,
                                   24032, 5461, 58640620, 54613, 15};
constexpr DefaultSettingsBlock S20{3003733, 29320310, 3004, 29320310, 273067, 2, 1638400, 1, 546133, Absent,
                                   24032, 5461, 58640620, 54613, 15};
constexpr DefaultSettingsBlock S21{2457600, 43980465, 4506, 43980465, 409600, 3, 2457600, 1, 819200, LinearStageConnected,
                                   36048, 8192, 43980465, 81920, 15};
constexpr DefaultSettingsBlock S22{2457600, 43980465, 4506, 43980465, 409600, 2, 2457600, 1, 819200, Absent,
                                   36048, 8192, 43980465, 81920, 15};
// S11 with a larger backlash, 0.1 mm, and move values raised to the 30 mm/s and 30 mm/s² limits of
// the two Gessi rows: 135182 / 4506 is about 30.
constexpr DefaultSettingsBlock S23{40960, 21990233, 2253, 21990233, 204800, 2, 1228800, 2, 409600, Absent,
                                   135182, 40960, 659706977, 40960, 15};
// S10 with a smaller home offset, 45056 instead of 225280, and clockwise hard limit mode 3.
// Arguments go by position, so the key order has to be given to reach the string after it.
constexpr DefaultSettingsBlock S24{45056, 24189280, 4131, 40315467, 37547, 3, 225280, 1, 75093, RotationalStageConnected,
                                   20653, 75093, 201577333, 7509, 15, KeyOrder::Alphabetical, "\n        "};
// The only block that jogs faster than it moves, 43980465 against 21990233. With Holvenik's
// factors that is about 1 mm/s against 0.5.
constexpr DefaultSettingsBlock S25{40960, 21990233, 2253, 43980465, 204800, 3, 1228800, 3, 409600, Absent,
                                   2253, 0, 21990233, 40960, 15};

// Family templates.
constexpr CatalogueEntry Linear409600 = LinearStage.Scales(409600, 21987328, 4506);
// Templates leave the travel at 0 when it varies within the family; each row then has to set
// MaxPosition itself.
constexpr CatalogueEntry BenchtopVelmora = Linear409600.MaxVelocity(30).MaxAcceleration(50);
constexpr CatalogueEntry VelmoB = Linear409600.MaxVelocity(20).MaxAcceleration(20);
// All three factors are twice those of Linear409600, so the same count is half the distance:
// 409600 is 1 mm there and 0.5 mm here. A block written for one scale must not be moved to the
// other unconverted.
constexpr CatalogueEntry VelmoAInfo =
    LinearStage.Scales(819200, 43974656, 9012).MaxPosition(8).MaxVelocity(4).MaxAcceleration(5);
constexpr CatalogueEntry VelmoFInfo = VelmoAInfo.MaxVelocity(5);
constexpr CatalogueEntry Jeska = RotaryStage.Scales(75091, 4030885, 826).MaxPosition(50).MaxVelocity(50).MaxAcceleration(80);
constexpr CatalogueEntry Ostvic = Linear409600.MaxPosition(50).MaxVelocity(50).MaxAcceleration(50).Settings(S11);
constexpr CatalogueEntry Ostve = Linear409600.MaxPosition(50).MaxVelocity(20).MaxAcceleration(20).Settings(S5);
constexpr CatalogueEntry Crena = Linear409600.Axis(X)
                                     .MaxPosition(75)
                                     .MaxVelocity(25)
                                     .MaxAcceleration(400)
                                     .Settings(S12)
                                     .StageId(184);
// A later setter replaces the earlier value, so the travel of 8 taken from VelmoAInfo becomes 50.
// No stage id is set here or in the rows, so these products carry none even under StageIds::Keep.
constexpr CatalogueEntry Holvenik =
    VelmoAInfo.MaxPosition(50).MaxVelocity(12).MaxAcceleration(10).Settings(S25);

// Settings() stores an address, which holds because the blocks are constants with static storage;
// a temporary block would not do. Stage ids are not unique: 73 and 178 recur across many rows and
// 80, 81 and 184 appear twice, so an id alone does not identify a row.
constexpr std::array BenchtopStepperEntries{
    VelmoAInfo.Named(ConnectedProduct_Name_VelmoA_8mm).Settings(S1).StageId(73),
    VelmoB.Named(ConnectedProduct_Name_VelmoB_25mm).MaxPosition(25).Settings(S2).StageId(80),
    VelmoB.Named(ConnectedProduct_Name_VelmoB_Enc_OSTVIN_25mm).MaxPosition(25).Settings(S3).StageId(80),
    VelmoB.Named(ConnectedProduct_Name_VelmoC_50mm).MaxPosition(50).Settings(S4).StageId(81),
    VelmoB.Named(ConnectedProduct_Name_VelmoC_Enc_OSTVIN_50mm).MaxPosition(50).Settings(S5).StageId(81),
    VelmoFInfo.Named(ConnectedProduct_PartNumber_VelmoF).Settings(S6).StageId(178),
    BenchtopVelmora.Named(ConnectedProduct_PartNumber_VelmoG).MaxPosition(25).Settings(S7).StageId(176),
    BenchtopVelmora.Named(ConnectedProduct_PartNumber_VelmoH).MaxPosition(50).Settings(S8).StageId(177),
    RotaryStage.Named(ConnectedProduct_PartNumber_VyrdC)
        .Scales(409600.0 / 360.0, 61088, 13)
        .MaxPosition(50)
        .MaxVelocity(3600)
        .MaxAcceleration(300000)
        .Settings(S9)
        .StageId(117),
    Jeska.Named(ConnectedProduct_PartNumber_JeskA).Settings(S10).StageId(175),
    Ostvic.Named(ConnectedProduct_PartNumber_OstviC).StageId(186),
    Ostvic.Named(ConnectedProduct_PartNumber_OstvinD).StageId(187),
    Ostve.Named(ConnectedProduct_PartNumber_OstvinB).StageId(183),
    Crena.Named(ConnectedProduct_Name_CrenA_X_Axis),
    Crena.Named(ConnectedProduct_Name_CrenA_Y_Axis),
    VelmoAInfo.Named(ConnectedProduct_Name_Stilvane_A_X_Axis_VELMOA).Axis(X).Settings(S13).StageId(73),
    VelmoFInfo.Named(ConnectedProduct_Name_Stilvane_A_X_Axis_VELMOF).Axis(X).Settings(S14).StageId(178),
    VelmoAInfo.Named(ConnectedProduct_Name_Stilvane_A_Y_Axis_VELMOA).Axis(Y).Settings(S13).StageId(73),
    VelmoFInfo.Named(ConnectedProduct_Name_Stilvane_A_Y_Axis_VELMOF).Axis(Y).Settings(S14).StageId(178),
    VelmoAInfo.Named(ConnectedProduct_Name_Stilvane_A_Z_Axis_VELMOA).Axis(Z).Settings(S13).StageId(73),
    VelmoFInfo.Named(ConnectedProduct_Name_Stilvane_A_Z_Axis_VELMOF).Axis(Z).Settings(S14).StageId(178),
    VelmoAInfo.Named(ConnectedProduct_Name_Stilvane_B_Pitch_Axis_VELMORAI).Axis(Pitch).Settings(S15).StageId(73),
    VelmoFInfo.Named(ConnectedProduct_Name_Stilvane_B_Pitch_Axis_VELMOF).Axis(Pitch).Settings(S16).StageId(178),
    VelmoAInfo.Named(ConnectedProduct_Name_Stilvane_B_Roll_Axis_VELMORAI).Axis(Roll).Settings(S17).StageId(73),
    VelmoFInfo.Named(ConnectedProduct_Name_Stilvane_B_Roll_Axis_VELMOF).Axis(Roll).Settings(S18).StageId(178),
    VelmoAInfo.Named(ConnectedProduct_Name_Stilvane_B_X_Axis_VELMORAI).Axis(X).Settings(S19).StageId(73),
    VelmoFInfo.Named(ConnectedProduct_Name_Stilvane_B_X_Axis_VELMOF).Axis(X).Settings(S20).StageId(178),
    VelmoAInfo.Named(ConnectedProduct_Name_Stilvane_B_Y_Axis_VELMORAI).Axis(Y).Settings(S19).StageId(73),
    VelmoFInfo.Named(ConnectedProduct_Name_Stilvane_B_Y_Axis_VELMOF).Axis(Y).Settings(S20).StageId(178),
    VelmoAInfo.Named(ConnectedProduct_Name_Stilvane_B_Yaw_Axis_VELMORAI).Axis(Yaw).Settings(S17).StageId(73),
    VelmoFInfo.Named(ConnectedProduct_Name_Stilvane_B_Yaw_Axis_VELMOF).Axis(Yaw).Settings(S18).StageId(178),
    VelmoAInfo.Named(ConnectedProduct_Name_Stilvane_B_Z_Axis_VELMORAI).Axis(Z).Settings(S21).StageId(73),
    VelmoFInfo.Named(ConnectedProduct_Name_Stilvane_B_Z_Axis_VELMOF).Axis(Z).Settings(S22).StageId(178),
    Linear409600.Named(ConnectedProduct_PartNumber_GessiA).MaxPosition(100).MaxVelocity(30).MaxAcceleration(30)
        .Settings(S23).StageId(179),
    Linear409600.Named(ConnectedProduct_PartNumber_GessiB).MaxPosition(150).MaxVelocity(30).MaxAcceleration(30)
        .Settings(S23).StageId(180),
    Jeska.Named(ConnectedProduct_PartNumber_FenniA).Settings(S24),
    Holvenik.Named(ConnectedProduct_Name_Holvenik),
    Holvenik.Named(ConnectedProduct_Name_Holvenik_Hi_Res),
};
// The array takes its length from the list, so without this check a dropped or doubled row would
// compile unnoticed.
static_assert(BenchtopStepperEntries.size() == 38);

}  // namespace

// The span copies no rows and hides the array's length from callers.
std::span<const CatalogueEntry> GetBenchtopStepperCatalogue() { return BenchtopStepperEntries; }

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
