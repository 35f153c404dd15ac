#include "domain/scene/update_editor/update_nodes/regular_data.h"

#include <stdexcept>

#include <fmt/format.h>

#include "domain/scene/model/access/records.h"
#include "domain/scene/model/base_editor_viewers/data_editor_base_impl.h"
#include "domain/scene/model/base_editor_viewers/data_viewer_base_impl.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/update_editor.h"
#include "domain/scene/update_editor/update_model_editor.h"

namespace domain::update_editor {

namespace hu = hierarchy_update;
namespace model = scene::model;
using common::Direction;
using DataEdit = model::DataEditorBaseImpl;

const model::Data& RegularData::data() const {
    return model::access::data::get(dataId_, ed().topology());
}

std::string RegularData::name() const {
    return data().name;
}

void RegularData::setName(const std::string& name) {
    DataEdit::setDataName(ed().topology(), dataId_, name);
}

std::string RegularData::typeName() const {
    static const char* const names[] = {"bool",     "int",      "float",       "Vector3f", "Vector4f", "Rotation",
                                        "Matrix3f", "Matrix4f", "Quaternionf", "string",   "Vector3b"};
    const auto type = data().type;
    return type < std::size(names) ? names[type] : "unknown";
}

model::Data::Mode RegularData::mode() const {
    return data().mode;
}

std::shared_ptr<RegularDataAttribute> RegularData::input() const {
    if (mode() == model::Data::Mode::Static) {
        throw std::runtime_error(
            fmt::format("Static data has no input attribute, only output. Data id: {}", common::to_string(dataId_)));
    }
    return attribute(Direction::In);
}

std::shared_ptr<RegularDataAttribute> RegularData::output() const {
    return attribute(Direction::Out);
}

std::shared_ptr<ActualityAttribute> RegularData::actuality() const {
    return std::make_shared<ActualityAttribute>(hu::ActualityAttributeId{dataId_}, editor());
}

std::shared_ptr<RegularDataAttribute> RegularData::attribute(Direction direction) const {
    return std::make_shared<RegularDataAttribute>(hu::RegularDataAttributeId{dataId_}, direction, editor());
}

Attributes RegularData::inputs() const {
    return {input()};
}

Attributes RegularData::outputs() const {
    return {output(), actuality()};
}

model::DataValue RegularData::value() const {
    auto& editor = ed();
    return model::DataViewerBaseImpl::getDataValue(editor.topology(), editor.statics(), dataId_);
}

model::DataValue RegularData::value(std::uint64_t frame) const {
    auto& editor = ed();
    return model::DataViewerBaseImpl::getDataValue(editor.topology(), editor.animation(), editor.temporary(), dataId_,
                                                   frame);
}

void RegularData::setValue(const model::DataValue& value) {
    auto& editor = ed();
    DataEdit::setDataValue(editor.topology(), editor.statics(), editor.animation(), dataId_, value);
}

void RegularData::setValue(const model::DataValue& value, std::uint64_t frame) {
    auto& editor = ed();
    DataEdit::setDataValue(editor.topology(), editor.animation(), dataId_, DataEdit::Frames{frame}, value);
}

model::Data::Lerp_mode RegularData::getLerpMode() const {
    return data().lerpMode;
}

void RegularData::setLerpMode(model::Data::Lerp_mode mode) {
    DataEdit::setDataLerpMode(ed().topology(), dataId_, mode);
}

void RegularData::setPeriod(float period) {
    DataEdit::setDataPeriod(ed().topology(), dataId_, period);
}

void RegularData::removePeriod() {
    DataEdit::editData(ed().topology(), dataId_, [](model::Data& d) { d.period.reset(); });
}

std::optional<float> RegularData::getPeriod() const {
    return data().period;
}

bool RegularData::getApplyEulerFilter() const {
    return data().applyEulerFilter;
}

void RegularData::setApplyEulerFilter(bool flag) {
    DataEdit::setApplyEulerFilter(ed().topology(), dataId_, flag);
}

bool RegularData::getExplicitLinear() const {
    return data().explicitLinear;
}

void RegularData::setExplicitLinear(bool flag) {
    DataEdit::setExplicitLinear(ed().topology(), dataId_, flag);
}

void RegularData::setStandardDescriptionLink(const std::string& name) {
    UpdateModelEditor modelEditor(ed());
    auto dataEditor = modelEditor.getDataEditor();
    DataEdit::addLinkByStandardDescriptionName(name, dataId_, dataEditor.descriptionStorageRef());
}

void RegularData::setActual(bool actual) {
    ed().activeNodes().setActual(dataId_, actual);
}

bool RegularData::isActual() const {
    return ed().activeNodes().isActual(dataId_);
}

Position RegularData::position() const {
    const auto& records = ed().update().datas.get<index::byId>();
    const auto it = records.find(dataId_);
    if (it == records.end() || !it->position) return {};
    return std::make_pair(it->position->x(), it->position->y());
}

void RegularData::setPosition(std::int32_t x, std::int32_t y) {
    auto& editor = ed();
    auto& graph = editor.update();
    if (!graph.datas.get<index::byId>().count(dataId_)) {
        hu::RegularData record;
        static_cast<model::Data&>(record) = data();
        record.group = graph.parentGroupId(dataId_);
        graph.datas.insert(std::move(record));
    }
    graph.modify(dataId_, [x, y](hu::RegularData& record) { record.position = Eigen::Vector2i(x, y); });
}

void RegularData::clearPosition() {
    auto& datas = ed().update().datas;
    const auto& records = datas.get<index::byId>();
    const auto it = records.find(dataId_);
    if (it != records.end()) datas.erase(it);
}

std::string RegularDataAttribute::name() const {
    return model::access::data::get(originId_, ed().topology()).name;
}

std::string ActualityAttribute::name() const {
    return fmt::format("{}_{}", model::access::data::get(originId_, ed().topology()).name, "actuality");
}

}  // namespace domain::update_editor
