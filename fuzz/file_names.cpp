// File-name helpers: the next version of a scene file's name, free names with a number, and
// paths from UTF-8 text. The input's first line is the file name and the name base, the
// other lines the names already taken. None of them documents a failure.

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "common/utils/filesystem_utils.h"
#include "common/utils/name_generator.h"
#include "common/utils/next_version_file_name.h"
#include "fuzz_target.h"
#include "logger/scoped_logger.h"

namespace {

// The helper takes a bare file name: a folder, or a name with one, is outside its promise.
void nextVersion(const std::string& name) {
    if (name.find('/') != std::string::npos || name == "." || name == "..") return;
    const auto path = utils::filesystem::createUnicodePath(name);
    if (utils::filesystem::toUtf8String(path) != name) vk_fuzz::finding("path text changed: \"" + name + "\"");
    const auto next = utils::generateNextVersionFileName(path);
    if (next == path) vk_fuzz::finding("the next version of \"" + name + "\" is the same name");
    if (next.extension() != path.extension()) {
        vk_fuzz::finding("the next version of \"" + name + "\" changed the extension: " + next.string());
    }
}

void freeName(const std::string& base, const std::vector<std::string>& taken) {
    const std::string name = utils::NameGenerator::generate(base, taken);
    if (name.compare(0, base.size(), base) != 0 ||
        name.find_first_not_of("0123456789", base.size()) != std::string::npos || name.size() == base.size()) {
        vk_fuzz::finding("the free name for \"" + base + "\" is not the base and a number: \"" + name + "\"");
    }
    if (std::find(taken.begin(), taken.end(), name) != taken.end()) {
        vk_fuzz::finding("the free name \"" + name + "\" is taken");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    logging::ScopedLogger::enabled = false;
    std::istringstream lines(vk_fuzz::text(data, size));
    std::string first;
    std::getline(lines, first);
    std::vector<std::string> taken;
    for (std::string line; std::getline(lines, line);) taken.push_back(line);
    nextVersion(first);
    freeName(first, taken);
    return 0;
}
