/*
 * Redirects HOME to a temporary folder by changing the process environment, and sets the time
 * zone. Because the environment is shared, nested TemporaryHome objects must be destroyed in
 * reverse order to restore the right value.
 */
#include "support/testenvironment.h"

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <system_error>

namespace Corvelin::MotionControl::Testing {

namespace {

std::filesystem::path MakeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorv-home-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary HOME folder");
    }
    return pattern;
}

}  // namespace

TemporaryHome::TemporaryHome() : path_(MakeTemporaryFolder()) {
    if (const char* home = std::getenv("HOME")) {
        // Copied, since the setenv below may invalidate the pointer from getenv.
        previousHome_ = home;
        hadPreviousHome_ = true;
    }
    setenv("HOME", path_.c_str(), 1);
}

TemporaryHome::~TemporaryHome() {
    if (hadPreviousHome_) {
        setenv("HOME", previousHome_.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void InitializeTestEnvironment() {
    setenv("TZ", "UTC", 1);
    tzset();
}

}  // namespace Corvelin::MotionControl::Testing
