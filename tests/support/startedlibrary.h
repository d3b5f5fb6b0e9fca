#pragma once

#include <string>

#include "support/callbackrecorder.h"
#include "support/testenvironment.h"

namespace Corvelin::MotionControl::Testing {

// The library started through ZORV_Startup, as an application starts it,
// under a temporary HOME: no console output, the logging worker serving its
// queue every 10 ms, and discovery searching `connections` on request only
// (interval 0). Every log line of every category reaches `events` (its
// message), through a handler registered on the logging service before the
// start, so no line is missed. The destructor shuts the library down and
// removes the handler.
//
// One per test, on the test's thread; g_nativeApi must not be created.
class StartedLibrary {
public:
    // `loggingInterval` in milliseconds; 0 writes every line at once on the
    // logging thread. `moreSettings`: further members of the settings text,
    // as JSON members (`"logging.fileOutput.format": "SemiStructured"`),
    // for the settings read only at the start.
    explicit StartedLibrary(const std::string& connections = "", int loggingInterval = 10,
                            const std::string& moreSettings = "");
    ~StartedLibrary();

    StartedLibrary(const StartedLibrary&) = delete;
    StartedLibrary& operator=(const StartedLibrary&) = delete;

    // Whether ZORV_Startup gave 0.
    bool IsStarted() const { return started_; }

    // Shuts the library down before the destructor, so a test can look at
    // what the callbacks got up to the shutdown's end; the destructor then
    // only removes the handler.
    void ShutDown();

    // Declared first: outlives the library's callbacks.
    CallbackRecorder events;
    TemporaryHome home;

private:
    bool started_ = false;
    bool shutDown_ = false;
};

}  // namespace Corvelin::MotionControl::Testing
