#pragma once

#include <memory>

#include "api/nativeapi.h"
#include "support/fakemodulefinder.h"
#include "support/logcapture.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Testing {

// g_nativeApi as a started library has it, over a module finder and a log
// capture instead of a system manager: attached while the bed lives. One
// bed at a time; the exports may be called from any thread meanwhile.
//
//   NativeApiBed api;
//   api.finder.Add(0x1A2B, device);
//   ZORV_GetHomeParams(0x1A2B, &params, 0);
//   EXPECT_EQ(api.log.Texts().back(), "[…] ZORV_GetHomeParams(…)");
struct NativeApiBed {
    NativeApiBed() {
        SystemInterfaces interfaces;
        interfaces.addTextToLog = &log;
        interfaces.getCreatedModule = &finder;
        g_nativeApi.Attach(interfaces, std::make_unique<Utilities::StringUtilities>());
    }
    ~NativeApiBed() { g_nativeApi.Delete(); }
    NativeApiBed(const NativeApiBed&) = delete;
    NativeApiBed& operator=(const NativeApiBed&) = delete;

    LogCapture log;
    FakeModuleFinder finder;
};

}  // namespace Corvelin::MotionControl::Testing
