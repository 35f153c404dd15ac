// Writes the seed corpus of every fuzz target with the library's own writers:
// fuzz_seed_corpus OUTPUT_FOLDER gives OUTPUT_FOLDER/<target>/<name>. Run by hand when a
// reader's format grows; its output is committed under fuzz/corpus/. Ids are name-based, so
// the texts come out the same on every run (zip entries carry the time they were written).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <rttr/type>

#include "common/guid.h"
#include "common/json/archive_members.h"
#include "common/utils/date.h"
#include "common/utils/name_generator.h"
#include "common/utils/next_version_file_name.h"
#include "common/utils/version.h"
#include "domain/scene/assets/dna_kit/definition.h"
#include "domain/scene/interpolation/data_clusters_json.h"
#include "domain/scene/interpolation/data_clusters_source.h"
#include "domain/scene/kv7_loader.h"
#include "domain/scene/model/behaviour.h"
#include "domain/scene/model/behaviour_fields_topology.h"
#include "domain/scene/model/descriptions/storage.h"
#include "domain/scene/model/json/behaviour_json.h"
#include "domain/scene/rig_node/factory.h"
#include "domain/scene/setting_node/factory.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/hierarchy_update/port_arrays.h"
#include "domain/scene/update_editor/hierarchy_update/serialization.h"
#include "kv7_scene.h"
#include "logger/scoped_logger.h"
#include "zvk_zip/archive.h"

namespace {

namespace fs = std::filesystem;
using namespace domain::scene::model;

fs::path output;

void write(const std::string& target, const std::string& name, const std::string& bytes) {
    const fs::path folder = output / target;
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

std::string idText(const std::string& name) {
    return to_string(Guid::generateGuidByName(name));
}

// Archives of each compression method the project writes, with folders and comments.
void zipArchives() {
    const fs::path path = fs::temp_directory_path() / "vk_fuzz_seed.zip";
    const auto text = [](std::string bytes) { return [bytes](std::ostream& out) { out << bytes; }; };
    const std::string json = R"({"version": "4.2.1", "values": [0.1, 2, -3e-5]})";
    struct Archive {
        std::string name;
        std::vector<std::pair<std::string, zvk_zip::CompressionMethod>> entries;
        std::string comment;
    };
    const std::vector<Archive> archives = {
        {"empty.zip", {}, ""},
        {"zstd_entries.zip",
         {{"scene.json", zvk_zip::CompressionMethod::Zstd}, {"data/frames.bin", zvk_zip::CompressionMethod::Zstd}},
         ""},
        {"stored_and_deflated.zip",
         {{"a.txt", zvk_zip::CompressionMethod::Store}, {"b/c.txt", zvk_zip::CompressionMethod::Deflate}},
         "archive comment"},
        {"bzip2.zip", {{"bz.txt", zvk_zip::CompressionMethod::Bzip2}}, ""},
    };
    for (const auto& spec : archives) {
        {
            zvk_zip::Archive archive(path, ZIP_CREATE | ZIP_TRUNCATE);
            for (std::size_t i = 0; i < spec.entries.size(); ++i) {
                const auto& [name, method] = spec.entries[i];
                std::string bytes = json;
                for (std::size_t r = 0; r < i * 20; ++r) bytes += " repeated text";
                archive.add(name, text(bytes), method);
            }
            if (!spec.entries.empty()) {
                archive.mkdir("folder", 0);
                archive.setFileComment(0, "entry comment", 0);
            }
            if (!spec.comment.empty()) archive.setComment(spec.comment);
            archive.apply();
        }
        std::ifstream in(path, std::ios::binary);
        write("zip_archive", spec.name, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    fs::remove(path);
}

// The behaviour as a scene file's "behaviours" array of one element.
std::string behaviourText(const Behaviour& behaviour) {
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive(out);
        common::json::startArrayMember(archive, "behaviours");
        archive.startNode();
        save(archive, behaviour);
        archive.finishNode();
        archive.finishNode();
    }
    return out.str();
}

std::unique_ptr<Behaviour> readBehaviour(const std::string& members) {
    std::istringstream in(R"({"behaviours": [{)" + members + "}]}");
    cereal::JSONInputArchive archive(in);
    std::size_t count = 0;
    common::json::enterOptionalArray(archive, "behaviours", count);
    archive.startNode();
    std::unique_ptr<Behaviour> behaviour;
    load(archive, behaviour);
    return behaviour;
}

// Every registered behaviour class with each property filled, every other one hidden, and
// field metadata on a whole property and on the fields of a range where it has them.
void behaviours() {
    bool hidden = false;
    for (const auto& type : rttr::type::get_types()) {
        if (!type.is_class() || type == rttr::type::get<Behaviour>() ||
            !type.is_derived_from(rttr::type::get<Behaviour>())) {
            continue;
        }
        const std::string name = type.get_name().to_string();
        if (!createBehaviour(name)) continue;
        std::string members = R"("type": ")" + name + R"(", "id": ")" + idText(name) + "\"";
        if ((hidden = !hidden)) members += R"(, "hidden": true)";
        std::string single, range;
        for (const auto& property : type.get_properties()) {
            const std::string propertyName = property.get_name().to_string();
            const std::size_t kind = behaviourPropertyKind(property.get_type());
            const std::string value =
                kind == 0 ? "\"text of " + propertyName + "\"" : "\"" + idText(name + propertyName) + "\"";
            members += ", \"" + propertyName +
                       "\": " + (kind < 7 ? value : "[" + value + ", \"" + idText(name + propertyName + "2") + "\"]");
            if (kind < 7 && single.empty()) single = propertyName;
            if (kind >= 7 && range.empty()) range = propertyName;
        }
        std::string fields;
        if (!single.empty()) fields += R"({"property": ")" + single + R"(", "alias": "Shown name", "hidden": true})";
        if (!range.empty()) {
            fields += std::string(fields.empty() ? "" : ", ") + R"({"property": ")" + range +
                      R"(", "fields": [{"alias": "first"}, {"alias": "second", "hidden": true}]})";
        }
        if (!fields.empty()) members += R"(, "fieldsTopology": [)" + fields + "]";
        write("behaviour_json", name + ".json", behaviourText(*readBehaviour(members)));
    }
}

std::string descriptionsText(const descriptions::Storage& storage) {
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive(out);
        // As in a scene file, other members come first: an empty storage writes nothing.
        common::json::writeMember(archive, "version", std::string("1.0.0"));
        storage.save(archive);
    }
    return out.str();
}

void descriptionsStorages() {
    using descriptions::Description;
    using descriptions::DescriptionId;
    descriptions::Storage storage;
    write("descriptions_json", "standard_only.json", descriptionsText(storage));
    storage.addDescription(Description{DescriptionId(Guid::generateGuidByName("slider")), "Slider",
                                       R"({"Widget":{"Type":"Slider", "MinMaxValue":[0,1], "StepSize":0.01}})",
                                       Description::Type::Custom});
    storage.addDescription(Description{DescriptionId(Guid::generateGuidByName("choice")), "Choice",
                                       R"({"Widget":{"Type":"Enum", "Values":["a","b"]}})", Description::Type::Custom});
    write("descriptions_json", "custom.json", descriptionsText(storage));
    const common::GenericId<Data> data(Guid::generateGuidByName("data"));
    const common::GenericId<Setting> setting(Guid::generateGuidByName("setting"));
    storage.addLink(DescriptionId(Guid::generateGuidByName("slider")), data);
    storage.addLinkByStandardDescriptionName(storage.getDescriptionNames().front(), setting);
    write("descriptions_json", "custom_and_links.json", descriptionsText(storage));
    // The old form, which no writer makes any more, as files of older versions hold it.
    write("descriptions_json", "old_form.json",
          R"({"custom_descriptions": [{"description_name": "Old", "description_value": "{}"}],
  "guid_description_names": [{"data_id": ")" +
              idText("old data") + R"(", "description_name": "Old"}]})");
}

void idTexts() {
    write("id_text", "guid", to_string(Guid::generateGuidByName("id")));
    write("id_text", "null_guid", to_string(Guid()));
    write("id_text", "version", common::Version{4, 2, 1}.toString());
    write("id_text", "date", common::Date(common::Date::TimePoint(std::chrono::seconds(1'800'000'000))).toString());
}

// The back end's configuration syntax; the library reads it but has no writer of it.
void logConfigurations() {
    write("log_configuration", "global.conf",
          "* GLOBAL:\n   FORMAT = \"%level %msg\"\n   TO_STANDARD_OUTPUT = false\n");
    write("log_configuration", "levels.conf",
          "* GLOBAL:\n   FORMAT = \"%datetime{%H:%m:%s} [%level] %fbase:%line %func %msg\"\n"
          "   ENABLED = true\n   TO_FILE = true\n   TO_STANDARD_OUTPUT = false\n   SUBSECOND_PRECISION = 3\n"
          "   MAX_LOG_FILE_SIZE = 2097152\n   LOG_FLUSH_THRESHOLD = 0\n"
          "* WARNING:\n   FORMAT = \"%datetime %level %msg\"\n"
          "* DEBUG:\n   ENABLED = false\n"
          "* TRACE:\n   FORMAT = \"%levshort %thread %loc %msg\"\n");
}

void fileNames() {
    std::string versions = "scene.zelk";
    fs::path name = versions;
    for (int i = 0; i < 3; ++i) versions += "\n" + (name = utils::generateNextVersionFileName(name)).string();
    write("file_names", "versions", versions);
    std::string names = "Joint";
    std::vector<std::string> taken;
    for (int i = 0; i < 4; ++i) taken.push_back(utils::NameGenerator::generate("Joint", taken));
    for (const auto& n : taken) names += "\n" + n;
    write("file_names", "names", names);
    write("file_names", "dotted", "my.scene_004.zelk\nmy.scene_004.zelk");
}

std::string dataClustersText(const domain::scene::DataClustersSource& source) {
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive(out);
        common::json::writeMember(archive, "version", std::string("1.0.0"));
        domain::scene::saveDataClustersSource(archive, source);
    }
    return out.str();
}

void dataClusters() {
    domain::scene::DataClustersSource source;
    for (int i = 0; i < 6; ++i) {
        source.datas.insert(
            {common::GenericId<Data>(Guid::generateGuidByName("cluster data " + std::to_string(i))), i % 3});
    }
    source.edges = {{0, 1}, {1, 2}};
    source.names = {{0, "Spine"}, {1, "Arms"}, {2, "Hands"}};
    write("data_clusters_json", "chain.json", dataClustersText(source));
    // A cycle, and ids with gaps and signs: the build refuses the first, maps the others.
    source.edges.push_back({2, 0});
    write("data_clusters_json", "cycle_written.json", dataClustersText(source));
    source.datas.insert({common::GenericId<Data>(Guid::generateGuidByName("far")), 2147483647});
    source.datas.insert({common::GenericId<Data>(Guid::generateGuidByName("negative")), -5});
    source.edges = {{-5, 2147483647}, {7, 0}};
    source.names.erase(1);
    write("data_clusters_json", "odd_ids_written.json", dataClustersText(source));
}

std::string dnaText(const domain::scene::assets::dna_kit::Definition& definition) {
    const auto bytes = domain::scene::assets::dna_kit::write(definition);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Rigs with every part: joints driven by groups, twists and swings, a driven joint, GUI
// segments, clamped maps; and the smallest definition.
void dnaFiles() {
    namespace kit = domain::scene::assets::dna_kit;
    kit::Definition empty;
    write("dna_file", "empty.vdna", dnaText(empty));
    kit::Definition d;
    d.joints = {"root", "spine", "head"};
    d.rawControls = {"brow", "jaw", "head.qx", "head.qy", "head.qz", "head.qw"};
    d.guiControls = {"CTRL_brow", "CTRL_jaw"};
    d.blendShapes = {"browUp", "jawOpen"};
    d.animatedMaps = {"wrinkle"};
    d.rotationUnit = kit::RotationUnit::Radians;
    d.rotationSequence = kit::RotationSequence::ZYX;
    d.rotationSign = kit::RotationSign::Negative;
    for (int j = 0; j < 3; ++j) {
        for (float v : {0.f, 1.5f * j, 0.f, 0.1f * j, 0.f, -0.2f, 1.f, 1.f, 1.f}) d.neutralJointValues.push_back(v);
    }
    d.guiToRaw = {{0, 0, 0.f, 1.f, 1.f, 0.f}, {0, 0, -1.f, 0.f, 0.5f, 0.f}, {1, 1, 0.f, 1.f, 2.f, -0.5f}};
    kit::LinearMap joints;
    joints.inputs = {1, 2};
    joints.outputs = {9 + 3, 18 + 4, 18 + 7};
    joints.values = {0.3f, 0.f, 0.f, 1.f, 0.2f, 0.2f};
    joints.lo = -1.f;
    joints.hi = 1.f;
    d.jointGroups = {joints};
    kit::LinearMap blend;
    blend.inputs = {0, 1};
    blend.outputs = {0, 1};
    blend.values = {1.f, 0.f, 0.f, 1.f};
    blend.lo = 0.f;
    d.blendShapeGroups = {blend};
    kit::LinearMap map;
    map.inputs = {0};
    map.outputs = {0};
    map.values = {0.8f};
    d.animatedMapGroups = {map};
    d.twists = {{1}};
    d.swings = {{1, 2}, {}};
    write("dna_file", "face.vdna", dnaText(d));
    d.rawControls.push_back(".qx");
    write("dna_file", "bare_qx_refused.vdna", dnaText(d));
}

std::string rigGraphText(const domain::hierarchy_update::HierarchyUpdate& update) {
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive(out);
        domain::hierarchy_update::save(archive, update);
    }
    return out.str();
}

// A scene object as the scene file writes it: "objects", then the graph as "update".
std::string sceneText(const domain::hierarchy_update::HierarchyUpdate& update) {
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive(out);
        common::json::startArrayMember(archive, "objects");
        archive.finishNode();
        domain::hierarchy_update::saveUpdateMember(archive, update);
    }
    return out.str();
}

// Every kind of record, id and array entry the rig graph document holds, bare and inside a
// scene object.
void rigGraphs() {
    namespace hu = domain::hierarchy_update;
    const auto id = [](const char* name) { return Guid::generateGuidByName(name); };
    hu::HierarchyUpdate update;
    write("rig_graph_json", "empty.json", rigGraphText(update));
    write("rig_graph_json", "scene_empty.json", sceneText(update));
    update.root_group_id = hu::GroupId(id("root"));
    update.newGroup("root", update.root_group_id);
    const hu::GroupId hero(id("hero group"));
    update.newGroup("Hero", hero);
    update.objects.insert(hu::Object{hu::ObjectId(id("hero")), hero});
    update.setNodeToGroup(update.root_group_id, hu::ObjectId(id("hero")));
    update.modify(hero, [&](hu::Group& group) {
        group.inputs.insert(hu::Group::Attribute{id("pin in"), "in"});
        group.outputs.insert(hu::Group::Attribute{id("pin out"), "out"});
        group.position = Eigen::Vector2i(10, -20);
        group.inPosition = Eigen::Vector2i(0, 5);
    });
    const auto& registry = domain::scene::rig_node::Factory::instance();
    hu::RegularFunction spline{"spline", hu::HyperedgeId(id("spline")), "IKSpline"};
    spline.input = registry.at("IKSpline").input_tree;
    spline.output = registry.at("IKSpline").output_tree;
    hu::resize_vector(spline.input, spline, "ls", 3);
    spline.position = Eigen::Vector2i(120, -40);
    update.regular_functions.insert(spline);
    hu::RegularFunction asin{"asin", hu::HyperedgeId(id("asin")), "ArcSinFloat", false};
    asin.input = registry.at("ArcSinFloat").input_tree;
    asin.output = registry.at("ArcSinFloat").output_tree;
    update.regular_functions.insert(asin);
    hu::SettingFunction sum;
    sum.id = id("sum");
    sum.name = "sum";
    sum.function_name = "Sum";
    sum.inputs = domain::setting_node::Factory::instance().at("Sum").description.inputs;
    sum.outputs = domain::setting_node::Factory::instance().at("Sum").description.outputs;
    sum.output_ids = {id("sum out")};
    hu::resize_input_vector(sum.inputs, 0, 2);
    update.setting_functions.insert(sum);
    const hu::DataId data(id("data"));
    hu::RegularData record;
    record.id = data;
    record.group = hero;
    record.position = Eigen::Vector2i(3, 4);
    update.datas.insert(record);
    hu::SettingData setting;
    setting.id = hu::SettingId(id("setting"));
    setting.group = hero;
    update.settings.insert(setting);
    for (const hu::NodeId& node : {hu::NodeId(spline.hyperedge_id), hu::NodeId(asin.hyperedge_id), hu::NodeId(data),
                                   hu::NodeId(hu::SettingFunctionId(sum.id)), hu::NodeId(setting.id)}) {
        update.setNodeToGroup(hero, node);
    }
    const hu::SettingFunctionId sumId(sum.id);
    update.addConnections({
        {hu::RegularDataAttributeId{data}, hu::RegularFunctionAttributeId{asin.hyperedge_id, "in"}},
        {hu::SettingDataAttributeId{setting.id}, hu::SettingFunctionAttributeId{sumId, 0, 0}},
        {hu::ExternalPropertyAttributeId{{hero.guid()}, hu::ExternalProperty::IsForwardKinematics},
         hu::SettingFunctionAttributeId{sumId, 0, 1}},
        {hu::SettingFunctionAttributeId{sumId, 0, 0}, hu::ActivityAttributeId{spline.hyperedge_id}},
        {hu::ActualityAttributeId{data}, hu::GroupAttributeId{hero, id("pin out")}},
        {hu::ConstantDataAttributeId{{hero.guid()}, data},
         hu::RegularFunctionAttributeId{spline.hyperedge_id, "ls[0]"}},
        {hu::ConstantSettingAttributeId{{hero.guid()}, setting.id}, hu::GroupAttributeId{hero, id("pin in")}},
    });
    write("rig_graph_json", "every_kind.json", rigGraphText(update));
    write("rig_graph_json", "scene_every_kind.json", sceneText(update));
}

}  // namespace

// kv7 files of the small rig: the whole range, one frame and an inner range.
void kv7Files() {
    const auto scene = vk_fuzz::kv7Scene(6);
    const auto saved = [&](std::size_t first, std::size_t last) {
        std::ostringstream out;
        domain::scene::kv7_loader::save(out, *scene, first, last);
        return out.str();
    };
    write("kv7_file", "whole.kv7", saved(0, 5));
    write("kv7_file", "one_frame.kv7", saved(3, 3));
    write("kv7_file", "inner.kv7", saved(1, 4));
}

// Bones-id texts; the library reads them but has no writer of them.
void bonesIdTexts() {
    write("kv7_bones_id", "bones_data.xml",
          "<?xml version=\"1.0\"?>\n<BonesData>\n  <Bones>\n    <Bone Name=\"Hips\" ID=\"1\"/>\n"
          "    <Bone Name=\"Spine\" ID=\"2\"/>\n    <Bone Name=\"Head\" ID=\"3\"/>\n  </Bones>\n</BonesData>\n");
    write("kv7_bones_id", "model_object.xml",
          "<!-- comment --><ModelObject><Bones><Bone ID=\"7\" Name=\"Hips\">text</Bone><Other/></Bones>"
          "</ModelObject>");
    write("kv7_bones_id", "missing_id.xml", "<BonesData><Bones><Bone Name='Hips'/></Bones></BonesData>");
    std::string deep = "<BonesData><Bones>";
    for (int i = 0; i < 70; ++i) deep += "<a>";
    write("kv7_bones_id", "too_deep.xml", deep);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 1;
    }
    logging::ScopedLogger::enabled = false;
    output = argv[1];
    zipArchives();
    behaviours();
    descriptionsStorages();
    idTexts();
    logConfigurations();
    fileNames();
    dataClusters();
    dnaFiles();
    rigGraphs();
    kv7Files();
    bonesIdTexts();
    return 0;
}
