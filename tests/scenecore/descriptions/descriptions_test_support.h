#pragma once

#include <string>

#include <boost/signals2/connection.hpp>
#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "domain/scene/model/descriptions/storage.h"

namespace descriptions_test {

using namespace domain::scene::model;
using descriptions::Description;
using descriptions::DescriptionId;
using descriptions::IfNotFound;
using descriptions::Storage;
using DataId = common::GenericId<Data>;
using SettingId = common::GenericId<Setting>;

// Expects call to throw common::ZvkException with exactly message.
template <typename Call>
void expectZvkMessage(Call&& call, const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "no exception; expected: " << message;
    } catch (const common::ZvkException& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

}  // namespace descriptions_test
