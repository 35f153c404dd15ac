#include "dto/dto.h"

#include <gtest/gtest.h>

#include "dto/array.h"
#include "dto/object.h"
#include "dto/value.h"

namespace dto {
namespace {

TEST(DtoSmokeTest, BuildsAndReads) {
    Dto root;
    root.setValue("a", Dto(Variant(1)));
    EXPECT_TRUE(root.hasKey("a"));
    EXPECT_EQ(root.value("a").value().toType<int>(), 1);
}

} // namespace
} // namespace dto
