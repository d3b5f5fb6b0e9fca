/*
 * Turns constant catalogue rows into ConnectedProduct values that own their data.
 * MakeConnectedProducts walks the rows in order and MakeConnectedProduct fills one record, renders
 * the settings block to text and decides whether the stage id goes along.
 */
#include "devices/connectedproducts/catalogueentry.h"

#include <string>
#include <utility>

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

namespace {

// Names keep at most 63 characters and their terminating zero, whatever the
// record's field could hold.
constexpr std::uint32_t NameCapacity = 64;

ConnectedProduct MakeConnectedProduct(const CatalogueEntry& row, const Utilities::IStringUtilities& strings,
                                      StageIds stageIds) {
    // Starting from zeros gives a fixed value to record fields not assigned below, which matters
    // because products are compared by record bytes.
    ZORV_ConnectedProductInfo info{};
    strings.CopyString(info.name, row.name, NameCapacity);
    info.axisType = row.axisType;
    info.movementType = row.movementType;
    info.unitType = row.unitType;
    info.distanceScaleFactor = row.distanceScaleFactor;
    info.velocityScaleFactor = row.velocityScaleFactor;
    info.accelerationScaleFactor = row.accelerationScaleFactor;
    info.minPosition = 0.0;
    info.maxPosition = row.maxPosition;
    info.maxVelocity = row.maxVelocity;
    info.maxAcceleration = row.maxAcceleration;

    // An empty text is how a product says it has no settings.
    std::string settings = row.settings != nullptr ? ToSettingsText(*row.settings) : std::string();
    // This tests whether an id is present, not its value, so id 0 is kept.
    if (stageIds == StageIds::Keep && row.stageId) {
        return ConnectedProduct(info, std::move(settings), *row.stageId);
    }
    return ConnectedProduct(info, std::move(settings));
}

}  // namespace

std::vector<ConnectedProduct> MakeConnectedProducts(std::span<const CatalogueEntry> rows,
                                                    const Utilities::IStringUtilities& strings, StageIds stageIds) {
    std::vector<ConnectedProduct> products;
    // One allocation for the list, since each row yields exactly one product.
    products.reserve(rows.size());
    for (const CatalogueEntry& row : rows) {
        products.push_back(MakeConnectedProduct(row, strings, stageIds));
    }
    return products;
}

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
