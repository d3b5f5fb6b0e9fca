#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace Corvelin::MotionControl::Testing {

// Runs this test program again as a child process (posix_spawn of
// /proc/self/exe) with only `testName` selected and `mark`=1 added to its
// environment, for a test whose check is how a whole process ends (its exit
// status, a sanitizer's report at exit). The parent's GTEST_ settings are
// left out (a shard's would select no test); `moreEnvironment` entries
// ("NAME=value") are added, each in place of the parent's variable of that
// name.
//
// Blocks the calling thread until the child ends, or `limit` has passed
// (the child is then killed). Returns the child's exit status (128 + the
// signal when a signal ended it), or -1 when it could not start or did not
// end within `limit`; the reason is added to the test's failures.
int RunTestChild(const std::string& testName, const std::string& mark, std::chrono::seconds limit,
                 const std::vector<std::string>& moreEnvironment = {});

// The two halves of RunTestChild, for a test that works on the child while
// it runs (stops it, say). StartTestChild returns at once: the child's
// process id, or -1 (the reason added to the test's failures). The child
// inherits the caller's descriptors that are not close-on-exec.
// WaitForTestChild blocks as RunTestChild does and gives what it gives (-1
// at once for a pid of -1).
pid_t StartTestChild(const std::string& testName, const std::string& mark,
                     const std::vector<std::string>& moreEnvironment = {});
int WaitForTestChild(pid_t pid, const std::string& testName, std::chrono::seconds limit);

}  // namespace Corvelin::MotionControl::Testing
