// SceneLookup.h: finding an object or component by path in a test, failing the test when it is missing.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace ovelka::test {

inline GameObject& FindObject(Scene& scene, const char* path) {
    GameObject* go = scene.Find(path);
    EXPECT_TRUE(go) << path;
    return *go;
}

template <class T>
T& FindComponent(Scene& scene, const char* path) {
    T* c = FindObject(scene, path).GetComponent<T>();
    EXPECT_TRUE(c) << path;
    return *c;
}

}  // namespace ovelka::test
