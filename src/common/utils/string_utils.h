#pragma once

#include <string>

namespace common::string {

// The part of text after the last occurrence of ch; the whole text when ch does not occur.
std::string cutBackByLast(const std::string& text, char ch);
// The part of text after the first occurrence of ch; the whole text when ch does not occur.
std::string cutBackByFirst(const std::string& text, char ch);

}  // namespace common::string
