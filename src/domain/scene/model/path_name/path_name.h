#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace domain::scene::model {

// An object named by its place in the object hierarchy: its own name and the names of the
// ancestors that are included, the top-most first and the parent last.
struct PathName {
    // The object's own name.
    std::string name;
    // The included ancestors' names, top-most first.
    std::vector<std::string> path;

    // The path followed by the name.
    std::vector<std::string> fullPath() const;
    // The full path joined by "." (dots inside names are not escaped).
    std::string toString() const;
    // True when the name is empty, whatever the path.
    bool isEmpty() const;
    void clear();
    // hash_combine from seed 0 over the name, then each path element.
    std::size_t hash() const;
    // Puts the namespace prefix on the name and every path element, replacing a present
    // prefix; an empty namespace strips it. The namespace is taken literally.
    void setNamespace(const std::string& namespaceName);
    // The name's namespace prefix with its colon ("rig:" for "rig:Hips"), or empty.
    std::string getNamespace() const;

    bool operator==(const PathName& other) const;
    // Full paths compared element by element, texts as bytes.
    bool operator<(const PathName& other) const;
};

}  // namespace domain::scene::model

template <>
struct std::hash<domain::scene::model::PathName> {
    std::size_t operator()(const domain::scene::model::PathName& pathName) const { return pathName.hash(); }
};
