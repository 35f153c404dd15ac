#pragma once

#include <vector>

namespace domain::scene::model {

// The first number missing from numbers (ascending, from 0): the next free cluster number.
int findIndex(const std::vector<int>& numbers);

}  // namespace domain::scene::model
