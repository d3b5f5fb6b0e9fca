/*
 * Checks that constructing the solenoid status store fills an empty shared item store with ten
 * Boolean items, each 0, in a fixed order.
 */
#include "devices/products/mirreasolenoidstatusstore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/framework/statusitemstore.h"

namespace Corvelin::MotionControl::Devices::Products {
namespace {

TEST(MirreASolenoidStatusStoreTest, CreatesItsTenItemsInListOrderAsFalse) {
    const auto items = std::make_shared<Features::StatusItemStore>();
    const MirreASolenoidStatusStore store(items);

    std::uint16_t count = 0;
    ASSERT_EQ(items->GetStatusItemCount(count), ResultCode::Success);
    ASSERT_EQ(count, 10);
    // The asserted count of ten sizes the buffer, so records[0] exists and has nine more behind
    // it.
    std::vector<ZORV_StatusItem> records(count);
    std::uint16_t returned = 0;
    ASSERT_EQ(items->GetStatusItems(0, count, records[0], returned), ResultCode::Success);
    std::vector<ZORV_StatusItemId> ids;
    for (const ZORV_StatusItem& record : records) {
        // Unary plus yields a temporary copy, so no reference is bound to a field of the packed
        // record.
        ids.push_back(+record.id);
        EXPECT_EQ(+record.valueType, ZORV_ValueType_Boolean);
        EXPECT_EQ(record.value.booleanValue, 0);
    }
    EXPECT_EQ(ids, (std::vector<ZORV_StatusItemId>{68, 31, 12, 13, 0, 9, 21, 24, 53, 70}));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Products
