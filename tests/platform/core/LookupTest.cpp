#include <gtest/gtest.h>

#include "platform/core/TypeBuilder.h"
#include "support/World.h"

using namespace ovelka;

namespace {

struct Shape : Behaviour {
    virtual int Sides() const = 0;
};
struct Square : Shape {
    int Sides() const override { return 4; }
};
struct Triangle : Shape {
    int Sides() const override { return 3; }
};
// An interface that is not a component, behind the component's own bases.
struct Marker {
    virtual ~Marker() = default;
    virtual int Mark() const = 0;
};
struct Flag : Behaviour, Marker {
    int Mark() const override { return 7; }
};
// The interface first: it sits before the component's own bases.
struct Badge : Marker, Behaviour {
    int Mark() const override { return 9; }
};
struct Plain : Component {};

// What dynamic_cast over the components finds: the look-ups must answer the same.
template <class T>
T* FirstCast(const GameObject& go) {
    for (auto& c : go.Components())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}
template <class T>
std::vector<T*> AllCast(const GameObject& go) {
    std::vector<T*> out;
    for (auto& c : go.Components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class... T>
void ExpectLookupsAsCasts(const GameObject& go, const char* what) {
    (
        [&] {
            SCOPED_TRACE(std::string(what) + ", as " + typeid(T).name());
            EXPECT_EQ(go.GetComponent<T>(), FirstCast<T>(go));
            EXPECT_EQ(go.GetComponents<T>(), AllCast<T>(go));
        }(),
        ...);
}

// Look-ups by a component's own class, a base class, a base that is not a component and unrelated classes find
// what dynamic_cast finds, for components made by code and by a scene file, the first time and once answers are
// kept.
TEST(Lookups, FindWhatACastFindsByOwnClassBaseClassAndInterface) {
    test::World world({.services = app::service::None});
    TypeRegistry::Get().Register<Square>("LookupSquare");
    TypeRegistry::Get().Register<Flag>("LookupFlag");
    world.Load(R"({"name": "Mixed", "components": [{"type": "LookupSquare"}, {"type": "LookupFlag"}],
                   "children": [{"name": "Child"}]},
                  {"name": "Single"}, {"name": "Empty"}, {"name": "Badged"})");
    GameObject& mixed = world.Object("Mixed");
    Plain* plain = mixed.AddComponent<Plain>();
    Flag* flag = FirstCast<Flag>(mixed);
    Triangle* triangle = mixed.AddComponent<Triangle>();
    Square* single = world.Object("Single").AddComponent<Square>();  // a class the scene made, made by code
    world.Object("Single").AddComponent<Flag>();
    Badge* badge = world.Object("Badged").AddComponent<Badge>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first look-ups" : "answers kept");
        for (const char* path : {"Mixed", "Single", "Empty", "Badged", "Mixed/Child"})
            ExpectLookupsAsCasts<Component, Behaviour, Shape, Square, Triangle, Marker, Flag, Badge, Plain>(
                world.Object(path), path);
        ASSERT_NE(mixed.GetComponent<Square>(), nullptr);
        EXPECT_EQ(mixed.GetComponent<Component>(), mixed.GetComponent<Square>()) << "the scene's component is first";
        EXPECT_EQ(mixed.GetComponent<Behaviour>(), mixed.GetComponent<Square>());
        EXPECT_EQ(mixed.GetComponent<Plain>(), plain);
        ASSERT_NE(mixed.GetComponent<Marker>(), nullptr);
        EXPECT_EQ(mixed.GetComponent<Marker>(), static_cast<Marker*>(flag));
        EXPECT_EQ(mixed.GetComponent<Marker>()->Mark(), 7);
        EXPECT_EQ(mixed.GetComponents<Shape>().size(), 2u);
        EXPECT_EQ(mixed.GetComponents<Shape>().back(), triangle);
        EXPECT_EQ(world.Object("Single").GetComponent<Shape>(), single);
        EXPECT_EQ(world.Object("Single").GetComponent<Shape>()->Sides(), 4);
        EXPECT_EQ(world.Object("Single").GetComponent<Triangle>(), nullptr);
        EXPECT_EQ(world.Object("Single").GetComponents<Marker>().size(), 1u);
        EXPECT_EQ(world.Object("Mixed/Child").GetComponentInParent<Triangle>(), triangle);
        EXPECT_EQ(mixed.GetComponentInChildren<Marker>(), static_cast<Marker*>(flag));
        EXPECT_EQ(static_cast<const Component*>(flag)->As<Marker>(), static_cast<const Marker*>(flag));
        EXPECT_EQ(static_cast<Component*>(plain)->As<Behaviour>(), nullptr);
        EXPECT_EQ(world.Object("Badged").GetComponent<Marker>(), static_cast<Marker*>(badge));
        EXPECT_EQ(world.Object("Badged").GetComponent<Marker>()->Mark(), 9);
        EXPECT_EQ(world.Object("Badged").GetComponent<Behaviour>(), badge);
    }
}

}  // namespace
