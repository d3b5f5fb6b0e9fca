#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Corvelin::MotionControl::Testing {

// The message of every record of every log file in `folder` (files in name
// order), parsed one after the other as the concatenated JSON a reader sees;
// a record that does not parse ends the file's list with
// "<unparseable: ...>". None when the folder does not exist.
std::vector<std::string> LogFileMessages(const std::filesystem::path& folder);

}  // namespace Corvelin::MotionControl::Testing
