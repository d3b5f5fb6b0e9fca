#pragma once

#include <cstdint>
#include <memory>

#include "utilities/inotificationprovider.h"
#include "devices/features/framework/istatusitemsdevicefeature.h"
#include "devices/features/framework/istatusitemstore.h"

namespace Corvelin::MotionControl::Devices::Features {

// What a product publishes of its status-item store: the application's
// getters, and the store's notification 50 for the module to consume. It
// processes no messages.
class StatusItemsDeviceFeature : public INotificationProvider, public IStatusItemsDeviceFeature {
public:
    // `store` may be null: the getters then give 10 and the notification
    // operations do nothing.
    explicit StatusItemsDeviceFeature(std::shared_ptr<IStatusItemStore> store);
    ~StatusItemsDeviceFeature() override = default;

    void Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override;
    void RegisterNotificationConsumer(INotificationConsumer* consumer) override;
    void UnregisterNotificationConsumer(INotificationConsumer* consumer) override;

    ResultCode GetStatusItem(ZORV_StatusItemId id, ZORV_StatusItem& item) override;
    ResultCode GetStatusItemCount(std::uint16_t& count) override;
    ResultCode GetStatusItems(std::uint16_t start, std::uint16_t count, ZORV_StatusItem& first,
                              std::uint16_t& returned) override;

private:
    const std::shared_ptr<IStatusItemStore> store_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
