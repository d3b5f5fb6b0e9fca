#include <gmock/gmock.h>

#include <memory>

#include "support/testenvironment.h"

namespace {

// Every test process runs with TZ=UTC and its own temporary HOME, so no test
// ever touches the real user folder.
class ProcessEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Corvelin::MotionControl::Testing::InitializeTestEnvironment();
        home_ = std::make_unique<Corvelin::MotionControl::Testing::TemporaryHome>();
    }
    void TearDown() override { home_.reset(); }

private:
    std::unique_ptr<Corvelin::MotionControl::Testing::TemporaryHome> home_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ProcessEnvironment);
    return RUN_ALL_TESTS();
}
