/*
 * Lists the products of the inertial piezo controller from a table fixed at compile time. Two base
 * entries hold what a product family shares, and each row derives its own entry from one of them.
 * A call turns the rows into new records, in table order.
 */
#include "devices/connectedproducts/ottreaconnectedproductfactory.h"

#include <array>

#include "devices/connectedproducts/catalogueentry.h"
#include "productidentity/connectedproductpartnumbers.h"

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

namespace {

// Has no maxPosition of its own, so each row made from it sets one, for example 13 for ThexA and
// 25 for ThexB.
constexpr CatalogueEntry Thexil{.axisType = ZORV_ConnectedProductAxisType_Single,
                                .movementType = ZORV_ConnectedProductMovementType_Linear,
                                .unitType = UnitEncoderCounts,
                                .maxVelocity = 1,
                                .maxAcceleration = 1};
constexpr CatalogueEntry Wombel{.axisType = ZORV_ConnectedProductAxisType_Rotary,
                                .movementType = ZORV_ConnectedProductMovementType_Rotary,
                                .unitType = UnitEncoderCounts,
                                .maxPosition = 50,
                                .maxVelocity = 1,
                                .maxAcceleration = 1};

// The bases are constant, so a row's changes never reach the base or another row. Row order
// becomes search order.
constexpr std::array Catalogue{
    Thexil.Named(ConnectedProduct_PartNumber_ThexiE).MaxPosition(10),
    Thexil.Named(ConnectedProduct_PartNumber_ThexA).MaxPosition(13),
    Thexil.Named(ConnectedProduct_PartNumber_ThexB).MaxPosition(25),
    Thexil.Named(ConnectedProduct_PartNumber_ThexC).MaxPosition(50),
    Thexil.Named(ConnectedProduct_PartNumber_ThexiD).MaxPosition(10),
    Wombel.Named(ConnectedProduct_PartNumber_WomA),
    Wombel.Named(ConnectedProduct_PartNumber_WombB),
    Wombel.Named(ConnectedProduct_PartNumber_WombC),
};

}  // namespace

OttreAConnectedProductFactory::OttreAConnectedProductFactory(const Utilities::IStringUtilities& strings)
    : strings_(strings) {}

std::vector<ConnectedProduct> OttreAConnectedProductFactory::GetOttrelSupportedProducts() const {
    return MakeConnectedProducts(Catalogue, strings_, StageIds::Omit);
}

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
