// Object.h: the base of everything a Ref<T> can point at, and the process-wide table of live objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ovelka {

// A slot number and a generation. Generation 0 never names a live object, so a default id is "none".
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }

private:
    ObjectId _id;
};

// Every live Object has a slot here; destroying it bumps the slot's generation, so old ids resolve to null.
class ObjectTable {
public:
    static Object* Resolve(ObjectId id) {
        auto& slots = Slots();
        if (id.index >= slots.size()) return nullptr;
        const Slot& s = slots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    static size_t LiveCount();

private:
    friend class Object;
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
    static ObjectId Acquire(Object* o);
    static void Release(ObjectId id);
};

}  // namespace ovelka
