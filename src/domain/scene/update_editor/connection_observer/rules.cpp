#include "domain/scene/update_editor/connection_observer/rules.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "domain/scene/model/access/records.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/attribute_factory/attribute_factory.h"
#include "domain/scene/update_editor/connection_observer/connection_observer.h"
#include "domain/scene/update_editor/group/group.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update_utils.h"
#include "domain/scene/update_editor/node.h"
#include "domain/scene/update_editor/update_editor.h"

namespace domain::update_editor::detail {

namespace hu = hierarchy_update;
namespace model = scene::model;
using common::Direction;

namespace {

template <class T, std::size_t I = 0>
constexpr std::size_t kindOf() {
    if constexpr (std::is_same_v<std::variant_alternative_t<I, hu::AttributeId>, T>) {
        return I;
    } else {
        return kindOf<T, I + 1>();
    }
}

[[noreturn]] void fail(const std::string& message) {
    throw std::runtime_error(message);
}

// What a rule reads: the editor's graph and model.
struct Context {
    UpdateEditor& editor;

    const model::Topology& topology() const { return editor.topology(); }
    const model::Data& data(const hu::DataId& id) const { return model::access::data::get(id, topology()); }
    int dataType(const hu::DataId& id) const { return static_cast<int>(data(id).type); }
    int settingType(const hu::SettingId& id) const {
        return static_cast<int>(model::access::setting::get(id, topology()).type);
    }
    int portIn(const hu::RegularFunctionAttributeId& id) const {
        return getRegFuncAttributeDataIndex(topology(), id, Direction::In);
    }
    int portOut(const hu::RegularFunctionAttributeId& id) const {
        return getRegFuncAttributeDataIndex(topology(), id, Direction::Out);
    }
    int settingIn(const hu::SettingFunctionAttributeId& id) const {
        return getSettFuncAttributeDataIndex(topology(), id, Direction::In);
    }
    int settingOut(const hu::SettingFunctionAttributeId& id) const {
        return getSettFuncAttributeDataIndex(topology(), id, Direction::Out);
    }
    std::string pinName(const hu::GroupAttributeId& pin) const {
        return AttributeFactory(pin.group_id, &editor).create(pin, Direction::Out)->name();
    }
    // The first leaf the pin feeds onwards, if any.
    std::optional<hu::AttributeId> firstLeafOut(const hu::GroupAttributeId& pin) const {
        const auto leaves = connectedLeafIds(editor, pin, Direction::Out, true);
        if (leaves.empty()) return {};
        return leaves.front().id;
    }
    // Leaves that already feed the pin.
    std::vector<WalkedAttribute> feedersOf(const hu::GroupAttributeId& pin, bool firstOnly) const {
        return connectedLeafIds(editor, pin, Direction::In, firstOnly);
    }
    [[noreturn]] void alreadyConnected(const hu::GroupAttributeId& pin) const {
        fail(fmt::format("It's impossible to connect attributes :{} is already connected with another attribute",
                         pinName(pin)));
    }

    // A function that touches Temporary data may write Temporary data only.
    void checkTemporary(const hu::HyperedgeId& functionId, const hu::Connection& connection) const {
        const hu::RegularFunction& function = editor.update().regularFunctionById(functionId);
        bool temporary = false;
        bool writes = false;
        const auto modeOf = [&](const hu::AttributeId& id) -> std::optional<model::Data::Mode> {
            if (const auto* d = std::get_if<hu::RegularDataAttributeId>(&id)) return data(d->id).mode;
            return {};
        };
        for (const auto& port : hu::getAttributesRegularFunction(function, Direction::In)) {
            for (const auto& leaf : connectedLeafIds(editor, port, Direction::In, false)) {
                if (modeOf(leaf.id) == model::Data::Mode::Temporary) temporary = true;
            }
        }
        for (const auto& port : hu::getAttributesRegularFunction(function, Direction::Out)) {
            for (const auto& leaf : connectedLeafIds(editor, port, Direction::Out, false)) {
                if (const auto mode = modeOf(leaf.id))
                    (*mode == model::Data::Mode::Temporary ? temporary : writes) = true;
            }
        }
        if (modeOf(connection.source) == model::Data::Mode::Temporary) temporary = true;
        if (const auto mode = modeOf(connection.destination)) {
            (*mode == model::Data::Mode::Temporary ? temporary : writes) = true;
        }
        if (temporary && writes) {
            fail(
                "It's impossible to connect Temporary data to Animation data: connections from Temporary data are "
                "only allowed into Temporary data");
        }
    }

    // Any source but a function output joins a pin only while nothing feeds it.
    void checkUnfedPin(const hu::GroupAttributeId& pin) const {
        if (!feedersOf(pin, true).empty()) alreadyConnected(pin);
    }

    // A constant joins a group input from outside; into a group output it is redundant.
    void checkConstantIntoPin(const hu::GroupAttributeId& pin) const {
        const auto wrapper = AttributeFactory(pin.group_id, &editor).create(pin, Direction::In);
        if (wrapper->originalDirection() == Direction::Out) {
            fail("It's impossible to connect attributes :redundant connection from constant to interface");
        }
    }
};

[[noreturn]] void differentDataTypes(int a, int b) {
    fail(fmt::format("It's impossible to connect attributes with different data types : {} and {}", valueTypeName(a),
                     valueTypeName(b)));
}
[[noreturn]] void differentSettingTypes(int a, int b) {
    fail(fmt::format("It's impossible to connect attributes with different setting data types : {} and {}",
                     settingTypeName(a), settingTypeName(b)));
}

// Every pair without a specialisation never connects.
template <class S, class D>
struct Rule {
    void check(const Context&, const S&, const D&) const {
        fail(fmt::format("It's impossible to connect attributes with type names : {} and {}",
                         attributeKindName(kindOf<S>()), attributeKindName(kindOf<D>())));
    }
};

using RF = hu::RegularFunctionAttributeId;
using Act = hu::ActivityAttributeId;
using RD = hu::RegularDataAttributeId;
using Actual = hu::ActualityAttributeId;
using SF = hu::SettingFunctionAttributeId;
using SD = hu::SettingDataAttributeId;
using Pin = hu::GroupAttributeId;
using Ext = hu::ExternalPropertyAttributeId;
using CD = hu::ConstantDataAttributeId;
using CS = hu::ConstantSettingAttributeId;

template <>
struct Rule<RF, RF> {
    void check(const Context& c, const RF& s, const RF& d) const {
        const int source = c.portOut(s);
        const int destination = c.portIn(d);
        if (source != destination) differentDataTypes(source, destination);
    }
};

template <>
struct Rule<RF, RD> {
    void check(const Context& c, const RF& s, const RD& d) const {
        c.checkTemporary(s.function_id, {s, d});
        const int port = c.portOut(s);
        const model::Data& data = c.data(d.id);
        if (port != static_cast<int>(data.type)) differentDataTypes(port, static_cast<int>(data.type));
        // The update generation refuses a function writing Static data on every rebuild.
        if (data.mode == model::Data::Mode::Static) {
            fail(
                fmt::format("It's impossible to connect attributes: a function can't write Static data {}", data.name));
        }
    }
};

template <>
struct Rule<RD, RF> {
    void check(const Context& c, const RD& s, const RF& d) const {
        c.checkTemporary(d.function_id, {s, d});
        const int data = c.dataType(s.id);
        const int port = c.portIn(d);
        if (port == -1) fail("It's impossible to connect attributes with -1");
        if (data != port) differentDataTypes(data, port);
    }
};

template <>
struct Rule<RF, Pin> {
    void check(const Context& c, const RF& s, const Pin& d) const {
        const int type = c.portOut(s);
        for (const auto& leaf : c.feedersOf(d, false)) {
            int leafType = 0;
            if (const auto* port = std::get_if<RF>(&leaf.id)) {
                leafType = c.portOut(*port);
            } else if (const auto* data = std::get_if<RD>(&leaf.id)) {
                leafType = c.dataType(data->id);
            } else {
                c.alreadyConnected(d);
            }
            if (leafType != type) differentDataTypes(type, leafType);
        }
    }
};

template <class S>
struct UnfedPinRule {
    void check(const Context& c, const S&, const Pin& d) const { c.checkUnfedPin(d); }
};
template <>
struct Rule<Act, Pin> : UnfedPinRule<Act> {};
template <>
struct Rule<RD, Pin> : UnfedPinRule<RD> {};
template <>
struct Rule<Actual, Pin> : UnfedPinRule<Actual> {};
template <>
struct Rule<SF, Pin> : UnfedPinRule<SF> {};
template <>
struct Rule<SD, Pin> : UnfedPinRule<SD> {};

template <>
struct Rule<Actual, SF> {
    // An actuality is a bool: an int input would fail at every frame.
    void check(const Context& c, const Actual&, const SF& d) const {
        const int destination = c.settingIn(d);
        if (destination != 0) differentSettingTypes(0, destination);
    }
};

template <>
struct Rule<SF, Act> {
    // Activity reads a bool; the setting edge generation refuses an int producer.
    void check(const Context& c, const SF& s, const Act&) const {
        const int source = c.settingOut(s);
        if (source != 0) differentSettingTypes(source, 0);
    }
};

template <>
struct Rule<SF, SF> {
    void check(const Context& c, const SF& s, const SF& d) const {
        const int source = c.settingOut(s);
        const int destination = c.settingIn(d);
        if (source != destination) differentSettingTypes(source, destination);
    }
};

template <>
struct Rule<SD, SF> {
    void check(const Context& c, const SD& s, const SF& d) const {
        const int source = c.settingType(s.id);
        const int destination = c.settingIn(d);
        if (source != destination) differentSettingTypes(source, destination);
    }
};

template <>
struct Rule<Pin, RF> {
    void check(const Context& c, const Pin& s, const RF& d) const {
        const int type = c.portIn(d);
        const auto leaf = c.firstLeafOut(s);
        if (!leaf) return;
        const auto* port = std::get_if<RF>(&*leaf);
        if (port == nullptr) c.alreadyConnected(s);
        const int leafType = c.portIn(*port);
        if (leafType != type) differentDataTypes(leafType, type);
    }
};

template <>
struct Rule<Pin, Act> {
    void check(const Context& c, const Pin& s, const Act&) const {
        const auto leaf = c.firstLeafOut(s);
        if (!leaf || std::holds_alternative<Act>(*leaf)) return;
        const auto* port = std::get_if<SF>(&*leaf);
        if (port == nullptr) c.alreadyConnected(s);
        if (c.settingIn(*port) == 0) return;
        fail(fmt::format(
            "It's impossible to connect attributes :{} is already connected with different data type attribute : {} "
            "and {}",
            c.pinName(s), "int", "bool"));
    }
};

template <>
struct Rule<Pin, RD> {
    void check(const Context& c, const Pin& s, const RD&) const {
        if (c.firstLeafOut(s)) c.alreadyConnected(s);
    }
};

template <>
struct Rule<Pin, SF> {
    void check(const Context& c, const Pin& s, const SF& d) const {
        const int type = c.settingIn(d);
        const auto leaf = c.firstLeafOut(s);
        if (!leaf) return;
        if (std::holds_alternative<Act>(*leaf)) {
            if (type == 0) return;
            fail(
                fmt::format("It's impossible to connect attributes : {} is already connected with activity "
                            "attributeand data types differ: {} {}",
                            c.pinName(s), "bool", settingTypeName(type)));
        }
        const auto* port = std::get_if<SF>(&*leaf);
        if (port == nullptr) c.alreadyConnected(s);
        const int leafType = c.settingIn(*port);
        if (leafType == type) return;
        fail(fmt::format(
            "It's impossible to connect attributes : {} is already connected with different data type attribute : {} "
            "and {}",
            c.pinName(s), settingTypeName(leafType), settingTypeName(type)));
    }
};

template <>
struct Rule<Pin, Pin> {
    void check(const Context&, const Pin&, const Pin&) const {}
};

template <>
struct Rule<Ext, SF> {
    // Only the two int properties may feed an int input; a bool one would fail at every frame.
    void check(const Context& c, const Ext& s, const SF& d) const {
        if (s.property == hu::ExternalProperty::InterpolationType ||
            s.property == hu::ExternalProperty::KinematicsType) {
            return;
        }
        const int destination = c.settingIn(d);
        if (destination != 0) differentSettingTypes(0, destination);
    }
};

template <>
struct Rule<Ext, Pin> {
    void check(const Context&, const Ext&, const Pin&) const {
        fail("It's impossible to connect attributes :redundant connection from external properties to interface");
    }
};

template <>
struct Rule<CD, RF> {
    void check(const Context& c, const CD& s, const RF& d) const {
        const int constant = c.dataType(s.attribute_id);
        const int port = c.portIn(d);
        if (constant == port) return;
        fail(fmt::format("It's impossible to connect constant data with different regular data type : {} and {}",
                         valueTypeName(constant), valueTypeName(port)));
    }
};

template <>
struct Rule<CD, Pin> {
    void check(const Context& c, const CD&, const Pin& d) const { c.checkConstantIntoPin(d); }
};

template <>
struct Rule<CS, Pin> {
    void check(const Context& c, const CS&, const Pin& d) const { c.checkConstantIntoPin(d); }
};

template <>
struct Rule<CS, Act> {
    void check(const Context& c, const CS& s, const Act&) const {
        if (c.settingType(s.attribute_id) == 0) return;
        fail(
            fmt::format("It's impossible to connect constant setting to activity attribute with not bool setting "
                        "type: {}",
                        "int"));
    }
};

template <>
struct Rule<CS, SF> {
    void check(const Context& c, const CS& s, const SF& d) const {
        const int constant = c.settingType(s.attribute_id);
        const int input = c.settingIn(d);
        if (constant == input) return;
        fail(fmt::format(
            "It's impossible to connect constant setting with different setting function attribute type : {} and {}",
            settingTypeName(constant), settingTypeName(input)));
    }
};

}  // namespace

void checkRule(UpdateEditor& editor, const hu::Connection& connection) {
    const Context context{editor};
    std::visit(
        [&](const auto& source, const auto& destination) {
            using S = std::decay_t<decltype(source)>;
            using D = std::decay_t<decltype(destination)>;
            Rule<S, D>{}.check(context, source, destination);
        },
        connection.source, connection.destination);
}

}  // namespace domain::update_editor::detail
