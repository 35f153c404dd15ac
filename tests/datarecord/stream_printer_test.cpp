#include "dto/stream_printer.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dto/dto.h"
#include "support/run_command.h"

namespace dto {
namespace {

std::string printed(const Dto& record) {
    std::ostringstream out;
    StreamPrinter printer(out);
    record.print(&printer);
    return out.str();
}

TEST(StreamPrinterTest, NestedExample) {
    Dto record;
    record.setValue("name", "box");
    record.setValue("size", Dto::makeArray({Dto::makeValue(1), Dto::makeValue(2.5)}));
    Dto flags;
    flags.setValue("on", true);
    record.setValue("flags", std::move(flags));

    EXPECT_EQ(printed(record),
              "{\n"
              "\tname : box\n"
              "\tsize : [\n"
              "\t\t1\n"
              "\t\t2.5\n"
              "\t]\n"
              "\tflags : {\n"
              "\t\ton : 1\n"
              "\t}\n"
              "}\n");
}

TEST(StreamPrinterTest, SmallRecordsTable) {
    struct Case {
        const char* name;
        Dto record;
        std::string text;
    };
    const std::vector<Dto> pair = {Dto::makeArray({Dto::makeValue(1)}), Dto::makeArray({})};
    Case cases[] = {
        {"empty object", Dto(), "{\n}\n"},
        {"empty array", Dto::makeArray({}), "[\n]\n"},
        {"int scalar", Dto::makeValue(3), "3\n"},
        {"text scalar, raw", Dto::makeValue("a \"b\" : c"), "a \"b\" : c\n"},
        {"double scalar", Dto::makeValue(1234567.0), "1.23457e+06\n"},
        {"array of arrays", Dto::makeArray(pair), "[\n\t[\n\t\t1\n\t]\n\t[\n\t]\n]\n"},
        {"empty key",
         [] {
             Dto d;
             d.setValue("", false);
             return d;
         }(),
         "{\n\t : 0\n}\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printed(c.record), c.text) << c.name;
    }
}

TEST(StreamPrinterTest, SecondRecordStartsAtColumnZero) {
    Dto first;
    first.setValue("a", Dto::makeArray({Dto::makeValue(1)}));
    std::ostringstream out;
    StreamPrinter printer(out);
    first.print(&printer);
    Dto::makeValue(2).print(&printer);
    Dto().print(&printer);
    EXPECT_EQ(out.str(), "{\n\ta : [\n\t\t1\n\t]\n}\n2\n{\n}\n");
}

TEST(StreamPrinterTest, FreshPrinterWritesAScalarWithoutIndentation) {
    std::ostringstream out;
    StreamPrinter printer(out);
    printer.printValue(Variant("x"));
    EXPECT_EQ(out.str(), "x\n");
}

// The numbers of a dump must read as C's "%g" writes them; Python's own formatter is the reference.
TEST(StreamPrinterTest, NumbersMatchPythonsGeneralFormat) {
    const std::string script =
        "import random\n"
        "random.seed(7)\n"
        "vals = [0.0, -0.0, 0.1, 1e-5, 1e-4, 123456.0, 999999.5, 1e16, 2.0**-1074, 1.7976931348623157e308, "
        "float('inf'), float('-inf'), float('nan')]\n"
        "vals += [random.uniform(-1, 1) * 10.0 ** random.randint(-12, 12) for _ in range(300)]\n"
        "for v in vals: print(repr(v), '%g' % v)\n";
    const std::string command = std::string(VK_PYTHON) + " -c \"" + script + "\"";
    const auto run = vk_test::runCommand(command);
    ASSERT_EQ(run.status, 0) << run.output;
    int checked = 0;
    for (const auto& line : run.lines()) {
        std::istringstream fields(line);
        std::string exact;
        std::string expected;
        fields >> exact >> expected;
        const double value = std::strtod(exact.c_str(), nullptr);
        std::ostringstream out;
        StreamPrinter printer(out);
        Dto::makeValue(value).print(&printer);
        EXPECT_EQ(out.str(), expected + "\n") << exact;
        ++checked;
    }
    EXPECT_EQ(checked, 313);
}

}  // namespace
}  // namespace dto
