#include "domain/scene/entity3d/processor.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <cxxabi.h>
#include <fmt/format.h>

namespace domain::scene::entity3d {

void Processor::throwDuplicate(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    throw std::runtime_error(
        fmt::format("interface {} already exists", status == 0 && name ? name.get() : type.name()));
}

}  // namespace domain::scene::entity3d
