#include "domain/scene/collision/decomposition/refuse.h"

#include "common/zvk_exception.h"

namespace domain::scene::collision::decomposition {

void refuse(const std::string& message) {
    throw common::ZvkException(message);
}

}  // namespace domain::scene::collision::decomposition
