#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace domain::setting_node {

// A port value type carried as a tag, without a value.
template <class T>
struct type_tag {
    using type = T;
    friend bool operator==(type_tag, type_tag) = default;
};
// An array port of elements of T.
template <class T>
struct array_of {};

// The typed ports of a setting node type.
struct Description {
    // One port; type is the position of its value type in Ts.
    template <class... Ts>
    struct Parameter {
        using Type = std::variant<type_tag<Ts>...>;

        Parameter() = default;
        Parameter(std::string name, Type type, std::int32_t array_size)
            : name(std::move(name)), type(type), array_size(array_size) {}
        // The port of the value type at position typeIndex of Ts; std::out_of_range past the list.
        Parameter(std::string name, std::size_t typeIndex, std::int32_t array_size)
            : Parameter(std::move(name), typeAt(typeIndex), array_size) {}

        // The tag of the value type at position index of Ts.
        static Type typeAt(std::size_t index) {
            static const std::array<Type, sizeof...(Ts)> all{Type(type_tag<Ts>{})...};
            if (index >= all.size()) throw std::out_of_range("setting parameter type index out of range");
            return all[index];
        }

        std::string name;
        Type type;
        // -1 for a single value; the element count of an array (0 in a type's description).
        std::int32_t array_size = -1;

        friend bool operator==(const Parameter&, const Parameter&) = default;
    };
    // Inputs: 0 bool, 1 signed char, 2 array of bool, 3 array of signed char.
    using Input = Parameter<bool, signed char, array_of<bool>, array_of<signed char>>;
    // Outputs: 0 bool, 1 signed char.
    using Output = Parameter<bool, signed char>;

    std::vector<Input> inputs;
    std::vector<Output> outputs;

    friend bool operator==(const Description&, const Description&) = default;
};

}  // namespace domain::setting_node
