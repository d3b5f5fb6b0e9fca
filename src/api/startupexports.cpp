// The ZORV_ functions that start the library, change its settings, stop it
// and report its version.
#include <cstring>
#include <optional>
#include <string>

#include "api/apiversion.h"
#include "api/nativeapi.h"
#include "zorv_qv_native_exports.h"
#include "core/ishutdown.h"
#include "core/istartup.h"
#include "settings/iupdatesystemsettings.h"
#include "threading/applicationcallback.h"

using namespace Corvelin::MotionControl;

namespace {

// Copies at most `size` - 1 characters and always ends with a zero.
void CopyText(char* destination, std::size_t size, std::string_view text) {
    const std::size_t length = text.size() < size ? text.size() : size - 1;
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}

}  // namespace

extern "C" {

ZORV_API ZORV_ResultCode ZORV_GetApiVersion(ZORV_ApiVersion* pApiVersion) {
    return g_nativeApi.Guard("ZORV_GetApiVersion", [&] {
        if (pApiVersion == nullptr) {
            return ResultCode::InvalidArgument;
        }
        using namespace ApiVersion;
        std::string text = std::to_string(ApiVersion_MajorElement);
        text.append(SemVer_ComponentSeparator).append(std::to_string(ApiVersion_MinorElement));
        text.append(SemVer_ComponentSeparator).append(std::to_string(ApiVersion_PatchElement));
        if (!ApiVersion_PrereleaseLabel.empty()) {
            text.append(SemVer_PrereleasePrefix).append(ApiVersion_PrereleaseLabel);
        }
        text.append(SemVer_BuildPrefix).append(std::to_string(ApiVersion_BuildElement));

        pApiVersion->major = ApiVersion_MajorElement;
        pApiVersion->minor = ApiVersion_MinorElement;
        pApiVersion->patch = ApiVersion_PatchElement;
        pApiVersion->build = ApiVersion_BuildElement;
        CopyText(pApiVersion->prereleaseLabel, sizeof(pApiVersion->prereleaseLabel), ApiVersion_PrereleaseLabel);
        CopyText(pApiVersion->versionText, sizeof(pApiVersion->versionText), text);
        return ResultCode::Success;
    });
}

ZORV_API ZORV_ResultCode ZORV_Startup(const char* pSettings) {
    if (Threading::ApplicationCallback::IsRunning()) {
        // Not allowed in a callback: the library the callback runs in is
        // left as it is (a failed start would take it apart, too).
        return ZORV_ResultCode_Fail;
    }
    NativeApi& api = g_nativeApi;
    const std::uint32_t result = api.Guard("ZORV_Startup", [&] {
        if (api.IsForkedChild()) {
            // The parent's library is still the one in this process (its
            // logging service included): a second one cannot start beside it.
            return ResultCode::Fail;
        }
        if (!api.IsCreated()) {
            api.Create();
        }
        IStartup* startup = api.GetIStartup();
        if (startup == nullptr) {
            return ResultCode::AllocationError;
        }
        const ResultCode started =
            startup->Startup(pSettings == nullptr ? std::nullopt : std::optional<std::string>(pSettings));
        ZORV_ApiVersion version;
        if (started == ResultCode::Success && ZORV_GetApiVersion(&version) == ZORV_ResultCode_Success) {
            api.LogApiCall(std::string("Native API version: ") + version.versionText);
        }
        return started;
    });
    if (result != ZORV_ResultCode_Success && result != ZORV_ResultCode_AlreadyStarted) {
        api.Delete();
    }
    return result;
}

ZORV_API ZORV_ResultCode ZORV_UpdateSystemSettings(const char* pSettings) {
    NativeApi& api = g_nativeApi;
    return api.Guard("ZORV_UpdateSystemSettings", [&] {
        if (pSettings == nullptr) {
            return ResultCode::InvalidArgument;
        }
        Settings::IUpdateSystemSettings* settings = api.GetIUpdateSystemSettings();
        return settings == nullptr ? ResultCode::StartRequired : settings->UpdateSystemSettings(pSettings);
    });
}

ZORV_API ZORV_ResultCode ZORV_Shutdown(void) {
    NativeApi& api = g_nativeApi;
    if (api.IsForkedChild()) {
        // Not even through the frame's gate, which a start-up or shutdown
        // under way in the parent at the fork may have left closed.
        return ZORV_ResultCode_Success;
    }
    return api.Guard("ZORV_Shutdown", [&] {
        api.LogApiCall("ZORV_Shutdown()");
        if (Threading::ApplicationCallback::IsRunning()) {
            // Not allowed in a callback: it would wait for the thread
            // delivering it, or free what the delivery still uses.
            return ResultCode::Fail;
        }
        IShutdown* shutdown = api.GetIShutdown();
        if (shutdown == nullptr) {
            return ResultCode::Success;
        }
        const ResultCode result = shutdown->Shutdown();
        if (result == ResultCode::Success) {
            api.Delete();
        }
        return result;
    });
}

}  // extern "C"
