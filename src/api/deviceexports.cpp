// The ZORV_ functions that list, open and close devices, reach their
// channels and tell what they are.
#include <cstdint>
#include <string>

#include "api/nativeapi.h"
#include "zorv_qv_native_exports.h"
#include "core/iclose.h"
#include "core/igetdevicelistitemcount.h"
#include "core/igetdevicelistitems.h"
#include "core/igetsubchannel.h"
#include "core/ihandlemanager.h"
#include "core/iopen.h"
#include "devices/idetails.h"
#include "discovery/iethernetdiscovery.h"
#include "utilities/boundedforlog.h"

using namespace Corvelin::MotionControl;

namespace {

// A text argument the operations take as a string: NULL is the empty text.
std::string TextOrEmpty(const char* text) { return text == nullptr ? std::string() : std::string(text); }

}  // namespace

extern "C" {

ZORV_API ZORV_ResultCode ZORV_GetDeviceListItemCount(uint16_t* pCount) {
    // pCount is dereferenced only inside the last lambda, behind the AllSet condition. Binding
    // *pCount any earlier would touch a NULL pointer before it could be refused.
    return g_nativeApi.SystemExport(
        "ZORV_GetDeviceListItemCount",
        [&](CallArguments& line) { line.Add("pCount=", NativeApi::GetDisplayText_Pointer, pCount); },
        NativeApi::AllSet(pCount), &NativeApi::GetIGetDeviceListItemCount,
        [&](IGetDeviceListItemCount& list) { return list.GetDeviceListItemCount(*pCount); });
}

ZORV_API ZORV_ResultCode ZORV_GetDeviceListItems(uint16_t sourceStartIndex, uint16_t numberOfItems,
                                                 ZORV_DeviceInfo* pDestination, uint16_t* pNumberOfItemsCopied) {
    // Both pointers are required, even when numberOfItems is 0. pDestination must have room for
    // numberOfItems records, since the pointer itself carries no length.
    return g_nativeApi.SystemExport(
        "ZORV_GetDeviceListItems",
        [&](CallArguments& line) {
            line.AddText("sourceStartIndex=", std::to_string(sourceStartIndex))
                .AddText("numberOfItems=", std::to_string(numberOfItems))
                .Add("pDestination=", NativeApi::GetDisplayText_Pointer, pDestination)
                .Add("pNumberOfItemsCopied=", NativeApi::GetDisplayText_Pointer, pNumberOfItemsCopied);
        },
        NativeApi::AllSet(pDestination, pNumberOfItemsCopied), &NativeApi::GetIGetDeviceListItems,
        [&](IGetDeviceListItems& list) {
            // The start index and the item count go on unchanged; how a range that reaches past
            // the end of the list is treated is decided by GetDeviceListItems.
            return list.GetDeviceListItems(sourceStartIndex, numberOfItems, pDestination, pNumberOfItemsCopied);
        });
}

ZORV_API ZORV_ResultCode ZORV_Open(const char* pDevice, const char* pTransport, ZORV_OperatingMode operatingModes,
                                   uint32_t* pDeviceHandle) {
    // Every way out without a new handle leaves 0, the handle no device has
    // (an exception inside the call included).
    if (pDeviceHandle != nullptr) {
        *pDeviceHandle = InvalidHandle;
    }
    // Only pDeviceHandle is required. pDevice and pTransport may be NULL, because TextOrEmpty
    // turns NULL into an empty string before Open sees it.
    return g_nativeApi.SystemExport(
        "ZORV_Open",
        [&](CallArguments& line) {
            // A NULL pDevice is logged just like an empty one, as it passes through TextOrEmpty
            // first, whereas a NULL pTransport still shows as NULL. The last item is the address
            // of the caller's variable, not the handle that Open returns.
            line.AddText("pDevice=", Utilities::BoundedAndQuoted(TextOrEmpty(pDevice)))
                .Add("pTransport=", NativeApi::GetDisplayText_CString, pTransport)
                .Add("operatingModes=", NativeApi::GetDisplayText_OperatingModes, operatingModes)
                .AddText("pDeviceHandle=", NativeApi::Hexadecimal(reinterpret_cast<std::uintptr_t>(pDeviceHandle)));
        },
        NativeApi::AllSet(pDeviceHandle), &NativeApi::GetIOpen,
        [&](IOpen& open) {
            // Open hands back the handle as its return value and the code through this reference.
            // Starting from Fail means that a path which leaves the code unset is not reported as
            // success.
            ResultCode result = ResultCode::Fail;
            *pDeviceHandle = open.Open(TextOrEmpty(pDevice), TextOrEmpty(pTransport), operatingModes, result);
            // By now the assignment has replaced the 0 stored at the start, so a failed Open must
            // itself return InvalidHandle to keep the rule above. If Open throws, the assignment
            // does not happen and the stored 0 remains.
            return result;
        });
}

ZORV_API ZORV_ResultCode ZORV_Close(uint32_t hDevice) {
    // The identity goes into the line before the handle is closed, so the
    // line names the device that closes.
    return g_nativeApi.DeviceExport("ZORV_Close", hDevice, NativeApi::NoArguments, true, [&] {
        // The lambda takes no device interface: closing is done by the library-wide IClose, which
        // gets the handle itself. The pointer is fetched inside the call and can be null, hence
        // the test that follows.
        IClose* close = g_nativeApi.GetIClose();
        return close == nullptr ? ResultCode::StartRequired : close->Close(hDevice);
    });
}

ZORV_API ZORV_ResultCode ZORV_GetChannel(uint32_t hDevice, uint8_t channelNumber, uint32_t* pChannelHandle) {
    // The log line carries the channel number but not pChannelHandle. std::to_string widens the
    // uint8_t to int, so channel 1 is written as "1" and not as a control character.
    return g_nativeApi.DeviceExport(
        "ZORV_GetChannel", hDevice,
        [&](CallArguments& line) { line.AddText("channelNumber=", std::to_string(channelNumber)); },
        NativeApi::AllSet(pChannelHandle), [&] {
            IGetSubchannel* channels = g_nativeApi.GetIGetSubchannel();
            // channelNumber is passed on without a range check. Unlike ZORV_Open, this function
            // does not preset the output to 0, so *pChannelHandle is written only if GetSubchannel
            // does so.
            return channels == nullptr ? ResultCode::StartRequired
                                       : channels->GetSubchannel(hDevice, channelNumber, pChannelHandle);
        });
}

ZORV_API ZORV_ResultCode ZORV_GetDeviceDetail(uint32_t hDevice, const char* pDetailName,
                                              ZORV_DeviceDetail* pDestination) {
    // The detail is looked up by name, so both the name and the destination are required. The
    // lambda turns pDestination into a reference and therefore depends on the AllSet condition.
    return g_nativeApi.DeviceExport(
        "ZORV_GetDeviceDetail", hDevice,
        [&](CallArguments& line) {
            line.Add("pDetailName=", NativeApi::GetDisplayText_CString, pDetailName)
                .Add("pDestination=", NativeApi::GetDisplayText_Pointer, pDestination);
        },
        NativeApi::AllSet(pDetailName, pDestination), [&](Devices::IDetails& details) { return details.GetDeviceDetail(pDetailName, *pDestination); });
}

ZORV_API ZORV_ResultCode ZORV_GetDeviceInfo(uint32_t hDevice, ZORV_DeviceInfo* pDeviceInfo) {
    // The record pointer is not logged; the lookup itself refuses NULL.
    return g_nativeApi.DeviceExport("ZORV_GetDeviceInfo", hDevice, NativeApi::NoArguments, true,
                                    [&] { return g_nativeApi.GetDeviceInfo(hDevice, pDeviceInfo); });
}

ZORV_API ZORV_ResultCode ZORV_DiscoverEthernetDeviceInfo(const char* pHost1, const char* pHost2, int32_t portNumber,
                                                         uint32_t openTimeoutMicroseconds,
                                                         ZORV_DeviceInfo* pDeviceInfoArray,
                                                         uint16_t deviceInfoArrayLength,
                                                         uint16_t* pNumberOfItemsDiscovered) {
    // Needs no device handle, since it looks for devices that may not be open yet. All four
    // pointers are required, so a NULL pHost2 fails the condition even if pHost1 is set.
    return g_nativeApi.SystemExport(
        "ZORV_DiscoverEthernetDeviceInfo",
        [&](CallArguments& line) {
            line.Add("pHost1=", NativeApi::GetDisplayText_CString, pHost1)
                .Add("pHost2=", NativeApi::GetDisplayText_CString, pHost2)
                .AddText("portNumber=", std::to_string(portNumber))
                .AddText("openTimeoutMicroseconds=", std::to_string(openTimeoutMicroseconds))
                .Add("pDeviceInfoArray=", NativeApi::GetDisplayText_Pointer, pDeviceInfoArray)
                .AddText("deviceInfoArrayLength=", std::to_string(deviceInfoArrayLength))
                .Add("pNumberOfItemsDiscovered=", NativeApi::GetDisplayText_Pointer, pNumberOfItemsDiscovered);
        },
        NativeApi::AllSet(pHost1, pHost2, pDeviceInfoArray, pNumberOfItemsDiscovered),
        &NativeApi::GetIEthernetDiscovery, [&](Discovery::IEthernetDiscovery& discovery) {
            // portNumber is signed and is passed on unchecked, as is the timeout. The timeout is
            // in microseconds: two seconds is 2000000, and the 32-bit type tops out near 71
            // minutes. deviceInfoArrayLength must match the array the caller really owns, because
            // nothing here can verify it.
            return discovery.DiscoverEthernetDeviceInfo(pHost1, pHost2, portNumber, openTimeoutMicroseconds,
                                                        pDeviceInfoArray, deviceInfoArrayLength,
                                                        pNumberOfItemsDiscovered);
        });
}

}  // extern "C"
