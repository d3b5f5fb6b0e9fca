/*
 * Sends log text through C stdio, sharing stdout's buffer with printf.
 */
#include "logging/outconsolestream.h"

#include <cstdio>

namespace Corvelin::MotionControl::Console {

void OutConsoleStream::Write(const std::string& text) {
    std::fputs(text.c_str(), stdout);
}

}  // namespace Corvelin::MotionControl::Console
