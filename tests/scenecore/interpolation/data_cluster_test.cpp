#include "domain/scene/interpolation/data_cluster.h"

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/invalid_uuid.h"
#include "common/json/archive_members.h"
#include "domain/scene/interpolation/data_cluster_cycles.h"
#include "domain/scene/interpolation/data_clusters_json.h"
#include "domain/scene/interpolation/data_clusters_source.h"
#include "domain/scene/interpolation/exceptions.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"
#include "scenecore/descriptions/python_check.h"
#include "support/python_reference.h"

namespace {

using namespace domain::scene;
using interpolation::Data_cluster;
using interpolation::data_cluster_not_a_dag;
using model::Data;
using DataId = common::GenericId<Data>;

// A topology with six data: four Animation, then one Temporary, then one more Animation.
class DataClusterTest : public ::testing::Test {
protected:
    DataClusterTest() {
        object = common::GenericId<model::ModelObject>(Guid::generateGuid());
        topology.objects().insert({object, "Arm", "Joint"});
        for (int i = 0; i < 6; ++i) {
            Data data;
            data.id = DataId(Guid::generateGuid());
            data.objectId = object;
            data.name = "d" + std::to_string(i);
            data.mode = i == 4 ? Data::Mode::Temporary : Data::Mode::Animation;
            topology.data().insert(data);
            ids.push_back(data.id);
        }
    }

    DataClustersSource& source() { return topology.dataClusters(); }
    void member(int data, int cluster) {
        source().datas.insert(DataCluster{ids[static_cast<std::size_t>(data)], cluster});
    }
    int rank(int data) const {
        return static_cast<int>(model::access::mode_rank::get(ids[static_cast<std::size_t>(data)], topology));
    }
    // The build's error text, or "" when it succeeds.
    std::string buildError() {
        try {
            interpolation::makeDataClustersContainer(topology);
        } catch (const data_cluster_not_a_dag& e) {
            return e.what();
        }
        return "";
    }
    // Each vertex's cluster id, and the edges as pairs of cluster ids.
    static std::vector<int> clusterIds(const Data_cluster& c) {
        std::vector<int> result;
        for (std::size_t v = 0; v < boost::num_vertices(c.graph); ++v) result.push_back(c.graph[v]);
        return result;
    }
    static std::vector<std::pair<int, int>> clusterEdges(const Data_cluster& c) {
        std::vector<std::pair<int, int>> result;
        for (const auto& e : boost::make_iterator_range(boost::edges(c.graph))) {
            result.emplace_back(c.graph[boost::source(e, c.graph)], c.graph[boost::target(e, c.graph)]);
        }
        return result;
    }

    model::Topology topology = model::Topology();
    common::GenericId<model::ModelObject> object;
    std::vector<DataId> ids;
};

TEST_F(DataClusterTest, MembershipsWithoutEdgesBuildAGraphWithoutEdges) {
    member(0, 1);
    member(5, 0);
    member(4, 1);
    const auto clusters = interpolation::makeDataClustersContainer(topology);
    EXPECT_EQ(clusterIds(*clusters), (std::vector<int>{0, 1}));
    EXPECT_EQ(boost::num_edges(clusters->graph), 0u);
    // Ranks within each data's own mode: d5 is the fifth Animation data, d4 the first Temporary.
    EXPECT_EQ(rank(5), 4);
    EXPECT_EQ(rank(4), 0);
    EXPECT_EQ(clusters->cluster_of_data, (std::unordered_map<int, int>{{0, 1}, {4, 0}}));
}

TEST_F(DataClusterTest, ATwoClusterCycleIsNamedInTheMessage) {
    member(0, 0);
    member(1, 1);
    source().edges = {{0, 1}, {1, 0}};
    source().names = {{0, "A"}, {1, "B"}};
    EXPECT_EQ(buildError(), "data cluster graph is not a dag \ncycle: A -> B -> A");
}

TEST_F(DataClusterTest, AnEdgeFromAClusterToItselfIsNoCycle) {
    member(0, 2);
    source().edges = {{2, 2}};
    EXPECT_EQ(buildError(), "");
}

TEST_F(DataClusterTest, AMemberTheTopologyLacksFailsWithTheModelsError) {
    source().datas.insert(DataCluster{DataId(Guid::generateGuid()), 0});
    try {
        interpolation::makeDataClustersContainer(topology);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(") not found"), std::string::npos) << e.what();
    }
}

// Cluster ids were taken as vertex indices: with a gap, an edge between clusters 5 and 9
// attached to other vertices than theirs.
TEST_F(DataClusterTest, ClusterIdsWithGapsKeepTheirEdges) {
    member(0, 5);
    member(1, 9);
    source().edges = {{5, 9}};
    const auto clusters = interpolation::makeDataClustersContainer(topology);
    EXPECT_EQ(clusterIds(*clusters), (std::vector<int>{5, 9}));
    EXPECT_EQ(clusterEdges(*clusters), (std::vector<std::pair<int, int>>{{5, 9}}));
    source().edges.push_back({9, 5});
    source().names = {{5, "legs"}, {9, "arms"}};
    EXPECT_EQ(buildError(), "data cluster graph is not a dag \ncycle: legs -> arms -> legs");
}

// A negative id crashed and a huge one allocated a vertex for every id below it.
TEST_F(DataClusterTest, NegativeAndHugeClusterIdsMapToOneVertexEach) {
    constexpr int huge = 2147483647;
    member(0, -3);
    member(1, huge);
    source().edges = {{-3, huge}, {huge, 1000000000}};
    const auto clusters = interpolation::makeDataClustersContainer(topology);
    // Ids only edges name follow the members' ids.
    EXPECT_EQ(clusterIds(*clusters), (std::vector<int>{-3, huge, 1000000000}));
    EXPECT_EQ(clusterEdges(*clusters), (std::vector<std::pair<int, int>>{{-3, huge}, {huge, 1000000000}}));
    source().edges.push_back({1000000000, -3});
    EXPECT_EQ(buildError(), "data cluster graph is not a dag \ncycle: -3 -> 2147483647 -> 1000000000 -> -3");
}

// A cluster of a cycle without a name failed the build with "unordered_map::at: key not found".
TEST_F(DataClusterTest, AnUnnamedClusterOfACycleIsShownByItsNumber) {
    member(0, 0);
    member(1, 1);
    source().edges = {{0, 1}, {1, 0}};
    source().names = {{0, "A"}};
    EXPECT_EQ(buildError(), "data cluster graph is not a dag \ncycle: A -> 1 -> A");
}

std::size_t countCycles(const std::string& message) {
    std::size_t count = 0;
    for (std::size_t at = message.find("cycle: "); at != std::string::npos; at = message.find("cycle: ", at + 1))
        ++count;
    return count;
}

// Every cycle was listed: a complete graph of 14 clusters has more than 10^10 of them.
TEST_F(DataClusterTest, AtMost32CyclesAreListed) {
    member(0, 0);
    for (int a = 0; a < 14; ++a) {
        for (int b = 0; b < 14; ++b) {
            if (a != b) source().edges.push_back({a, b});
        }
    }
    EXPECT_EQ(countCycles(buildError()), 32u);
}

// A plain enumeration of paths walks every one of the 3^20 paths through these layers.
TEST_F(DataClusterTest, ManyPathsAroundFewCyclesFinishQuickly) {
    member(0, 0);
    for (int layer = 0; layer + 1 < 20; ++layer) {
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) source().edges.push_back({layer * 3 + a, (layer + 1) * 3 + b});
        }
    }
    source().edges.push_back({59, 100});
    source().edges.push_back({100, 59});
    EXPECT_EQ(buildError(), "data cluster graph is not a dag \ncycle: 59 -> 100 -> 59");
}

// The order of a plain path enumeration from each vertex in turn: out-edges in order, each
// cycle reported on reaching its last vertex.
void plainCycles(const std::vector<std::vector<std::size_t>>& successors, std::size_t start,
                 std::vector<std::size_t>& path, std::vector<std::vector<std::size_t>>& out) {
    const std::size_t v = path.back();
    std::set<std::size_t> tried;
    for (std::size_t w : successors[v]) {
        if (w <= start || !tried.insert(w).second) continue;
        if (std::find(path.begin(), path.end(), w) != path.end()) continue;
        path.push_back(w);
        const auto& back = successors[w];
        if (std::find(back.begin(), back.end(), start) != back.end()) out.push_back(path);
        plainCycles(successors, start, path, out);
        path.pop_back();
    }
}

TEST(DataClusterCyclesTest, RandomGraphsMatchNetworkxAndAPlainEnumeration) {
    constexpr int kGraphs = 300;
    std::vector<double> input{kGraphs};
    std::vector<std::vector<std::vector<std::size_t>>> found;
    for (int seed = 0; seed < kGraphs; ++seed) {
        std::mt19937 random(static_cast<unsigned>(seed));
        const int n = 1 + static_cast<int>(random() % 7);
        const int m = static_cast<int>(random() % static_cast<unsigned>(n * n + 1));
        Data_cluster::Graph graph;
        for (int v = 0; v < n; ++v) boost::add_vertex(v, graph);
        std::vector<std::vector<std::size_t>> successors(static_cast<std::size_t>(n));
        input.push_back(n);
        input.push_back(m);
        for (int e = 0; e < m; ++e) {
            const auto a = random() % static_cast<unsigned>(n), b = random() % static_cast<unsigned>(n);
            boost::add_edge(a, b, graph);
            successors[a].push_back(b);
            input.push_back(a);
            input.push_back(b);
        }
        auto cycles = interpolation::detail::elementaryCycles(graph, 100000);
        std::vector<std::vector<std::size_t>> plain;
        for (std::size_t s = 0; s < static_cast<std::size_t>(n); ++s) {
            std::vector<std::size_t> path{s};
            plainCycles(successors, s, path, plain);
        }
        EXPECT_EQ(cycles, plain) << seed;
        std::sort(cycles.begin(), cycles.end());
        found.push_back(cycles);
    }
    // networkx lists each cycle from any of its vertices: rotate its smallest vertex first.
    const auto output = vk_test::runPython(
        "import sys, networkx as nx\n"
        "v=[int(float(x)) for x in open(sys.argv[1]).read().split()]\n"
        "i=1\n"
        "for _ in range(v[0]):\n"
        "  n,m=v[i],v[i+1]; i+=2\n"
        "  g=nx.DiGraph(); g.add_nodes_from(range(n))\n"
        "  for _ in range(m): g.add_edge(v[i],v[i+1]); i+=2\n"
        "  cs=[]\n"
        "  for c in nx.simple_cycles(g):\n"
        "    if len(c)<2: continue\n"
        "    k=c.index(min(c)); cs.append(c[k:]+c[:k])\n"
        "  cs.sort()\n"
        "  print(len(cs), ' '.join(str(len(c))+' '+' '.join(map(str,c)) for c in cs))\n",
        input);
    std::size_t at = 0;
    for (int seed = 0; seed < kGraphs; ++seed) {
        ASSERT_LT(at, output.size());
        const auto count = static_cast<std::size_t>(output[at++]);
        std::vector<std::vector<std::size_t>> expected;
        for (std::size_t c = 0; c < count; ++c) {
            const auto length = static_cast<std::size_t>(output[at++]);
            auto& cycle = expected.emplace_back();
            for (std::size_t k = 0; k < length; ++k) cycle.push_back(static_cast<std::size_t>(output[at++]));
        }
        EXPECT_EQ(found[static_cast<std::size_t>(seed)], expected) << seed;
    }
}

TEST(DataClusterCyclesTest, TheListStopsAtTheLimit) {
    Data_cluster::Graph graph;
    for (int v = 0; v < 4; ++v) boost::add_vertex(v, graph);
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) boost::add_edge(a, b, graph);
    }
    const auto all = interpolation::detail::elementaryCycles(graph, 1000);
    EXPECT_EQ(all.size(), 20u);
    EXPECT_EQ(interpolation::detail::elementaryCycles(graph, 5), decltype(all)(all.begin(), all.begin() + 5));
}

// The source saved between two members of a top-level object.
std::string saveText(const DataClustersSource& source) {
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive(out);
        common::json::writeMember(archive, "before", std::string("x"));
        saveDataClustersSource(archive, source);
        common::json::writeMember(archive, "after", std::string("y"));
    }
    return out.str();
}

// Loads the source from text and checks that the archive reads on after it.
DataClustersSource loadText(const std::string& text) {
    std::istringstream in(text);
    cereal::JSONInputArchive archive(in);
    auto source = loadDataClustersSource(archive);
    std::string after;
    EXPECT_TRUE(common::json::readOptional(archive, "after", after)) << text;
    EXPECT_EQ(after, "y");
    return source;
}

DataClustersSource sampleSource() {
    DataClustersSource source;
    for (int i = 0; i < 5; ++i) source.datas.insert(DataCluster{DataId(Guid::generateGuid()), i % 3 - 1});
    source.edges = {{1, -1}, {0, 1}, {1, -1}};
    source.names = {{-1, "neck"}, {0, "spine \"upper\""}, {1, "arms"}};
    return source;
}

std::vector<std::pair<DataId, int>> memberships(const DataClustersSource& source) {
    std::vector<std::pair<DataId, int>> result;
    for (const auto& m : source.datas) result.emplace_back(m.dataId, m.clusterId);
    std::sort(result.begin(), result.end());
    return result;
}

TEST(DataClustersJsonTest, SaveAndLoadGiveTheSameSource) {
    const auto source = sampleSource();
    const auto loaded = loadText(saveText(source));
    EXPECT_EQ(memberships(loaded), memberships(source));
    EXPECT_EQ(loaded.edges, source.edges);
    EXPECT_EQ(loaded.names, source.names);
}

TEST(DataClustersJsonTest, PythonReadsTheKeysInTheirOrder) {
    const auto lines = vk_test::runPython(R"(
import json, sys, uuid
doc = json.load(open(sys.argv[1], encoding="utf-8"), object_pairs_hook=lambda pairs: pairs)
print([k for k, _ in doc])
block = dict(doc)["data_clusters"]
print([k for k, _ in block])
for key in ("datas", "edges", "names"):
    elements = dict(block)[key]
    print(key, len(elements), sorted({tuple(k for k, _ in e) for e in elements}))
print(all(len(str(uuid.UUID(dict(e)["data_id"]))) == 36 for e in dict(block)["datas"]))
)",
                                          saveText(sampleSource()));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "['before', 'data_clusters', 'after']",
                         "['datas', 'edges', 'names']",
                         "datas 5 [('data_id', 'cluster_id')]",
                         "edges 3 [('cluster_id_a', 'cluster_id_b')]",
                         "names 3 [('cluster_id', 'name')]",
                         "True",
                     }));
}

TEST(DataClustersJsonTest, AnEmptySourceWritesNothing) {
    DataClustersSource source;
    source.edges = {{0, 1}};
    source.names = {{0, "A"}};
    EXPECT_TRUE(isEmpty(source));
    EXPECT_EQ(saveText(source).find("data_clusters"), std::string::npos);
}

std::string block(const std::string& inner) {
    return "{\"before\": 1, \"data_clusters\": {" + inner + "}, \"after\": \"y\"}";
}

const std::string kId = "0f8fad5b-d9cb-469f-a165-70867728950e";
const std::string kOther = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

TEST(DataClustersJsonTest, ABlockWithoutAnArrayLoadsEmpty) {
    const std::string datas = "\"datas\": [{\"data_id\": \"" + kId + "\", \"cluster_id\": 1}]";
    const std::string cases[] = {
        "{\"before\": 1, \"after\": \"y\"}",
        block("\"edges\": [], \"names\": []"),
        block(datas + ", \"names\": []"),
        block(datas + ", \"edges\": [{\"cluster_id_a\": 1, \"cluster_id_b\": 1}]"),
    };
    for (const auto& text : cases) {
        const auto source = loadText(text);
        EXPECT_TRUE(source.datas.empty() && source.edges.empty() && source.names.empty()) << text;
    }
}

TEST(DataClustersJsonTest, RepeatedIdsKeepTheFirstMembershipAndTheLastName) {
    const auto source =
        loadText(block("\"datas\": [{\"data_id\": \"" + kId +
                       "\", \"cluster_id\": 4}, {\"cluster_id\": 2},"
                       " {\"data_id\": \"" +
                       kId + "\", \"cluster_id\": 7}, {\"data_id\": \"" + kOther +
                       "\"}], \"edges\": [], \"names\": [{\"cluster_id\": 4, \"name\": \"a\"},"
                       " {\"cluster_id\": 4, \"name\": \"b\"}, {\"name\": \"zero\"}, {\"cluster_id\": 3}]"));
    EXPECT_EQ(memberships(source),
              (std::vector<std::pair<DataId, int>>{
                  {DataId(), 2}, {DataId(Guid::fromString(kId)), 4}, {DataId(Guid::fromString(kOther)), 0}}));
    EXPECT_EQ(source.names, (std::unordered_map<int, std::string>{{4, "b"}, {0, "zero"}, {3, ""}}));
}

// An edge element without one of its ends failed the whole load.
TEST(DataClustersJsonTest, AnEdgeMissingAnEndIsSkipped) {
    const auto source =
        loadText(block("\"datas\": [{\"data_id\": \"" + kId +
                       "\", \"cluster_id\": 1}], \"edges\": ["
                       "{\"cluster_id_a\": 1}, {\"cluster_id_a\": 1, \"cluster_id_b\": 2}, {\"cluster_id_b\": 3}, {}],"
                       " \"names\": []"));
    EXPECT_EQ(source.edges, (std::vector<DataClustersSource::Edge>{{1, 2}}));
}

TEST(DataClustersJsonTest, MalformedMembersThrowClearErrors) {
    const std::string datas = "\"datas\": [{\"data_id\": \"" + kId + "\", \"cluster_id\": 1}]";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {block("\"datas\": [{\"cluster_id\": \"one\"}], \"edges\": [], \"names\": []"),
         "\"cluster_id\" has the wrong type"},
        {block("\"datas\": [{\"cluster_id\": 5000000000}], \"edges\": [], \"names\": []"),
         "\"cluster_id\" has the wrong type"},
        {block("\"datas\": {}, \"edges\": [], \"names\": []"), "\"datas\" is not an array"},
        {block(datas + ", \"edges\": [7], \"names\": []"), "element is not an object"},
        {block(datas + ", \"edges\": [{\"cluster_id_a\": 1.5, \"cluster_id_b\": 2}], \"names\": []"),
         "\"cluster_id_a\" has the wrong type"},
        {block(datas + ", \"edges\": [], \"names\": [{\"name\": 3}]"), "\"name\" has the wrong type"},
        {"{\"data_clusters\": 3}", "\"data_clusters\" has the wrong type"},
        {block("\"datas\": [{\"data_id\": \"not an id\"}], \"edges\": [], \"names\": []"), "Invalid UUID string"},
    };
    for (const auto& c : cases) {
        try {
            std::istringstream in(c.text);
            cereal::JSONInputArchive archive(in);
            loadDataClustersSource(archive);
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << ": " << e.what();
        }
    }
}

}  // namespace
