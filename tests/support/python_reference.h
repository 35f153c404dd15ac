#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/run_command.h"

namespace vk_test {

// Runs a Python script with Debian's interpreter (numpy, scipy): the script reads whitespace
// separated numbers from the file named by sys.argv[1] and prints numbers to standard output.
inline std::vector<double> runPython(const std::string& script, const std::vector<double>& input) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string stem =
        "vk_pyref_" + std::to_string(::getpid()) + "_" + std::to_string(reinterpret_cast<std::uintptr_t>(&input));
    const auto scriptPath = dir / (stem + ".py");
    const auto inputPath = dir / (stem + ".txt");
    {
        std::ofstream(scriptPath) << script;
        std::ofstream in(inputPath);
        in.precision(17);
        for (double v : input) in << v << '\n';
    }
    const std::string command = std::string(VK_PYTHON) + " " + scriptPath.string() + " " + inputPath.string();
    const auto run = runCommand(command);
    std::filesystem::remove(scriptPath);
    std::filesystem::remove(inputPath);
    if (run.status != 0) throw std::runtime_error("python reference failed: " + run.output);
    const std::string& output = run.output;
    std::vector<double> result;
    std::istringstream parse(output);
    for (double v; parse >> v;) result.push_back(v);
    return result;
}

}  // namespace vk_test
