#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "common/zvk_exception.h"

namespace model_access_test {

// One call expected to fail with a fixed text, run on a fresh Scene.
template <class Scene, bool ZvkByDefault = false>
struct ErrorCase {
    std::string name;
    std::function<void(Scene&)> call;
    // The expected text; with prefixOnly only the beginning of the message is compared.
    std::function<std::string(const Scene&)> text;
    // Whether the failure is a common::ZvkException rather than a plain std::runtime_error.
    bool zvk = ZvkByDefault;
    bool prefixOnly = false;
};

template <class Scene, bool ZvkByDefault>
void expectFixedFailure(const ErrorCase<Scene, ZvkByDefault>& c) {
    Scene scene;
    try {
        c.call(scene);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        const std::string expected = c.text(scene);
        if (c.prefixOnly) {
            EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected);
        } else {
            EXPECT_EQ(e.what(), expected);
        }
        EXPECT_EQ(dynamic_cast<const common::ZvkException*>(&e) != nullptr, c.zvk);
    }
}

// Names instantiated cases after their name.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

}  // namespace model_access_test
