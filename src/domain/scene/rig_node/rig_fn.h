#pragma once

namespace domain::scene::model {
struct Data_value_source;
struct Data_value_sink;
}  // namespace domain::scene::model

namespace domain::scene::rig_node {

struct Rig_context;

// A compiled rig function: invoke(state, values to read, values to write, context). The
// state lives in the arena it was allocated from; copying copies the pointer only.
struct Rig_fn {
    void* state = nullptr;
    void (*invoke)(void* state, const model::Data_value_source& source, const model::Data_value_sink& sink,
                   const Rig_context& context) = nullptr;

    void operator()(const model::Data_value_source& source, const model::Data_value_sink& sink,
                    const Rig_context& context) const {
        invoke(state, source, sink, context);
    }
};

}  // namespace domain::scene::rig_node
