#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace vk_test {

// A file in the temporary folder, removed when this goes.
class TempFile {
public:
    // Writes text into a fresh file whose name ends in suffix.
    TempFile(const std::string& text, const std::string& suffix) {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("vk_descriptions_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + suffix);
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~TempFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs script with Debian's Python, the file holding input as its one argument; the
// lines it prints. A failing script fails the test.
inline std::vector<std::string> runPython(const std::string& script, const std::string& input) {
    const TempFile scriptFile(script, ".py");
    const TempFile inputFile(input, ".txt");
    const std::string command =
        std::string(VK_PYTHON) + " " + scriptFile.path().string() + " " + inputFile.path().string();
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return lines;
    }
    std::string current;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        current += buffer;
        if (current.back() == '\n') {
            current.pop_back();
            lines.push_back(current);
            current.clear();
        }
    }
    if (!current.empty()) lines.push_back(current);
    EXPECT_EQ(pclose(pipe), 0) << "Python failed: " << command;
    return lines;
}

}  // namespace vk_test
