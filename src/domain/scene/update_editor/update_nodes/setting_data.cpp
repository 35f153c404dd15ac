#include "domain/scene/update_editor/update_nodes/setting_data.h"

#include <stdexcept>

#include <fmt/format.h>

#include "domain/scene/layers/layers.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/model/base_editor_viewers/data_editor_base_impl.h"
#include "domain/scene/model/base_editor_viewers/data_viewer_base_impl.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/update_editor.h"

namespace domain::update_editor {

namespace hu = hierarchy_update;
namespace model = scene::model;

const model::Setting& SettingData::data() const {
    const auto* setting = model::access::setting::find(dataId_, ed().topology());
    if (setting == nullptr) {
        throw std::runtime_error(fmt::format("Couldn't find setting with id: {0} from group: {1}",
                                             common::to_string(dataId_), groupsName()));
    }
    return *setting;
}

std::string SettingData::name() const {
    return data().name;
}

void SettingData::setName(const std::string& name) {
    data();
    model::DataEditorBaseImpl::setSettingName(ed().topology(), dataId_, name);
}

model::Setting::Mode SettingData::mode() const {
    return data().mode;
}

Attributes SettingData::outputs() const {
    return {output()};
}

std::shared_ptr<SettingDataAttribute> SettingData::output() const {
    return std::make_shared<SettingDataAttribute>(dataId_, editor());
}

namespace {
scene::layers::LayersContainer* containerOf(UpdateEditor& editor) {
    auto* layers = editor.layers();
    return layers ? &layers->layers : nullptr;
}
}  // namespace

model::Setting::Value SettingData::value() const {
    auto& editor = ed();
    return model::DataViewerBaseImpl::getSettingValue(editor.topology(), editor.settings(), dataId_);
}

model::Setting::Value SettingData::value(std::uint64_t frame) const {
    auto& editor = ed();
    return model::DataViewerBaseImpl::getSettingValue(editor.topology(), containerOf(editor), dataId_, frame);
}

void SettingData::setValue(const model::Setting::Value& value) {
    auto& editor = ed();
    model::DataEditorBaseImpl::setSettingValue(editor.topology(), editor.settings(), dataId_, value);
}

void SettingData::setValue(const model::Setting::Value& value, std::uint64_t frame) {
    auto& editor = ed();
    model::DataEditorBaseImpl::setSettingValue(editor.topology(), containerOf(editor), dataId_, frame, value);
}

Position SettingData::position() const {
    const auto& records = ed().update().settings.get<index::byId>();
    const auto it = records.find(dataId_);
    if (it == records.end() || !it->position) return {};
    return std::make_pair(it->position->x(), it->position->y());
}

void SettingData::setPosition(std::int32_t x, std::int32_t y) {
    auto& graph = ed().update();
    if (!graph.settings.get<index::byId>().count(dataId_)) {
        hu::SettingData record;
        static_cast<model::Setting&>(record) = data();
        record.group = graph.parentGroupId(dataId_);
        graph.settings.insert(std::move(record));
    }
    graph.modify(dataId_, [x, y](hu::SettingData& record) { record.position = Eigen::Vector2i(x, y); });
}

void SettingData::clearPosition() {
    auto& settings = ed().update().settings;
    const auto& records = settings.get<index::byId>();
    const auto it = records.find(dataId_);
    if (it != records.end()) settings.erase(it);
}

std::string SettingDataAttribute::name() const {
    return NodeFactory(editor()).create(originId_)->name();
}

}  // namespace domain::update_editor
