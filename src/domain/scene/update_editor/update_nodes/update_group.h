#pragma once

#include <memory>
#include <string>
#include <unordered_set>

#include "domain/scene/model/data.h"
#include "domain/scene/model/setting.h"
#include "domain/scene/update_editor/group/group.h"

namespace domain::update_editor {

class RegularFunction;
class RegularData;
class SettingFunction;
class SettingData;
class ExternalProperties;

// A group of one object's rig graph; makes the graph's new nodes.
class UpdateGroup : public Group {
public:
    UpdateGroup(const hierarchy_update::GroupId& id, UpdateEditor* editor) : Group(id, editor) {}

    void accept(NodeVisitor* visitor) override { visitor->visit(this); }
    void accept(NodeVisitor&& visitor) override { visitor.visit(this); }
    void accept(NodeVisitor&& visitor) const override { visitor.visit(this); }
    // The members, then In, Out, external properties, constant datas, constant settings.
    Nodes nodes() const override;
    std::shared_ptr<Group> createGroup(const std::string& name) override;
    ModelEntityIds removeNode(const NodeId& id) override;

    std::shared_ptr<ExternalProperties> externalProperties() const;
    std::shared_ptr<UpdateGroup> createSubUpdateGroup(const std::string& name, const hierarchy_update::GroupId& id);
    // False only for an object's root update group.
    bool isSubUpdateGroup() const;
    std::shared_ptr<RegularFunction> createRegularFunction(const std::string& name, const std::string& typeName);
    std::shared_ptr<RegularData> createRegularData(const std::string& name, const scene::model::DataValue& value,
                                                   scene::model::Data::Mode mode);
    std::shared_ptr<SettingFunction> createSettingFunction(const std::string& name, const std::string& typeName);
    std::shared_ptr<SettingData> createSettingData(const std::string& name, const scene::model::Setting::Value& value,
                                                   scene::model::Setting::Mode mode);
    std::unordered_set<std::shared_ptr<UpdateGroup>> groups() const;
    std::unordered_set<std::shared_ptr<RegularData>> regularDatas() const;
    std::unordered_set<std::shared_ptr<RegularFunction>> regularFunctions() const;
    std::unordered_set<std::shared_ptr<SettingData>> settingsDatas() const;
    std::unordered_set<std::shared_ptr<SettingFunction>> settingFunctions() const;
    // The first data node of that name here or below; null when none.
    hierarchy_update::DataId deepFindData(const std::string& name) const;

protected:
    ModelEntityIds removeNodeUnchecked(const NodeId& id) override;
};

}  // namespace domain::update_editor
