#pragma once

#include <typeinfo>
#include <vector>

#include "domain/scene/interpolation/layout.h"
#include "domain/scene/interpolation/setting_argument.h"
#include "domain/scene/interpolation/setting_storage.h"
#include "domain/scene/layers/general_interpolator_type.h"
#include "domain/scene/layers/layer_frame.h"
#include "domain/scene/setting_node/setting_range.h"

namespace domain::scene::interpolation {

// Reads the prepared arguments of one setting function at one frame. The wanted value types
// are bool, signed char, GeneralInterpolatorType and LayerFrame::IKFKType; an argument that
// cannot give the wanted type throws std::runtime_error "[setting_fn] incompatible argument(A->W)".
struct Setting_load_visitor {
    // Position of the selector's object.
    int object = 0;
    const Layout* layout = nullptr;
    const Setting_storage* storage = nullptr;
    // Actuality of every data, by data position.
    const std::vector<bool>* data_flags = nullptr;
    Cell cell;
    bool is_interpolation = false;
    bool after_physics = false;
    bool is_stretching = false;

    bool operator()(setting_node::is_interpolation_tag) const { return is_interpolation; }
    bool operator()(setting_node::interpolation_type_tag) const { return cell.interpolation != 0; }
    bool operator()(setting_node::kinematics_type_tag) const { return cell.kinematics != 0; }
    bool operator()(setting_node::after_physics_tag) const { return after_physics; }
    bool operator()(setting_node::is_key_tag) const { return cell.key != 0; }
    bool operator()(setting_node::is_stretching_tag) const { return is_stretching; }
    bool operator()(setting_node::is_forward_kinematics_tag) const {
        return cell.kinematics == 1 || cell.kinematics == 2;
    }
    bool operator()(setting_node::fixation_tag) const { return cell.fixation == 2; }
    // Inline, with the tags above: a setting call loads every argument through these, and a
    // call into another unit per argument costs more than the operation itself.
    bool operator()(Static_setting_id id) const { return bit0(storage->static_values->at(std::size_t(id.rank))); }
    bool operator()(Temp_setting_id id) const { return bit0(storage->temporary_values->at(std::size_t(id.rank))); }
    // The lowest bit of the byte.
    bool operator()(Dynamic_setting_id id) const;
    // "vector::at out of range" past the flags.
    bool operator()(Data_id id) const {
        if (id.position < 0 || static_cast<std::size_t>(id.position) >= data_flags->size()) throw_data_out_of_range();
        return (*data_flags)[static_cast<std::size_t>(id.position)];
    }

    // One element as T.
    template <class T>
    [[gnu::always_inline]] T load(const Prepared_setting_element& element) const {
        if constexpr (std::is_same_v<T, bool>) {
            return read_bool(element);
        } else {
            return static_cast<T>(load_byte(element, typeid(T)));
        }
    }
    // A single argument as T; an array argument is incompatible.
    template <class T>
    [[gnu::always_inline]] T load(const Prepared_setting_argument& argument) const {
        if (argument.index() == array_index)
            throw_incompatible(typeid(std::vector<Prepared_setting_element>), typeid(T));
        if constexpr (std::is_same_v<T, bool>) {
            return read_bool(argument);
        } else {
            return load<T>(narrow(argument));
        }
    }
    // The lazy view over an array argument; std::bad_variant_access for a single argument.
    template <class T>
    Setting_range<T> load_range(const Prepared_setting_argument& argument) const {
        return Setting_range<T>(std::get<array_index>(argument), *this);
    }

    // The element's boolean reading.
    bool read(const Prepared_setting_element& element) const;
    // Every element's boolean reading: one for a single argument, one per element of an array.
    std::vector<bool> read_all(const Prepared_setting_argument& argument) const;

    static constexpr std::size_t array_index = 12;

    [[noreturn]] static void throw_incompatible(const std::type_info& argument, const std::type_info& wanted);

private:
    // The boolean reading of an element or a single argument (both list the same kinds first).
    // The usual kinds are tested one by one: branches that predict well cost less than the
    // indirect jump of a visit, which takes the rest.
    template <class Variant>
    [[gnu::always_inline]] bool read_bool(const Variant& value) const {
        if (const auto* id = std::get_if<Static_setting_id>(&value)) return (*this)(*id);
        if (const auto* id = std::get_if<Temp_setting_id>(&value)) return (*this)(*id);
        if (const auto* id = std::get_if<Data_id>(&value)) return (*this)(*id);
        // A switch rather than a visit, whose table calls out of line.
        switch (value.index()) {
            case 0:
                return (*this)(setting_node::is_interpolation_tag{});
            case 1:
                return (*this)(setting_node::interpolation_type_tag{});
            case 2:
                return (*this)(setting_node::kinematics_type_tag{});
            case 3:
                return (*this)(setting_node::after_physics_tag{});
            case 4:
                return (*this)(setting_node::is_key_tag{});
            case 5:
                return (*this)(setting_node::is_stretching_tag{});
            case 6:
                return (*this)(setting_node::is_forward_kinematics_tag{});
            case 7:
                return (*this)(setting_node::fixation_tag{});
            case 10:
                return (*this)(*std::get_if<Dynamic_setting_id>(&value));
            default:
                return false;  // callers refuse arrays first
        }
    }
    // A setting byte read as a boolean: its lowest bit, as the leaves read it.
    static bool bit0(std::byte value) { return (std::to_integer<unsigned>(value) & 1u) != 0; }
    [[noreturn]] static void throw_data_out_of_range();
    // The element as a signed 8-bit value; wanted names the type in the refusal.
    signed char load_byte(const Prepared_setting_element& element, const std::type_info& wanted) const;
    static Prepared_setting_element narrow(const Prepared_setting_argument& argument);
};

// Inlined into the operation's loop, so that the element reads share their loads.
template <class T>
[[gnu::always_inline]] inline T Setting_range<T>::operator[](std::size_t i) const {
    return visitor_->template load<T>((*elements_)[i]);
}

}  // namespace domain::scene::interpolation

namespace domain::setting_node {
using scene::interpolation::Setting_load_visitor;
}
