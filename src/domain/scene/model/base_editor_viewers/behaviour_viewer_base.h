#pragma once

#include <concepts>

#include "domain/scene/model/base_editor_viewers/behaviour_viewer_base_impl.h"

namespace domain::scene::model {

// The topology a BehaviourViewerBase host binds.
template <class Host>
concept BehaviourViewerHost = requires(const Host& host) {
    { host.topologyRef() } -> std::same_as<const Topology&>;
};

// Gives Host (a BehaviourViewerHost) the behaviour viewer's operations on the topology it
// binds. Each operation is BehaviourViewerBaseImpl's of the same name with the bound
// topology; the typed getters are getBehaviourValue of their type.
template <class Host>
class BehaviourViewerBase {
    using Impl = BehaviourViewerBaseImpl;

public:
    using BehaviourId = Impl::BehaviourId;
    using ObjectId = Impl::ObjectId;

    BehaviourId behaviourId(const ObjectId& objectId, const std::string& typeName) const {
        return Impl::behaviourId(topo(), objectId, typeName);
    }
    bool isValidBehaviourType(const std::string& typeName) const { return Impl::isValidBehaviourType(typeName); }
    std::string getBehaviourReferenceSubtype(const BehaviourId& behaviourId, const std::string& name) const {
        return Impl::getBehaviourReferenceSubtype(topo(), behaviourId, name);
    }
    std::string getBehaviourDataSubtype(const BehaviourId& behaviourId, const std::string& name) const {
        return Impl::getBehaviourDataSubtype(topo(), behaviourId, name);
    }
    std::string getBehaviourSettingSubtype(const BehaviourId& behaviourId, const std::string& name) const {
        return Impl::getBehaviourSettingSubtype(topo(), behaviourId, name);
    }
    std::optional<Data::Value> getBehaviourDataDefaultValue(const BehaviourId& behaviourId,
                                                            const std::string& name) const {
        return Impl::getBehaviourDataDefaultValue(topo(), behaviourId, name);
    }
    std::optional<Setting::Value> getBehaviourSettingDefaultValue(const BehaviourId& behaviourId,
                                                                  const std::string& name) const {
        return Impl::getBehaviourSettingDefaultValue(topo(), behaviourId, name);
    }
    BehaviourId getBehaviourByName(const ObjectId& objectId, const std::string& typeName) const {
        return Impl::getBehaviourByName(topo(), objectId, typeName);
    }
    std::vector<BehaviourId> getBehavioursByName(const ObjectId& objectId, const std::string& typeName) const {
        return Impl::getBehavioursByName(topo(), objectId, typeName);
    }
    std::vector<BehaviourId> getBehaviours(const std::string& typeName) const {
        return Impl::getBehaviours(topo(), typeName);
    }
    std::vector<BehaviourId> getBehaviours(const ObjectId& objectId) const {
        return Impl::getBehaviours(topo(), objectId);
    }
    std::string getBehaviourName(const BehaviourId& behaviourId) const {
        return Impl::getBehaviourName(topo(), behaviourId);
    }
    std::vector<BehaviourId> getChildren(const ObjectId& objectId) const { return Impl::getChildren(topo(), objectId); }
    bool isHidden(const BehaviourId& behaviourId) const { return Impl::isHidden(topo(), behaviourId); }
    bool hasBehaviourFieldsTopology(const BehaviourId& behaviourId) const {
        return Impl::hasBehaviourFieldsTopology(topo(), behaviourId);
    }
    bool isBehaviourFieldHidden(const BehaviourId& behaviourId, const std::string& name) const {
        return Impl::isBehaviourFieldHidden(topo(), behaviourId, name);
    }
    PropertyType getPropertyType(const BehaviourId& behaviourId, const std::string& name) const {
        return Impl::getPropertyType(topo(), behaviourId, name);
    }
    std::vector<std::string> getBehavioursPropertyNames(const BehaviourId& behaviourId) const {
        return Impl::getBehavioursPropertyNames(topo(), behaviourId);
    }

    // Typed reads of a property or field by public name.
    std::string getBehaviourString(const BehaviourId& id, const std::string& name) const {
        return value<std::string>(id, name);
    }
    Impl::DataId getBehaviourData(const BehaviourId& id, const std::string& name) const {
        return value<Impl::DataId>(id, name);
    }
    std::vector<Impl::DataId> getBehaviourDataRange(const BehaviourId& id, const std::string& name) const {
        return value<std::vector<Impl::DataId>>(id, name);
    }
    Impl::SettingId getBehaviourSetting(const BehaviourId& id, const std::string& name) const {
        return value<Impl::SettingId>(id, name);
    }
    std::vector<Impl::SettingId> getBehaviourSettingsRange(const BehaviourId& id, const std::string& name) const {
        return value<std::vector<Impl::SettingId>>(id, name);
    }
    ObjectId getBehaviourObject(const BehaviourId& id, const std::string& name) const {
        return value<ObjectId>(id, name);
    }
    std::vector<ObjectId> getBehaviourObjectsRange(const BehaviourId& id, const std::string& name) const {
        return value<std::vector<ObjectId>>(id, name);
    }
    BehaviourId getBehaviourReference(const BehaviourId& id, const std::string& name) const {
        return value<BehaviourId>(id, name);
    }
    std::vector<BehaviourId> getBehaviourReferenceRange(const BehaviourId& id, const std::string& name) const {
        return value<std::vector<BehaviourId>>(id, name);
    }
    Impl::AssetId getBehaviourAsset(const BehaviourId& id, const std::string& name) const {
        return value<Impl::AssetId>(id, name);
    }
    std::vector<Impl::AssetId> getBehaviourAssetRange(const BehaviourId& id, const std::string& name) const {
        return value<std::vector<Impl::AssetId>>(id, name);
    }

private:
    const Topology& topo() const {
        static_assert(BehaviourViewerHost<Host>);
        return static_cast<const Host&>(*this).topologyRef();
    }
    template <class T>
    T value(const BehaviourId& id, const std::string& name) const {
        return Impl::template getBehaviourValue<T>(topo(), id, name);
    }
};

}  // namespace domain::scene::model
