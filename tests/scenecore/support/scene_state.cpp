#include "scenecore/support/scene_state.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/range/iterator_range.hpp>
#include <fmt/format.h>
#include <rttr/type>

#include "common/json/rapidjson.h"
#include "domain/scene/additive_layers/manager.h"
#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/assets/dna_asset.h"
#include "domain/scene/assets/materials_link.h"
#include "domain/scene/assets/mesh.h"
#include "domain/scene/assets/mesh_blendshape.h"
#include "domain/scene/assets/mesh_dependency.h"
#include "domain/scene/assets/texture.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/entity3d/processors_storage.h"
#include "domain/scene/interpolation/data_cluster.h"
#include "domain/scene/interpolation/data_clusters_source.h"
#include "domain/scene/interpolation/offset.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/special.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/descriptions/storage.h"
#include "domain/scene/model/json/behaviour_json.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/scene.h"
#include "domain/scene/selector/selector.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace scene_test {

namespace {

namespace model = domain::scene::model;
namespace layers = domain::scene::layers;
namespace hu = domain::hierarchy_update;
using domain::index::Sequence;

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

template <class T>
std::string bytesOf(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return "text:" + value;
    } else {
        std::string bytes(sizeof(T), '\0');
        std::memcpy(bytes.data(), &value, sizeof(T));
        return bytes;
    }
}

std::string text(const Guid& id) {
    return to_string(id);
}
template <class Kind>
std::string text(const common::GenericId<Kind>& id) {
    return common::to_string(id);
}
std::string text(const domain::scene::Entity3d_id& id) {
    return fmt::format("{}:{}", id.index(), domain::scene::to_string(id));
}
std::string text(const hu::NodeId& node) {
    std::string result = fmt::format("n{}:{}", node.index(), text(hu::toGuid(node)));
    if (const auto* interface = std::get_if<hu::InterfaceId>(&node)) {
        result += fmt::format(":{}", static_cast<int>(interface->direction));
    }
    return result;
}
std::string text(const hu::AttributeId& attribute) {
    const std::string body = std::visit(
        Overloaded{
            [](const hu::RegularFunctionAttributeId& a) { return text(a.function_id) + "." + a.attribute_id; },
            [](const hu::ActivityAttributeId& a) { return text(a.id); },
            [](const hu::RegularDataAttributeId& a) { return text(a.id); },
            [](const hu::ActualityAttributeId& a) { return text(a.id); },
            [](const hu::SettingFunctionAttributeId& a) {
                return fmt::format("{}.{}.{}", text(a.function_id), a.attribute_id, a.attribute_sub_id);
            },
            [](const hu::SettingDataAttributeId& a) { return text(a.id); },
            [](const hu::GroupAttributeId& a) { return text(a.group_id) + "." + text(a.attribute_id); },
            [](const hu::ExternalPropertyAttributeId& a) {
                return fmt::format("{}.{}", text(a.node_id.id), static_cast<int>(a.property));
            },
            [](const hu::ConstantDataAttributeId& a) { return text(a.group_id.id) + "." + text(a.attribute_id); },
            [](const hu::ConstantSettingAttributeId& a) { return text(a.group_id.id) + "." + text(a.attribute_id); },
        },
        attribute);
    return fmt::format("a{}:{}", attribute.index(), body);
}
std::string text(const hu::Position& position) {
    return position ? fmt::format("({},{})", position->x(), position->y()) : std::string("-");
}
template <class T>
std::string text(const std::optional<T>& value) {
    return value ? text(*value) : std::string("-");
}

template <class Range, class F>
std::string join(const Range& range, F&& each) {
    std::string result;
    for (const auto& item : range) {
        if (!result.empty()) result += ' ';
        result += each(item);
    }
    return result;
}
template <class Range>
std::string joinSorted(const Range& range) {
    std::vector<std::string> items;
    for (const auto& item : range) items.push_back(text(item));
    std::sort(items.begin(), items.end());
    return join(items, [](const std::string& s) { return s; });
}

template <class T>
std::string rawBytes(const T* data, std::size_t count) {
    return std::string(reinterpret_cast<const char*>(data), count * sizeof(T));
}
template <class List>
std::string listBytes(const List& list) {
    return fmt::format("{}:", list.size()) + rawBytes(list.data(), list.size());
}

// The kind and whole content of an asset, so that two assets compare equal exactly when
// they hold the same thing.
std::string assetText(const domain::scene::assets::Asset& asset) {
    namespace assets = domain::scene::assets;
    std::string out = "id " + text(asset.id) + " ";
    if (const auto* mesh = dynamic_cast<const assets::Mesh*>(&asset)) {
        const auto& g = mesh->geometry;
        out += "Mesh " + listBytes(g.positions) + listBytes(g.normals) + listBytes(g.uvs) + listBytes(g.vertices) +
               fmt::format(" {} {}", g.vertices_in_polygon, g.flipped_yuvs);
    } else if (const auto* skin = dynamic_cast<const assets::MeshDependency*>(&asset)) {
        out += "MeshDependency " + listBytes(skin->skin.inverse_bind_matrices);
        for (const auto& weights : skin->skin.vertices_weights) out += listBytes(weights);
    } else if (const auto* blend = dynamic_cast<const assets::MeshBlendshape*>(&asset)) {
        out += "MeshBlendshape";
        for (const auto& channel : blend->channels) {
            out += fmt::format(" channel {}", channel.size());
            for (const auto& shape : channel) {
                out += " '" + shape.name + "' " + bytesOf(shape.factor) + listBytes(shape.vertices) +
                       listBytes(shape.normals);
            }
        }
    } else if (const auto* texture = dynamic_cast<const assets::Texture*>(&asset)) {
        out += "Texture '" + texture->name + "' '" + texture->material_name + "' " + listBytes(texture->buffer);
    } else if (const auto* link = dynamic_cast<const assets::MaterialsLink*>(&asset)) {
        out += "MaterialsLink " + listBytes(link->materials_by_polygons);
    } else if (const auto* dna = dynamic_cast<const assets::DnaAsset*>(&asset)) {
        const auto bytes = dna->getDna();
        out +=
            fmt::format("DnaAsset reader {} rig {} ", dna->getDnaReader() != nullptr, dna->getRigLogic() != nullptr) +
            listBytes(dna->getDrivers()) + listBytes(bytes);
    } else {
        out += "unknown kind";
    }
    return out;
}

class Capture {
public:
    explicit Capture(SceneState::Entries& entries) : entries_(entries) {}

    void put(std::string key, std::string value) { entries_[std::move(key)] = std::move(value); }

    void objects(const model::Topology& topology) {
        const auto& objects = topology.objects();
        put("objects order", join(objects.get<Sequence>(), [](const model::ModelObject& o) { return text(o.id); }));
        std::map<std::string, std::vector<std::string>> byName;
        for (const auto& o : objects.get<Sequence>()) {
            put("object " + text(o.id), fmt::format("name '{}' type '{}'", o.name, o.typeName));
            byName[o.name];
        }
        indexGroups(
            "objects byName", objects.get<domain::index::byName>(), byName,
            [](const model::ModelObject& o) { return o.name; }, [](const auto& o) { return text(o.id); });
        indexLookups("objects byId", objects.get<domain::index::byId>(), objects.get<Sequence>(),
                     [](const model::ModelObject& o) { return o.id; });
    }

    void data(const model::Topology& topology) {
        const auto& data = topology.data();
        put("data order", join(data.get<Sequence>(), [](const model::Data& d) { return text(d.id); }));
        for (const auto& d : data.get<Sequence>()) {
            put("data " + text(d.id),
                fmt::format("object {} name '{}' mode {} type {} lerp {} period {} euler {} linear {} ranks {} {}",
                            text(d.objectId), d.name, static_cast<int>(d.mode), d.type, static_cast<int>(d.lerpMode),
                            d.period ? fmt::format("{}", *d.period) : std::string("-"), d.applyEulerFilter,
                            d.explicitLinear, data.rank<model::data_mode_rank_tag>(d),
                            data.rank<model::data_type_rank_tag>(d)));
        }
        for (const auto mode :
             {model::Data::Mode::Static, model::Data::Mode::Animation, model::Data::Mode::Temporary}) {
            put(fmt::format("data mode {} bucket", static_cast<int>(mode)),
                join(data.bucket<model::data_mode_rank_tag>(mode), [](const auto* d) { return text(d->id); }));
            for (std::size_t type = 0; type < model::data_value_type_count; ++type) {
                const auto& bucket = data.bucket<model::data_type_rank_tag>(std::pair{mode, std::uint64_t(type)});
                if (!bucket.empty()) {
                    put(fmt::format("data mode {} type {} bucket", static_cast<int>(mode), type),
                        join(bucket, [](const auto* d) { return text(d->id); }));
                }
            }
        }
        std::map<std::string, std::vector<std::string>> groups;
        indexGroups(
            "data byObjectId", data.get<domain::index::byObjectId>(), groups,
            [](const model::Data& d) { return text(d.objectId); }, [](const auto& d) { return text(d.id); });
        groups.clear();
        indexGroups(
            "data byName", data.get<domain::index::byName>(), groups, [](const model::Data& d) { return d.name; },
            [](const auto& d) { return text(d.id); });
        indexLookups("data byId", data.get<domain::index::byId>(), data.get<Sequence>(),
                     [](const model::Data& d) { return d.id; });
    }

    void settings(const model::Topology& topology) {
        const auto& settings = topology.settings();
        for (const auto& s : settings.get<domain::index::byId>()) {
            put("setting " + text(s.id),
                fmt::format("name '{}' object {} type {} mode {} ranks {} {}", s.name, text(s.objectId), s.type,
                            static_cast<int>(s.mode), settings.rank<model::setting_mode_rank_tag>(s),
                            settings.rank<domain::index::setting_type_rank_tag>(s)));
        }
        for (const auto mode : {model::Setting::Mode::Static, model::Setting::Mode::Animation}) {
            put(fmt::format("settings mode {} bucket", static_cast<int>(mode)),
                join(settings.bucket<model::setting_mode_rank_tag>(mode), [](const auto* s) { return text(s->id); }));
        }
        for (const auto& s : settings.get<domain::index::byId>()) {
            const auto& bucket = settings.bucket<domain::index::setting_type_rank_tag>(std::pair{s.mode, s.objectId});
            put(fmt::format("settings mode {} object {} bucket", static_cast<int>(s.mode), text(s.objectId)),
                join(bucket, [](const auto* b) { return text(b->id); }));
        }
        std::map<std::string, std::vector<std::string>> groups;
        indexGroups(
            "settings byObjectId", settings.get<domain::index::byObjectId>(), groups,
            [](const model::Setting& s) { return text(s.objectId); }, [](const auto& s) { return text(s.id); }, true);
        groups.clear();
        indexGroups(
            "settings byName", settings.get<domain::index::byName>(), groups,
            [](const model::Setting& s) { return s.name; }, [](const auto& s) { return text(s.id); }, true);
    }

    void behaviours(const model::Topology& topology) {
        const auto& behaviours = topology.behaviours();
        put("behaviours order",
            join(behaviours.get<Sequence>(), [](const model::detail::BehaviourPtr& b) { return text(b->id); }));
        for (const auto& holder : behaviours.get<Sequence>()) {
            const model::Behaviour& b = *holder;
            std::ostringstream json;
            {
                cereal::JSONOutputArchive archive(json, cereal::JSONOutputArchive::Options::NoIndent());
                model::save(archive, b);
            }
            put("behaviour " + text(b.id),
                fmt::format("object {} class {} parent {} {}", text(b.objectId),
                            rttr::type::get(b).get_name().to_string(), text(model::detail::parent(b)), json.str()));
        }
        std::map<std::string, std::vector<std::string>> groups;
        const auto id = [](const model::detail::BehaviourPtr& b) { return text(b->id); };
        indexGroups(
            "behaviours byObjectId", behaviours.get<domain::index::byObjectId>(), groups,
            [](const model::detail::BehaviourPtr& b) { return text(b->objectId); }, id, true);
        groups.clear();
        indexGroups(
            "behaviours byType", behaviours.get<domain::index::byType>(), groups,
            [](const model::detail::BehaviourPtr& b) { return rttr::type::get(*b).get_name().to_string(); }, id, true);
        groups.clear();
        indexGroups(
            "behaviours byTypeAndObjectId", behaviours.get<domain::index::byTypeAndObjectId>(), groups,
            [](const model::detail::BehaviourPtr& b) {
                return rttr::type::get(*b).get_name().to_string() + " " + text(b->objectId);
            },
            id, true);
        groups.clear();
        indexGroups(
            "behaviours byParent", behaviours.get<domain::index::byParent>(), groups,
            [](const model::detail::BehaviourPtr& b) { return text(model::detail::parent(*b)); }, id, true);
    }

    void rig(const hu::HierarchyUpdate& rig) {
        put("rig root group", text(rig.root_group_id));
        put("rig functions order", join(rig.regular_functions.get<Sequence>(),
                                        [](const hu::RegularFunction& f) { return text(f.hyperedge_id); }));
        for (const auto& f : rig.regular_functions.get<Sequence>()) {
            // The port trees by leaf: its path, bound data and value type.
            const auto ports = [](const domain::scene::rig_node::tree<domain::scene::rig_node::Leaf>& tree) {
                std::string out;
                domain::scene::rig_node::DFS_visit(tree, [&](const std::string& path, const auto& leaf) {
                    out += fmt::format("{}={}:{} ", path, text(leaf.id), leaf.type);
                });
                return out;
            };
            put("rig function " + text(f.hyperedge_id),
                fmt::format("name '{}' function '{}' convertible {} at {} in [{}] out [{}]", f.name, f.function_name,
                            f.is_convertible, text(f.position), ports(f.input), ports(f.output)));
        }
        put("rig setting functions order",
            join(rig.setting_functions.get<Sequence>(), [](const hu::SettingFunction& f) { return text(f.id); }));
        const auto parameters = [](const auto& list) {
            return join(list,
                        [](const auto& p) { return fmt::format("'{}':{}:{}", p.name, p.type.index(), p.array_size); });
        };
        for (const auto& f : rig.setting_functions.get<Sequence>()) {
            put("rig setting function " + text(f.id),
                fmt::format("name '{}' function '{}' in [{}] out [{}] ids [{}] convertible {} at {}", f.name,
                            f.function_name, parameters(f.inputs), parameters(f.outputs),
                            join(f.output_ids, [](const Guid& g) { return text(g); }), f.is_convertible,
                            text(f.position)));
        }
        put("rig connections", join(rig.connections.get<Sequence>(), [](const hu::Connection& c) {
                return text(c.source) + ">" + text(c.destination);
            }));
        std::map<std::string, std::vector<std::string>> groups;
        const auto connectionText = [](const hu::Connection& c) { return text(c.source) + ">" + text(c.destination); };
        indexGroups(
            "rig connections bySource", rig.connections.get<domain::index::bySource>(), groups,
            [](const hu::Connection& c) { return text(c.source); }, connectionText, true);
        groups.clear();
        indexGroups(
            "rig connections byDestination", rig.connections.get<domain::index::byDestination>(), groups,
            [](const hu::Connection& c) { return text(c.destination); }, connectionText, true);
        put("rig objects", join(rig.objects.get<Sequence>(),
                                [](const hu::Object& o) { return text(o.id) + ">" + text(o.rootGroupId); }));
        put("rig datas", join(rig.datas.get<Sequence>(), [](const hu::RegularData& d) {
                return fmt::format("{}:'{}':{}:{}:{}", text(d.id), d.name, static_cast<int>(d.mode), text(d.group),
                                   text(d.position));
            }));
        put("rig settings", join(rig.settings.get<Sequence>(), [](const hu::SettingData& s) {
                return fmt::format("{}:'{}':{}:{}:{}", text(s.id), s.name, static_cast<int>(s.mode), text(s.group),
                                   text(s.position));
            }));
        put("rig groups order", join(rig.groups.get<Sequence>(), [](const hu::Group& g) { return text(g.id); }));
        const auto attributes = [](const hu::Group::Attributes& list) {
            return join(list.get<Sequence>(),
                        [](const hu::Group::Attribute& a) { return text(a.id) + ":'" + a.name + "'"; });
        };
        for (const auto& g : rig.groups.get<Sequence>()) {
            put("rig group " + text(g.id),
                fmt::format("name '{}' in [{}] out [{}] at {} {} {} {}", g.name, attributes(g.inputs),
                            attributes(g.outputs), text(g.position), text(g.externalPosition), text(g.inPosition),
                            text(g.outPosition)));
            put("rig group " + text(g.id) + " nodes",
                join(g.nodes.get<Sequence>(), [](const hu::NodeId& n) { return text(n); }));
        }
        std::vector<std::string> cache;
        for (const auto& [node, group] : rig.parentGroupIds) cache.push_back(text(node) + ">" + text(group));
        std::sort(cache.begin(), cache.end());
        put("rig node-to-group cache", join(cache, [](const std::string& s) { return s; }));
    }

    void clusters(const domain::scene::DataClustersSource& source,
                  const domain::scene::interpolation::Data_cluster& made) {
        std::vector<std::string> datas;
        for (const auto& d : source.datas) datas.push_back(fmt::format("{}>{}", text(d.dataId), d.clusterId));
        std::sort(datas.begin(), datas.end());
        put("clusters datas", join(datas, [](const std::string& s) { return s; }));
        std::vector<std::string> ordered;
        for (const auto& d : source.datas.get<domain::scene::byCluster>()) {
            ordered.push_back(fmt::format("{}", d.clusterId));
        }
        put("clusters byCluster keys", join(ordered, [](const std::string& s) { return s; }));
        put("clusters edges", join(source.edges, [](const domain::scene::DataClusterEdge& e) {
                return fmt::format("{}>{}", e.first, e.second);
            }));
        std::vector<std::string> names;
        for (const auto& [id, name] : source.names) names.push_back(fmt::format("{}:'{}'", id, name));
        std::sort(names.begin(), names.end());
        put("clusters names", join(names, [](const std::string& s) { return s; }));
        std::vector<std::string> members;
        for (const auto& [rank, cluster] : made.cluster_of_data) members.push_back(fmt::format("{}:{}", rank, cluster));
        std::sort(members.begin(), members.end());
        put("scene clusters members", join(members, [](const std::string& s) { return s; }));
        std::vector<std::string> vertices;
        for (const auto v : boost::make_iterator_range(boost::vertices(made.graph))) {
            vertices.push_back(fmt::format("{}", made.graph[v]));
        }
        put("scene clusters vertices", join(vertices, [](const std::string& s) { return s; }));
        std::vector<std::string> graphEdges;
        for (const auto e : boost::make_iterator_range(boost::edges(made.graph))) {
            graphEdges.push_back(fmt::format("{}>{}", made.graph[boost::source(e, made.graph)],
                                             made.graph[boost::target(e, made.graph)]));
        }
        put("scene clusters graph edges", join(graphEdges, [](const std::string& s) { return s; }));
    }

    // Every slot of every value vector, named by the data whose type rank it is.
    void values(const std::string& where, const model::Topology& topology, model::Data::Mode mode,
                const model::Data_value_storage& storage) {
        const auto& data = topology.data();
        std::size_t type = 0;
        std::apply(
            [&](const auto&... vectors) {
                (
                    [&](const auto& vector) {
                        const auto& bucket =
                            data.bucket<model::data_type_rank_tag>(std::pair{mode, std::uint64_t(type)});
                        if (!vector.empty() || !bucket.empty()) {
                            put(fmt::format("{} type {} size", where, type), fmt::format("{}", vector.size()));
                        }
                        for (std::size_t i = 0; i < vector.size(); ++i) {
                            using T = std::decay_t<decltype(vector[i])>;
                            const T& value = vector[i];
                            const std::string key = i < bucket.size()
                                                        ? fmt::format("data {} {}", text(bucket[i]->id), where)
                                                        : fmt::format("{} type {} slot {}", where, type, i);
                            put(key, bytesOf<T>(value));
                        }
                        ++type;
                    }(vectors),
                    ...);
            },
            storage);
    }

    void settingsBuffer(const model::Topology& topology, const std::vector<std::byte>& buffer) {
        const auto& bucket = topology.settings().bucket<model::setting_mode_rank_tag>(model::Setting::Mode::Static);
        put("settings buffer size", fmt::format("{}", buffer.size()));
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            const std::string key = i < bucket.size() ? fmt::format("setting {} static byte", text(bucket[i]->id))
                                                      : fmt::format("settings buffer byte {}", i);
            put(key, bytesOf(buffer[i]));
        }
    }

    void layerTree(const std::string& prefix, const layers::Layers& tree) {
        put(prefix + " root", text(tree.root_id));
        for (const auto& [id, folder] : tree.folders) {
            put(fmt::format("{} folder {}", prefix, text(id)),
                fmt::format("parent {} name '{}' children [{}]", text(folder.header.parent), folder.header.name,
                            join(folder.childrenIds(), [](const Guid& g) { return text(g); })));
        }
        for (const auto& [id, layer] : tree.layers.layerById) {
            const std::string key = fmt::format("{} layer {}", prefix, text(id));
            put(key, fmt::format("parent {} name '{}' locked {} visible {} objects [{}]", text(layer.header.parent),
                                 layer.header.name, layer.locked, layer.visible, joinSorted(layer.obj_ids)));
            for (const auto& [frame, section] : layer.sections) {
                put(fmt::format("{} section {}", key, frame), sectionText(section));
            }
            for (std::size_t i = 0; i < layer.cycles.size(); ++i) {
                const auto& c = layer.cycles[i];
                std::string offset = "-";
                if (c.offset) {
                    const auto ints = [](const std::vector<std::int32_t>& v) {
                        return join(v, [](std::int32_t x) { return fmt::format("{}", x); });
                    };
                    // Deltas and base positions byte for byte: a cycle offset is rebuilt from the pose.
                    const auto bytes = [](const auto& v) {
                        return join(v, [](const auto& x) { return bytesOf(x.coeffs().eval()); });
                    };
                    const auto positions = [](const std::vector<Eigen::Vector3f>& v) {
                        return join(v, [](const Eigen::Vector3f& x) { return bytesOf(x); });
                    };
                    offset =
                        fmt::format("[{}] [{}] [{}] {} base [{}] moves [{}] turns [{}]", ints(c.offset->data_ranks),
                                    ints(c.offset->position_ranks), ints(c.offset->rotation_ranks),
                                    c.offset->offset_mask, positions(c.offset->base_positions),
                                    positions(c.offset->position_deltas), bytes(c.offset->rotation_deltas));
                }
                put(fmt::format("{} cycle {}", key, i),
                    fmt::format("{} {} {} {} interval {} offset {}", c.left_inactive_frame_index,
                                c.right_inactive_frame_index, c.first_active_frame_index, c.last_active_frame_index,
                                intervalText(c.following_interval), offset));
            }
        }
        std::vector<std::string> byObject;
        for (const auto& [object, layer] : tree.layers.layerIdByObject)
            byObject.push_back(text(object) + ">" + text(layer));
        std::sort(byObject.begin(), byObject.end());
        put(prefix + " layer by object", join(byObject, [](const std::string& s) { return s; }));
        put(prefix + " user labels", join(tree.userLabels.storage, [](const layers::UserLabels::Data& l) {
                return fmt::format("{}:'{}':{}", text(l.id), l.name, bytesOf(l.color));
            }));
    }

    void selection(const domain::scene::Scene& scene) {
        const auto& selector = scene.getSelector();
        std::map<const domain::scene::entity3d::Processor*, std::string> processorIds;
        scene.getEntity3dProcessors().forEachByPriority([&](const auto& identity) {
            processorIds[&identity.processor] = text(identity.id);
            return true;
        });
        const auto processorText = [&](const domain::scene::entity3d::Processor* p) {
            if (p == nullptr) return std::string("-");
            const auto found = processorIds.find(p);
            return found == processorIds.end() ? std::string("unregistered") : found->second;
        };
        put("selection ids", joinSorted(selector.getIds()));
        put("selection order", join(selector.getOrderedIds(), [](const auto& id) { return text(id); }));
        put("selection parts", join(selector.getAllParts(), [&](const domain::Selector::SelectionPart& part) {
                return processorText(part.processor) + ":[" + joinSorted(*part.ids) + "]";
            }));
        const auto& pivot = selector.getPivot();
        put("pivot", fmt::format("id {} processor {} rotation {} processor {}", text(pivot.getPivotId()),
                                 processorText(pivot.getPivotProcessor()), text(pivot.getRotationId()),
                                 processorText(pivot.getRotationProcessor())));
        put("pivot top objects", joinSorted(pivot.getTopObjectIds()));
        put("pivot frozen", fmt::format("{} {}", pivot.frozenPosition ? bytesOf(*pivot.frozenPosition) : "-",
                                        pivot.frozenRotation ? bytesOf(pivot.frozenRotation->coeffs().eval()) : "-"));
        std::vector<std::string> layerCells;
        for (const auto& [id, frames] : scene.getLayersSelector().selection().items()) {
            layerCells.push_back(text(id) + ":[" + join(frames, [](std::uint64_t f) { return fmt::format("{}", f); }) +
                                 "]");
        }
        put("layers selection", join(layerCells, [](const std::string& s) { return s; }));
        put("layers selection uncheckable folders", joinSorted(scene.getLayersSelector().uncheckableFolderIds()));
    }

    void sceneSettings(const domain::scene::Scene& scene) {
        const auto& s = scene.state;
        put("scene state",
            fmt::format("{} {} {} {} {} {} {}/{} {} {}/{}/{}/{} {} {} {}", static_cast<int>(s.coordinate),
                        static_cast<int>(s.edit), static_cast<int>(s.pivot), static_cast<int>(s.intervalActionOnChange),
                        static_cast<int>(s.frameActionOnChange), static_cast<int>(s.intervalEditCurve),
                        s.intervalEditNeighbours.previous, s.intervalEditNeighbours.next, s.callPhysicsForStretchFrames,
                        s.stretch.saveDataInKeyFrames, s.stretch.in, s.stretch.center, s.stretch.out,
                        s.updateOnlyInApply, s.aiInterpolationSelected, s.easingWeightsLinked));
        const auto& e = scene.equilibrateSettings;
        put("scene equilibrate settings",
            fmt::format("{} {} {} {} {} {} {} {} {} {}", e.max_iterations, e.min_iterations, e.compliance,
                        e.local_translation_error, e.global_translation_error, e.max_linearized_constraint_correction,
                        e.second_pass_without_actual_points, e.local_rotation_error, e.global_rotation_error,
                        e.legacy_relaxation));
        put("scene relax settings",
            fmt::format("{} {}", scene.relaxSettings.relaxChainIterations, scene.relaxSettings.legacyRelaxation));
        put("scene levels",
            fmt::format("physics twice {} update {} interpolate {} bounds {} epsilon {}", scene.additionalPhysicsCall,
                        scene.updateLevel, scene.interpolateLevel, scene.interpolateBounds, bytesOf(scene.epsilon)));
        put("scene current frame", fmt::format("{}", scene.getCurrentFrame(false)));
        put("scene in session", fmt::format("{}", scene.isInSession()));
    }

    static std::string settingsValuesText(const layers::SettingsValues& values) {
        return join(values, [](const auto& entry) {
            return fmt::format("{}:{}", entry.first,
                               join(entry.second, [](std::byte b) { return fmt::format("{}", static_cast<int>(b)); }));
        });
    }
    static std::string velocityText(const layers::VelocityValue& value) {
        return fmt::format("{}:{}", value.index(),
                           std::visit(
                               [](const auto& v) -> std::string {
                                   if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
                                       return "";
                                   } else {
                                       return bytesOf(v);
                                   }
                               },
                               value));
    }
    static std::string labelText(const domain::LayerFrame::Label& label) {
        return std::visit(
            Overloaded{[](std::monostate) { return std::string("-"); },
                       [](std::uint8_t v) { return fmt::format("{}", v); }, [](const Guid& g) { return text(g); }},
            label);
    }
    static std::string intervalText(const layers::layer::Interval& i) {
        return fmt::format("{} {} {} settings [{}] ai '{}'", static_cast<int>(i.common.ik_fk),
                           static_cast<int>(i.common.fixation), static_cast<int>(i.interpolation),
                           settingsValuesText(i.settingsValues), i.description_for_ai_interpolation);
    }
    static std::string sectionText(const layers::layer::Section& s) {
        const auto& k = s.key;
        return fmt::format("key {} {} {} label {} velocities [{}] settings [{}] weights {} {} | interval {}",
                           static_cast<int>(k.common.ik_fk), static_cast<int>(k.common.fixation),
                           static_cast<int>(k.tangents), labelText(k.label),
                           join(k.velocities,
                                [](const auto& entry) {
                                    return text(entry.first) + ":" + velocityText(entry.second.first) + "/" +
                                           velocityText(entry.second.second);
                                }),
                           settingsValuesText(k.settingsValues), bytesOf(k.left_weight_velocity),
                           bytesOf(k.right_weight_velocity), intervalText(s.interval));
    }

private:
    // Records every key's group of a hashed non-unique index: what equal_range finds for
    // the key must be exactly the elements whose key it is. With sort, the order inside a
    // group is not part of the state.
    template <class Index, class Key, class Item>
    void indexGroups(const std::string& prefix, const Index& index,
                     std::map<std::string, std::vector<std::string>>& groups, Key&& keyText, Item&& itemText,
                     bool sort = true) {
        for (const auto& element : index) groups[keyText(element)];
        for (const auto& element : index) {
            auto& group = groups[keyText(element)];
            if (!group.empty()) continue;
            auto [first, last] = index.equal_range(index.key_extractor()(element));
            for (; first != last; ++first) group.push_back(itemText(*first));
            if (sort) std::sort(group.begin(), group.end());
        }
        for (const auto& [key, group] : groups)
            put(prefix + " " + key, join(group, [](const std::string& s) { return s; }));
    }

    // Every element of sequence must be found by its key in the unique index.
    template <class Index, class Sequence, class Key>
    void indexLookups(const std::string& name, const Index& index, const Sequence& sequence, Key&& key) {
        std::size_t missing = 0;
        for (const auto& element : sequence) {
            if (index.find(key(element)) == index.end()) ++missing;
        }
        put(name, fmt::format("size {} missing {}", index.size(), missing));
    }

    SceneState::Entries& entries_;
};

std::string printable(const std::string& value) {
    bool plain = true;
    for (unsigned char c : value) plain = plain && c >= 32 && c < 127;
    if (plain) return value.size() > 400 ? value.substr(0, 400) + "..." : value;
    std::string hex;
    for (std::size_t i = 0; i < value.size() && i < 64; ++i)
        hex += fmt::format("{:02x}", static_cast<unsigned char>(value[i]));
    if (value.size() > 64) hex += "...";
    return "0x" + hex;
}

bool isValueKey(const std::string& key) {
    return key.find(" frame ") != std::string::npos || key.find(" static") != std::string::npos ||
           key.find(" slot ") != std::string::npos || key.find(" byte") != std::string::npos;
}

}  // namespace

SceneState SceneState::capture(const domain::scene::Scene& scene) {
    SceneState state;
    Capture capture(state.entries_);
    const auto& topology = scene.getTopology();
    capture.objects(topology);
    capture.data(topology);
    capture.settings(topology);
    capture.behaviours(topology);
    capture.rig(topology.hierarchyUpdate());
    capture.clusters(topology.dataClusters(), scene.getDataClustersContainer());

    capture.values("static", topology, model::Data::Mode::Static, scene.getStatics());
    capture.settingsBuffer(topology, scene.getSettings());

    const auto& manager = scene.getAdditiveLayersManager();
    const auto& base = manager.getBaseLayer();
    capture.put("additive current is base", fmt::format("{}", &manager.getCurrentLayer() == &base));
    capture.put("additive base bounds", fmt::format("{} {} {}", base.boundsBegin, base.boundsEnd, base.boundsActive));
    capture.put("additive base frames", fmt::format("{}", base.animation->size()));
    for (std::size_t frame = 0; frame < base.animation->size(); ++frame) {
        capture.values(fmt::format("frame {}", frame), topology, model::Data::Mode::Animation,
                       (*base.animation)[frame]);
    }
    capture.put("additive current index", fmt::format("{}", manager.getCurrentLayerIndex()));
    capture.put("additive stacked count", fmt::format("{}", manager.getStackedLayersCount()));
    const auto describe = [&](const std::string& prefix, const domain::scene::additive_layers::Layer& layer) {
        std::vector<std::string> weights;
        for (const auto& [track, w] : layer.trackWeights) {
            weights.push_back(fmt::format("{}={}/{}", text(track), w.weight, w.enabled));
        }
        std::sort(weights.begin(), weights.end());
        capture.put(prefix + " header", fmt::format("id {} name '{}' enabled {} weight {} type {} tracks [{}]",
                                                    text(layer.id), layer.name, layer.enabled, layer.weight, layer.type,
                                                    join(weights, [](const std::string& w) { return w; })));
    };
    describe("additive base", base);
    if (manager.isFullMode()) {
        const auto& result = manager.getResultAnimation();
        capture.put("additive result frames", fmt::format("{}", result.size()));
        for (std::size_t frame = 0; frame < result.size(); ++frame) {
            capture.values(fmt::format("additive result frame {}", frame), topology, model::Data::Mode::Animation,
                           result[frame]);
        }
    }
    for (int i = 0; i < manager.getStackedLayersCount(); ++i) {
        const auto& layer = manager.getStackedLayer(i);
        const std::string prefix = fmt::format("additive stacked {}", i);
        describe(prefix, layer);
        capture.put(prefix + " frames", fmt::format("{}", layer.animation->size()));
        for (std::size_t frame = 0; frame < layer.animation->size(); ++frame) {
            capture.values(fmt::format("{} frame {}", prefix, frame), topology, model::Data::Mode::Animation,
                           (*layer.animation)[frame]);
        }
        capture.layerTree(prefix + " layers", layer.layers);
    }
    capture.layerTree("layers", base.layers);
    const auto& rootLists = base.interpolator.getRootLists();
    for (std::size_t frame = 0; frame < rootLists.size(); ++frame) {
        capture.put(fmt::format("interpolator roots {}", frame),
                    join(rootLists[frame], [](int i) { return fmt::format("{}", i); }));
    }
    capture.put("interpolator roots count", fmt::format("{}", rootLists.size()));
    capture.put("interpolator modified", fmt::format("{}", base.interpolator.isModified()));
    const auto& bounds = base.interpolator.bounds;
    capture.put("interpolator bounds", bounds ? fmt::format("{} {}", bounds->first, bounds->second) : "none");
    capture.put("interpolator frames",
                fmt::format("{} {}", base.interpolator.beginFrame(), base.interpolator.endFrame()));
    capture.put("interpolator inters", fmt::format("{}", base.interpolator.inters.size()));
    std::vector<std::string> velocities;
    for (const auto& [key, value] : scene.getVelocities()) {
        velocities.push_back(fmt::format("{},{}:{}/{}", key.first, key.second,
                                         printable(Capture::velocityText(value.first)),
                                         printable(Capture::velocityText(value.second))));
    }
    std::sort(velocities.begin(), velocities.end());
    capture.put("velocities", join(velocities, [](const std::string& s) { return s; }));

    const auto& descriptions = scene.getDescriptionStorage();
    for (const auto& d : descriptions.getDescriptions()) {
        capture.put("description " + text(d.id),
                    fmt::format("name '{}' type {} value {}", d.name, static_cast<int>(d.type), d.value));
    }
    for (const auto& [linked, description] : descriptions.getLinks()) {
        capture.put("description link " + text(linked), text(description));
    }

    capture.selection(scene);

    std::vector<std::string> processors;
    scene.getEntity3dProcessors().forEachByPriority([&](const auto& identity) {
        processors.push_back(fmt::format("{}:{}", text(identity.id), static_cast<int>(identity.priority)));
        return true;
    });
    capture.put("processors", join(processors, [](const std::string& s) { return s; }));
    capture.put("model processor", text(scene.getModelProcessorId()));

    const auto& assets = scene.getAssetsManager();
    capture.put("assets count", fmt::format("{}", assets.size()));
    for (const auto& [id, asset] : assets.assets) {
        capture.put("asset " + text(id), asset ? assetText(*asset) : std::string("null"));
    }
    for (const auto& [id, file] : assets.links) {
        capture.put("asset link " + text(id), file);
    }

    capture.sceneSettings(scene);
    const auto& history = scene.getCommandManager();
    capture.put(kExecutedCommandsKey, fmt::format("{}", history.getExecutedCommands().size()));
    capture.put(kUndoneCommandsKey, fmt::format("{}", history.getUndoneCommands().size()));
    return state;
}

std::string difference(const SceneState& expected, const SceneState& actual, std::size_t maxLines) {
    std::vector<std::string> lines;
    const auto& a = expected.entries();
    const auto& b = actual.entries();
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() || j != b.end()) {
        if (j == b.end() || (i != a.end() && i->first < j->first)) {
            lines.push_back(fmt::format("{} only in expected: {}", i->first, printable(i->second)));
            ++i;
        } else if (i == a.end() || j->first < i->first) {
            lines.push_back(fmt::format("{} only in actual: {}", j->first, printable(j->second)));
            ++j;
        } else {
            if (i->second != j->second) {
                lines.push_back(fmt::format("{}{} differ: expected {} actual {}", i->first,
                                            isValueKey(i->first) ? " bytes" : "", printable(i->second),
                                            printable(j->second)));
            }
            ++i;
            ++j;
        }
    }
    std::string result;
    for (std::size_t k = 0; k < lines.size() && k < maxLines; ++k) result += lines[k] + "\n";
    if (lines.size() > maxLines) result += fmt::format("... and {} more differences\n", lines.size() - maxLines);
    return result;
}

std::vector<std::string> differingKeys(const SceneState& a, const SceneState& b) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : a.entries()) {
        const auto found = b.entries().find(key);
        if (found == b.entries().end() || found->second != value) keys.push_back(key);
    }
    for (const auto& [key, value] : b.entries()) {
        if (!a.entries().contains(key)) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

::testing::AssertionResult sameState(const char* expectedText, const char* actualText, const SceneState& expected,
                                     const SceneState& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "scene states " << expectedText << " and " << actualText << " differ:\n"
                                         << difference(expected, actual);
}

}  // namespace scene_test
