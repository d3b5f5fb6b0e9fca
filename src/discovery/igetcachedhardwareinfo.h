#pragma once

#include <memory>
#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Discovery {

// The hardware information a device reported when it was discovered; the
// record is shared with the caller and never changed.
// Read-only after construction unless said otherwise; any thread may call it,
// and it never blocks.
class IGetCachedHardwareInfo {
public:
    virtual ~IGetCachedHardwareInfo() = default;

    virtual std::shared_ptr<const ZORV_HardwareInfo> GetCachedHardwareInfo() const = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
