#include "dto/dto.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dto/array.h"
#include "dto/object.h"
#include "dto/value.h"
#include "recording_printer.h"

namespace dto {
namespace {

using test::eventsOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The text of the std::runtime_error thrown by the call, or nothing when it succeeds.
std::optional<std::string> errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::runtime_error& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

Dto scalar(Variant value) {
    return Dto::makeValue(std::move(value));
}

TEST(DtoTest, DefaultIsAnEmptyObject) {
    const Dto record;
    ASSERT_NE(record.dto(), nullptr);
    EXPECT_NE(dynamic_cast<const Object*>(record.dto()), nullptr);
    EXPECT_FALSE(record.hasKey("any"));
    EXPECT_FALSE(record.hasKey(""));
    EXPECT_THAT(eventsOf(record), ElementsAre("{", "}"));
    EXPECT_NE(dynamic_cast<const Object*>(Dto::makeObject().dto()), nullptr);
}

TEST(DtoTest, ScalarRecordHasNoNode) {
    const Dto record = scalar(3);
    EXPECT_EQ(record.dto(), nullptr);
    EXPECT_EQ(record.value(), Variant(3));
    EXPECT_THAT(eventsOf(record), ElementsAre("value:3"));

    const Dto fromNullNode(std::unique_ptr<IDto>{});
    EXPECT_EQ(fromNullNode.dto(), nullptr);
    EXPECT_EQ(fromNullNode.value(), Variant(false));
}

TEST(DtoTest, KeysKeepTheOrderOfFirstSetting) {
    Dto record;
    record.setValue("c", scalar(1));
    record.setValue("a", scalar(2));
    record.setValue("b", scalar(3));
    record.setValue("a", scalar("new"));
    EXPECT_THAT(eventsOf(record), ElementsAre("{", "key:c", "value:1", "key:a", "value:new", "key:b", "value:3", "}"));
    EXPECT_THAT(dynamic_cast<const Object*>(record.dto())->keys(), ElementsAre("c", "a", "b"));
}

TEST(DtoTest, ManyKeysKeepInsertionOrder) {
    // Enough keys for the hash map to rehash several times.
    Dto record;
    std::vector<std::string> expected;
    for (int i = 0; i < 500; ++i) {
        const std::string key = "k" + std::to_string((i * 7919) % 1000);
        record.setValue(key, scalar(i));
        expected.push_back(key);
    }
    EXPECT_EQ(dynamic_cast<const Object*>(record.dto())->keys(), expected);
    EXPECT_EQ(record.value("k0").value(), Variant(0));
}

TEST(DtoTest, TakeValueRemovesOneKeyAndKeepsTheOrder) {
    Dto record;
    record.setValue("c", scalar(1));
    record.setValue("a", scalar(2));
    record.setValue("b", scalar(3));

    const Dto taken = record.takeValue("a");
    EXPECT_EQ(taken.value(), Variant(2));
    EXPECT_FALSE(record.hasKey("a"));
    EXPECT_THAT(eventsOf(record), ElementsAre("{", "key:c", "value:1", "key:b", "value:3", "}"));

    EXPECT_EQ(errorOf([&] { record.takeValue("a"); }), "Object does not have key a");
    EXPECT_THAT(eventsOf(record), ElementsAre("{", "key:c", "value:1", "key:b", "value:3", "}"));

    // A key set again after being taken goes to the end.
    record.setValue("a", scalar(4));
    EXPECT_THAT(dynamic_cast<const Object*>(record.dto())->keys(), ElementsAre("c", "b", "a"));
}

TEST(DtoTest, TakeValueMovesTheSubtreeOut) {
    Dto record;
    Dto child;
    child.setValue("x", scalar(1.5));
    record.setValue("child", std::move(child));
    const IDto* node = record.value("child").dto();

    const Dto taken = record.takeValue("child");
    EXPECT_EQ(taken.dto(), node);
    EXPECT_EQ(taken.value("x").value(), Variant(1.5));
}

TEST(DtoTest, MissingKeyThrowsAndChangesNothing) {
    Dto record;
    record.setValue("present", scalar(1));
    const Dto& constant = record;
    EXPECT_EQ(errorOf([&] { constant.value("missing"); }), "Object does not have key missing");
    EXPECT_EQ(errorOf([&] { record.value("missing"); }), "Object does not have key missing");
    EXPECT_EQ(errorOf([&] { record.takeValue(""); }), "Object does not have key ");
    EXPECT_FALSE(record.hasKey("missing"));
    EXPECT_THAT(eventsOf(record), ElementsAre("{", "key:present", "value:1", "}"));
}

TEST(DtoTest, MutableChildIsEditedInPlace) {
    Dto record;
    record.setValue("inner", Dto());
    record.value("inner").setValue("x", scalar(1));
    record.setValue("list", Dto::makeArray({}));
    record.value("list").values().push_back(scalar(2));
    EXPECT_THAT(eventsOf(record),
                ElementsAre("{", "key:inner", "{", "key:x", "value:1", "}", "key:list", "[", "value:2", "]", "}"));
}

// The record kinds of the wrong-kind table.
enum class Kind { Scalar, Object, Array, ValueNode };

Dto makeKind(Kind kind) {
    switch (kind) {
        case Kind::Scalar:
            return scalar(3);
        case Kind::Object: {
            Dto record;
            record.setValue("k", scalar(1));
            return record;
        }
        case Kind::Array:
            return Dto::makeArray({scalar(1)});
        case Kind::ValueNode:
            return Dto(std::make_unique<Value>(Variant(3)));
    }
    return {};
}

struct Operation {
    const char* name;
    std::function<void(Dto&)> call;
};

const std::vector<Operation>& operations() {
    static const std::vector<Operation> list = {
        {"value()", [](Dto& d) { std::as_const(d).value(); }},
        {"values() const", [](Dto& d) { std::as_const(d).values(); }},
        {"values()", [](Dto& d) { d.values(); }},
        {"hasKey", [](Dto& d) { std::as_const(d).hasKey("k"); }},
        {"value(key) const", [](Dto& d) { std::as_const(d).value("k"); }},
        {"value(key)", [](Dto& d) { d.value("k"); }},
        {"setValue", [](Dto& d) { d.setValue("k", Dto::makeValue(2)); }},
        {"takeValue", [](Dto& d) { d.takeValue("k"); }},
        {"takeValues", [](Dto& d) { d.takeValues(); }},
    };
    return list;
}

// Expected text per operation, in the order of operations(); "" means the call succeeds.
struct KindCase {
    Kind kind;
    std::vector<std::string> errors;
};

TEST(DtoTest, WrongKindOperationsThrowFixedTexts) {
    const std::vector<KindCase> cases = {
        {Kind::Scalar,
         {"", "Invalid dto in method Dto::values", "Invalid dto in method Dto::values",
          "Invalid dto in method Dto::hasKey", "Invalid dto in method Dto::value", "Invalid dto in method Dto::value",
          "Invalid dto in method Dto::setValue", "Invalid dto in method Dto::takeValue",
          "Invalid dto in method Dto::takeValues"}},
        {Kind::Object,
         {"Object::value() is invalid operation for Object dto", "Object::values() is invalid operation for Object dto",
          "IDto::values() is valid only for Array dto", "", "", "", "", "",
          "IDto::takeValues() is valid only for Array dto"}},
        {Kind::Array,
         {"Array::value() is invalid operation for Array dto", "", "", "",
          "Array::value(key) is invalid operation for Array dto", "IDto::value(key) is valid only for Object dto",
          "Array::setValue(key, value) is invalid operation for Array dto",
          "IDto::takeValue() is valid only for Object dto", ""}},
        {Kind::ValueNode,
         {"", "Value::values() is invalid operation for Value dto", "IDto::values() is valid only for Array dto", "",
          "Value::value(key) is invalid operation for Value dto", "IDto::value(key) is valid only for Object dto",
          "Value::setValue(key, value) is invalid operation for Value dto",
          "IDto::takeValue() is valid only for Object dto", "IDto::takeValues() is valid only for Array dto"}},
    };
    for (const KindCase& c : cases) {
        ASSERT_EQ(c.errors.size(), operations().size());
        for (std::size_t i = 0; i < c.errors.size(); ++i) {
            Dto record = makeKind(c.kind);
            const std::vector<std::string> before = eventsOf(record);
            const std::optional<std::string> error = errorOf([&] { operations()[i].call(record); });
            const std::string where = "kind " + std::to_string(static_cast<int>(c.kind)) + ", " + operations()[i].name;
            if (c.errors[i].empty()) {
                EXPECT_EQ(error, std::nullopt) << where;
            } else {
                EXPECT_EQ(error, c.errors[i]) << where;
                EXPECT_EQ(eventsOf(record), before) << where << ": a failed call changed the record";
            }
        }
    }
}

TEST(DtoTest, HasKeyIsFalseForArraysAndValueNodes) {
    EXPECT_FALSE(makeKind(Kind::Array).hasKey("k"));
    EXPECT_FALSE(makeKind(Kind::ValueNode).hasKey("k"));
}

TEST(DtoTest, ValueNodeBehavesAsAScalar) {
    const Dto record = makeKind(Kind::ValueNode);
    EXPECT_EQ(record.value(), Variant(3));
    EXPECT_THAT(eventsOf(record), ElementsAre("value:3"));
    const Dto copy = record;
    ASSERT_NE(copy.dto(), nullptr);
    EXPECT_NE(copy.dto(), record.dto());
    EXPECT_EQ(copy.value(), Variant(3));
}

Dto sampleTree() {
    Dto root;
    root.setValue("name", scalar("box"));
    Dto inner;
    inner.setValue("z", scalar(1));
    inner.setValue("a", Dto::makeArray({scalar(1.5), Dto::makeArray({scalar(true)})}));
    root.setValue("inner", std::move(inner));
    return root;
}

TEST(DtoTest, CopyIsDeep) {
    Dto original = sampleTree();
    const Dto copy = original;
    EXPECT_EQ(eventsOf(copy), eventsOf(original));
    EXPECT_NE(copy.dto(), original.dto());
    EXPECT_NE(copy.value("inner").dto(), original.value("inner").dto());
    EXPECT_NE(copy.value("inner").value("a").values()[1].dto(), original.value("inner").value("a").values()[1].dto());

    const std::vector<std::string> copied = eventsOf(copy);
    original.value("inner").setValue("z", scalar(2));
    original.value("inner").value("a").values()[1].values().push_back(scalar(0));
    original.takeValue("name");
    EXPECT_EQ(eventsOf(copy), copied);
}

TEST(DtoTest, CopyAssignmentReplacesTheWholeTree) {
    const Dto source = sampleTree();
    Dto target = makeKind(Kind::Array);
    target = source;
    EXPECT_EQ(eventsOf(target), eventsOf(source));
    EXPECT_NE(target.dto(), source.dto());

    Dto scalarTarget;
    scalarTarget = scalar("s");
    EXPECT_EQ(scalarTarget.dto(), nullptr);
    EXPECT_EQ(scalarTarget.value(), Variant("s"));
}

TEST(DtoTest, SelfAssignmentKeepsTheTree) {
    Dto record = sampleTree();
    const std::vector<std::string> before = eventsOf(record);
    const IDto* node = record.dto();
    Dto& alias = record;
    record = alias;
    EXPECT_EQ(record.dto(), node);
    EXPECT_EQ(eventsOf(record), before);
    record = std::move(alias);
    EXPECT_EQ(record.dto(), node);
    EXPECT_EQ(eventsOf(record), before);
}

TEST(DtoTest, AssigningADescendantToItsAncestor) {
    Dto copied = sampleTree();
    copied = copied.value("inner");
    EXPECT_THAT(eventsOf(copied),
                ElementsAre("{", "key:z", "value:1", "key:a", "[", "value:1.5", "[", "value:1", "]", "]", "}"));

    Dto moved = sampleTree();
    moved = std::move(moved.value("inner").value("a"));
    EXPECT_THAT(eventsOf(moved), ElementsAre("[", "value:1.5", "[", "value:1", "]", "]"));

    Dto scalarMoved = sampleTree();
    scalarMoved = std::move(scalarMoved.value("name"));
    EXPECT_EQ(scalarMoved.dto(), nullptr);
    EXPECT_EQ(scalarMoved.value(), Variant("box"));
}

TEST(DtoTest, MovedFromRecordIsAScalarRecord) {
    Dto source = sampleTree();
    const IDto* node = source.dto();
    const Dto target = std::move(source);
    EXPECT_EQ(target.dto(), node);
    EXPECT_EQ(source.dto(), nullptr);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(errorOf([&] { source.hasKey("name"); }), "Invalid dto in method Dto::hasKey");

    Dto assigned;
    Dto other = sampleTree();
    assigned = std::move(other);
    EXPECT_EQ(other.dto(), nullptr);  // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(assigned.hasKey("name"));
}

TEST(DtoTest, SetValueOfAPresentKeyReplacesItsSubtree) {
    Dto record = sampleTree();
    record.setValue("inner", scalar(0));
    EXPECT_EQ(record.value("inner").dto(), nullptr);
    EXPECT_THAT(eventsOf(record), ElementsAre("{", "key:name", "value:box", "key:inner", "value:0", "}"));
}

TEST(DtoTest, ArrayKeepsOrderAndTakeValuesEmptiesIt) {
    Dto record = Dto::makeArray({scalar(1), scalar("two"), Dto()});
    EXPECT_THAT(eventsOf(record), ElementsAre("[", "value:1", "value:two", "{", "}", "]"));
    const IDto* node = record.dto();

    const std::vector<Dto> children = record.takeValues();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[1].value(), Variant("two"));
    EXPECT_EQ(record.dto(), node);
    EXPECT_NE(dynamic_cast<const Array*>(record.dto()), nullptr);
    EXPECT_THAT(record.values(), IsEmpty());
    EXPECT_THAT(eventsOf(record), ElementsAre("[", "]"));
    EXPECT_THAT(record.takeValues(), IsEmpty());
}

TEST(DtoTest, PrintingWithoutAPrinterIsRefused) {
    EXPECT_THROW(Dto().print(nullptr), std::invalid_argument);
    EXPECT_THROW(scalar(1).print(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace dto
