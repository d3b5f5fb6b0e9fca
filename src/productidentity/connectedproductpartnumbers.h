/*
 * Defines the part numbers of stages and actuators as compile-time char arrays, without functions
 * or mutable state. The stage table in dcstageidentity.h uses eleven of them as the reported stage
 * name, for the Q3K, Q5K, Q7K and plain HYN stages; its remaining entries use the arrays of
 * connectedproductnames.h. Which of the two constants a table takes therefore decides the text
 * others must match, and wherever the two spellings differ, replacing one with the other changes
 * the lookup key.
 */
#pragma once

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

// The part numbers of the stages and actuators; many catalogue entries use
// them as their names. Constant arrays like the names beside them
// (connectedproductnames.h), and the same text where a suffix stands in both,
// except ThexiE, whose part number is upper case.

inline constexpr char ConnectedProduct_PartNumber_GwAQ3[] = "GWA-Q3";
// The hyphen sets this apart from the name "GWAQ4", which is the text DcStages reports for id 12.
inline constexpr char ConnectedProduct_PartNumber_GwAQ4[] = "GWA-Q4";
inline constexpr char ConnectedProduct_PartNumber_VarneA[] = "VARNEA";
// The _Metric entries of this family append "/M" to the plain text, so "VARNEA" and "VARNEA/M" are
// two separate keys.
inline constexpr char ConnectedProduct_PartNumber_VarneA_Metric[] = "VARNEA/M";
inline constexpr char ConnectedProduct_PartNumber_VarneB[] = "VARNEB";
inline constexpr char ConnectedProduct_PartNumber_VarneB_Metric[] = "VARNEB/M";
inline constexpr char ConnectedProduct_PartNumber_VarneC[] = "VARNEC";
inline constexpr char ConnectedProduct_PartNumber_VarneC_Metric[] = "VARNEC/M";
inline constexpr char ConnectedProduct_PartNumber_VarneD[] = "VARNED";
inline constexpr char ConnectedProduct_PartNumber_VarneD_Metric[] = "VARNED/M";
// The spelling within the family is uneven: E and G have an extra L ("VARNELE", "VARNELG"), while
// A to D and F do not. Building a text from the family name and a letter would miss these.
inline constexpr char ConnectedProduct_PartNumber_VarnelE[] = "VARNELE";
inline constexpr char ConnectedProduct_PartNumber_VarnelE_Metric[] = "VARNELE/M";
inline constexpr char ConnectedProduct_PartNumber_VarneF[] = "VARNEF";
inline constexpr char ConnectedProduct_PartNumber_VarneF_Metric[] = "VARNEF/M";
inline constexpr char ConnectedProduct_PartNumber_VarnelG[] = "VARNELG";
inline constexpr char ConnectedProduct_PartNumber_VarnelG_Metric[] = "VARNELG/M";
inline constexpr char ConnectedProduct_PartNumber_BreviA[] = "BREVIA";
inline constexpr char ConnectedProduct_PartNumber_BreviA_Metric[] = "BREVIA/M";
// The bare part number, without a length. The same letters also stand inside Stilvane names such
// as "Stilvane A X Axis (VELMOA)", so a substring search finds more than this actuator.
inline constexpr char ConnectedProduct_PartNumber_VelmoA[] = "VELMOA";
inline constexpr char ConnectedProduct_PartNumber_VelmoB[] = "VELMOB";
inline constexpr char ConnectedProduct_PartNumber_VelmoC[] = "VELMOC";
inline constexpr char ConnectedProduct_PartNumber_VelmoF[] = "VELMOF";
inline constexpr char ConnectedProduct_PartNumber_VelmoG[] = "VELMOG";
inline constexpr char ConnectedProduct_PartNumber_VelmoH[] = "VELMOH";
inline constexpr char ConnectedProduct_PartNumber_VyA[] = "VYA";
inline constexpr char ConnectedProduct_PartNumber_VyrB[] = "VYRB";
inline constexpr char ConnectedProduct_PartNumber_VyrdC[] = "VYRDC";
inline constexpr char ConnectedProduct_PartNumber_JeskA[] = "JESKA";
// The identifier marks the "/M" form with a plain M here, as in the OSTVI and GESSI entries,
// instead of _Metric; the text follows the same pattern.
inline constexpr char ConnectedProduct_PartNumber_JeskAM[] = "JESKA/M";
inline constexpr char ConnectedProduct_PartNumber_OstviC[] = "OSTVIC";
inline constexpr char ConnectedProduct_PartNumber_OstvinD[] = "OSTVIND";
inline constexpr char ConnectedProduct_PartNumber_OstvinDM[] = "OSTVIND/M";
inline constexpr char ConnectedProduct_PartNumber_OstviCM[] = "OSTVIC/M";
inline constexpr char ConnectedProduct_PartNumber_OstvinB[] = "OSTVINB";
inline constexpr char ConnectedProduct_PartNumber_AmbreA[] = "AMBREA";
inline constexpr char ConnectedProduct_PartNumber_AmbreC[] = "AMBREC";
// B, D, E and F carry an L that A and C lack: "AMBRELB" but "AMBREC".
inline constexpr char ConnectedProduct_PartNumber_AmbrelB[] = "AMBRELB";
inline constexpr char ConnectedProduct_PartNumber_AmbrelD[] = "AMBRELD";
inline constexpr char ConnectedProduct_PartNumber_AmbrelE[] = "AMBRELE";
inline constexpr char ConnectedProduct_PartNumber_AmbrelF[] = "AMBRELF";
inline constexpr char ConnectedProduct_PartNumber_ThexiE[] = "THEXIE";
inline constexpr char ConnectedProduct_PartNumber_BresAQ5[] = "BRESA-Q5";
// Here "/M" stands before "-Q5", not at the end. Appending it to "BRESA-Q5" would give
// "BRESA-Q5/M", which matches nothing defined here.
inline constexpr char ConnectedProduct_PartNumber_BresAQ5_Metric[] = "BRESA/M-Q5";
inline constexpr char ConnectedProduct_PartNumber_BresBQ5[] = "BRESB-Q5";
inline constexpr char ConnectedProduct_PartNumber_BresBQ5_Metric[] = "BRESB/M-Q5";
inline constexpr char ConnectedProduct_PartNumber_BressCQ5[] = "BRESSC-Q5";
inline constexpr char ConnectedProduct_PartNumber_BressCQ5_Metric[] = "BRESSC/M-Q5";
inline constexpr char ConnectedProduct_PartNumber_KovrA[] = "KOVRA";
inline constexpr char ConnectedProduct_PartNumber_DweA[] = "DWEA";
inline constexpr char ConnectedProduct_PartNumber_FenniA[] = "FENNIA";
inline constexpr char ConnectedProduct_PartNumber_GessiA[] = "GESSIA";
inline constexpr char ConnectedProduct_PartNumber_GessiAM[] = "GESSIA/M";
inline constexpr char ConnectedProduct_PartNumber_GessiB[] = "GESSIB";
inline constexpr char ConnectedProduct_PartNumber_GessiBM[] = "GESSIB/M";
// The three WOM and four THEX part numbers that follow have the same text as their names.
inline constexpr char ConnectedProduct_PartNumber_WomA[] = "WOMA";
inline constexpr char ConnectedProduct_PartNumber_WombB[] = "WOMBB";
inline constexpr char ConnectedProduct_PartNumber_WombC[] = "WOMBC";
inline constexpr char ConnectedProduct_PartNumber_ThexA[] = "THEXA";
inline constexpr char ConnectedProduct_PartNumber_ThexB[] = "THEXB";
inline constexpr char ConnectedProduct_PartNumber_ThexC[] = "THEXC";
inline constexpr char ConnectedProduct_PartNumber_ThexiD[] = "THEXID";
// DcStages uses this text directly as the stage name for id 6, and "HYNBQ5" for id 13, so changing
// either also changes what stage identification reports.
inline constexpr char ConnectedProduct_PartNumber_HynAQ5[] = "HYNAQ5";
// The slash is missing from the name of the same suffix, "HYNAQ5M", so the two do not compare
// equal.
inline constexpr char ConnectedProduct_PartNumber_HynAQ5_Metric[] = "HYNAQ5/M";
inline constexpr char ConnectedProduct_PartNumber_HynBQ5[] = "HYNBQ5";
inline constexpr char ConnectedProduct_PartNumber_HynBQ5_Metric[] = "HYNBQ5/M";
inline constexpr char ConnectedProduct_PartNumber_PYB[] = "PYB";
inline constexpr char ConnectedProduct_PartNumber_PYXOA[] = "PYXOA";
// DcStages gives Q3KA, Q3KB and Q3KC the ids 2, 3 and 4, in letter order.
inline constexpr char ConnectedProduct_PartNumber_Q3KA[] = "Q3KA";
inline constexpr char ConnectedProduct_PartNumber_Q3KB[] = "Q3KB";
inline constexpr char ConnectedProduct_PartNumber_Q3KC[] = "Q3KC";
// The ids run against the letters in this group: Q5KA is 11, Q5KB 10 and Q5KC 9. An id cannot be
// worked out from the position in this list.
inline constexpr char ConnectedProduct_PartNumber_Q5KA[] = "Q5KA";
inline constexpr char ConnectedProduct_PartNumber_Q5KB[] = "Q5KB";
inline constexpr char ConnectedProduct_PartNumber_Q5KC[] = "Q5KC";
// Ids 21 to 23 in DcStages, in letter order again, after the gap that follows 13.
inline constexpr char ConnectedProduct_PartNumber_Q7KA[] = "Q7KA";
inline constexpr char ConnectedProduct_PartNumber_Q7KB[] = "Q7KB";
inline constexpr char ConnectedProduct_PartNumber_Q7KC[] = "Q7KC";
inline constexpr char ConnectedProduct_PartNumber_DunvA[] = "DUNVA";
inline constexpr char ConnectedProduct_PartNumber_DunvB[] = "DUNVB";
inline constexpr char ConnectedProduct_PartNumber_DunvC[] = "DUNVC";
inline constexpr char ConnectedProduct_PartNumber_GlimA[] = "GLIMA";
inline constexpr char ConnectedProduct_PartNumber_GlimB[] = "GLIMB";
inline constexpr char ConnectedProduct_PartNumber_GlimC[] = "GLIMC";
// "GLIMB" is itself a part number and a prefix of this one and the next two, so compare whole
// texts: a prefix match on "GLIMB" would also accept "GLIMBD".
inline constexpr char ConnectedProduct_PartNumber_GlimbD[] = "GLIMBD";
inline constexpr char ConnectedProduct_PartNumber_GlimbE[] = "GLIMBE";
inline constexpr char ConnectedProduct_PartNumber_GlimbF[] = "GLIMBF";

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
