#include "configuration/log_configuration.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <easylogging++.h>
#include <gtest/gtest.h>

#include "logger/scoped_logger.h"

namespace fs = std::filesystem;

namespace {

class LogConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vk_logsetup_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        logging::ScopedLogger::stackTraceEnabled = false;
    }
    void TearDown() override {
        el::Configurations quiet;
        quiet.setToDefault();
        quiet.setGlobally(el::ConfigurationType::ToFile, "false");
        el::Loggers::reconfigureLogger("default", quiet);
        fs::remove_all(dir);
        logging::ScopedLogger::stackTraceEnabled = true;
    }

    std::vector<fs::path> rolledFiles(const std::string& pattern) const {
        std::vector<fs::path> found;
        const std::regex re(pattern);
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (std::regex_match(entry.path().filename().string(), re)) found.push_back(entry.path());
        }
        return found;
    }

    fs::path dir;
};

std::string configText(std::size_t maxSize) {
    return "* GLOBAL:\n"
           "   FORMAT = \"%level %msg\"\n"
           "   ENABLED = true\n"
           "   TO_FILE = true\n"
           "   TO_STANDARD_OUTPUT = false\n"
           "   MAX_LOG_FILE_SIZE = " + std::to_string(maxSize) + "\n"
           "   LOG_FLUSH_THRESHOLD = 100\n"
           "* INFO:\n"
           "   FORMAT = \"%msg\"\n";
}

TEST(RolledLogFileName, UsesUtcDateAndKeepsExtension) {
    constexpr long long kDecember16At060831Utc = 1797401311;
    EXPECT_EQ(configuration::rolledLogFileName("/logs/vorthane_log.log", kDecember16At060831Utc),
              fs::path("/logs/vorthane_log_2026-12-16_06-08-31.log"));
    EXPECT_EQ(configuration::rolledLogFileName("/logs/plain", kDecember16At060831Utc),
              fs::path("/logs/plain_2026-12-16_06-08-31"));
}

TEST_F(LogConfigurationTest, WritesEveryLevelToTheGivenFileWithItsFormat) {
    const auto file = dir / "vorthane_log.log";
    configuration::configureDefaultLogFromText(configText(10000000), file.string());
    VK_LOG(Info) << "hello";
    VK_LOG(Warning) << "careful";
    std::ifstream in(file);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "hello");
    EXPECT_EQ(second, "WARNING careful");
}

TEST_F(LogConfigurationTest, FullFileRollsOverToTimeStampedNamesAndLoggingGoesOn) {
    const auto file = dir / "vorthane_log.log";
    configuration::configureDefaultLogFromText(configText(300), file.string());
    const std::string line(50, 'x');
    for (int i = 0; i < 40; ++i) VK_LOG(Info) << line << i;

    const auto rolled = rolledFiles(R"(vorthane_log_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(_\d+)?\.log)");
    // 40 lines of ~53 bytes with a 300-byte limit: several roll-overs, none of them lost
    // even when they fall within the same second.
    EXPECT_GE(rolled.size(), 5u);
    std::size_t total = fs::file_size(file);
    for (const auto& path : rolled) total += fs::file_size(path);
    EXPECT_EQ(total, 40 * (line.size() + 1) + (10 * 1 + 30 * 2));
    EXPECT_LT(fs::file_size(file), 300u + line.size() + 3);
}

TEST_F(LogConfigurationTest, ConfigurationFileFillsMissingSettingsWithDefaults) {
    const auto config = dir / "log.conf";
    std::ofstream(config) << "* GLOBAL:\n   FORMAT = \"[%level] %msg\"\n   TO_STANDARD_OUTPUT = false\n";
    const auto file = dir / "from_file.log";
    configuration::configureDefaultLog(config.string(), file.string());
    VK_LOG(Error) << "bad";
    std::ifstream in(file);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "[ERROR] bad");
}

TEST_F(LogConfigurationTest, FailedMoveAsideDoesNotBreakLogging) {
    const auto file = dir / "gone.log";
    configuration::configureDefaultLogFromText(configText(100), file.string());
    VK_LOG(Info) << "first";
    fs::remove(file);  // the roll-over's rename now has nothing to move
    for (int i = 0; i < 10; ++i) VK_LOG(Info) << std::string(40, 'y');
    VK_LOG(Info) << "last";
    std::ifstream in(file);
    std::string line, lastLine;
    while (std::getline(in, line)) lastLine = line;
    EXPECT_EQ(lastLine, "last");
}

}  // namespace
