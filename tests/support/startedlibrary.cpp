/*
 * Builds the settings text, starts the library with it and shuts it down once. The log handler is
 * registered before ZORV_Startup and removed only after ZORV_Shutdown, so the recorder also gets
 * the lines of both.
 */
#include "support/startedlibrary.h"

#include <gtest/gtest.h>

#include <utility>

#include "api/nativeapi.h"
#include "api/systemmanagerrootmodule.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl::Testing {

StartedLibrary::StartedLibrary(const std::string& connections, int loggingInterval,
                               const std::string& moreSettings) {
    EXPECT_FALSE(g_nativeApi.IsCreated());
    const auto logging = DI::SystemManagerRootModule::GetLoggingManager();
    EXPECT_EQ(logging->RegisterLoggingHandler(&CallbackRecorder::OnLogLine, ZORV_LogLevel_Information,
                                              ZORV_LogCategoryFilter_All, events.UserData()),
              ResultCode::Success);
    // `connections` is pasted inside a JSON string as it stands, so quotes and backslashes in it
    // must arrive already escaped.
    const std::string settings = R"({
  "logging.consoleOutput.level": "None",
  "logging.interval": )" + std::to_string(loggingInterval) + R"(,
  "deviceDiscovery.connections": ")" + connections + R"(",
  "deviceDiscovery.interval": 0)" + (moreSettings.empty() ? std::string() : ",\n  " + moreSettings) + R"(
})";
    started_ = ZORV_Startup(settings.c_str()) == ZORV_ResultCode_Success;
    EXPECT_TRUE(started_);
}

void StartedLibrary::ShutDown() {
    // The flag is set before the call, so the destructor does not repeat a shutdown, even one that
    // failed.
    if (!std::exchange(shutDown_, true)) {
        EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
    }
}

StartedLibrary::~StartedLibrary() {
    ShutDown();
    EXPECT_EQ(DI::SystemManagerRootModule::GetLoggingManager()->UnregisterLoggingHandler(&CallbackRecorder::OnLogLine),
              ResultCode::Success);
}

}  // namespace Corvelin::MotionControl::Testing
