#pragma once

#include <filesystem>

namespace utils {

// The file name of the next version of a scene file: "scene.zelk" gives "scene_001.zelk",
// "scene_004.zelk" gives "scene_005.zelk", "scene_abc.zelk" gives "scene_abc_001.zelk".
// Takes the bare file name; never fails.
std::filesystem::path generateNextVersionFileName(std::filesystem::path fileName);

}  // namespace utils
