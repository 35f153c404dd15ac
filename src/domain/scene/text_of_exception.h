#pragma once

#include <exception>
#include <string>

namespace domain::scene {

namespace model {
class Topology;
}

// A text for the user of a failed rig update or interpolation: the dense numbers of the
// evaluation errors are resolved against topology into object, data and rig-graph names.
// Any other std::exception gives its what(); a null pointer or another type "unknown error".
// Never throws for exceptions of the std::exception family.
std::string textOfException(std::exception_ptr exception, const model::Topology& topology);

}  // namespace domain::scene
