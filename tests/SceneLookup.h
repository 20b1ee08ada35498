// SceneLookup.h: finding an object or component by path in a test, failing the test when it is missing.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace ovelka::test {

inline GameObject& FindObject(Scene& scene, const char* path) {
    GameObject* go = scene.Find(path);
    EXPECT_TRUE(go) << path;
    return *go;
}

// An object by name, active or not (Scene::Find sees active objects only).
inline GameObject& FindAnyObject(Scene& scene, std::string_view name) {
    for (auto& o : scene.Objects())
        if (o->Name() == name) return *o;
    ADD_FAILURE() << "no object named " << name;
    throw std::runtime_error("no object named " + std::string(name));
}

template <class T>
T& FindComponent(Scene& scene, const char* path) {
    T* c = FindObject(scene, path).GetComponent<T>();
    EXPECT_TRUE(c) << path;
    return *c;
}

}  // namespace ovelka::test
