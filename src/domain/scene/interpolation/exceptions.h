#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "domain/scene/model/data.h"
#include "domain/scene/model/typed_id.h"
#include "rig_engine/not_a_dag.h"

namespace domain::scene::model {
class Behaviour;
namespace behaviour {
class RigidBody;
}
}  // namespace domain::scene::model

// Structural faults of the rig graph, the setting functions, the between-keys evaluation
// graph and the data-cluster graph. Their what() texts are for logs; textOfException builds
// the user's texts from their fields, which are therefore part of the interface.
namespace domain::scene::interpolation {

// A function of the temporary graph writes a data whose mode is not Temporary.
class temporary_writes_to_regular_data : public std::runtime_error {
public:
    temporary_writes_to_regular_data(const std::string& dataName, const std::string& writerType);
};

// A function of the regular graph writes Static data.
class regular_writes_to_static_data : public std::runtime_error {
public:
    regular_writes_to_static_data(const std::string& dataName, const std::string& writerType);
};

// The setting functions depend on each other in a cycle.
class rig_selector_not_a_dag : public std::runtime_error {
public:
    rig_selector_not_a_dag() : std::runtime_error("rig_selector_not_a_dag") {}
};

// Two setting functions write one setting.
class rig_selector_multi_write : public std::runtime_error {
public:
    explicit rig_selector_multi_write(int setting);
    // Position of the setting in the update's settings container.
    int setting;
};

// The active rig functions of one graph form a cycle.
class rig_not_a_dag : public rig_engine::not_a_dag {
public:
    rig_not_a_dag(Cycle cycle, model::Data::Mode mode) : not_a_dag(std::move(cycle)), mode(mode) {}
    // Animation for the regular graph, Temporary for the temporary graph.
    model::Data::Mode mode;
};

// Two active rig functions of one graph write one data.
class rig_multi_write : public std::runtime_error {
public:
    rig_multi_write(int data, std::vector<int> writers, model::Data::Mode mode);
    // Rank of the data within mode.
    int data;
    // Indices of the active functions listing the data among their outputs, in active-list
    // order, once per occurrence.
    std::vector<int> writers;
    model::Data::Mode mode;
};

// Two writers write one Animation data at one frame.
class interpolation_multi_write : public std::runtime_error {
public:
    interpolation_multi_write(int id, int frame_no, std::vector<int> writers);
    // Rank of the data among the Animation data.
    int id;
    int frame_no;
    // The writing rig functions; empty when decoded from the evaluation-order sort.
    std::vector<int> writers;
};

// The root flag of an Animation data changes where it must stay constant.
class interpolation_root_is_changed : public std::runtime_error {
public:
    interpolation_root_is_changed(int id, int frame_no);
    // Rank of the data among the Animation data.
    int id;
    // The frame; -1 from between-keys generation.
    int frame_no;
};

// The between-keys evaluation graph holds a cycle.
class interpolation_not_a_dag : public rig_engine::not_a_dag {
public:
    using not_a_dag::not_a_dag;
};

// The data-cluster graph holds cycles. Built from a range of cycles, each a range of
// cluster names in path order; every cycle is listed as "cycle: A -> B -> A".
class data_cluster_not_a_dag : public std::runtime_error {
public:
    template <class Cycles>
    explicit data_cluster_not_a_dag(const Cycles& cycles) : std::runtime_error(message(cycles)) {}

private:
    template <class Cycles>
    static std::string message(const Cycles& cycles) {
        std::string text = "data cluster graph is not a dag \n";
        bool firstCycle = true;
        for (const auto& cycle : cycles) {
            if (!firstCycle) text += '\n';
            firstCycle = false;
            text += "cycle: ";
            std::string first;
            bool empty = true;
            for (const auto& name : cycle) {
                if (empty) {
                    first = std::string(name);
                    empty = false;
                } else {
                    text += " -> ";
                }
                text += name;
            }
            if (!empty) {
                text += " -> ";
                text += first;
            }
        }
        return text;
    }
};

// The rigid-body dependencies of the relaxation are no tree.
class relax_not_a_tree : public std::runtime_error {
public:
    explicit relax_not_a_tree(model::TypedId<model::Behaviour, model::behaviour::RigidBody> rigidBody)
        : std::runtime_error("relax_not_a_tree"), rigidBody(rigidBody) {}
    // Where the dependencies stop forming a tree; null when they form a cycle.
    model::TypedId<model::Behaviour, model::behaviour::RigidBody> rigidBody;
};

}  // namespace domain::scene::interpolation
