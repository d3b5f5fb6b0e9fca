/*
 * Finds checkout files through the path the compiler recorded for this source, and folds white
 * space so that wrapped text can be compared.
 */
#include "support/sourcetree.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>

namespace Corvelin::MotionControl::Testing {

std::string SourceTreeText(const std::filesystem::path& relative) {
    // This file sits two folders below the top (tests/support/).
    const auto path = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / relative;
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << path;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string JoinedWhiteSpace(const std::string& text) {
    std::string joined;
    joined.reserve(text.size());
    for (const char c : text) {
        // The cast is needed because std::isspace is undefined for negative char values other than
        // EOF.
        if (std::isspace(static_cast<unsigned char>(c)) == 0) {
            // Later blanks of a run are dropped, but a leading or trailing run still leaves one.
            joined += c;
        } else if (joined.empty() || joined.back() != ' ') {
            joined += ' ';
        }
    }
    return joined;
}

}  // namespace Corvelin::MotionControl::Testing
