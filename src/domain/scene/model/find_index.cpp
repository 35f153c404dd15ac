#include "domain/scene/model/find_index.h"

namespace domain::scene::model {

int findIndex(const std::vector<int>& numbers) {
    if (numbers.empty() || numbers.front() != 0) {
        return 0;
    }
    const auto count = static_cast<int>(numbers.size());
    if (numbers.back() + 1 == count) {
        return count;
    }
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        if (numbers[i] != numbers[i - 1] + 1) {
            return numbers[i - 1] + 1;
        }
    }
    return count;
}

}  // namespace domain::scene::model
