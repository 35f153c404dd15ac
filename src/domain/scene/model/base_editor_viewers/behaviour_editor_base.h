#pragma once

#include <concepts>
#include <memory>
#include <type_traits>

#include "domain/scene/model/base_editor_viewers/behaviour_editor_base_impl.h"
#include "domain/scene/model/base_editor_viewers/behaviour_viewer.h"

namespace domain::scene::model {

// The scene pieces a BehaviourEditorBase host binds.
template <class Host>
concept BehaviourEditorHost = requires(Host& host) {
    { host.topologyRef() } -> std::same_as<Topology&>;
    { host.staticFrameRef() } -> std::same_as<Data_value_storage&>;
    { host.animationFramesRef() } -> std::same_as<Animation_frames&>;
    { host.settingsBufferRef() } -> std::same_as<SettingsBuffer&>;
    // Throws without a storage.
    { host.descriptionStorageRef() } -> std::same_as<descriptions::Storage&>;
};

// Gives Host (a BehaviourEditorHost) the behaviour editor's operations on the scene
// pieces it binds.
template <class Host>
class BehaviourEditorBase {
    using Impl = BehaviourEditorBaseImpl;

public:
    using BehaviourId = Impl::BehaviourId;
    using ObjectId = Impl::ObjectId;
    using DataId = Impl::DataId;
    using SettingId = Impl::SettingId;
    using AssetId = Impl::AssetId;

    BehaviourId addBehaviour(const ObjectId& objectId, const std::string& typeName, const BehaviourId& behaviourId) {
        auto& storage = host().descriptionStorageRef();
        return Impl::addBehaviour(topo(), host().staticFrameRef(), host().animationFramesRef(),
                                  host().settingsBufferRef(), storage, objectId, typeName, behaviourId);
    }
    // Adds a ready-made behaviour of class X (a null id gets a fresh random one).
    template <class X>
    BehaviourId addBehaviour(const ObjectId& objectId, std::unique_ptr<X> behaviour) {
        static_assert(std::is_base_of_v<Behaviour, X>);
        auto& storage = host().descriptionStorageRef();
        return Impl::addBehaviour(topo(), host().staticFrameRef(), host().animationFramesRef(),
                                  host().settingsBufferRef(), storage, objectId,
                                  std::unique_ptr<Behaviour>(std::move(behaviour)), rttr::type::get<X>());
    }
    void setObjectTypeName(const ObjectId& objectId, const rttr::type& type) {
        Impl::setObjectTypeName(topo(), host().staticFrameRef(), host().animationFramesRef(),
                                host().settingsBufferRef(), host().descriptionStorageRef(), objectId, type);
    }
    void editBehaviour(const BehaviourId& id, const std::function<void(Behaviour*)>& callback) {
        Impl::editBehaviour(topo(), id, callback);
    }
    bool hideBehaviour(const BehaviourId& id, bool hidden) { return Impl::hideBehaviour(topo(), id, hidden); }

    bool clearBehaviourFieldsTopology(const BehaviourId& id) { return Impl::clearBehaviourFieldsTopology(topo(), id); }
    bool defineBehaviourFields(const BehaviourId& id, std::string_view propertyName,
                               const std::vector<std::string>& fieldNames) {
        return Impl::defineBehaviourFields(topo(), id, propertyName, fieldNames);
    }
    bool setBehaviourFieldHidden(const BehaviourId& id, std::string_view fieldName, bool hidden) {
        return Impl::setBehaviourFieldHidden(topo(), id, fieldName, hidden);
    }
    bool useBehaviourPropertyAsRange(const BehaviourId& id, std::string_view propertyName) {
        return Impl::useBehaviourPropertyAsRange(topo(), id, propertyName);
    }
    bool setBehaviourPropertyAlias(const BehaviourId& id, std::string_view propertyName, std::string_view alias) {
        return Impl::setBehaviourPropertyAlias(topo(), id, propertyName, alias);
    }
    bool clearBehaviourPropertyAlias(const BehaviourId& id, std::string_view propertyName) {
        return Impl::clearBehaviourPropertyAlias(topo(), id, propertyName);
    }
    bool addBehaviourField(const BehaviourId& id, std::string_view propertyName, std::string_view fieldName) {
        return Impl::addBehaviourField(topo(), id, propertyName, fieldName);
    }
    bool renameBehaviourField(const BehaviourId& id, std::string_view oldName, std::string_view newName) {
        return Impl::renameBehaviourField(topo(), id, oldName, newName);
    }
    bool deleteBehaviourField(const BehaviourId& id, std::string_view fieldName) {
        return Impl::deleteBehaviourField(topo(), id, fieldName);
    }

    bool setBehaviourString(const BehaviourId& id, const std::string& name, const std::string& value) {
        return Impl::setBehaviourString(topo(), id, name, value);
    }
    bool setBehaviourData(const BehaviourId& id, const std::string& name, const DataId& value) {
        return Impl::setBehaviourData(topo(), id, name, value);
    }
    bool setBehaviourSetting(const BehaviourId& id, const std::string& name, const SettingId& value) {
        return Impl::setBehaviourSetting(topo(), id, name, value);
    }
    bool setBehaviourModelObject(const BehaviourId& id, const std::string& name, const ObjectId& value) {
        return Impl::setBehaviourModelObject(topo(), id, name, value);
    }
    bool setBehaviourReference(const BehaviourId& id, const std::string& name, const BehaviourId& value) {
        return Impl::setBehaviourReference(topo(), id, name, value);
    }
    bool setBehaviourAsset(const BehaviourId& id, const std::string& name, const AssetId& value) {
        return Impl::setBehaviourAsset(topo(), id, name, value);
    }
    bool setBehaviourFieldValue(const BehaviourId& id, const std::string& name, const std::string& valueText) {
        return Impl::setBehaviourFieldValue(topo(), id, name, valueText);
    }

    bool setBehaviourDataToRange(const BehaviourId& id, const std::string& name, const std::vector<DataId>& ids) {
        return Impl::setBehaviourDataToRange(topo(), id, name, ids);
    }
    bool setBehaviourSettingsToRange(const BehaviourId& id, const std::string& name,
                                     const std::vector<SettingId>& ids) {
        return Impl::setBehaviourSettingsToRange(topo(), id, name, ids);
    }
    bool setBehaviourModelObjectsToRange(const BehaviourId& id, const std::string& name,
                                         const std::vector<ObjectId>& ids) {
        return Impl::setBehaviourModelObjectsToRange(topo(), id, name, ids);
    }
    bool setBehaviourReferencesToRange(const BehaviourId& id, const std::string& name,
                                       const std::vector<BehaviourId>& ids) {
        return Impl::setBehaviourReferencesToRange(topo(), id, name, ids);
    }
    bool addBehaviourDataToRange(const BehaviourId& id, const std::string& name, const DataId& value) {
        return Impl::addBehaviourDataToRange(topo(), id, name, value);
    }
    bool addBehaviourSettingToRange(const BehaviourId& id, const std::string& name, const SettingId& value) {
        return Impl::addBehaviourSettingToRange(topo(), id, name, value);
    }
    bool addBehaviourModelObjectToRange(const BehaviourId& id, const std::string& name, const ObjectId& value) {
        return Impl::addBehaviourModelObjectToRange(topo(), id, name, value);
    }
    bool addBehaviourAssetToRange(const BehaviourId& id, const std::string& name, const AssetId& value) {
        return Impl::addBehaviourAssetToRange(topo(), id, name, value);
    }
    bool addBehaviourReferenceToRange(const BehaviourId& id, const std::string& name, const BehaviourId& value) {
        return Impl::addBehaviourReferenceToRange(topo(), id, name, value);
    }
    bool eraseBehaviourDataFromRange(const BehaviourId& id, const std::string& name, const DataId& value) {
        return Impl::eraseBehaviourDataFromRange(topo(), id, name, value);
    }
    bool eraseBehaviourSettingFromRange(const BehaviourId& id, const std::string& name, const SettingId& value) {
        return Impl::eraseBehaviourSettingFromRange(topo(), id, name, value);
    }
    bool eraseBehaviourModelObjectFromRange(const BehaviourId& id, const std::string& name, const ObjectId& value) {
        return Impl::eraseBehaviourModelObjectFromRange(topo(), id, name, value);
    }
    bool eraseBehaviourReferenceFromRange(const BehaviourId& id, const std::string& name, const BehaviourId& value) {
        return Impl::eraseBehaviourReferenceFromRange(topo(), id, name, value);
    }
    bool eraseFromBehaviourFromRange(const BehaviourId& id, const std::string& name, const std::string& idText) {
        return Impl::eraseFromBehaviourFromRange(topo(), id, name, idText);
    }

    void deleteBehaviour(const BehaviourId& id) { Impl::deleteBehaviour(topo(), id); }
    void deleteBehaviours(const Impl::ObjectIds& objectIds) { Impl::deleteBehaviours(topo(), objectIds); }
    void deleteFromBehaviours(const Impl::BehaviourIds& behaviourIds, const Impl::ObjectIds& objectIds,
                              const Impl::DataIds& dataIds, const Impl::SettingIds& settingIds) {
        Impl::deleteFromBehaviours(topo(), behaviourIds, objectIds, dataIds, settingIds);
    }

    // A viewer over the same topology.
    BehaviourViewer getViewer() { return BehaviourViewer(topo()); }

private:
    Host& host() {
        static_assert(BehaviourEditorHost<Host>);
        return static_cast<Host&>(*this);
    }
    Topology& topo() { return host().topologyRef(); }
};

}  // namespace domain::scene::model
