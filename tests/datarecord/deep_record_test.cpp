// Records far deeper than any stack could follow level by level.
#include <algorithm>
#include <cstddef>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dto/dto.h"
#include "dto/i_dto.h"
#include "dto/i_printer.h"
#include "dto/nesting_limit.h"
#include "dto/stream_printer.h"
#include "recording_printer.h"

namespace dto {
namespace {

// A chain of `depth` containers, alternating arrays (even levels) and objects holding the key
// "k", around the int 7.
Dto chain(std::size_t depth) {
    Dto record = Dto::makeValue(7);
    for (std::size_t level = depth; level-- > 0;) {
        if (level % 2 == 0) {
            std::vector<Dto> children;
            children.push_back(std::move(record));
            record = Dto::makeArray(std::move(children));
        } else {
            Dto object;
            object.setValue("k", std::move(record));
            record = std::move(object);
        }
    }
    return record;
}

// The number of containers above the innermost scalar, followed without recursion; -1 when the
// record is not such a chain or the scalar is not 7.
long chainDepth(const Dto& record) {
    long depth = 0;
    const Dto* at = &record;
    while (at->dto() != nullptr) {
        at = depth % 2 == 0 ? &at->values().at(0) : &at->value("k");
        ++depth;
    }
    return at->value().toType<int>() == 7 ? depth : -1;
}

// Counts events and checks they come in the order a chain prints.
class ChainPrinter : public IPrinter {
public:
    void openObject() override { opened(true); }
    void closeObject() override { closed(true); }
    void openArray() override { opened(false); }
    void closeArray() override { closed(false); }
    void printKey(const std::string& key) override { keysInOrder = keysInOrder && key == "k" && open.back(); }
    void printValue(const Variant& value) override { valueAtDepth = value.toType<int>() == 7 ? open.size() : 0; }

    std::vector<bool> open;  // kinds still open, true for objects
    std::size_t deepest = 0;
    std::size_t valueAtDepth = 0;
    bool keysInOrder = true;
    bool closesMatch = true;

private:
    void opened(bool object) {
        open.push_back(object);
        deepest = std::max(deepest, open.size());
    }
    void closed(bool object) {
        closesMatch = closesMatch && !open.empty() && open.back() == object;
        if (!open.empty()) open.pop_back();
    }
};

TEST(DeepRecordTest, CopyOfAHundredThousandLevelsDoesNotRecursePerLevel) {
    const Dto original = chain(100000);
    const Dto copy = original;
    EXPECT_EQ(chainDepth(copy), 100000);
    EXPECT_EQ(chainDepth(original), 100000);
    EXPECT_NE(copy.dto(), original.dto());
    // Through the node's own copy as well.
    const Dto viaNode(original.dto()->copy());
    EXPECT_EQ(chainDepth(viaNode), 100000);
}

TEST(DeepRecordTest, DestructionOfAMillionLevelsDoesNotRecursePerLevel) {
    {
        Dto record = chain(1000000);
        ASSERT_EQ(chainDepth(record), 1000000);
    }
    // Replacing a deep child destroys the old one too.
    Dto holder;
    holder.setValue("deep", chain(1000000));
    holder.setValue("deep", Dto::makeValue(1));
    EXPECT_EQ(holder.value<int>("deep"), 1);
}

TEST(DeepRecordTest, PrintingAMillionLevelsDoesNotRecursePerLevel) {
    const Dto record = chain(1000000);
    ChainPrinter printer;
    record.print(&printer);
    EXPECT_EQ(printer.deepest, 1000000u);
    EXPECT_EQ(printer.valueAtDepth, 1000000u);
    EXPECT_TRUE(printer.open.empty());
    EXPECT_TRUE(printer.keysInOrder);
    EXPECT_TRUE(printer.closesMatch);
    // The node's own print takes the same walk.
    ChainPrinter nodePrinter;
    record.dto()->print(&nodePrinter);
    EXPECT_EQ(nodePrinter.deepest, 1000000u);
    EXPECT_TRUE(nodePrinter.open.empty());
}

TEST(DeepRecordTest, CopiesOfMixedTreesPrintAsTheOriginal) {
    // Wide and deep at once, with keys whose order differs from any hash order.
    Dto root;
    for (int i = 0; i < 50; ++i) {
        Dto branch = chain(static_cast<std::size_t>(i * 7 % 40));
        Dto object;
        object.setValue("z" + std::to_string(i), std::move(branch));
        object.setValue("a", i);
        object.setValue("m", std::string("text ") + std::to_string(i));
        root.setValue(std::to_string(1000 - i), std::move(object));
    }
    const Dto copy = root;
    EXPECT_EQ(test::eventsOf(copy), test::eventsOf(root));
    std::ostringstream fromCopy, fromRoot;
    StreamPrinter copyPrinter(fromCopy), rootPrinter(fromRoot);
    copy.print(&copyPrinter);
    root.print(&rootPrinter);
    EXPECT_EQ(fromCopy.str(), fromRoot.str());
}

TEST(DeepRecordTest, ReadersRefuseNestingBeyondTheLimit) {
    EXPECT_EQ(kMaxNestingDepth, 512u);
    EXPECT_NO_THROW(checkNestingDepth(0, "scene.json"));
    EXPECT_NO_THROW(checkNestingDepth(512, "scene.json"));
    try {
        checkNestingDepth(513, "scene.json");
        ADD_FAILURE() << "513 levels accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "scene.json: objects and arrays nested deeper than 512 levels");
    }
}

}  // namespace
}  // namespace dto
