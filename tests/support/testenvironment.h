#pragma once

#include <filesystem>
#include <string>

namespace Corvelin::MotionControl::Testing {

// Points HOME at a fresh temporary folder for the object's lifetime and
// removes the folder afterwards; TZ is UTC for the whole test run.
class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::string previousHome_;
    bool hadPreviousHome_ = false;
};

// Sets TZ=UTC and a process-wide temporary HOME; called once by the test main.
void InitializeTestEnvironment();

}  // namespace Corvelin::MotionControl::Testing
