#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"
#include "devices/features/framework/isettingstore.h"

namespace Corvelin::MotionControl::Devices::Features {

class ILoadParams;
class INotificationProvider;
class IUpdateParams;

// The named settings of one parameter feature. The feature creates one
// setting per field of its record, reports every value it caches from the
// controller through the Update operations, and serves reads and writes of
// its settings through GetSetting and SetSetting.
//
// Settings are found by the feature's 16-bit key or by name; names match
// without regard to case ("A" to "Z" only) and are not trimmed.
//
// Owned by its feature. Creation happens while the feature is built; after
// that any thread may call: the Update operations come on the reader thread
// (a reply cached) or on the thread whose set was sent, and raise
// notification 51 there; GetSetting and SetSetting come on application
// threads and may block while parameters load or are sent.
class ISettingsManager {
public:
    virtual ~ISettingsManager() = default;

    // The parts joined with "." ({"home", "direction"} gives "home.direction").
    virtual std::string CombineSettingNamePaths(const std::vector<std::string>& parts) const = 0;
    // The parts joined with "|" ({"Home", "Direction"} gives "Home|Direction").
    virtual std::string CombineSettingDisplayPaths(const std::vector<std::string>& parts) const = 0;

    // Gives the manager the feature's interfaces; none is owned. Call once,
    // before any operation but the two above. updateParams may be null for a
    // feature that cannot write.
    virtual void Initialize(ILoadParams& loadParams, INotificationProvider& notificationProvider,
                            IUpdateParams* updateParams) = 0;

    // Each create operation registers a new setting without a value. A
    // setting with the key or the (case-folded) name of an earlier one
    // replaces it in that look-up.
    virtual void CreateBooleanSetting(std::uint16_t key, const std::string& name, const std::string& displayName,
                                      bool readOnly) = 0;
    virtual void CreateFloatSetting(std::uint16_t key, const std::string& name, const std::string& displayName,
                                    bool readOnly, ZORV_ScaleType scaleType, ZORV_Unit unit, bool hasMaximum,
                                    float maximum, bool hasMinimum, float minimum) = 0;
    // Creates nothing when maximum is below minimum, whatever the has-flags.
    virtual void CreateIntegerSetting(std::uint16_t key, const std::string& name, const std::string& displayName,
                                      bool readOnly, const DiscreteValues& discreteValues, ZORV_ScaleType scaleType,
                                      ZORV_Unit unit, bool hasMaximum, std::int64_t maximum, bool hasMinimum,
                                      std::int64_t minimum) = 0;
    virtual void CreateStringSetting(std::uint16_t key, const std::string& name, const std::string& displayName,
                                     bool readOnly) = 0;

    // Copies the setting's record into `setting`: 12 (InvalidArgument) for an
    // unknown name. A wait above 0 first loads the feature's parameters for
    // at most that long (its result is not reported); 0 and -1 do not load.
    virtual ResultCode GetSetting(const std::string& name, ZORV_Setting& setting,
                                  std::chrono::milliseconds wait) = 0;
    // Appends every setting in ascending key order.
    virtual void GetSettingStores(std::vector<std::shared_ptr<ISettingStore>>& stores) const = 0;
    // The setting of that name, or empty.
    virtual std::shared_ptr<ISettingStore> GetSettingItem(const std::string& name) const = 0;
    // Hands the value to the feature's IUpdateParams: 12 for an unknown name
    // or a value the setting does not take (ISettingStore::TakesValue), 13
    // (ItemIsReadOnly), 5 (Fail) without IUpdateParams. When the feature
    // answers 22 (DataNotLoaded), its parameters are loaded
    // (DefaultInitialMaxWait) and the write is tried once more; a failed load
    // returns the load's code. The setting's own value changes only when the
    // feature reports the written record.
    virtual ResultCode SetSetting(const std::string& name, const ZORV_Value& value,
                                  std::optional<std::int32_t> batch) = 0;

    // Each update stores the value of the setting `key` and raises
    // notification 51 with the setting's name, every time, changed or not.
    // An unknown key is ignored.
    virtual void UpdateBooleanSetting(std::uint16_t key, bool value) = 0;
    virtual void UpdateFloatSetting(std::uint16_t key, float value) = 0;
    virtual void UpdateIntegerSetting(std::uint16_t key, std::int64_t value) = 0;
    // Texts are cut to 23 characters.
    virtual void UpdateStringSetting(std::uint16_t key, const std::string& value) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
