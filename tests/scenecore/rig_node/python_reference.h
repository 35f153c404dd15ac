#pragma once

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace rig_node_test {

// Runs script with Debian's Python (NumPy, SciPy) on a file holding input, and returns what
// it prints; empty when Python could not run.
inline std::string run_python(const std::string& script, const std::string& input) {
    const std::string tag = std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}());
    const std::string script_path = ::testing::TempDir() + "vk_rig_ref_" + tag + ".py";
    const std::string input_path = ::testing::TempDir() + "vk_rig_ref_" + tag + ".txt";
    {
        std::FILE* s = std::fopen(script_path.c_str(), "w");
        if (!s) return {};
        std::fputs(script.c_str(), s);
        std::fclose(s);
        std::FILE* i = std::fopen(input_path.c_str(), "w");
        if (!i) return {};
        std::fputs(input.c_str(), i);
        std::fclose(i);
    }
    const std::string command = std::string(VK_PYTHON) + " " + script_path + " " + input_path;
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (pipe) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    }
    std::remove(script_path.c_str());
    std::remove(input_path.c_str());
    return output;
}

}  // namespace rig_node_test
