// The ZORV_ functions that add the application's text to the log, register
// its callbacks and write raw packets.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "api/nativeapi.h"
#include "zorv_qv_native_exports.h"
#include "core/idevicelistchangehandlerregistration.h"
#include "devices/features/framework/inotificationdevicefeature.h"
#include "devices/ipackethandlerregistration.h"
#include "devices/ipacketstransceivedhandlerregistration.h"
#include "devices/iwritepacket.h"
#include "logging/iaddtexttolog.h"
#include "logging/ilogginghandlerregistration.h"
#include "logging/ilogginghandlerremoval.h"

using namespace Corvelin::MotionControl;

namespace {

// "0x" and the callback's address in hexadecimal ("0x0" for NULL).
template <typename Function>
std::string FunctionAddress(Function function) {
    // A function pointer does not convert implicitly to const void*, so the pointer formatter
    // cannot take a callback. Going through std::uintptr_t gives a plain integer: a callback at
    // address 4096 is shown as "0x1000".
    return NativeApi::Hexadecimal(reinterpret_cast<std::uintptr_t>(function));
}

// The arguments of a callback registration ("handlerFn=0x…, userData=0x…"),
// and of a removal (no user data).
template <typename Function>
auto HandlerArguments(Function handlerFn, std::optional<unsigned> userData = std::nullopt) {
    // The closure captures by copy because it is returned: handlerFn and userData are parameters
    // of this function and are gone by the time the closure runs. Capturing by reference would
    // leave it reading dead storage.
    return [=](CallArguments& line) {
        line.AddText("handlerFn=", FunctionAddress(handlerFn));
        // Tests whether a value was given, not whether it is nonzero. A registration with userData
        // 0 still logs "userData=0x0", while a removal passes std::nullopt and logs no such item.
        if (userData) {
            line.AddText("userData=", NativeApi::Hexadecimal(*userData));
        }
    };
}

}  // namespace

extern "C" {

// Takes no level or category from the application. pLogMessage must be a null-terminated string
// that stays valid for the duration of the call.
ZORV_API ZORV_ResultCode ZORV_AddUserMessageToLog(const char* pLogMessage) {
    // A NULL message shows as NULL: "ZORV_AddUserMessageToLog(pLogMessage=NULL)".
    return g_nativeApi.SystemExport(
        "ZORV_AddUserMessageToLog",
        [&](CallArguments& line) { line.Add("pLogMessage=", NativeApi::GetDisplayText_CString, pLogMessage); },
        NativeApi::AllSet(pLogMessage), &NativeApi::GetIAddTextToLog, [&](Logging::IAddTextToLog& log) {
            // Level and category are fixed here, so application text is filed under User and can
            // be told apart from the library's own entries. The call relies on the AllSet
            // condition above for a non-null pLogMessage.
            return log.AddTextToLog(Logging::LogLevel::Information, Logging::LogCategory::User, pLogMessage);
        });
}

ZORV_API ZORV_ResultCode ZORV_RegisterLoggingHandler(ZORV_LoggingCallback handlerFn, ZORV_LogLevel level,
                                                     ZORV_LogCategoryFilter categoryFilter, unsigned userData) {
    // The condition argument is plain true, not AllSet, so this function does not refuse a NULL
    // handlerFn; that decision is left to RegisterLoggingHandler.
    return g_nativeApi.SystemExport(
        "ZORV_RegisterLoggingHandler",
        [&](CallArguments& line) {
            // HandlerArguments is not used here because the line also carries level and
            // categoryFilter, and because userData is written in decimal: 16 appears as
            // "userData=16", where the other registrations show "userData=0x10". Each call returns
            // the same CallArguments, so the order of the chain is the order in the log.
            line.AddText("handlerFn=", FunctionAddress(handlerFn))
                .Add("level=", NativeApi::GetDisplayText_LogLevel, level)
                .Add("categoryFilter=", NativeApi::GetDisplayText_LogCategoryFilter, categoryFilter)
                .AddText("userData=", std::to_string(userData));
        },
        true, &NativeApi::GetILoggingHandlerRegistration, [&](Logging::ILoggingHandlerRegistration& handlers) {
            return handlers.RegisterLoggingHandler(handlerFn, level, categoryFilter, userData);
        });
}

ZORV_API ZORV_ResultCode ZORV_UnregisterLoggingHandler(ZORV_LoggingCallback handlerFn) {
    // Two routes lead to a removal. The first lambda works on the registration interface of a
    // started library; the last one is the fallback for when that interface cannot be had, and it
    // goes through ILoggingHandlerRemoval instead.
    return g_nativeApi.SystemExport(
        "ZORV_UnregisterLoggingHandler", HandlerArguments(handlerFn), true, &NativeApi::GetILoggingHandlerRegistration,
        [&](Logging::ILoggingHandlerRegistration& handlers) { return handlers.UnregisterLoggingHandler(handlerFn); },
        [&] {
            // A registration outlives the shutdown: the application may remove
            // its callback before it frees what the callback uses. Anything
            // else still needs a start.
            Logging::ILoggingHandlerRemoval* const kept = g_nativeApi.GetILoggingHandlerRemoval();
            // The null test must come first, as it guards the call after it. Success needs both a
            // removal object and a true result from it; a callback it does not remove gives
            // StartRequired, the same code as having no removal object at all.
            return kept != nullptr && kept->RemoveLoggingHandler(handlerFn) ? ResultCode::Success
                                                                            : ResultCode::StartRequired;
        });
}

ZORV_API ZORV_ResultCode ZORV_RegisterDeviceListChangeHandler(ZORV_DeviceListChangeCallback handlerFn,
                                                              unsigned userData) {
    // Device list changes are not tied to one device, so this goes through SystemExport with a
    // getter for the interface and takes no device handle.
    return g_nativeApi.SystemExport("ZORV_RegisterDeviceListChangeHandler", HandlerArguments(handlerFn, userData),
                                    true, &NativeApi::GetIDeviceListChangeHandlerRegistration,
                                    [&](IDeviceListChangeHandlerRegistration& handlers) {
                                        return handlers.RegisterDeviceListChangeHandler(handlerFn, userData);
                                    });
}

ZORV_API ZORV_ResultCode ZORV_UnregisterDeviceListChangeHandler(ZORV_DeviceListChangeCallback handlerFn) {
    // The callback is identified by handlerFn alone; userData plays no part in the removal. Unlike
    // ZORV_UnregisterLoggingHandler, this call passes no fallback for the time after a shutdown.
    return g_nativeApi.SystemExport("ZORV_UnregisterDeviceListChangeHandler", HandlerArguments(handlerFn), true,
                                    &NativeApi::GetIDeviceListChangeHandlerRegistration,
                                    [&](IDeviceListChangeHandlerRegistration& handlers) {
                                        return handlers.UnregisterDeviceListChangeHandler(handlerFn);
                                    });
}

ZORV_API ZORV_ResultCode ZORV_RegisterNotificationHandler(uint32_t hDevice, ZORV_NotificationCallback handlerFn,
                                                          unsigned userData) {
    // No getter is passed, so the parameter type of the lambda is what names the interface wanted
    // from the device. Changing that type changes what hDevice has to support. The same holds for
    // the packet registrations below.
    return g_nativeApi.RegistrationExport(
        "ZORV_RegisterNotificationHandler", hDevice, HandlerArguments(handlerFn, userData),
        [&](Devices::Features::INotificationDeviceFeature& handlers) {
            return handlers.AddNotificationHandler(handlerFn, userData);
        });
}

ZORV_API ZORV_ResultCode ZORV_UnregisterNotificationHandler(uint32_t hDevice, ZORV_NotificationCallback handlerFn) {
    // Removal uses DeviceExport, not RegistrationExport, and so has to state its condition: true,
    // since no pointer is required here.
    return g_nativeApi.DeviceExport(
        "ZORV_UnregisterNotificationHandler", hDevice, HandlerArguments(handlerFn), true,
        [&](Devices::Features::INotificationDeviceFeature& handlers) {
            return handlers.RemoveNotificationHandler(handlerFn);
        });
}

ZORV_API ZORV_ResultCode ZORV_RegisterPacketHandler(uint32_t hDevice, ZORV_PacketCallback handlerFn,
                                                    unsigned userData) {
    return g_nativeApi.RegistrationExport("ZORV_RegisterPacketHandler", hDevice, HandlerArguments(handlerFn, userData),
                                          [&](Devices::IPacketHandlerRegistration& handlers) {
                                              return handlers.RegisterPacketHandler(handlerFn, userData);
                                          });
}

ZORV_API ZORV_ResultCode ZORV_UnregisterPacketHandler(uint32_t hDevice, ZORV_PacketCallback handlerFn) {
    // Both the handle and the callback have to match the registration: the handler is removed from
    // the device that hDevice names, not from others where the same function may be registered.
    return g_nativeApi.DeviceExport("ZORV_UnregisterPacketHandler", hDevice, HandlerArguments(handlerFn), true,
                                    [&](Devices::IPacketHandlerRegistration& handlers) {
                                        return handlers.UnregisterPacketHandler(handlerFn);
                                    });
}

ZORV_API ZORV_ResultCode ZORV_RegisterPacketsTransceivedHandler(uint32_t hDevice,
                                                                ZORV_PacketsTransceivedCallback handlerFn,
                                                                unsigned userData) {
    // Uses an interface of its own, separate from IPacketHandlerRegistration, so a handler added
    // here must be removed with ZORV_UnregisterPacketsTransceivedHandler and not with
    // ZORV_UnregisterPacketHandler.
    return g_nativeApi.RegistrationExport("ZORV_RegisterPacketsTransceivedHandler", hDevice,
                                          HandlerArguments(handlerFn, userData),
                                          [&](Devices::IPacketsTransceivedHandlerRegistration& handlers) {
                                              return handlers.RegisterPacketsTransceivedHandler(handlerFn, userData);
                                          });
}

ZORV_API ZORV_ResultCode ZORV_UnregisterPacketsTransceivedHandler(uint32_t hDevice,
                                                                  ZORV_PacketsTransceivedCallback handlerFn) {
    return g_nativeApi.DeviceExport("ZORV_UnregisterPacketsTransceivedHandler", hDevice, HandlerArguments(handlerFn),
                                    true, [&](Devices::IPacketsTransceivedHandlerRegistration& handlers) {
                                        return handlers.UnregisterPacketsTransceivedHandler(handlerFn);
                                    });
}

ZORV_API ZORV_ResultCode ZORV_WritePacket(uint32_t hDevice, const unsigned char* pBuffer, uint32_t count) {
    return g_nativeApi.DeviceExport(
        "ZORV_WritePacket", hDevice,
        [&](CallArguments& line) {
            // Only the buffer's address and the byte count are logged, not the packet's content.
            line.Add("pBuffer=", NativeApi::GetDisplayText_Pointer, pBuffer).AddText("count=", std::to_string(count));
        },
        NativeApi::AllSet(pBuffer), [&](Devices::IWritePacket& stream) {
            // Viewing the unsigned char data as std::byte is allowed by the aliasing rules and
            // copies nothing. pBuffer must point to at least count readable bytes. The count is
            // not examined here, so 0 reaches WritePacket as well.
            return stream.WritePacket(reinterpret_cast<const std::byte*>(pBuffer), count);
        });
}

}  // extern "C"
