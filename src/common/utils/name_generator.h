#pragma once

#include <string>
#include <vector>

namespace utils {

// Unique names with a numeric suffix (new layers and folders, imported objects).
class NameGenerator {
public:
    // The base followed by the smallest number not yet taken by an existing name made of
    // the base and a number ("Joint" with Joint0, Joint1 and Joint3 gives "Joint2").
    static std::string generate(const std::string& base, const std::vector<std::string>& existingNames);
};

}  // namespace utils
