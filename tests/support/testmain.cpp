#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "api/systemmanagerrootmodule.h"
#include "settings/settingnames.h"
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

// The library's settings live for the process, across start-ups: each test
// begins from the defaults, so none inherits a bound or level another test
// named (a small log-folder bound would remove the next test's files).
class DefaultSettingsEachTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        std::string text;
        for (const auto& [name, value] : Corvelin::MotionControl::Settings::KnownSettings) {
            text += std::string(name) + "=" + std::string(value) + "\n";
        }
        const auto settings = Corvelin::MotionControl::DI::SystemManagerRootModule::GetSettingsManager();
        if (settings->UpdateSystemSettings(text) != Corvelin::MotionControl::ResultCode::Success) {
            ADD_FAILURE() << "the default settings were not taken back:\n" << text;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ProcessEnvironment);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DefaultSettingsEachTest);
    return RUN_ALL_TESTS();
}
