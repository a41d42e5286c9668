// Behaviours found by type id: by their own class, a base class or an interface beside Behaviour
// (whose part sits elsewhere in the object), never one of another class, and never one destroyed.
#include "support/EngineTest.h"

namespace wf::test {
namespace {

class Tagged {
public:
    virtual ~Tagged() = default;
    virtual int Tag() const = 0;
};

class Base : public Behaviour {};
class Plain : public Base {};
// Behaviour first, the interface after it: its part is not where the Behaviour part is.
class WithTag : public Base, public Tagged {
public:
    explicit WithTag(int tag) : _tag(tag) {}
    int Tag() const override { return _tag; }

private:
    int _tag;
};
// The interface first, so the Behaviour part is the one moved.
class TagFirst : public Tagged, public Behaviour {
public:
    int Tag() const override { return 7; }
};
class Unrelated : public Behaviour {};

using BehaviourLookup = EngineTest;

TEST_F(BehaviourLookup, EachClassIsFoundByItselfItsBasesAndItsInterfaces) {
    // Asked twice over two objects, so answers learned on the first are reused on the second.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SceneObject& o = Make("o");
        Plain& plain = o.AddBehaviour<Plain>();
        WithTag& tagged = o.AddBehaviour<WithTag>(40 + round);
        TagFirst& first = o.AddBehaviour<TagFirst>();

        EXPECT_EQ(o.GetBehaviour<Plain>(), &plain);
        EXPECT_EQ(o.GetBehaviour<Base>(), static_cast<Base*>(&plain));
        EXPECT_EQ(o.GetBehaviour<WithTag>(), &tagged);
        EXPECT_EQ(o.GetBehaviour<TagFirst>(), &first);
        EXPECT_EQ(o.GetBehaviour<Unrelated>(), nullptr);
        ASSERT_NE(o.GetBehaviour<Tagged>(), nullptr);
        EXPECT_EQ(o.GetBehaviour<Tagged>(), static_cast<Tagged*>(&tagged));
        EXPECT_EQ(o.GetBehaviour<Tagged>()->Tag(), 40 + round);

        const std::vector<Tagged*> tags = o.GetBehaviours<Tagged>();
        ASSERT_EQ(tags.size(), 2u);
        EXPECT_EQ(tags[1], static_cast<Tagged*>(&first));
        EXPECT_EQ(tags[1]->Tag(), 7);
        EXPECT_EQ(o.GetBehaviours<Base>().size(), 2u);

        plain.Destroy();
        engine->RunFrames(1);
        EXPECT_EQ(o.GetBehaviour<Base>(), static_cast<Base*>(&tagged));
    }
}

} // namespace
} // namespace wf::test
