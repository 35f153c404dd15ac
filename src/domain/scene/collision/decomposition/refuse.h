#pragma once

#include <string>

namespace domain::scene::collision::decomposition {

// Throws common::ZvkException for input the decomposition refuses.
[[noreturn]] void refuse(const std::string& message);

}  // namespace domain::scene::collision::decomposition
