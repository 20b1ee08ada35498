/*
 * Hands each Object a table slot in its constructor and gives it back in its destructor, reusing
 * freed slots under a new generation so that stale ids stop resolving.
 */
#include "Object.h"

namespace ovelka {

Object::Object() : _id(ObjectTable::Acquire(this)) {}
// Runs after the derived destructors, so the id still resolves while they execute.
Object::~Object() { ObjectTable::Release(_id); }

// The table outlives every object, those held by statics included: it is never destroyed.
std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
    static auto* slots = new std::vector<Slot>(1);  // slot 0 is never handed out
    return *slots;
}

std::vector<uint32_t>& ObjectTable::FreeList() {
    static auto* free = new std::vector<uint32_t>;
    return *free;
}

ObjectId ObjectTable::Acquire(Object* o) {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    // Indexed only now, since emplace_back may have moved the slots.
    slots[index].object = o;
    return {index, slots[index].generation};
}

void ObjectTable::Release(ObjectId id) {
    auto& slots = Slots();
    Slot& s = slots[id.index];
    s.object = nullptr;
    // Skips 0 on wrap-around, as that generation is reserved for "none".
    if (++s.generation == 0) s.generation = 1;
    FreeList().push_back(id.index);
}

// Slot 0 is not counted: five slots with one free mean three live objects.
size_t ObjectTable::LiveCount() { return Slots().size() - 1 - FreeList().size(); }

}  // namespace ovelka
