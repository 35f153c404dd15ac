#include "domain/scene/model/path_name/path_name.h"

#include <algorithm>

#include <boost/container_hash/hash.hpp>

namespace domain::scene::model {

namespace {
bool isPrefixChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '(' ||
           c == ')' || c == '[' || c == ']';
}

// Length of the leading namespace prefix including its colon; 0 when the text has none.
std::size_t prefixLength(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && isPrefixChar(text[i])) ++i;
    return (i > 0 && i < text.size() && text[i] == ':') ? i + 1 : 0;
}

void applyNamespace(std::string& text, const std::string& replacement) {
    text.replace(0, prefixLength(text), replacement);
}
}  // namespace

std::vector<std::string> PathName::fullPath() const {
    std::vector<std::string> result = path;
    result.push_back(name);
    return result;
}

std::string PathName::toString() const {
    std::string result;
    for (const auto& element : path) {
        result += element;
        result += '.';
    }
    result += name;
    return result;
}

bool PathName::isEmpty() const {
    return name.empty();
}

void PathName::clear() {
    name.clear();
    path.clear();
}

std::size_t PathName::hash() const {
    std::size_t seed = 0;
    boost::hash_combine(seed, name);
    for (const auto& element : path) boost::hash_combine(seed, element);
    return seed;
}

void PathName::setNamespace(const std::string& namespaceName) {
    // Replaced as plain text: "$" and "\" in a namespace are characters, not format codes.
    const std::string replacement = namespaceName.empty() ? std::string() : namespaceName + ":";
    applyNamespace(name, replacement);
    for (auto& element : path) applyNamespace(element, replacement);
}

std::string PathName::getNamespace() const {
    return name.substr(0, prefixLength(name));
}

bool PathName::operator==(const PathName& other) const {
    return name == other.name && path == other.path;
}

bool PathName::operator<(const PathName& other) const {
    const auto mine = fullPath();
    const auto theirs = other.fullPath();
    return std::lexicographical_compare(mine.begin(), mine.end(), theirs.begin(), theirs.end());
}

}  // namespace domain::scene::model
