#include "configuration/log_configuration.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <easylogging++.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "logger/scoped_logger.h"

namespace fs = std::filesystem;

namespace {

class LogConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vk_logsetup_" + std::to_string(::getpid()) + "_" +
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
           "   MAX_LOG_FILE_SIZE = " +
           std::to_string(maxSize) +
           "\n"
           "   LOG_FLUSH_THRESHOLD = 100\n"
           "* INFO:\n"
           "   FORMAT = \"%msg\"\n";
}

std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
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

TEST_F(LogConfigurationTest, ReconfiguringReplacesTheEarlierConfiguration) {
    // Settings of the first configuration that the second leaves out must not survive.
    configuration::configureDefaultLogFromText(
        "* GLOBAL:\n   TO_FILE = false\n   TO_STANDARD_OUTPUT = false\n"
        "* ERROR:\n   FORMAT = \"first %msg\"\n",
        (dir / "first.log").string());
    const auto file = dir / "second.log";
    configuration::configureDefaultLogFromText(
        "* GLOBAL:\n   FORMAT = \"%level %msg\"\n   TO_STANDARD_OUTPUT = false\n", file.string());
    VK_LOG(Error) << "bad";
    EXPECT_EQ(firstLine(file), "ERROR bad");
}

TEST_F(LogConfigurationTest, FileNamesInTheTextAreOverriddenAtEveryLevelIncludingGlobal) {
    // A regular file where a folder would have to be makes a path nobody can write, root included.
    std::ofstream(dir / "plain") << "x";
    const std::vector<fs::path> named = {dir / "elsewhere" / "deeper" / "other.log", dir / "plain" / "unwritable.log"};
    for (const auto& path : named) {
        const auto file = dir / ("given_" + path.parent_path().filename().string() + ".log");
        configuration::configureDefaultLogFromText(
            "* GLOBAL:\n   FORMAT = \"%msg\"\n   TO_STANDARD_OUTPUT = false\n   FILENAME = \"" + path.string() +
                "\"\n* INFO:\n   FILENAME = \"" + path.string() + "\"\n",
            file.string());
        VK_LOG(Info) << "kept";
        EXPECT_EQ(firstLine(file), "kept") << path;
        EXPECT_FALSE(fs::exists(dir / "elsewhere")) << path;
    }
}

struct DateTimeCase {
    std::string settings;  // lines of the "* GLOBAL:" section, and any further sections
    bool accepted;
};

TEST_F(LogConfigurationTest, DateTimeFormatsThatCanFillTheBackEndBufferAreRefused) {
    const std::string x29(29, 'x');
    const std::string x30(30, 'x');
    const std::vector<DateTimeCase> cases = {
        {"FORMAT = \"%datetime %msg\"", true},  // the back end's default format, 26 at most
        {"FORMAT = \"%datetime{" + x29 + "} %msg\"", true},
        {"FORMAT = \"%datetime{" + x30 + "} %msg\"", false},
        {"FORMAT = \"%datetime{%A, %d %B %Y} %msg\"", true},                // 9+2+2+1+9+1+4 = 28
        {"FORMAT = \"%datetime{%A, %d %B %Y %F} %msg\"", false},            // 31
        {"FORMAT = \"%datetime{%Y-%M-%d %H:%m:%s,%g %F ab} %msg\"", true},  // 29 with 3 sub-second digits
        {"SUBSECOND_PRECISION = 6\n FORMAT = \"%datetime{%Y-%M-%d %H:%m:%s,%g %F ab} %msg\"", false},  // 32
        {"FORMAT = \"%%datetime{" + x30 + x30 + "} %msg\"", true},                        // escaped: plain text
        {"FORMAT = \"%msg\"\n* DEBUG:\n FORMAT = \"%datetime{%A %A %A} %msg\"", true},    // 29
        {"FORMAT = \"%msg\"\n* DEBUG:\n FORMAT = \"%datetime{%A %A %A!} %msg\"", false},  // 30
        {"FORMAT = \"%datetime{%q%q%q%q%q%q%q%q%q%q%q%q%q%q%q%q%%} %msg\"", true},        // unknown ones write nothing
    };
    const auto baseline = dir / "baseline.log";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        configuration::configureDefaultLogFromText(
            "* GLOBAL:\n FORMAT = \"before %msg\"\n TO_STANDARD_OUTPUT = false\n", baseline.string());
        const auto file = dir / ("case" + std::to_string(i) + ".log");
        const std::string text = "* GLOBAL:\n TO_STANDARD_OUTPUT = false\n " + c.settings + "\n";
        if (c.accepted) {
            EXPECT_NO_THROW(configuration::configureDefaultLogFromText(text, file.string())) << c.settings;
            VK_LOG(Debug) << "written";
            EXPECT_THAT(firstLine(file), ::testing::EndsWith("written")) << c.settings;
        } else {
            try {
                configuration::configureDefaultLogFromText(text, file.string());
                ADD_FAILURE() << "accepted: " << c.settings;
            } catch (const std::invalid_argument& error) {
                EXPECT_THAT(error.what(), ::testing::StartsWith("Log configuration refused: the date-time format"));
            }
            // The logger goes on as it was.
            VK_LOG(Info) << "still";
            EXPECT_FALSE(fs::exists(file)) << c.settings;
        }
    }
    std::ifstream in(baseline);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    EXPECT_EQ(last, "before still");
}

TEST_F(LogConfigurationTest, DateTimeFormatsInTheLogFilePathThatCanFillTheBackEndBufferAreRefused) {
    const std::string x30(30, 'x');
    const std::string text = "* GLOBAL:\n FORMAT = \"%msg\"\n TO_STANDARD_OUTPUT = false\n";
    EXPECT_NO_THROW(configuration::configureDefaultLogFromText(text, (dir / "log_%datetime{%Y}.log").string()));
    EXPECT_NO_THROW(configuration::configureDefaultLogFromText(text, (dir / "log_%datetime.log").string()));
    EXPECT_THROW(configuration::configureDefaultLogFromText(text, (dir / ("log_%datetime{" + x30 + "}.log")).string()),
                 std::invalid_argument);
    // The back end's search past an escaped specifier runs off the end of the text.
    EXPECT_THROW(configuration::configureDefaultLogFromText(text, (dir / "log_%%datetime.log").string()),
                 std::invalid_argument);
}

TEST_F(LogConfigurationTest, ConfigurationFileWithAnOverlongDateTimeIsRefused) {
    const auto config = dir / "long.conf";
    std::ofstream(config) << "* GLOBAL:\n   FORMAT = \"%datetime{%A %B %A %B} %msg\"\n";
    EXPECT_THROW(configuration::configureDefaultLog(config.string(), (dir / "long.log").string()),
                 std::invalid_argument);
    EXPECT_FALSE(fs::exists(dir / "long.log"));
}

}  // namespace
