#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "zorv_qv_native_motion.h"
#include "utilities/resultcode.h"
#include "devices/connectedproducts/connectedproduct.h"
#include "devices/features/drive/iinitializemotorunitconverterdevicefeature.h"
#include "devices/features/stage/iconnectedproductdevicefeature.h"
#include "utilities/inotificationprovider.h"
#include "utilities/notificationprovider.h"

namespace Corvelin::MotionControl::Devices::Features {

// Holds a channel's connected product and keeps its unit converters in step
// with it.
//
// Setters are serialised, so the converters always follow the product stored
// last; readers take only a short lock around the held product, never waiting
// for a converter update. Notification 52 goes out with no lock of this
// feature held, so a consumer may read the product back, from its own thread
// or another, while it is told.
class ConnectedProductDeviceFeature : public IConnectedProductDeviceFeature, public INotificationProvider {
public:
    ConnectedProductDeviceFeature() = default;
    ConnectedProductDeviceFeature(const ConnectedProductDeviceFeature&) = delete;
    ConnectedProductDeviceFeature& operator=(const ConnectedProductDeviceFeature&) = delete;
    ~ConnectedProductDeviceFeature() override = default;

    // The channel's motor unit converter, borrowed until the feature is
    // destroyed; null (products without converters) leaves the converters
    // alone. Called while the product is built.
    void Initialize(IInitializeMotorUnitConverterDeviceFeature* initializer);

    bool IsConnectedProductSet() override;
    ResultCode GetConnectedProductInfo(ZORV_ConnectedProductInfo& info) override;
    ResultCode GetConnectedProductName(std::string& name) override;
    ResultCode GetConnectedProductSettings(std::string& settings) override;
    bool HasSettings() override;
    ResultCode SetConnectedProduct(const ConnectedProducts::ConnectedProduct& product) override;
    ResultCode SetConnectedProductInfo(const ZORV_ConnectedProductInfo& info) override;

    // Forwarded to the feature's own notification provider.
    void Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override;
    void RegisterNotificationConsumer(INotificationConsumer* consumer) override;
    void UnregisterNotificationConsumer(INotificationConsumer* consumer) override;

private:
    // Held across a whole change: name test, store and converter update.
    std::mutex setMutex_;
    IInitializeMotorUnitConverterDeviceFeature* initializer_ = nullptr;  // guarded by setMutex_
    // Held only while the product is copied in or out.
    mutable std::mutex productMutex_;
    std::optional<ConnectedProducts::ConnectedProduct> product_;  // guarded by productMutex_
    NotificationProvider notificationProvider_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
