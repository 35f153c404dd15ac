#include "common/utils/name_generator.h"

#include <charconv>
#include <set>

#include <fmt/format.h>

namespace utils {

std::string NameGenerator::generate(const std::string& base, const std::vector<std::string>& existingNames) {
    std::set<int> taken;
    for (const auto& name : existingNames) {
        if (name.size() < base.size() || name.compare(0, base.size(), base) != 0) continue;
        int number = 0;
        const char* first = name.data() + base.size();
        const auto [end, error] = std::from_chars(first, name.data() + name.size(), number);
        if (error == std::errc()) taken.insert(number);
    }
    // Wider than the numbers read, so stepping past the largest int cannot overflow.
    long long candidate = 0;
    for (const int number : taken) {
        if (candidate < number) break;
        ++candidate;
    }
    return fmt::format("{}{}", base, candidate);
}

}  // namespace utils
