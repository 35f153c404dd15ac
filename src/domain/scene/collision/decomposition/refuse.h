#pragma once

#include <string>

namespace domain::scene::collision::decomposition {

// Throws the domain's exception for input the decomposition refuses.
[[noreturn]] void refuse(const std::string& message);

} // namespace domain::scene::collision::decomposition
