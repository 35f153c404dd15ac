#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/update_editor/hierarchy_update/hierarchy_update_utils.h"
#include "domain/scene/update_editor/hierarchy_update/port_arrays.h"
#include "editor_world.h"

namespace update_editor_test {
namespace {

using domain::scene::rig_node::Leaf;
using PortNode = hu::PortTree::node_type;
using Array = hu::PortTree::vec_type;

Array arrayOf(PortNode element) {
    return Array{std::make_shared<const PortNode>(std::move(element)), {}};
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : " ") + part;
    return text;
}

// One function with every leaf port wired to a data node named after the port: input ports are
// fed by a data, outputs feed one. describe() shows the array sizes of both trees, then each
// connection as "port<data" (inputs) or "port>data" (outputs), so a moved connection reads as
// "ls[1]<ls[2]".
struct VectorPorts : EditorWorld {
    // The data stand-ins have one type for every port: the rules of connections are not what
    // is tested here.
    VectorPorts() { editor->connectionObserver().suppressCheck(true); }

    // IKSpline: inputs last, P, Q, ls; outputs P, Q follow ls.
    std::shared_ptr<RegularFunction> spline() {
        auto f = rig->createRegularFunction("spline", "IKSpline");
        f->resizeVectorInputs(3, "ls");
        f->resizeVectorInputs(2, "P");
        wire(*f);
        return f;
    }
    // Inputs a (elements {x, n[]}), n[] and c; output o[]. No array follows another.
    std::shared_ptr<RegularFunction> nested() {
        auto f = rig->createRegularFunction("nested", "CopyFloat");
        editor->update().modify(f->funcId(), [](hu::RegularFunction& r) {
            const PortNode element = std::vector<hu::PortTree>{{"x", Leaf{}}, {"n", arrayOf(Leaf{})}};
            r.input = hu::PortTree{
                "", std::vector<hu::PortTree>{{"a", arrayOf(element)}, {"n", arrayOf(Leaf{})}, {"c", Leaf{}}}};
            r.output = hu::PortTree{"", std::vector<hu::PortTree>{{"o", arrayOf(Leaf{})}}};
        });
        f->resizeVectorInputs(2, "a");
        f->resizeVectorInputs(2, "a[0].n");
        f->resizeVectorInputs(3, "a[1].n");
        f->resizeVectorInputs(3, "n");
        f->resizeVectorOutputs(1, "o");
        wire(*f);
        return f;
    }

    void wire(const RegularFunction& f) {
        for (const auto& port : f.arguments()) {
            editor->addConnection(
                {rig->createRegularData(port->name(), 0.0f, Data::Mode::Animation)->output()->id(), port->id()});
        }
        for (const auto& port : f.results()) {
            editor->addConnection(
                {port->id(), rig->createRegularData(port->name(), 0.0f, Data::Mode::Animation)->input()->id()});
        }
    }

    std::string describe(const RegularFunction& f) {
        const auto& record = f.regularFunction();
        std::vector<std::string> ins, outs;
        for (const auto& c : editor->update().connections.get<domain::index::Sequence>()) {
            const auto name = [&](const hu::AttributeId& id) {
                return std::string(NodeFactory(editor.get()).create(hu::toNodeId(id))->name());
            };
            if (const auto* port = std::get_if<hu::RegularFunctionAttributeId>(&c.destination)) {
                if (port->function_id == f.funcId()) ins.push_back(port->attribute_id + "<" + name(c.source));
            }
            if (const auto* port = std::get_if<hu::RegularFunctionAttributeId>(&c.source)) {
                if (port->function_id == f.funcId()) outs.push_back(port->attribute_id + ">" + name(c.destination));
            }
        }
        std::sort(ins.begin(), ins.end());
        std::sort(outs.begin(), outs.end());
        return joined(hu::arrayEntries(record.input)) + " | " + joined(hu::arrayEntries(record.output)) + " | " +
               joined(ins) + " | " + joined(outs);
    }

    static std::string names(const std::vector<std::shared_ptr<RegularFunctionAttribute>>& attributes) {
        std::vector<std::string> result;
        for (const auto& a : attributes) result.push_back(a->name() + (a->direction() == Direction::In ? "" : "^"));
        return joined(result);
    }
};

// Element ports of a function, by path and side.
std::shared_ptr<RegularFunctionAttribute> port(const RegularFunction& f, const std::string& path, Direction side) {
    return std::make_shared<RegularFunctionAttribute>(hu::RegularFunctionAttributeId{f.funcId(), path}, side,
                                                      f.editor());
}

struct Case {
    const char* what;
    bool isSpline;
    // The call; what it returns, as text.
    std::function<std::string(RegularFunction&)> call;
    std::string result;
    std::string state;
};

const std::string kSplineIns = "P[0]<P[0] P[1]<P[1] last<last ls[0]<ls[0] ls[1]<ls[1] ls[2]<ls[2]";
const std::string kSplineOuts = "P[0]>P[0] P[1]>P[1] P[2]>P[2] Q[0]>Q[0] Q[1]>Q[1] Q[2]>Q[2]";
const std::string kSpline = "P_is_2 Q_is_0 ls_is_3 | P_is_3 Q_is_3 | " + kSplineIns + " | " + kSplineOuts;
const std::string kNestedIns =
    "a[0].n[0]<a[0].n[0] a[0].n[1]<a[0].n[1] a[0].x<a[0].x a[1].n[0]<a[1].n[0] a[1].n[1]<a[1].n[1] "
    "a[1].n[2]<a[1].n[2] a[1].x<a[1].x c<c n[0]<n[0] n[1]<n[1] n[2]<n[2]";
const std::string kNested = "a_is_2 a[0].n_is_2 a[1].n_is_3 n_is_3 | o_is_1 | " + kNestedIns + " | o[0]>o[0]";

TEST_F(VectorPorts, OperationsResizeTheirArraysAndKeepOrDropConnectionsAsTheTableSays) {
    using F = RegularFunction;
    const Direction In = Direction::In, Out = Direction::Out;
    const std::vector<Case> cases = {
        {"nothing", true, [](F&) { return ""; }, "", kSpline},
        {"names in walk order", false,
         [](F& f) { return joined(f.getVectorInputsName()) + " / " + joined(f.getVectorOutputsName()); },
         "a a[0].n a[1].n n / o", kNested},
        {"sizes", true,
         [](F& f) {
             return std::to_string(f.sizeOfVectorsInputs("ls")) + std::to_string(f.sizeOfVectorsInputs("Q")) +
                    std::to_string(f.sizeOfVectorsOutputs("P"));
         },
         "303", kSpline},
        {"elements of a nested array", false, [](F& f) { return names(f.getVectorAttributes("a[1].n", In)); },
         "a[1].n[0] a[1].n[1] a[1].n[2]", kNested},
        {"elements of an output array", true, [](F& f) { return names(f.getVectorAttributes("Q", Out)); },
         "Q[0]^ Q[1]^ Q[2]^", kSpline},
        {"elements of a leaf, a structure element or an unknown path", false,
         [](F& f) {
             return names(f.getVectorAttributes("c", In)) + names(f.getVectorAttributes("a[0]", In)) +
                    names(f.getVectorAttributes("o", In)) + "-";
         },
         "-", kNested},
        {"increase an input array: its dependents grow too", true,
         [](F& f) { return names({f.increaseVector("ls", In)}); }, "ls[3]",
         "P_is_2 Q_is_0 ls_is_4 | P_is_4 Q_is_4 | " + kSplineIns + " | " + kSplineOuts},
        {"increase an array without dependents", true, [](F& f) { return names({f.increaseVector("Q", In)}); }, "Q[0]",
         "P_is_2 Q_is_1 ls_is_3 | P_is_3 Q_is_3 | " + kSplineIns + " | " + kSplineOuts},
        {"grow by resize", true, [](F& f) { return f.resizeVectorInputs(5, "ls"), ""; }, "",
         "P_is_2 Q_is_0 ls_is_5 | P_is_5 Q_is_5 | " + kSplineIns + " | " + kSplineOuts},
        {"decrease drops the last elements' connections, the dependents' too", true,
         [](F& f) { return f.decreaseVector("ls", In), ""; }, "",
         "P_is_2 Q_is_0 ls_is_2 | P_is_2 Q_is_2 | P[0]<P[0] P[1]<P[1] last<last ls[0]<ls[0] ls[1]<ls[1] | "
         "P[0]>P[0] P[1]>P[1] Q[0]>Q[0] Q[1]>Q[1]"},
        {"shrink by resize", true, [](F& f) { return f.resizeVectorInputs(1, "ls"), ""; }, "",
         "P_is_2 Q_is_0 ls_is_1 | P_is_1 Q_is_1 | P[0]<P[0] P[1]<P[1] last<last ls[0]<ls[0] | P[0]>P[0] Q[0]>Q[0]"},
        {"resize to 0", true,
         [](F& f) { return f.resizeVectorInputs(0, "ls"), names(f.getVectorAttributes("ls", In)); }, "",
         "P_is_2 Q_is_0 ls_is_0 | P_is_0 Q_is_0 | P[0]<P[0] P[1]<P[1] last<last | "},
        {"resize an output array: nothing follows it", true, [](F& f) { return f.resizeVectorOutputs(1, "Q"), ""; }, "",
         "P_is_2 Q_is_0 ls_is_3 | P_is_3 Q_is_1 | " + kSplineIns + " | P[0]>P[0] P[1]>P[1] P[2]>P[2] Q[0]>Q[0]"},
        {"rebuilding an outer array resets the arrays in its elements and drops their connections", false,
         [](F& f) { return names({f.increaseVector("a", In)}); }, "a[2]",
         "a_is_3 a[0].n_is_0 a[1].n_is_0 a[2].n_is_0 n_is_3 | o_is_1 | a[0].x<a[0].x a[1].x<a[1].x c<c n[0]<n[0] "
         "n[1]<n[1] n[2]<n[2] | o[0]>o[0]"},
        {"remove the first element: the later ones move down", true,
         [](F& f) { return f.removeAttribute(port(f, "ls[0]", Direction::In)), ""; }, "",
         "P_is_2 Q_is_0 ls_is_2 | P_is_2 Q_is_2 | P[0]<P[0] P[1]<P[1] last<last ls[0]<ls[1] ls[1]<ls[2] | "
         "P[0]>P[0] P[1]>P[1] Q[0]>Q[0] Q[1]>Q[1]"},
        {"remove the last element: nothing moves", true,
         [](F& f) { return f.removeAttribute(port(f, "ls[2]", Direction::In)), ""; }, "",
         "P_is_2 Q_is_0 ls_is_2 | P_is_2 Q_is_2 | P[0]<P[0] P[1]<P[1] last<last ls[0]<ls[0] ls[1]<ls[1] | "
         "P[0]>P[0] P[1]>P[1] Q[0]>Q[0] Q[1]>Q[1]"},
        {"remove an input element without dependents", true,
         [](F& f) { return f.removeAttribute(port(f, "P[0]", Direction::In)), ""; }, "",
         "P_is_1 Q_is_0 ls_is_3 | P_is_3 Q_is_3 | P[0]<P[1] last<last ls[0]<ls[0] ls[1]<ls[1] ls[2]<ls[2] | " +
             kSplineOuts},
        {"remove an output element", true, [](F& f) { return f.removeAttribute(port(f, "P[1]", Direction::Out)), ""; },
         "",
         "P_is_2 Q_is_0 ls_is_3 | P_is_2 Q_is_3 | " + kSplineIns +
             " | P[0]>P[0] P[1]>P[2] Q[0]>Q[0] Q[1]>Q[1] Q[2]>Q[2]"},
        {"remove from a nested array: only it shrinks", false,
         [](F& f) { return f.removeAttribute(port(f, "a[1].n[0]", Direction::In)), ""; }, "",
         "a_is_2 a[0].n_is_2 a[1].n_is_2 n_is_3 | o_is_1 | a[0].n[0]<a[0].n[0] a[0].n[1]<a[0].n[1] a[0].x<a[0].x "
         "a[1].n[0]<a[1].n[1] a[1].n[1]<a[1].n[2] a[1].x<a[1].x c<c n[0]<n[0] n[1]<n[1] n[2]<n[2] | o[0]>o[0]"},
        {"remove from an array whose path ends another array's path", false,
         [](F& f) { return f.removeAttribute(port(f, "n[1]", Direction::In)), ""; }, "",
         "a_is_2 a[0].n_is_2 a[1].n_is_3 n_is_2 | o_is_1 | a[0].n[0]<a[0].n[0] a[0].n[1]<a[0].n[1] a[0].x<a[0].x "
         "a[1].n[0]<a[1].n[0] a[1].n[1]<a[1].n[1] a[1].n[2]<a[1].n[2] a[1].x<a[1].x c<c n[0]<n[0] n[1]<n[2] | "
         "o[0]>o[0]"},
        {"size of a leaf", true, [](F& f) { return std::to_string(f.sizeOfVectorsInputs("last")); },
         "Path with name last doesn't exist in the description structure", kSpline},
        {"size of an input path on the output side", true,
         [](F& f) { return std::to_string(f.sizeOfVectorsOutputs("ls")); },
         "Path with name ls doesn't exist in the description structure", kSpline},
        {"increase an element path", true, [](F& f) { return names({f.increaseVector("ls[0]", In)}); },
         "Path with name ls[0] doesn't exist in the description structure", kSpline},
        {"decrease an empty array", true, [](F& f) { return f.decreaseVector("Q", In), ""; },
         "Array at Q has no element to remove", kSpline},
        {"resize past the limit", true, [](F& f) { return f.resizeVectorInputs(65536, "ls"), ""; },
         "Array size 65536 at ls exceeds the limit", kSpline},
        {"remove a plain port", true, [](F& f) { return f.removeAttribute(port(f, "last", Direction::In)), ""; },
         "Couldn't remove attribute last in regular function Hero.spline", kSpline},
        {"remove a member of a structured element", false,
         [](F& f) { return f.removeAttribute(port(f, "a[0].x", Direction::In)), ""; },
         "Couldn't remove attribute a[0].x in regular function Hero.nested", kNested},
        {"remove an element on the wrong side", true,
         [](F& f) { return f.removeAttribute(port(f, "ls[0]", Direction::Out)), ""; },
         "Couldn't remove attribute ls[0] in regular function Hero.spline", kSpline},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = c.isSpline ? spline() : nested();
        std::string result;
        try {
            result = c.call(*f);
        } catch (const std::exception& e) {
            result = e.what();
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(describe(*f), c.state);
        rig->deleteNode(f);
    }
}

}  // namespace
}  // namespace update_editor_test
