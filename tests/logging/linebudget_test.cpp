#include "logging/linebudget.h"

#include <gtest/gtest.h>

namespace Corvelin::MotionControl::Logging {
namespace {

// Information lines stop at seven eighths of either limit; Warnings and
// more severe lines use the last eighth; whatever does not fit is counted.
TEST(LineBudgetTest, KeepsTheLastEighthForSevereLinesAndCountsWhatIsLeftOut) {
    struct Case {
        const char* label;
        std::size_t lineBytes;
        std::size_t informationAdmitted;
        std::size_t severeAdmittedAfter;
    };
    // 16 lines, 1600 bytes: seven eighths are 14 lines or 1400 bytes.
    for (const Case c : {Case{"lines bound", 10, 14, 2}, Case{"bytes bound", 200, 7, 1}}) {
        SCOPED_TRACE(c.label);
        LineBudget budget(16, 1600);
        std::size_t information = 0;
        for (int i = 0; i < 20; ++i) {
            information += budget.Admit(LogLevel::Information, c.lineBytes) ? 1U : 0U;
        }
        EXPECT_EQ(information, c.informationAdmitted);
        EXPECT_FALSE(budget.HasRoom(LogLevel::Information));
        EXPECT_TRUE(budget.HasRoom(LogLevel::Warning)) << "the last eighth is kept";
        std::size_t severe = 0;
        for (const LogLevel level : {LogLevel::Warning, LogLevel::Error, LogLevel::Critical, LogLevel::Warning}) {
            severe += budget.Admit(level, c.lineBytes) ? 1U : 0U;
        }
        EXPECT_EQ(severe, c.severeAdmittedAfter);
        EXPECT_FALSE(budget.HasRoom(LogLevel::Critical));
        EXPECT_EQ(budget.TakeLeftOut(), 24 - information - severe);
        EXPECT_EQ(budget.TakeLeftOut(), 0u);

        // Written out: the room is back for every level.
        budget.Release(information + severe, (information + severe) * c.lineBytes);
        EXPECT_TRUE(budget.HasRoom(LogLevel::Information));
        EXPECT_EQ(budget.WaitingLines(), 0u);
        EXPECT_TRUE(budget.Admit(LogLevel::Information, c.lineBytes));
    }
}

// A text longer than the whole room still waits when nothing else does,
// and only then.
TEST(LineBudgetTest, AnOversizedLineWaitsAlone) {
    LineBudget budget(16, 1600);
    EXPECT_TRUE(budget.Admit(LogLevel::Information, 5000));
    EXPECT_FALSE(budget.Admit(LogLevel::Critical, 1));
    EXPECT_EQ(budget.TakeLeftOut(), 1u);
    budget.Release(1, 5000);
    EXPECT_TRUE(budget.Admit(LogLevel::Information, 1));
}

}  // namespace
}  // namespace Corvelin::MotionControl::Logging
