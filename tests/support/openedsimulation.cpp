/*
 * Runs a test against the exported functions with simulated devices, and undoes in its destructor
 * whatever the test left in place. Open chains the usual path: create the simulation, wait until
 * the device list change is announced, then open the device. Successful creations and openings are
 * noted in lists, which Close and Remove shorten, so the destructor handles just what remains.
 * Creating and opening need a started library.
 */
#include "support/openedsimulation.h"

#include <algorithm>
#include <chrono>
#include <string>

#include <gtest/gtest.h>

namespace Corvelin::MotionControl::Testing {

using namespace std::chrono_literals;

OpenedSimulation::OpenedSimulation(const std::string& connections, int loggingInterval,
                                   const std::string& moreSettings)
    : library(connections, loggingInterval, moreSettings) {}

OpenedSimulation::~OpenedSimulation() {
    // Handles are closed before their simulations are removed, both newest first. The handlers are
    // unregistered after that, while the recorders they write to still exist.
    for (auto each = opened_.rbegin(); each != opened_.rend(); ++each) {
        EXPECT_EQ(ZORV_Close(*each), ZORV_ResultCode_Success) << "closing handle " << *each;
    }
    if (!leaveSimulations_) {
        for (auto each = created_.rbegin(); each != created_.rend(); ++each) {
            EXPECT_EQ(ZORV_RemoveSimulation(each->c_str()), ZORV_ResultCode_Success) << "removing " << *each;
        }
    }
    if (watchingChanges_) {
        EXPECT_EQ(ZORV_UnregisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange),
                  ZORV_ResultCode_Success);
    }
    if (recordingLines_) {
        EXPECT_EQ(ZORV_UnregisterLoggingHandler(&CallbackRecorder::OnLogLine2), ZORV_ResultCode_Success);
    }
}

void OpenedSimulation::Open(const std::string& description, const std::string& device) {
    // Counted before creating, so an announcement that comes very quickly is not missed: with 2
    // seen so far, the wait is for a third.
    const std::size_t announced = changes.DeviceListChanges().size();
    // A fatal assertion returns only from the function it is in, so this wrapper is needed to stop
    // Open when Create has failed.
    ASSERT_NO_FATAL_FAILURE(Create(description));
    ASSERT_TRUE(changes.WaitForDeviceListChanges(announced + 1, 60s)) << "no announcement of " << description;
    std::uint32_t opened = 0;
    ASSERT_NO_FATAL_FAILURE(OpenDevice(device, opened));
}

void OpenedSimulation::Create(const std::string& description) {
    ASSERT_TRUE(library.IsStarted());
    // Registered on the first creation only; the flag also tells the destructor whether there is a
    // handler to unregister.
    if (!watchingChanges_) {
        ASSERT_EQ(ZORV_RegisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange, changes.UserData()),
                  ZORV_ResultCode_Success);
        watchingChanges_ = true;
    }
    const ZORV_ResultCode created = ZORV_CreateSimulation(description.c_str());
    if (created != ZORV_ResultCode_Success) {
        // Why, as the library logged it (the line comes through the logging
        // worker).
        library.events.WaitForEventsContaining("Unable to complete ZORV_CreateSimulation", 1, 2s);
        std::string why;
        for (const std::string& event : library.events.Events()) {
            if (event.find("ZORV_CreateSimulation:") != std::string::npos ||
                event.find("Simulation not created") != std::string::npos) {
                why += "\n  " + event;
            }
        }
        FAIL() << "ZORV_CreateSimulation gave " << created << " for " << description << why;
    }
    // Reached only on success, so the destructor never tries to remove a simulation that was not
    // created.
    created_.push_back(description);
}

void OpenedSimulation::OpenDevice(const std::string& device, std::uint32_t& opened, ZORV_OperatingMode modes) {
    ASSERT_TRUE(library.IsStarted());
    ASSERT_EQ(ZORV_Open(device.c_str(), "", modes, &opened), ZORV_ResultCode_Success) << device;
    opened_.push_back(opened);
    // Keeps the first handle opened as the default one; later openings do not change it, and
    // neither does Close.
    if (handle == 0) {
        handle = opened;
    }
}

ZORV_ResultCode OpenedSimulation::Close(std::uint32_t opened) {
    // Forgotten before closing and whatever the result, so the destructor does not close the
    // handle again and a test can check a failing close itself.
    opened_.erase(std::remove(opened_.begin(), opened_.end(), opened), opened_.end());
    return ZORV_Close(opened);
}

ZORV_ResultCode OpenedSimulation::Remove(const std::string& description) {
    created_.erase(std::remove(created_.begin(), created_.end(), description), created_.end());
    return ZORV_RemoveSimulation(description.c_str());
}

void OpenedSimulation::RecordLinesFrom(ZORV_LogLevel level) {
    ASSERT_TRUE(library.IsStarted());
    ASSERT_FALSE(recordingLines_) << "one level per test";
    ASSERT_EQ(ZORV_RegisterLoggingHandler(&CallbackRecorder::OnLogLine2, level, ZORV_LogCategoryFilter_All,
                                          lines.UserData()),
              ZORV_ResultCode_Success);
    // Set only once registration has succeeded, since the destructor expects the unregistering to
    // succeed too.
    recordingLines_ = true;
}

}  // namespace Corvelin::MotionControl::Testing
