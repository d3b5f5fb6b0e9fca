#pragma once

#include <filesystem>
#include <string>

namespace Corvelin::MotionControl::Testing {

// A file of the checkout read whole, by its path from the checkout's top
// ("README.md", "include/zorv_qv_native_base.h"): what a test holds a
// document's sentences to. Empty, with a failed expectation, when it cannot
// be read.
std::string SourceTreeText(const std::filesystem::path& relative);

// `text` with each run of white space as one blank: a sentence as it reads
// across wrapped lines and a C comment's indents.
std::string JoinedWhiteSpace(const std::string& text);

}  // namespace Corvelin::MotionControl::Testing
