/*
 * Keeps one application callback with its level, category filter and user data, and passes
 * finished lines to it. LogItem compares neither level nor category, so the caller has to choose
 * the lines through the getters.
 */
#include "logging/registeredlogginghandler.h"

#include <utility>

#include "threading/applicationcallback.h"

namespace Corvelin::MotionControl::Logging {

RegisteredLoggingHandler::RegisteredLoggingHandler(ZORV_LoggingCallback callback, ZORV_LogLevel level,
                                                   ZORV_LogCategoryFilter filter, unsigned userData,
                                                   std::shared_ptr<Utilities::IStringUtilities> stringUtilities)
    : callback_(callback),
      level_(level),
      filter_(filter),
      userData_(userData),
      stringUtilities_(std::move(stringUtilities)) {}

void RegisteredLoggingHandler::LogItem(const std::string& line) const {
    if (callback_ == nullptr) {
        return;
    }
    // Exists for exactly as long as the callback runs, so it must be declared before the call.
    const Threading::ApplicationCallback running;
    callback_(line.c_str(), static_cast<unsigned>(line.size()), userData_);
}

}  // namespace Corvelin::MotionControl::Logging
