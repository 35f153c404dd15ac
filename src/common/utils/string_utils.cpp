#include "common/utils/string_utils.h"

namespace common::string {

std::string cutBackByLast(const std::string& text, char ch) {
    const auto position = text.rfind(ch);
    return position == std::string::npos ? text : text.substr(position + 1);
}

std::string cutBackByFirst(const std::string& text, char ch) {
    const auto position = text.find(ch);
    return position == std::string::npos ? text : text.substr(position + 1);
}

}  // namespace common::string
