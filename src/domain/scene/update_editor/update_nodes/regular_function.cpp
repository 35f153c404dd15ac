#include "domain/scene/update_editor/update_nodes/regular_function.h"

#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update_utils.h"
#include "domain/scene/update_editor/update_editor.h"

namespace domain::update_editor {

namespace hu = hierarchy_update;
using common::Direction;

const hu::RegularFunction& RegularFunction::regularFunction() const {
    return ed().update().regularFunctionById(funcId_);
}

std::string RegularFunction::name() const {
    return regularFunction().name;
}

void RegularFunction::setName(const std::string& name) {
    ed().update().modify(funcId_, [&name](hu::RegularFunction& f) { f.name = name; });
}

std::string RegularFunction::functionName() const {
    return regularFunction().function_name;
}

bool RegularFunction::isActive() const {
    return ed().activeNodes().isActive(funcId_);
}

template <class T>
std::vector<std::shared_ptr<T>> RegularFunction::getAttributes(Direction direction) const {
    auto* editor = this->editor();
    const auto ids = hu::getAttributesRegularFunction(regularFunction(), direction);
    std::vector<std::shared_ptr<T>> result;
    result.reserve(ids.size() + 1);
    for (const auto& id : ids) {
        result.push_back(std::make_shared<RegularFunctionAttribute>(std::get<hu::RegularFunctionAttributeId>(id),
                                                                    direction, editor));
    }
    return result;
}

Attributes RegularFunction::inputs() const {
    auto result = getAttributes<NodeAttribute>(Direction::In);
    result.push_back(activity());
    return result;
}

Attributes RegularFunction::outputs() const {
    return getAttributes<NodeAttribute>(Direction::Out);
}

std::vector<std::shared_ptr<RegularFunctionAttribute>> RegularFunction::arguments() const {
    return getAttributes<RegularFunctionAttribute>(Direction::In);
}

std::vector<std::shared_ptr<RegularFunctionAttribute>> RegularFunction::results() const {
    return getAttributes<RegularFunctionAttribute>(Direction::Out);
}

std::shared_ptr<ActivityAttribute> RegularFunction::activity() const {
    return std::make_shared<ActivityAttribute>(funcId_, editor());
}

bool RegularFunction::isConvertible() const {
    return regularFunction().is_convertible;
}

void RegularFunction::setConvertible(bool flag) {
    ed().update().modify(funcId_, [flag](hu::RegularFunction& f) { f.is_convertible = flag; });
}

Position RegularFunction::position() const {
    const auto& stored = regularFunction().position;
    if (!stored) return {};
    return std::make_pair(stored->x(), stored->y());
}

void RegularFunction::setPosition(std::int32_t x, std::int32_t y) {
    ed().update().modify(funcId_, [x, y](hu::RegularFunction& f) { f.position = Eigen::Vector2i(x, y); });
}

void RegularFunction::clearPosition() {
    ed().update().modify(funcId_, [](hu::RegularFunction& f) { f.position.reset(); });
}

}  // namespace domain::update_editor
