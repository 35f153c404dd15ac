#include "domain/scene/update_editor/update_nodes/setting_function.h"

#include <stdexcept>

#include <fmt/format.h>

#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update_utils.h"
#include "domain/scene/update_editor/hierarchy_update/port_arrays.h"
#include "domain/scene/update_editor/update_editor.h"
#include "logger/scoped_logger.h"

namespace domain::update_editor {

namespace hu = hierarchy_update;
using common::Direction;

const hu::SettingFunction& SettingFunction::settingFunction() const {
    return ed().update().settingFunctionById(funcId_);
}

std::string SettingFunction::name() const {
    return settingFunction().name;
}

void SettingFunction::setName(const std::string& name) {
    ed().update().modify(funcId_, [&name](hu::SettingFunction& f) { f.name = name; });
}

std::string SettingFunction::functionName() const {
    return settingFunction().function_name;
}

template <class T>
std::vector<std::shared_ptr<T>> SettingFunction::getAttributes(Direction direction) const {
    auto* editor = this->editor();
    const auto ids = hu::getAttributesSettingFunction(settingFunction(), direction);
    std::vector<std::shared_ptr<T>> result;
    result.reserve(ids.size());
    for (const auto& id : ids) {
        result.push_back(std::make_shared<SettingFunctionAttribute>(std::get<hu::SettingFunctionAttributeId>(id),
                                                                    direction, editor));
    }
    return result;
}

Attributes SettingFunction::inputs() const {
    return getAttributes<NodeAttribute>(Direction::In);
}

Attributes SettingFunction::outputs() const {
    return getAttributes<NodeAttribute>(Direction::Out);
}

std::vector<std::shared_ptr<SettingFunctionAttribute>> SettingFunction::arguments() const {
    return getAttributes<SettingFunctionAttribute>(Direction::In);
}

std::vector<std::shared_ptr<SettingFunctionAttribute>> SettingFunction::results() const {
    return getAttributes<SettingFunctionAttribute>(Direction::Out);
}

std::vector<std::pair<std::uint64_t, std::string>> SettingFunction::getVectorInputsName() const {
    std::vector<std::pair<std::uint64_t, std::string>> result;
    const auto& inputs = settingFunction().inputs;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i].type.index() >= 2) result.emplace_back(i, inputs[i].name);
    }
    return result;
}

std::int32_t SettingFunction::sizeOfVectorInputs(std::uint64_t index) const {
    const auto& inputs = settingFunction().inputs;
    if (index >= inputs.size()) {
        throw std::runtime_error(
            fmt::format("Attribute with index {} doesn't exist in the description structure", index));
    }
    if (inputs[index].array_size == -1) {
        throw std::runtime_error(fmt::format("Attribute with index {} is not a vector attribute", index));
    }
    return inputs[index].array_size;
}

void SettingFunction::resizeVectorInputs(std::uint64_t index, std::uint64_t size) {
    ed().update().modify(funcId_, [&](hu::SettingFunction& f) { hu::resize_input_vector(f.inputs, index, size); });
}

std::shared_ptr<SettingFunctionAttribute> SettingFunction::increaseInputVector(std::uint64_t index) {
    std::uint32_t added = 0;
    ed().update().modify(funcId_, [&](hu::SettingFunction& f) { added = hu::increase_input_vector(f.inputs, index); });
    return std::make_shared<SettingFunctionAttribute>(hu::SettingFunctionAttributeId{funcId_, index, added},
                                                      Direction::In, editor());
}

void SettingFunction::decreaseInputVector(std::uint64_t index) {
    ed().update().modify(funcId_, [&](hu::SettingFunction& f) { hu::decrease_input_vector(f.inputs, index); });
}

void SettingFunction::removeAttribute(const std::shared_ptr<SettingFunctionAttribute>& attribute) {
    auto* editor = this->editor();
    if (!(attribute->funcId() == funcId_) || attribute->direction() != Direction::In) {
        throw std::runtime_error(
            fmt::format("Couldn't find attribute {} in setting function {}", attribute->name(), fullName()));
    }
    const std::uint64_t index = attribute->getIndex();
    const std::uint64_t removed = attribute->getSubIndex();
    const auto& inputs = settingFunction().inputs;
    if (index >= inputs.size()) {
        throw std::runtime_error(
            fmt::format("Couldn't find attribute {} in setting function {}", attribute->name(), fullName()));
    }
    const std::int32_t size = inputs[index].array_size;
    if (size < 0 || removed >= static_cast<std::uint64_t>(size)) {
        throw std::runtime_error(
            fmt::format("Couldn't delete attribute {} in setting function {}", attribute->name(), fullName()));
    }
    attribute->disconnect();
    const auto element = [&](std::uint64_t j) {
        return std::make_shared<SettingFunctionAttribute>(hu::SettingFunctionAttributeId{funcId_, index, j},
                                                          Direction::In, editor);
    };
    std::vector<Attributes> saved;
    for (std::uint64_t j = 0; j < static_cast<std::uint64_t>(size); ++j) {
        if (j == removed) continue;
        auto input = element(j);
        auto sources = input->connectedAttributes();
        for (const auto& source : sources) source->disconnect(input);
        saved.push_back(std::move(sources));
    }
    decreaseInputVector(index);
    for (std::uint64_t k = 0; k < saved.size(); ++k) {
        auto input = element(k);
        for (const auto& source : saved[k]) input->connect(source);
    }
}

bool SettingFunction::isConvertible() const {
    return settingFunction().is_convertible;
}

void SettingFunction::setConvertible(bool flag) {
    ed().update().modify(funcId_, [flag](hu::SettingFunction& f) { f.is_convertible = flag; });
}

Position SettingFunction::position() const {
    const auto& stored = settingFunction().position;
    if (!stored) return {};
    return std::make_pair(stored->x(), stored->y());
}

void SettingFunction::setPosition(std::int32_t x, std::int32_t y) {
    ed().update().modify(funcId_, [x, y](hu::SettingFunction& f) { f.position = Eigen::Vector2i(x, y); });
}

void SettingFunction::clearPosition() {
    ed().update().modify(funcId_, [](hu::SettingFunction& f) { f.position.reset(); });
}

std::string SettingFunctionAttribute::name() const {
    const hu::SettingFunction function = ed().update().settingFunctionById(originId_.function_id);
    if (direction() == Direction::Out) return function.outputs.at(originId_.attribute_id).name;
    const auto& input = function.inputs.at(originId_.attribute_id);
    if (input.array_size == -1) return input.name;
    return fmt::format("{}[{}]", input.name, originId_.attribute_sub_id);
}

bool SettingFunctionAttribute::isOutTrue() const {
    if (direction() != Direction::Out) return false;
    try {
        return ed().activeNodes().isOutTrue(originId_);
    } catch (const std::runtime_error& error) {
        VK_LOG(Warning) << error.what();
        return false;
    }
}

hu::SettingId SettingFunctionAttribute::outputId() const {
    if (direction() != Direction::Out) throw std::runtime_error("Input attribute has no evaluated value!");
    const hu::SettingFunction function = ed().update().settingFunctionById(originId_.function_id);
    if (originId_.attribute_id >= function.output_ids.size()) {
        throw std::runtime_error(fmt::format("No output with index {} was found for SettingFunction '{}' with id {}",
                                             originId_.attribute_id, function.name, to_string(function.id)));
    }
    return hu::SettingId(function.output_ids[originId_.attribute_id]);
}

}  // namespace domain::update_editor
