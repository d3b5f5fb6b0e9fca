// The ZORV_ functions that reach the features every product shares: named
// settings, status items and modes, end-of-move messages, parameters,
// firmware versions, the rich response, disconnect and flash programming,
// and unit conversion. Each is one row on the export frame.
#include <chrono>
#include <cstdint>
#include <string>

#include "api/nativeapi.h"
#include "zorv_qv_native_exports.h"
#include "devices/converters/conversionmeasure.h"
#include "devices/converters/converterunit.h"
#include "devices/features/drive/irestorefactorydefaultsdevicefeature.h"
#include "devices/features/drive/iunitconverterdevicefeature.h"
#include "devices/features/drive/iyesflashprogrammingdevicefeature.h"
#include "devices/features/framework/idisconnectdevicefeature.h"
#include "devices/features/framework/iloadparamsdevicefeature.h"
#include "devices/features/framework/inoflashprogrammingdevicefeature.h"
#include "devices/features/framework/ipersistparamsdevicefeature.h"
#include "devices/features/framework/irichresponsedevicefeature.h"
#include "devices/features/framework/isettingsdevicefeature.h"
#include "devices/features/framework/istatusitemsdevicefeature.h"
#include "devices/features/framework/istatusmodedevicefeature.h"
#include "devices/features/framework/istatusrequestdevicefeature.h"
#include "devices/features/motion/iendofmovemessagesdevicefeature.h"
#include "devices/igetfirmwareversioninfo.h"

using namespace Corvelin::MotionControl;
using namespace Corvelin::MotionControl::Devices::Features;
using Corvelin::MotionControl::Devices::Converters::ConversionMeasure;
using Corvelin::MotionControl::Devices::Converters::ConverterUnit;

namespace {

using Api = NativeApi;

// Packs a version into the C record by position, in the order minor, interim, major, with the last
// member set to zero. Major 2, interim 1, minor 5 becomes {5, 1, 2, 0}. The casts are explicit
// because braces refuse a narrowing conversion, and they keep only the low eight bits: 300 would
// come out as 44. Changing the order of the members in the record means changing this line too.
ZORV_FirmwareVersion ToRecord(const Devices::FirmwareVersion& version) {
    return ZORV_FirmwareVersion{static_cast<std::uint8_t>(version.GetMinorVersion()),
                                static_cast<std::uint8_t>(version.GetInterimVersion()),
                                static_cast<std::uint8_t>(version.GetMajorVersion()), 0};
}

}  // namespace

extern "C" {

// Shows the pattern of the device exports here: a name, the handle, a lambda that writes the
// arguments to the call line, a pointer check, and a lambda that does the work. The parameter type
// of the last lambda selects the interface the export needs.
ZORV_API ZORV_ResultCode ZORV_GetSetting(uint32_t hDevice, const char* pSettingName, ZORV_Setting* pDestination,
                                         int64_t maxWaitInMilliseconds) {
    return g_nativeApi.DeviceExport(
        "ZORV_GetSetting", hDevice,
        [&](CallArguments& line) {
            // The name is shown as text because it is input, while pDestination is shown as an
            // address, since the caller's record holds nothing meaningful before the call.
            line.Add("pSettingName=", Api::GetDisplayText_CString, pSettingName)
                .Add("pDestination=", Api::GetDisplayText_Pointer, pDestination)
                .Add("maxWaitInMilliseconds=", Api::GetDisplayText_MaxWait, maxWaitInMilliseconds);
        },
        Api::AllSet(pSettingName, pDestination), [&](ISettingsDeviceFeature& feature) {
            // The dereference sits inside the operation and not in the argument list of
            // DeviceExport, so it happens only if this lambda is run. Moving it out would read
            // through the pointer before the result of AllSet could be used.
            return feature.GetSetting(pSettingName, *pDestination, std::chrono::milliseconds(maxWaitInMilliseconds));
        });
}

// The count is a uint16_t, the same width as the start index and item number of ZORV_GetSettings,
// so it can be passed there unchanged.
ZORV_API ZORV_ResultCode ZORV_GetSettingCount(uint32_t hDevice, uint16_t* pCount) {
    return g_nativeApi.DeviceExport(
        "ZORV_GetSettingCount", hDevice,
        [&](CallArguments& line) { line.Add("pCount=", Api::GetDisplayText_Pointer, pCount); }, Api::AllSet(pCount),
        [&](ISettingsDeviceFeature& feature) { return feature.GetSettingCount(*pCount); });
}

// Hands out text through a caller-owned buffer. The feature fills a std::string, and ReturnText
// carries it over to pBuffer, bufferLength and pResultLength, so the feature never deals with the
// size of the buffer.
ZORV_API ZORV_ResultCode ZORV_GetSettingDiscreteValues(uint32_t hDevice, const char* pSettingName, char* pBuffer,
                                                       uint32_t bufferLength, uint32_t* pResultLength) {
    NativeApi& api = g_nativeApi;
    return api.DeviceExport(
        "ZORV_GetSettingDiscreteValues", hDevice,
        [&](CallArguments& line) {
            line.Add("pSettingName=", Api::GetDisplayText_CString, pSettingName)
                .Add("pBuffer=", Api::GetDisplayText_Pointer, pBuffer)
                .Add("bufferLength=", Api::GetDisplayText_Decimal, bufferLength)
                .Add("pResultLength=", Api::GetDisplayText_Pointer, pResultLength);
        },
        Api::AllSet(pSettingName, pResultLength), [&](ISettingsDeviceFeature& feature) {
            // pBuffer is left out of the pointer check above, so a null buffer gets as far as
            // ReturnText, whereas a null pResultLength or setting name is reported by AllSet. The
            // inner lambda returns the feature's result code, which lets ReturnText tell a failed
            // read from a finished text.
            return api.ReturnText(pBuffer, bufferLength, pResultLength, [&](std::string& text) {
                return feature.GetSettingDiscreteValues(pSettingName, text);
            });
        });
}

// Needs no device, so it takes no handle and uses Guard directly instead of DeviceExport. Its
// result is a char, which leaves no room for a result code.
ZORV_API char ZORV_GetSettingDisplayNamePathSeparator(void) {
    NativeApi& api = g_nativeApi;
    // The two characters given to Guard equal the one the lambda returns, so the caller gets the
    // separator whichever of them is handed back. All three have to change together.
    return api.Guard<char>("ZORV_GetSettingDisplayNamePathSeparator", '|', '|', [&] {
        api.LogApiCall("ZORV_GetSettingDisplayNamePathSeparator()");
        return '|';
    });
}

// Copies a run of settings into the caller's array, which must have room for numberOfItems
// records; its real size is not passed and cannot be checked here. The number actually written
// comes back through pNumberOfItemsCopied, and a caller should read no further than that.
ZORV_API ZORV_ResultCode ZORV_GetSettings(uint32_t hDevice, uint16_t sourceStartIndex, uint16_t numberOfItems,
                                          ZORV_Setting* pDestination, uint16_t* pNumberOfItemsCopied) {
    return g_nativeApi.DeviceExport(
        "ZORV_GetSettings", hDevice,
        [&](CallArguments& line) {
            line.Add("sourceStartIndex=", Api::GetDisplayText_Decimal, sourceStartIndex)
                .Add("numberOfItems=", Api::GetDisplayText_Decimal, numberOfItems)
                .Add("pDestination=", Api::GetDisplayText_Pointer, pDestination)
                .Add("pNumberOfItemsCopied=", Api::GetDisplayText_Pointer, pNumberOfItemsCopied);
        },
        Api::AllSet(pDestination, pNumberOfItemsCopied), [&](ISettingsDeviceFeature& feature) {
            // Passes the array as a pointer but the copied count as a reference, so the count must
            // be non-null, which is why both are in the check above.
            return feature.GetSettings(sourceStartIndex, numberOfItems, pDestination, *pNumberOfItemsCopied);
        });
}

// Writes the settings as one text in the requested format, by the same ReturnText route as the
// discrete values. Only pResultLength is checked for null.
ZORV_API ZORV_ResultCode ZORV_GetSettingsAsString(uint32_t hDevice, char* pBuffer, uint32_t bufferLength,
                                                  uint32_t* pResultLength, ZORV_SettingStringFormat requiredFormat,
                                                  uint8_t includeReadOnlyItems) {
    NativeApi& api = g_nativeApi;
    return api.DeviceExport(
        "ZORV_GetSettingsAsString", hDevice,
        [&](CallArguments& line) {
            line.Add("pBuffer=", Api::GetDisplayText_Pointer, pBuffer)
                .Add("bufferLength=", Api::GetDisplayText_Decimal, bufferLength)
                .Add("pResultLength=", Api::GetDisplayText_Pointer, pResultLength)
                .Add("requiredFormat=", Api::GetDisplayText_SettingStringFormat, requiredFormat)
                .Add("includeReadOnlyItems=", Api::GetDisplayText_Decimal, includeReadOnlyItems);
        },
        Api::AllSet(pResultLength), [&](ISettingsDeviceFeature& feature) {
            return api.ReturnText(pBuffer, bufferLength, pResultLength, [&](std::string& text) {
                // An overload of the GetSettings used for arrays, chosen by the std::string
                // argument. C passes the flag as a byte, so any nonzero value counts as true: 2
                // appears as 2 in the call line but reaches the feature as true.
                return feature.GetSettings(text, requiredFormat, includeReadOnlyItems != 0);
            });
        });
}

// Both pointers are inputs and are only read. The value is passed to the feature by dereference,
// with std::nullopt for its optional last argument, because the C signature has no parameter to
// fill it from.
ZORV_API ZORV_ResultCode ZORV_SetSetting(uint32_t hDevice, const char* pSettingName, const ZORV_Value* pNewValue) {
    return g_nativeApi.DeviceExport(
        "ZORV_SetSetting", hDevice,
        [&](CallArguments& line) {
            line.Add("pSettingName=", Api::GetDisplayText_CString, pSettingName)
                .Add("pNewValue=", Api::GetDisplayText_Value, pNewValue);
        },
        Api::AllSet(pSettingName, pNewValue), [&](ISettingsDeviceFeature& feature) { return feature.SetSetting(pSettingName, *pNewValue, std::nullopt); });
}

// The text has no length parameter, so it must be null-terminated. It is input, so it is shown as
// a string and not as an address, unlike the pBuffer of ZORV_GetSettingsAsString.
ZORV_API ZORV_ResultCode ZORV_SetSettingsFromString(uint32_t hDevice, const char* pBuffer) {
    return g_nativeApi.DeviceExport(
        "ZORV_SetSettingsFromString", hDevice,
        [&](CallArguments& line) { line.Add("pBuffer=", Api::GetDisplayText_CString, pBuffer); }, Api::AllSet(pBuffer),
        [&](ISettingsDeviceFeature& feature) { return feature.SetSettings(pBuffer); });
}

// The item is chosen by id, not by position as in ZORV_GetStatusItems. The id is passed on without
// a range check, so an unknown one is left for the feature to answer.
ZORV_API ZORV_ResultCode ZORV_GetStatusItem(uint32_t hDevice, ZORV_StatusItemId statusItemId,
                                            ZORV_StatusItem* pDestination) {
    return g_nativeApi.DeviceExport(
        "ZORV_GetStatusItem", hDevice,
        [&](CallArguments& line) {
            line.Add("statusItemId=", Api::GetDisplayText_StatusItemId, statusItemId)
                .Add("pDestination=", Api::GetDisplayText_Pointer, pDestination);
        },
        Api::AllSet(pDestination), [&](IStatusItemsDeviceFeature& feature) { return feature.GetStatusItem(statusItemId, *pDestination); });
}

ZORV_API ZORV_ResultCode ZORV_GetStatusItemCount(uint32_t hDevice, uint16_t* pCount) {
    return g_nativeApi.DeviceExport(
        "ZORV_GetStatusItemCount", hDevice,
        [&](CallArguments& line) { line.Add("pCount=", Api::GetDisplayText_Pointer, pCount); }, Api::AllSet(pCount),
        [&](IStatusItemsDeviceFeature& feature) { return feature.GetStatusItemCount(*pCount); });
}

// Has the same contract as ZORV_GetSettings: room for numberOfItems records at pDestination, and
// the copied count as the limit for reading.
ZORV_API ZORV_ResultCode ZORV_GetStatusItems(uint32_t hDevice, uint16_t sourceStartIndex, uint16_t numberOfItems,
                                             ZORV_StatusItem* pDestination, uint16_t* pNumberOfItemsCopied) {
    return g_nativeApi.DeviceExport(
        "ZORV_GetStatusItems", hDevice,
        [&](CallArguments& line) {
            line.Add("sourceStartIndex=", Api::GetDisplayText_Decimal, sourceStartIndex)
                .Add("numberOfItems=", Api::GetDisplayText_Decimal, numberOfItems)
                .Add("pDestination=", Api::GetDisplayText_Pointer, pDestination)
                .Add("pNumberOfItemsCopied=", Api::GetDisplayText_Pointer, pNumberOfItemsCopied);
        },
        Api::AllSet(pDestination, pNumberOfItemsCopied), [&](IStatusItemsDeviceFeature& feature) {
            // The destination is passed as a reference to the first record, where the settings
            // call passes a pointer. The feature still has to treat it as the start of an array,
            // so pDestination must not point at a single record when numberOfItems is above one.
            return feature.GetStatusItems(sourceStartIndex, numberOfItems, *pDestination, *pNumberOfItemsCopied);
        });
}

// AllSet is called without arguments because there is no pointer to check. The mode goes through
// as given, so rejecting a value outside the enum is up to the feature.
ZORV_API ZORV_ResultCode ZORV_SetStatusMode(uint32_t hDevice, ZORV_OperatingMode newMode) {
    return g_nativeApi.DeviceExport(
        "ZORV_SetStatusMode", hDevice,
        [&](CallArguments& line) { line.Add("newMode=", Api::GetDisplayText_StatusMode, newMode); }, Api::AllSet(),
        [&](IStatusModeDeviceFeature& feature) { return feature.SetStatusMode(newMode); });
}

// Uses the end-of-move interface from the motion features, so it is separate from the status mode
// above even though both take a mode by value.
ZORV_API ZORV_ResultCode ZORV_SetEndOfMoveMessagesMode(uint32_t hDevice, ZORV_EndOfMoveMessagesMode newMode) {
    return g_nativeApi.DeviceExport(
        "ZORV_SetEndOfMoveMessagesMode", hDevice,
        [&](CallArguments& line) { line.Add("newMode=", Api::GetDisplayText_EndOfMoveMessagesMode, newMode); },
        Api::AllSet(), [&](IEndOfMoveMessagesDeviceFeature& feature) { return feature.SetEndOfMoveMessagesMode(newMode); });
}

// Fetches nothing for the caller: only a result code comes back, and there is no destination
// pointer.
ZORV_API ZORV_ResultCode ZORV_RequestStatus(uint32_t hDevice, int64_t maxWaitInMilliseconds) {
    return g_nativeApi.DeviceExport(
        "ZORV_RequestStatus", hDevice,
        [&](CallArguments& line) {
            line.Add("maxWaitInMilliseconds=", Api::GetDisplayText_MaxWait, maxWaitInMilliseconds);
        },
        Api::AllSet(), [&](IStatusRequestDeviceFeature& feature) {
            // The count is wrapped in chrono milliseconds, so 1500 means one and a half seconds.
            // Zero and negative values are passed on unchanged.
            return feature.RequestStatus(std::chrono::milliseconds(maxWaitInMilliseconds));
        });
}

// The operation uses no parameter of the function besides the handle, which DeviceExport receives
// itself, so the lambda captures nothing.
ZORV_API ZORV_ResultCode ZORV_LoadParams(uint32_t hDevice) {
    return g_nativeApi.DeviceExport("ZORV_LoadParams", hDevice, Api::NoArguments, Api::AllSet(),
                                    [](ILoadParamsDeviceFeature& feature) { return feature.LoadParams(); });
}

// The group id is shown as a plain number and passed on without a check, so the feature decides
// which groups it accepts.
ZORV_API ZORV_ResultCode ZORV_PersistParams(uint32_t hDevice, ZORV_ParameterGroupId parameterGroupId) {
    return g_nativeApi.DeviceExport(
        "ZORV_PersistParams", hDevice,
        [&](CallArguments& line) { line.Add("parameterGroupId=", Api::GetDisplayText_Decimal, parameterGroupId); },
        Api::AllSet(), [&](IPersistParamsDeviceFeature& feature) { return feature.PersistParams(parameterGroupId); });
}

// Takes no confirmation and no wait; the call goes straight to the feature, so any prompt to the
// user has to come before it.
ZORV_API ZORV_ResultCode ZORV_RestoreFactoryDefaults(uint32_t hDevice) {
    return g_nativeApi.DeviceExport(
        "ZORV_RestoreFactoryDefaults", hDevice, Api::NoArguments, Api::AllSet(),
        [](IRestoreFactoryDefaultsDeviceFeature& feature) { return feature.RestoreFactoryDefaults(); });
}

// Delivers two versions at once, the one reported for the device and the one required, so that the
// caller can compare them. The operation asks for an interface from the Devices namespace itself
// rather than one of the feature interfaces.
ZORV_API ZORV_ResultCode ZORV_GetFirmwareVersionInfo(uint32_t hDevice, ZORV_FirmwareVersion* pDeviceFirmwareVersion,
                                                     ZORV_FirmwareVersion* pRequiredFirmwareVersion) {
    return g_nativeApi.DeviceExport(
        "ZORV_GetFirmwareVersionInfo", hDevice,
        [&](CallArguments& line) {
            line.Add("pDeviceFirmwareVersion=", Api::GetDisplayText_Pointer, pDeviceFirmwareVersion)
                .Add("pRequiredFirmwareVersion=", Api::GetDisplayText_Pointer, pRequiredFirmwareVersion);
        },
        Api::AllSet(pDeviceFirmwareVersion, pRequiredFirmwareVersion), [&](Devices::IGetFirmwareVersionInfo& device) {
            // Local versions are needed because the device fills its own version type, not the C
            // record.
            Devices::FirmwareVersion reported;
            Devices::FirmwareVersion required;
            const ResultCode result = device.GetFirmwareVersionInfo(reported, required);
            // Both records are written together and only on success. After a failure the caller's
            // memory is as it was, so the result code has to be checked before the records are
            // read.
            if (result == ResultCode::Success) {
                *pDeviceFirmwareVersion = ToRecord(reported);
                *pRequiredFirmwareVersion = ToRecord(required);
            }
            return result;
        });
}

// The feature writes directly into the caller's record, with no local copy in between, so its
// contents after a failure depend on the feature.
ZORV_API ZORV_ResultCode ZORV_GetRichResponse(uint32_t hDevice, ZORV_RichResponse* pRichResponse) {
    return g_nativeApi.DeviceExport(
        "ZORV_GetRichResponse", hDevice,
        [&](CallArguments& line) { line.Add("pRichResponse=", Api::GetDisplayText_Pointer, pRichResponse); },
        Api::AllSet(pRichResponse), [&](IRichResponseDeviceFeature& feature) { return feature.GetRichResponse(*pRichResponse); });
}

// Acts on the feature only and does nothing further with the handle in this function.
ZORV_API ZORV_ResultCode ZORV_Disconnect(uint32_t hDevice) {
    return g_nativeApi.DeviceExport("ZORV_Disconnect", hDevice, Api::NoArguments, Api::AllSet(),
                                    [](IDisconnectDeviceFeature& feature) { return feature.Disconnect(); });
}

// Has a counterpart in ZORV_SendYesFlashProgramming, but the two live on separate interfaces, one
// from the framework features and one from the drive features.
ZORV_API ZORV_ResultCode ZORV_SendNoFlashProgramming(uint32_t hDevice) {
    return g_nativeApi.DeviceExport(
        "ZORV_SendNoFlashProgramming", hDevice, Api::NoArguments, Api::AllSet(),
        [](INoFlashProgrammingDeviceFeature& feature) { return feature.SendNoFlashProgramming(); });
}

ZORV_API ZORV_ResultCode ZORV_SendYesFlashProgramming(uint32_t hDevice) {
    return g_nativeApi.DeviceExport(
        "ZORV_SendYesFlashProgramming", hDevice, Api::NoArguments, Api::AllSet(),
        [](IYesFlashProgrammingDeviceFeature& feature) { return feature.SendYesFlashProgramming(); });
}

// Turns a device count into a physical value and also reports the unit of that value, since the
// caller does not choose one. Both outputs are required.
ZORV_API ZORV_ResultCode ZORV_ConvertFromDeviceToPhysical(uint32_t hDevice, ZORV_ScaleType scaleType,
                                                          int64_t deviceValue, double* pPhysicalValue,
                                                          ZORV_Unit* pUnit) {
    return g_nativeApi.DeviceExport(
        "ZORV_ConvertFromDeviceToPhysical", hDevice,
        [&](CallArguments& line) {
            line.Add("scaleType=", Api::GetDisplayText_ScaleType, scaleType)
                .Add("deviceValue=", Api::GetDisplayText_Decimal, deviceValue)
                .Add("pPhysicalValue=", Api::GetDisplayText_Pointer, pPhysicalValue)
                .Add("pUnit=", Api::GetDisplayText_Pointer, pUnit);
        },
        Api::AllSet(pPhysicalValue, pUnit), [&](IUnitConverterDeviceFeature& feature) {
            ConverterUnit unit{};
            // The scale type is cast by number, so ZORV_ScaleType and ConversionMeasure must keep
            // equal values for equal meanings; inserting an entry in one of them alone would shift
            // the conversion without a compile error.
            const ResultCode result = feature.ConvertToPhysicalUnits(static_cast<ConversionMeasure>(scaleType),
                                                                     deviceValue, *pPhysicalValue, unit);
            // The unit passes through a local of the internal enum and reaches the caller only on
            // success. The physical value is different: the feature receives the caller's double
            // by reference and may write it before the result is known.
            if (result == ResultCode::Success) {
                *pUnit = static_cast<ZORV_Unit>(unit);
            }
            return result;
        });
}

// The reverse conversion: here the caller states the unit, so it is an input that is cast the
// other way, and the result is a whole int64_t device value.
ZORV_API ZORV_ResultCode ZORV_ConvertFromPhysicalToDevice(uint32_t hDevice, ZORV_ScaleType scaleType, ZORV_Unit unit,
                                                          double physicalValue, int64_t* pDeviceValue) {
    return g_nativeApi.DeviceExport(
        "ZORV_ConvertFromPhysicalToDevice", hDevice,
        [&](CallArguments& line) {
            line.Add("scaleType=", Api::GetDisplayText_ScaleType, scaleType)
                .Add("unit=", Api::GetDisplayText_Unit, unit)
                .Add("physicalValue=", Api::GetDisplayText_FixedPoint, physicalValue)
                .Add("pDeviceValue=", Api::GetDisplayText_Pointer, pDeviceValue);
        },
        Api::AllSet(pDeviceValue), [&](IUnitConverterDeviceFeature& feature) {
            // pDeviceValue is bound by reference and filled by the feature itself. Rounding of a
            // fractional result therefore happens inside the feature, not in this function.
            return feature.ConvertToDeviceUnits(static_cast<ConversionMeasure>(scaleType),
                                                static_cast<ConverterUnit>(unit), physicalValue, *pDeviceValue);
        });
}

// Gives the unit for a scale type without converting a value, so a caller can ask for it first and
// then pass it to ZORV_ConvertFromPhysicalToDevice.
ZORV_API ZORV_ResultCode ZORV_GetPreferredPhysicalUnit(uint32_t hDevice, ZORV_ScaleType scaleType, ZORV_Unit* pUnit) {
    return g_nativeApi.DeviceExport(
        "ZORV_GetPreferredPhysicalUnit", hDevice,
        [&](CallArguments& line) {
            line.Add("scaleType=", Api::GetDisplayText_ScaleType, scaleType)
                .Add("pUnit=", Api::GetDisplayText_Pointer, pUnit);
        },
        Api::AllSet(pUnit), [&](IUnitConverterDeviceFeature& feature) {
            ConverterUnit unit{};
            const ResultCode result = feature.GetPreferredPhysicalUnit(static_cast<ConversionMeasure>(scaleType), unit);
            // As in the conversion to physical units, *pUnit keeps its old value when the call
            // fails, so the zero-initialised local never reaches the caller as if it were an
            // answer.
            if (result == ResultCode::Success) {
                *pUnit = static_cast<ZORV_Unit>(unit);
            }
            return result;
        });
}

}  // extern "C"
