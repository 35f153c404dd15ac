#include "common/pimpl_ptr.h"

#include <gtest/gtest.h>

namespace {

struct Impl;

struct Owner {
    common::PimplPtr<Impl> impl;
};

// Records what its destructor sees of its owner.
struct Impl {
    Owner* owner = nullptr;
    bool* destroyed = nullptr;
    bool* ownerSawNull = nullptr;
    ~Impl() {
        *destroyed = true;
        *ownerSawNull = owner->impl.get() == nullptr;
    }
};

static_assert(!std::is_copy_constructible_v<common::PimplPtr<Impl>>);
static_assert(!std::is_copy_assignable_v<common::PimplPtr<Impl>>);

TEST(PimplPtrTest, ClearsThePointerBeforeDestroyingTheObject) {
    bool destroyed = false;
    bool ownerSawNull = false;
    {
        Owner owner;
        owner.impl = common::PimplPtr<Impl>::make();
        owner.impl->owner = &owner;
        owner.impl->destroyed = &destroyed;
        owner.impl->ownerSawNull = &ownerSawNull;
    }
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(ownerSawNull);
}

TEST(PimplPtrTest, MoveTransfersOwnership) {
    common::PimplPtr<int> a(new int(7));
    common::PimplPtr<int> b(std::move(a));
    EXPECT_FALSE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(*b, 7);
    a = std::move(b);
    EXPECT_EQ(*a, 7);
    EXPECT_EQ(b.get(), nullptr);
}

}  // namespace
