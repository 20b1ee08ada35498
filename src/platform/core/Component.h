// Component.h: something attached to a GameObject. Behaviour adds the lifecycle hooks.
#pragma once

#include <string>

#include "Object.h"
#include "Ref.h"

namespace ovelka {

class Engine;
class GameObject;
class Transform;
struct TypeInfo;

class Component : public Object {
public:
    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    Engine& engine() const;
    // The reflected type, or null for a type that has no table.
    const TypeInfo* Type() const { return _type; }
    std::string TypeName() const;

    template <class T>
    T* GetComponent() const;

private:
    friend class GameObject;
    GameObject* _gameObject = nullptr;
    const TypeInfo* _type = nullptr;
};

}  // namespace ovelka
