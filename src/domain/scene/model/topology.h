#pragma once

#include <cstddef>

#include "common/pimpl_ptr.h"

namespace domain::hierarchy_update {
class HierarchyUpdate;
}
namespace domain::scene {
class DataClustersSource;
}

namespace domain::scene::model {

class DataContainer;
class SettingContainer;
class BehaviourContainer;
class ModelObjectContainer;

// The records of one scene: data, settings, copy-on-write behaviours and objects in their
// indexed containers, the stored rig graph and the stored data clusters. Values live
// outside, at the ranks the containers give.
//
// The containers live in their own headers (data_container.h, ...); include those to use
// them. Every change fires the container's notifier synchronously on the changing thread.
class Topology {
public:
    // Empty containers; the rig graph has a root group named "root".
    Topology();
    // Copies every container with its orders and ranks, sharing the behaviour objects.
    // The copy's signals have no subscribers.
    Topology(const Topology& other);
    // Takes the records of other by exchanging them with new, empty containers: other's
    // subscribers see every element erased.
    Topology(Topology&& other);
    // Exchanges the records with other, rig graph (with its node-to-group cache) and data
    // clusters included; both sides notify, subscribers stay with their containers.
    Topology& operator=(Topology&& other);
    // Copy assignment would hide whether behaviours are shared; use the copy constructor or copy().
    Topology& operator=(const Topology&) = delete;
    ~Topology();

    // Makes this topology equal to other while keeping this topology's subscribers; every
    // behaviour is cloned, so nothing is shared with other.
    void copy(const Topology& other);

    DataContainer& data() { return *data_; }
    const DataContainer& data() const { return *data_; }
    SettingContainer& settings() { return *settings_; }
    const SettingContainer& settings() const { return *settings_; }
    BehaviourContainer& behaviours() { return *behaviours_; }
    const BehaviourContainer& behaviours() const { return *behaviours_; }
    ModelObjectContainer& objects() { return *objects_; }
    const ModelObjectContainer& objects() const { return *objects_; }
    hierarchy_update::HierarchyUpdate& hierarchyUpdate() { return *hierarchyUpdate_; }
    const hierarchy_update::HierarchyUpdate& hierarchyUpdate() const { return *hierarchyUpdate_; }
    DataClustersSource& dataClusters() { return *dataClusters_; }
    const DataClustersSource& dataClusters() const { return *dataClusters_; }

private:
    // Declaration order is destruction order reversed, as for plain members.
    common::PimplPtr<DataContainer> data_;
    common::PimplPtr<SettingContainer> settings_;
    common::PimplPtr<BehaviourContainer> behaviours_;
    common::PimplPtr<ModelObjectContainer> objects_;
    common::PimplPtr<hierarchy_update::HierarchyUpdate> hierarchyUpdate_;
    common::PimplPtr<DataClustersSource> dataClusters_;
};

// Give every hashed index of one container room for n elements without rehashing.
void reserveData(Topology& topology, std::size_t n);
void reserveSettings(Topology& topology, std::size_t n);
void reserveBehaviours(Topology& topology, std::size_t n);
void reserveObjects(Topology& topology, std::size_t n);

}  // namespace domain::scene::model
