/*
 * Gives each controller family its list of supported products. Four lists come from constant
 * tables in this file, which MakeConnectedProducts turns into new products on every call; the
 * Ottrel and the two Quorr lists are passed on from member objects. Tables are built as in the
 * other catalogues, from a family template completed row by row, but no row here has default
 * settings or a stage id.
 */
#include "devices/connectedproducts/connectedproductfactory.h"

#include <array>

#include "devices/connectedproducts/catalogueentry.h"
#include "productidentity/connectedproductnames.h"
#include "productidentity/connectedproductpartnumbers.h"

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

namespace {

// Compact DC servo controller. The first five products go by their names,
// the rest by their part numbers.
constexpr CatalogueEntry Gw =
    RotaryStage.Scales(1638.4, 36650, 95.276).MaxPosition(360).MaxVelocity(4).MaxAcceleration(4);
constexpr CatalogueEntry Hyn =
    RotaryStage.Scales(1919.641857862339, 42941.66, 14.66).MaxPosition(360).MaxVelocity(25).MaxAcceleration(25);
// Neither linear template sets a travel, so each row has to add its own.
constexpr CatalogueEntry GenericLinearQ3 =
    LinearStage.Scales(24600, 550292.68, 187.83).MaxVelocity(0.5).MaxAcceleration(0.5);
constexpr CatalogueEntry GenericLinearQ5 =
    LinearStage.Scales(34554.96, 772981.3692, 263.8443072).MaxVelocity(2.3).MaxAcceleration(5);

// The three Bres rows raise the template's velocity limit from 2.3 to 2.4. This works because a
// setter called later replaces the value copied from the template.
constexpr std::array Dovrick{
    Gw.Named(ConnectedProduct_Name_GwAQ3),
    Gw.Named(ConnectedProduct_Name_GwAQ4),
    GenericLinearQ5.Named(ConnectedProduct_Name_BresAQ5).MaxPosition(25).MaxVelocity(2.4),
    GenericLinearQ5.Named(ConnectedProduct_Name_BresBQ5).MaxPosition(50).MaxVelocity(2.4),
    GenericLinearQ5.Named(ConnectedProduct_Name_BressCQ5).MaxPosition(100).MaxVelocity(2.4),
    Hyn.Named(ConnectedProduct_PartNumber_HynAQ5),
    Hyn.Named(ConnectedProduct_PartNumber_HynBQ5),
    GenericLinearQ3.Named(ConnectedProduct_PartNumber_Q3KA).MaxPosition(6),
    GenericLinearQ3.Named(ConnectedProduct_PartNumber_Q3KB).MaxPosition(12),
    GenericLinearQ3.Named(ConnectedProduct_PartNumber_Q3KC).MaxPosition(25),
    GenericLinearQ5.Named(ConnectedProduct_PartNumber_Q5KA).MaxPosition(6),
    GenericLinearQ5.Named(ConnectedProduct_PartNumber_Q5KB).MaxPosition(12),
    GenericLinearQ5.Named(ConnectedProduct_PartNumber_Q5KC).MaxPosition(25),
    GenericLinearQ5.Named(ConnectedProduct_PartNumber_Q7KA).MaxPosition(6),
    GenericLinearQ5.Named(ConnectedProduct_PartNumber_Q7KB).MaxPosition(12),
    GenericLinearQ5.Named(ConnectedProduct_PartNumber_Q7KC).MaxPosition(25),
};

// Compact solenoid controller: shutters, with nothing to convert or limit.
constexpr std::array Mirrel{
    CatalogueEntry{}.Named(ConnectedProduct_PartNumber_PYB),
    CatalogueEntry{}.Named(ConnectedProduct_PartNumber_PYXOA),
};

// Compact stepper controllers.
constexpr CatalogueEntry Velmora =
    LinearStage.Scales(409600, 21987328, 4506).MaxVelocity(30).MaxAcceleration(50);
// The distance factor is the double nearest to 409600 / 360.
constexpr CatalogueEntry Vyrdon =
    RotaryStage.Scales(409600.0 / 360.0, 61088, 13).MaxPosition(50).MaxVelocity(3600).MaxAcceleration(300000);
// Has no limits of its own. Whatever a row does not set stays 0.0, which is how the two rows using
// it come to have no acceleration limit.
constexpr CatalogueEntry GantrbDefault = LinearStage.Scales(409600, 109936640, 22530);
// The distance factor is 409600 * 16 / 3, rounded to 2184533.33.
constexpr CatalogueEntry Dunvelk =
    LinearStage.Scales(2184533.33, 117265749.2, 24111.85).MaxVelocity(2).MaxAcceleration(10);
// Same limits as Dunvelk, and its rows have the same travels of 6, 13 and 25; only the factors
// differ.
constexpr CatalogueEntry Glimbar =
    LinearStage.Scales(2008645.63, 107824097.5, 22097.3).MaxVelocity(2).MaxAcceleration(10);

// VelmoG, VelmoH and VyrdC are also rows of the benchtop stepper catalogue, with the same factors
// and limits but with settings and stage ids added. The two tables share no constants, so a change
// to one of these stages has to be made in both.
constexpr std::array Gantrel{
    Velmora.Named(ConnectedProduct_PartNumber_VelmoG).MaxPosition(25),
    Velmora.Named(ConnectedProduct_PartNumber_VelmoH).MaxPosition(50),
    Vyrdon.Named(ConnectedProduct_PartNumber_VyA),
    Vyrdon.Named(ConnectedProduct_PartNumber_VyrB),
    Vyrdon.Named(ConnectedProduct_PartNumber_VyrdC),
    Dunvelk.Named(ConnectedProduct_PartNumber_DunvA).MaxPosition(6),
    Dunvelk.Named(ConnectedProduct_PartNumber_DunvB).MaxPosition(13),
    Dunvelk.Named(ConnectedProduct_PartNumber_DunvC).MaxPosition(25),
    Glimbar.Named(ConnectedProduct_PartNumber_GlimbD).MaxPosition(6),
    Glimbar.Named(ConnectedProduct_PartNumber_GlimbE).MaxPosition(13),
    Glimbar.Named(ConnectedProduct_PartNumber_GlimbF).MaxPosition(25),
    // These two have no acceleration limit.
    GantrbDefault.Named(ConnectedProduct_PartNumber_KovrA).MaxPosition(13).MaxVelocity(2),
    GantrbDefault.Named(ConnectedProduct_PartNumber_DweA).MaxPosition(13).MaxVelocity(2),
};

// Integrated linear stage: the drive's scaling, and the velocity and
// acceleration limits of its stage maker, lower for the two longest stages.
constexpr double AmbrelMaxVelocity = 50;
constexpr double AmbrelMaxAcceleration = 50;
constexpr double AmbrelLongMaxVelocity = 35;
constexpr double AmbrelLongMaxAcceleration = 35;
// Holds the limits of the shorter stages; a longer one overrides them in its row, as AmbrelF does
// to go from 50 to 35.
constexpr CatalogueEntry Ambrel =
    LinearStage.Scales(409600, 21987328, 4506).MaxVelocity(AmbrelMaxVelocity).MaxAcceleration(AmbrelMaxAcceleration);

// Rows of equal travel, such as AmbreA and AmbrelB at 150, differ only in their name.
constexpr std::array AmbrelStages{
    Ambrel.Named(ConnectedProduct_PartNumber_AmbreA).MaxPosition(150),
    Ambrel.Named(ConnectedProduct_PartNumber_AmbreC).MaxPosition(300),
    Ambrel.Named(ConnectedProduct_PartNumber_AmbrelB).MaxPosition(150),
    Ambrel.Named(ConnectedProduct_PartNumber_AmbrelD).MaxPosition(300),
    Ambrel.Named(ConnectedProduct_PartNumber_AmbrelE).MaxPosition(450).MaxAcceleration(AmbrelLongMaxAcceleration),
    Ambrel.Named(ConnectedProduct_PartNumber_AmbrelF)
        .MaxPosition(600)
        .MaxVelocity(AmbrelLongMaxVelocity)
        .MaxAcceleration(AmbrelLongMaxAcceleration),
};

}  // namespace

// The members are built from the parameter and not from strings_, so their order of declaration
// does not matter.
ConnectedProductFactory::ConnectedProductFactory(const Utilities::IStringUtilities& strings)
    : strings_(strings), quorrX_(strings), quorrXv4_(strings), ottreA_(strings) {}

// Omit changes nothing while the rows have no stage ids; it keeps an id out of the list should a
// row gain one.
std::vector<ConnectedProduct> ConnectedProductFactory::GetDovrickSupportedProducts() const {
    return MakeConnectedProducts(Dovrick, strings_, StageIds::Omit);
}

std::vector<ConnectedProduct> ConnectedProductFactory::GetOttrelSupportedProducts() const {
    return ottreA_.GetOttrelSupportedProducts();
}

// These rows keep a distance factor of 0, so SupportsUnitConversion is false for the products and
// SetUnitConverters succeeds without calling its initializer.
std::vector<ConnectedProduct> ConnectedProductFactory::GetMirrelSupportedProducts() const {
    return MakeConnectedProducts(Mirrel, strings_, StageIds::Omit);
}

std::vector<ConnectedProduct> ConnectedProductFactory::GetGantrelSupportedProducts() const {
    return MakeConnectedProducts(Gantrel, strings_, StageIds::Omit);
}

// This getter and the next call a method of the same name on different members; the member alone
// decides which controller's list is returned.
std::vector<ConnectedProduct> ConnectedProductFactory::GetQuorrXSupportedProducts() const {
    return quorrX_.GetQuorranSupportedProducts();
}

std::vector<ConnectedProduct> ConnectedProductFactory::GetQuorrXv4SupportedProducts() const {
    return quorrXv4_.GetQuorranSupportedProducts();
}

std::vector<ConnectedProduct> ConnectedProductFactory::GetAmbrelSupportedProducts() const {
    return MakeConnectedProducts(AmbrelStages, strings_, StageIds::Omit);
}

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
