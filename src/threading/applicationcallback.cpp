#include "threading/applicationcallback.h"

namespace Corvelin::MotionControl::Threading {

namespace {

// Trivially destructible: a callback may still run on a thread of the
// application while its storage is torn down.
thread_local unsigned callbacksRunning = 0;

}  // namespace

ApplicationCallback::ApplicationCallback() noexcept { ++callbacksRunning; }

ApplicationCallback::~ApplicationCallback() { --callbacksRunning; }

bool ApplicationCallback::IsRunning() noexcept { return callbacksRunning != 0; }

}  // namespace Corvelin::MotionControl::Threading
