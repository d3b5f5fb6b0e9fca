#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "logging/ifilelogger.h"

namespace ZorvBench {

// A file logger that passes every call on to the real one and counts the
// lines the file has taken, so that a benchmark can wait, outside its
// measure, until what it logged is written (and none is left out for want
// of room). The logging manager calls it from one thread at a time; the
// benchmark's thread waits. Owns the real file logger.
class CountingFileLogger final : public Corvelin::MotionControl::Logging::IFileLogger {
public:
    using IFileLogger = Corvelin::MotionControl::Logging::IFileLogger;

    explicit CountingFileLogger(std::shared_ptr<IFileLogger> file) : file_(std::move(file)) {}

    bool Initialize(std::shared_ptr<Corvelin::MotionControl::Settings::IGetSetting> settings,
                    Corvelin::MotionControl::Logging::ILoggingEnumConverter& converter,
                    Corvelin::MotionControl::Logging::IAddTextToLog& logger) override {
        return file_->Initialize(std::move(settings), converter, logger);
    }
    std::optional<Corvelin::MotionControl::Logging::LogFormat> GetRequiredFormatForItem(
        const Corvelin::MotionControl::Logging::LogItem& item) const override {
        return file_->GetRequiredFormatForItem(item);
    }
    bool TakesLevel(Corvelin::MotionControl::Logging::LogLevel level) const override {
        return file_->TakesLevel(level);
    }
    void AddLogItem(const std::string& line, const std::tm& lineTime) override { file_->AddLogItem(line, lineTime); }
    // The manager takes the counts after each write of its queue.
    Corvelin::MotionControl::Logging::FileLineCounts TakeLineCounts() override {
        const Corvelin::MotionControl::Logging::FileLineCounts counts = file_->TakeLineCounts();
        {
            std::lock_guard lock(mutex_);
            taken_ += counts.taken;
        }
        changed_.notify_all();
        return counts;
    }
    std::string GetWriteFailure() const override { return file_->GetWriteFailure(); }
    std::vector<std::string> TakeNotices() override { return file_->TakeNotices(); }
    void Close() override { file_->Close(); }
    void LetGoOfFolder() override { file_->LetGoOfFolder(); }

    // Waits at most `timeout` until the file has taken `lines` lines in all;
    // whether it has.
    bool WaitForTaken(std::uint64_t lines, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return taken_ >= lines; });
    }

private:
    const std::shared_ptr<IFileLogger> file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t taken_ = 0;
};

}  // namespace ZorvBench
