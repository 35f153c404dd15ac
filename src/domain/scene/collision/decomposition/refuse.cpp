#include "domain/scene/collision/decomposition/refuse.h"

#include <stdexcept>

namespace domain::scene::collision::decomposition {

void refuse(const std::string& message) {
    throw std::invalid_argument(message);
}

} // namespace domain::scene::collision::decomposition
