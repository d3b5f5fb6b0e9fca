/*
 * Defines the display texts of stages and actuators as compile-time char arrays, with no functions
 * and no mutable state. Being inline constexpr, each array is one object shared by the translation
 * units that include it, and a std::string_view made from it stays valid as long as the library is
 * loaded. The stage table in dcstageidentity.h takes such views: it pairs six of these texts with
 * the number a DC servo controller reports and takes its other texts from
 * connectedproductpartnumbers.h. Compare by content, through a string_view or strcmp, because ==
 * between two arrays compares addresses.
 */
#pragma once

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

// The names by which the catalogues, the controllers' stage identification and
// the simulated stages know each stage or actuator, so that a name reported in
// one place is found by exact comparison in the others. Constant arrays, not
// objects: they need no construction, so code that runs while the library is
// loaded or unloaded never meets one unbuilt or destroyed. Every text is
// shorter than the 63 characters a product record keeps of a name.
//
// "Unknown" is what stage identification reports for a stage it cannot name;
// no catalogue holds a product of that name.

inline constexpr char ConnectedProduct_Name_GwAQ3[] = "GWAQ3";
// DcStages reports this text for id 12, and "GWAQ3" for id 5. Both lack the hyphen of the part
// numbers "GWA-Q4" and "GWA-Q3", so a lookup by one form misses an entry held under the other.
inline constexpr char ConnectedProduct_Name_GwAQ4[] = "GWAQ4";
// In this text and the next four the length belongs to the name: the bare part number "VELMOA"
// does not equal "VELMOA 8mm". The Enc forms put their extra words before the length, so "VELMOB
// 25mm" and "VELMOB Enc OSTVIN 25mm" stay separate keys.
inline constexpr char ConnectedProduct_Name_VelmoA_8mm[] = "VELMOA 8mm";
inline constexpr char ConnectedProduct_Name_VelmoB_25mm[] = "VELMOB 25mm";
inline constexpr char ConnectedProduct_Name_VelmoB_Enc_OSTVIN_25mm[] = "VELMOB Enc OSTVIN 25mm";
inline constexpr char ConnectedProduct_Name_VelmoC_50mm[] = "VELMOC 50mm";
inline constexpr char ConnectedProduct_Name_VelmoC_Enc_OSTVIN_50mm[] = "VELMOC Enc OSTVIN 50mm";
inline constexpr char ConnectedProduct_Name_CrenA_X_Axis[] = "CRENA X Axis";
inline constexpr char ConnectedProduct_Name_CrenA_Y_Axis[] = "CRENA Y Axis";
// Mixed case matters under exact comparison: "ThexiE" does not match the part number "THEXIE".
inline constexpr char ConnectedProduct_Name_ThexiE[] = "ThexiE";
// "AXIS" is upper case here but "Axis" in the CRENA and Stilvane texts, so the spelling of one
// family cannot be carried over to another.
inline constexpr char ConnectedProduct_Name_GorvaAX[] = "GORVAA X AXIS";
inline constexpr char ConnectedProduct_Name_GorvaAY[] = "GORVAA Y AXIS";
inline constexpr char ConnectedProduct_Name_BresAQ5[] = "BRESAQ5";
// The M goes before Q5, giving "BRESAMQ5", while the part number reads "BRESA/M-Q5". Neither can
// be made from the other by adding a suffix.
inline constexpr char ConnectedProduct_Name_BresAQ5_Metric[] = "BRESAMQ5";
inline constexpr char ConnectedProduct_Name_BresBQ5[] = "BRESBQ5";
inline constexpr char ConnectedProduct_Name_BresBQ5_Metric[] = "BRESBMQ5";
inline constexpr char ConnectedProduct_Name_BressCQ5[] = "BRESSCQ5";
inline constexpr char ConnectedProduct_Name_BressCQ5_Metric[] = "BRESSCMQ5";
// Each Stilvane text names both the axis and, in parentheses, the actuator fitted to it. The same
// X axis is therefore two products, one with VELMOA and one with VELMOF, and a search for
// "Stilvane A X Axis" alone equals neither.
inline constexpr char ConnectedProduct_Name_Stilvane_A_X_Axis_VELMOA[] = "Stilvane A X Axis (VELMOA)";
inline constexpr char ConnectedProduct_Name_Stilvane_A_X_Axis_VELMOF[] = "Stilvane A X Axis (VELMOF)";
inline constexpr char ConnectedProduct_Name_Stilvane_A_Y_Axis_VELMOA[] = "Stilvane A Y Axis (VELMOA)";
inline constexpr char ConnectedProduct_Name_Stilvane_A_Y_Axis_VELMOF[] = "Stilvane A Y Axis (VELMOF)";
inline constexpr char ConnectedProduct_Name_Stilvane_A_Z_Axis_VELMOA[] = "Stilvane A Z Axis (VELMOA)";
inline constexpr char ConnectedProduct_Name_Stilvane_A_Z_Axis_VELMOF[] = "Stilvane A Z Axis (VELMOF)";
// The identifier drops the slash that the text keeps: AM stands for "A/M".
inline constexpr char ConnectedProduct_Name_Stilvane_AM_X_Axis_VELMOA[] = "Stilvane A/M X Axis (VELMOA)";
inline constexpr char ConnectedProduct_Name_Stilvane_AM_X_Axis_VELMOF[] = "Stilvane A/M X Axis (VELMOF)";
inline constexpr char ConnectedProduct_Name_Stilvane_AM_Y_Axis_VELMOA[] = "Stilvane A/M Y Axis (VELMOA)";
inline constexpr char ConnectedProduct_Name_Stilvane_AM_Y_Axis_VELMOF[] = "Stilvane A/M Y Axis (VELMOF)";
inline constexpr char ConnectedProduct_Name_Stilvane_AM_Z_Axis_VELMOA[] = "Stilvane A/M Z Axis (VELMOA)";
inline constexpr char ConnectedProduct_Name_Stilvane_AM_Z_Axis_VELMOF[] = "Stilvane A/M Z Axis (VELMOF)";
// The B family has six axes with three actuators each, 18 texts in all; VELMORAI occurs only here.
// At 32 characters this text is among the longest in the set, and its array holds 33 with the
// terminating null.
inline constexpr char ConnectedProduct_Name_Stilvane_B_Pitch_Axis_VELMORAI[] = "Stilvane B Pitch Axis (VELMORAI)";
inline constexpr char ConnectedProduct_Name_Stilvane_B_Pitch_Axis_VELMOA[] = "Stilvane B Pitch Axis (VELMOA)";
inline constexpr char ConnectedProduct_Name_Stilvane_B_Pitch_Axis_VELMOF[] = "Stilvane B Pitch Axis (VELMOF)";
inline constexpr char ConnectedProduct_Name_Stilvane_B_Roll_Axis_VELMORAI[] = "Stilvane B Roll Axis (VELMORAI)";
inline constexpr char ConnectedProduct_Name_Stilvane_B_Roll_Axis_VELMOA[] = "Stilvane B Roll Axis (VELMOA)";
inline constexpr char ConnectedProduct_Name_Stilvane_B_Roll_Axis_VELMOF[] = "Stilvane B Roll Axis (VELMOF)";
inline constexpr char ConnectedProduct_Name_Stilvane_B_X_Axis_VELMORAI[] = "Stilvane B X Axis (VELMORAI)";
inline constexpr char ConnectedProduct_Name_Stilvane_B_X_Axis_VELMOA[] = "Stilvane B X Axis (VELMOA)";
inline constexpr char ConnectedProduct_Name_Stilvane_B_X_Axis_VELMOF[] = "Stilvane B X Axis (VELMOF)";
inline constexpr char ConnectedProduct_Name_Stilvane_B_Y_Axis_VELMORAI[] = "Stilvane B Y Axis (VELMORAI)";
inline constexpr char ConnectedProduct_Name_Stilvane_B_Y_Axis_VELMOA[] = "Stilvane B Y Axis (VELMOA)";
inline constexpr char ConnectedProduct_Name_Stilvane_B_Y_Axis_VELMOF[] = "Stilvane B Y Axis (VELMOF)";
inline constexpr char ConnectedProduct_Name_Stilvane_B_Yaw_Axis_VELMORAI[] = "Stilvane B Yaw Axis (VELMORAI)";
inline constexpr char ConnectedProduct_Name_Stilvane_B_Yaw_Axis_VELMOA[] = "Stilvane B Yaw Axis (VELMOA)";
inline constexpr char ConnectedProduct_Name_Stilvane_B_Yaw_Axis_VELMOF[] = "Stilvane B Yaw Axis (VELMOF)";
inline constexpr char ConnectedProduct_Name_Stilvane_B_Z_Axis_VELMORAI[] = "Stilvane B Z Axis (VELMORAI)";
inline constexpr char ConnectedProduct_Name_Stilvane_B_Z_Axis_VELMOA[] = "Stilvane B Z Axis (VELMOA)";
inline constexpr char ConnectedProduct_Name_Stilvane_B_Z_Axis_VELMOF[] = "Stilvane B Z Axis (VELMOF)";
// The B/M family covers the same six axes as B but with two actuators each, so swapping "B" for
// "B/M" in a VELMORAI text gives a name that is not defined here.
inline constexpr char ConnectedProduct_Name_Stilvane_BM_Pitch_Axis_VELMOA[] = "Stilvane B/M Pitch Axis (VELMOA)";
inline constexpr char ConnectedProduct_Name_Stilvane_BM_Pitch_Axis_VELMOF[] = "Stilvane B/M Pitch Axis (VELMOF)";
inline constexpr char ConnectedProduct_Name_Stilvane_BM_Roll_Axis_VELMOA[] = "Stilvane B/M Roll Axis (VELMOA)";
inline constexpr char ConnectedProduct_Name_Stilvane_BM_Roll_Axis_VELMOF[] = "Stilvane B/M Roll Axis (VELMOF)";
inline constexpr char ConnectedProduct_Name_Stilvane_BM_X_Axis_VELMOA[] = "Stilvane B/M X Axis (VELMOA)";
inline constexpr char ConnectedProduct_Name_Stilvane_BM_X_Axis_VELMOF[] = "Stilvane B/M X Axis (VELMOF)";
inline constexpr char ConnectedProduct_Name_Stilvane_BM_Y_Axis_VELMOA[] = "Stilvane B/M Y Axis (VELMOA)";
inline constexpr char ConnectedProduct_Name_Stilvane_BM_Y_Axis_VELMOF[] = "Stilvane B/M Y Axis (VELMOF)";
inline constexpr char ConnectedProduct_Name_Stilvane_BM_Yaw_Axis_VELMOA[] = "Stilvane B/M Yaw Axis (VELMOA)";
inline constexpr char ConnectedProduct_Name_Stilvane_BM_Yaw_Axis_VELMOF[] = "Stilvane B/M Yaw Axis (VELMOF)";
inline constexpr char ConnectedProduct_Name_Stilvane_BM_Z_Axis_VELMOA[] = "Stilvane B/M Z Axis (VELMOA)";
inline constexpr char ConnectedProduct_Name_Stilvane_BM_Z_Axis_VELMOF[] = "Stilvane B/M Z Axis (VELMOF)";
// From here to "THEXID" the texts equal the part numbers of the same suffix, so either constant
// finds the same entry.
inline constexpr char ConnectedProduct_Name_WomA[] = "WOMA";
inline constexpr char ConnectedProduct_Name_WombB[] = "WOMBB";
inline constexpr char ConnectedProduct_Name_WombC[] = "WOMBC";
inline constexpr char ConnectedProduct_Name_ThexA[] = "THEXA";
inline constexpr char ConnectedProduct_Name_ThexB[] = "THEXB";
inline constexpr char ConnectedProduct_Name_ThexC[] = "THEXC";
inline constexpr char ConnectedProduct_Name_ThexiD[] = "THEXID";
// Written "HYNAQ5M", against the part number "HYNAQ5/M". The plain HYNAQ5 and HYNBQ5 have no
// constant here; DcStages takes their part numbers instead.
inline constexpr char ConnectedProduct_Name_HynAQ5_Metric[] = "HYNAQ5M";
inline constexpr char ConnectedProduct_Name_HynBQ5_Metric[] = "HYNBQ5M";
// DcStages gives this text an id of its own, 1, so it can come from a reported number like the
// name of a real stage.
inline constexpr char ConnectedProduct_Name_UnknownStage[] = "Unknown";
inline constexpr char ConnectedProduct_Name_Holvenik[] = "HOLVENIK";
// "HOLVENIK" is a prefix of this text, so matching by prefix would confuse the two.
inline constexpr char ConnectedProduct_Name_Holvenik_Hi_Res[] = "HOLVENIK Hi Res";

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
