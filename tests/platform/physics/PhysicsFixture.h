// PhysicsFixture.h: a test world with physics at 50 frames per second, and helpers that build small scenes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/World.h"

namespace ovelka::test {

// Writes every callback it receives as "<object> <event> <other object>".
struct Recorder : Behaviour {
    std::vector<std::string>* events = nullptr;
    void Note(const char* what, const Collider& other) {
        events->push_back(gameObject().Name() + " " + what + " " + other.gameObject().Name());
    }
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Note("hit", *c.collider);
        lastCollision = c;
    }
    Collision lastCollision;
};

class PhysicsTest : public testing::Test {
protected:
    GameObject& Object(const std::string& name, vec3 position, int layer = layer::Default) {
        GameObject& go = world.scene().CreateObject(name);
        go.transform().SetPosition(position);
        go.SetLayer(layer);
        return go;
    }
    // A box collider of the given size; a trigger when asked.
    GameObject& Box(const std::string& name, vec3 position, vec3 size, bool trigger = false, int l = layer::Default) {
        GameObject& go = Object(name, position, l);
        auto* box = go.AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
    // A floor whose top is at height y.
    GameObject& Floor(float y = 0) { return Box("Floor", {0, y - 0.5f, 0}, {100, 1, 100}); }
    // A dynamic box body.
    Rigidbody& BoxBody(const std::string& name, vec3 position, vec3 size = vec3(1), float mass = 1) {
        GameObject& go = Box(name, position, size);
        auto* rb = go.AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return *rb;
    }
    CharacterController& Controller(const std::string& name, vec3 position) {
        return *Object(name, position).AddComponent<CharacterController>();
    }
    Recorder& Record(GameObject& go) {
        auto* r = go.AddComponent<Recorder>();
        r->events = &events;
        return *r;
    }

    World world{{.fps = 50, .services = app::service::Physics}};
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    std::vector<std::string> events;
};

}  // namespace ovelka::test
