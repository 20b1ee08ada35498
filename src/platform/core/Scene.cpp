/*
 * Owns the game objects and takes their behaviours through waking, starting, frame hooks and
 * destruction. Waking runs Awake and OnEnable and queues Start; RunStarts then calls Start and
 * enters the behaviours in the hook lists that the Run passes walk. Those lists hold raw pointers,
 * so Destroy only queues a target, DestroyDue picks it up once due, and DestroyNow clears the
 * lists before it frees memory. RunStarts and DestroyDue must therefore be called between passes,
 * not from inside a hook.
 */
#include "Scene.h"

#include <algorithm>

#include "Engine.h"
#include "Reflection.h"

namespace ovelka {

Scene::~Scene() {
    std::vector<Object*> all;
    for (GameObject* r : Roots()) all.push_back(r);
    DestroyNow(all);
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& go = *owned;
    _objects.push_back(std::move(owned));
    if (_batchDepth > 0) {
        // CommitBatch clears this mark, UnloadAllButSurvivors spares roots that carry it, and
        // DiscardBatch uses it to tell batch parents from older ones.
        go._inBatch = true;
        _batch.push_back(&go);
    }
    if (parent) {
        hierarchy::Changed();
        go._transform._parent = parent;
        parent->_children.push_back(&go._transform);
        go._activeInHierarchy = parent->gameObject()._activeInHierarchy;
    }
    return go;
}

// Copies one object, then recurses into its children. map leads from the id of each copied object,
// transform and component to its copy; references are redirected only later, in Instantiate, once
// the map is whole.
GameObject& Scene::CloneTree(const GameObject& original, Transform* parent, RefRemap& map,
                             std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject& go = CreateObject(original.Name(), parent);
    go._tag = original._tag;
    go._layer = original._layer;
    go._activeSelf = original._activeSelf;
    // Worked out anew because the copy may hang elsewhere: an original switched on under an
    // inactive parent gives an active copy at the root.
    go._activeInHierarchy = original._activeSelf && (!parent || parent->gameObject()._activeInHierarchy);
    const Transform& ot = original.transform();
    go._transform._localPosition = ot._localPosition;
    go._transform._localRotation = ot._localRotation;
    go._transform._localScale = ot._localScale;
    map[RemapKey(original.Id())] = &go;
    map[RemapKey(ot.Id())] = &go._transform;
    for (auto& c : original._components) {
        const TypeInfo* type = c->Type();
        if (!type || !type->add) {
            _engine.log().Error("Instantiate: a component of '" + original.Name() +
                                "' has no reflection table and was not copied");
            continue;
        }
        Component* copy = type->add(go);
        for (auto& f : type->fields) f.copy(*c, *copy);
        // Set directly, so no hook runs here; Wake reads the flag at commit.
        if (auto* b = c->As<const Behaviour>()) static_cast<Behaviour*>(copy)->_enabled = b->_enabled;
        map[RemapKey(c->Id())] = copy;
        pairs.emplace_back(c.get(), copy);
    }
    for (Transform* child : ot._children) CloneTree(child->gameObject(), &go._transform, map, pairs);
    return go;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
    return Instantiate(original, original.transform().Position(), original.transform().Rotation(), parent);
}

GameObject& Scene::Instantiate(const GameObject& original, vec3 position, quat rotation, Transform* parent) {
    // Holds back Awake and OnEnable until references and pose are final. Within an outer batch the
    // copies wait for that one's commit.
    BeginBatch();
    RefRemap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject& root = CloneTree(original, parent, map, pairs);
    root._name += "(Clone)";
    // A second pass, because a field may refer to something cloned later: while child A is copied,
    // its sibling B has no entry in map yet.
    for (auto& [from, to] : pairs)
        for (auto& f : to->Type()->fields)
            if (f.remap) f.remap(*to, map);
    root._transform.SetPosition(position);
    root._transform.SetRotation(rotation);
    CommitBatch();
    return root;
}

// A negative delay counts as 0: at game time 12.0, a delay of 2.5 falls due at 14.5 and one of -1
// at 12.0.
void Scene::Destroy(Object* target, float delay) {
    if (!target) return;
    _destroyQueue.push_back({_engine.time().GameTime() + std::max(0.0f, delay), target});
}

void Scene::DontDestroyOnLoad(GameObject& object) {
    // UnloadAllButSurvivors reads the flag on roots only, so on a child it would have no effect.
    if (object.transform().Parent()) {
        _engine.log().Warning("DontDestroyOnLoad only works for root objects: '" + object.Name() + "'");
        return;
    }
    object._dontDestroyOnLoad = true;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    // Hooks run by DestroyNow can search while doomed objects are still in _objects, hence the
    // test of _dying.
    for (auto& o : _objects)
        if (o->_activeInHierarchy && o->_tag == tag && !o->_dying) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : _objects)
        if (o->_activeInHierarchy && o->_tag == tag && !o->_dying) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(std::string_view nameOrPath, bool includeInactive) const {
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (auto& o : _objects)
            if (Visible(*o, includeInactive) && o->_name == nameOrPath) return o.get();
        return nullptr;
    }
    // For "Canvas/Panel/Button", head is "Canvas" and the search below it gets "Panel/Button".
    // Roots may share a name, so the loop goes on until one has a visible match.
    const std::string_view head = nameOrPath.substr(0, slash);
    for (auto& o : _objects)
        if (!o->_transform.Parent() && o->_name == head)
            if (Transform* t = o->_transform.Find(nameOrPath.substr(slash + 1)))
                if (Visible(t->gameObject(), includeInactive)) return &t->gameObject();
    return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    for (auto& o : _objects)
        if (!o->_transform.Parent()) out.push_back(o.get());
    return out;
}

void Scene::BeginBatch() { ++_batchDepth; }

void Scene::CommitBatch() {
    // Only the outermost commit wakes objects: at depth 2 the inner call leaves 1 and returns.
    if (--_batchDepth > 0) return;
    std::vector<GameObject*> batch = std::move(_batch);
    _batch.clear();
    std::vector<Behaviour*> waking;
    for (GameObject* g : batch) {
        g->_inBatch = false;
        if (!g->_activeInHierarchy) continue;
        for (auto& c : g->_components)
            if (auto* b = c->As<Behaviour>()) waking.push_back(b);
    }
    // Stable, so behaviours of equal execution order wake in the order their objects were created.
    std::stable_sort(waking.begin(), waking.end(),
                     [](const Behaviour* a, const Behaviour* b) { return a->_executionOrder < b->_executionOrder; });
    Wake(waking);
}

// Closes every nesting level at once, so no CommitBatch may follow for the outer levels.
void Scene::DiscardBatch() {
    hierarchy::Changed();
    _batchDepth = 0;
    for (GameObject* g : _batch) {
        g->_dying = true;
        // Only parents outside the batch live on and would keep a dangling child pointer; those
        // inside are erased along with their children.
        if (Transform* p = g->_transform._parent; p && !p->gameObject()._inBatch) std::erase(p->_children, &g->_transform);
    }
    _batch.clear();
    std::erase_if(_objects, [](const auto& o) { return o->_dying; });
}

void Scene::Wake(std::vector<Behaviour*>& behaviours) {
    // Destruction waits for the end of the frame, so the pointers stay valid; an earlier hook may have changed
    // the flags, so each is read again.
    for (Behaviour* b : behaviours) {
        GameObject& go = b->gameObject();
        if (!go._activeInHierarchy || b->_dying) continue;
        // Awake does not depend on _enabled. The flag is set first, so a nested wake from inside
        // the hook cannot call it again.
        if (!b->_awoken) {
            b->_awoken = true;
            b->Awake();
        }
        // Awake may have disabled the behaviour or its object, or made it live already, so these
        // are tested only now.
        if (b->_enabled && !b->_live && go._activeInHierarchy) {
            SetLive(*b, true);
            b->OnEnable();
            if (b->_live) QueueStart(*b);
        }
    }
}

void Scene::QueueStart(Behaviour& b) {
    // Keeps a behaviour from being queued twice when it is switched off and on before its Start.
    if (b._started || b._startQueued) return;
    b._startQueued = true;
    _pendingStart.push_back(&b);
}

void Scene::SetLive(Behaviour& b, bool live) {
    b._live = live;
    // The entry is nulled but the slot kept, so a hook can call this during a pass without
    // shifting the list. A behaviour that has not started has no slot yet; AddToHookLists reads
    // _live when it gives one.
    for (int k = 0; k < kHookLists; ++k)
        if (b._slot[k] != Behaviour::kNoSlot) _hookActive[k][b._slot[k]] = live ? &b : nullptr;
}

void Scene::RunStarts() {
    if (_pendingStart.empty()) return;
    // After the swap, behaviours queued by a Start go into _pendingStart and wait for the next
    // call, leaving this loop undisturbed.
    std::swap(_starting, _pendingStart);
    auto byOrder = [](const Behaviour* a, const Behaviour* b) { return a->_executionOrder < b->_executionOrder; };
    // Stable and in place (std::stable_sort takes a buffer): an insertion, which the nearly ordered queue makes cheap.
    for (auto it = _starting.begin(); it != _starting.end(); ++it)
        std::rotate(std::upper_bound(_starting.begin(), it, *it, byOrder), it, it + 1);
    size_t started = 0;
    for (Behaviour* b : _starting) {
        // Cleared even if Start is skipped below, so a behaviour disabled while waiting can be
        // queued again.
        b->_startQueued = false;
        if (b->_dying || !b->_live || b->_started) continue;
        b->_started = true;
        b->Start();
        // Compacts in place, as the write index never passes the read index. Skipped behaviours
        // stay out of the hook lists.
        _starting[started++] = b;
    }
    _starting.resize(started);
    AddToHookLists(_starting);
    _starting.clear();
}

// started must be sorted by execution order, as RunStarts leaves it, because it serves as the
// second half of the merge.
void Scene::AddToHookLists(const std::vector<Behaviour*>& started) {
    static constexpr uint8_t kBits[kHookLists] = {Behaviour::HookFixedUpdate, Behaviour::HookUpdate,
                                                  Behaviour::HookLateUpdate, Behaviour::HookPausedUpdate};
    for (int k = 0; k < kHookLists; ++k) {
        auto& owners = _hookOwners[k];
        auto& active = _hookActive[k];
        const size_t before = owners.size();
        for (Behaviour* b : started)
            if (b->_hooks & kBits[k]) owners.push_back(b);
        if (owners.size() == before) continue;
        // New ones usually sort after all others and are simply appended; otherwise merge and renumber.
        if (before > 0 && owners[before]->_executionOrder < owners[before - 1]->_executionOrder)
            std::inplace_merge(owners.begin(), owners.begin() + long(before), owners.end(),
                               [](const Behaviour* a, const Behaviour* b) {
                                   return a->_executionOrder < b->_executionOrder;
                               });
        // A merge moves old entries too: when order 5 joins 0 and 10, the 10 goes from slot 1 to
        // 2. Liveness is read again because Start may have switched a behaviour off.
        active.resize(owners.size());
        for (size_t i = 0; i < owners.size(); ++i) {
            owners[i]->_slot[k] = uint32_t(i);
            active[i] = owners[i]->_live ? owners[i] : nullptr;
        }
    }
}

void Scene::RemoveDyingFromHookLists() {
    for (int k = 0; k < kHookLists; ++k) {
        auto& owners = _hookOwners[k];
        auto& active = _hookActive[k];
        size_t kept = 0;
        for (size_t i = 0; i < owners.size(); ++i) {
            if (owners[i]->_dying) continue;
            owners[kept] = owners[i];
            active[kept] = active[i];
            // With the middle one of three dying, the last moves from slot 2 to 1; under its old
            // number SetLive would write to the wrong entry.
            owners[kept]->_slot[k] = uint32_t(kept);
            ++kept;
        }
        owners.resize(kept);
        active.resize(kept);
    }
}

// The hook lists change only in RunStarts and DestroyNow, never inside a hook, so each pass walks them as they are.
void Scene::RunFixedUpdate() {
    // Each entry is read as the pass reaches it, so a behaviour disabled earlier in the same pass
    // is skipped.
    for (Behaviour* b : _hookActive[kFixed])
        if (b) b->FixedUpdate();
}

void Scene::RunUpdate() {
    for (Behaviour* b : _hookActive[kUpdate])
        if (b) b->Update();
}

void Scene::RunLateUpdate() {
    for (Behaviour* b : _hookActive[kLate])
        if (b) b->LateUpdate();
}

void Scene::RunPausedUpdate() {
    for (Behaviour* b : _hookActive[kPaused])
        if (b) b->PausedUpdate();
}

void Scene::DestroyDue(double gameTime) {
    if (_destroyQueue.empty()) return;
    _destroyScratch.clear();
    size_t keep = 0;
    for (size_t i = 0; i < _destroyQueue.size(); ++i) {
        PendingDestroy& p = _destroyQueue[i];
        // The tolerance lets a target through when rounding leaves its due time a hair above the
        // current time.
        if (p.due <= gameTime + 1e-9) {
            if (Object* o = p.target.Get()) _destroyScratch.push_back(o);
        } else {
            _destroyQueue[keep++] = std::move(p);
        }
    }
    // The queue is settled before any hook runs, because OnDisable and OnDestroy may call Destroy
    // and append to it.
    _destroyQueue.resize(keep);
    if (!_destroyScratch.empty()) {
        std::vector<Object*> targets = std::move(_destroyScratch);
        DestroyNow(targets);
        _destroyScratch = std::move(targets);
        _destroyScratch.clear();
    }
}

void Scene::UnloadAllButSurvivors() {
    std::vector<Object*> targets;
    for (GameObject* r : Roots())
        if (!r->_dontDestroyOnLoad && !r->_inBatch) targets.push_back(r);
    DestroyNow(targets);
}

// Works in phases: collect and mark, disable, call OnDestroy, unlink, free. Nothing is freed until
// the last hook has returned, so hooks can still reach the other objects being destroyed.
void Scene::DestroyNow(std::vector<Object*>& targets) {
    hierarchy::Changed();
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    for (Object* t : targets) {
        if (auto* g = dynamic_cast<GameObject*>(t)) {
            if (g->_dying) continue;
            // The object and its subtree, parents first.
            const size_t first = objects.size();
            objects.push_back(g);
            g->_dying = true;
            // objects is its own work queue and grows in this loop, so it is walked by index.
            // Marking on entry keeps an object from being listed twice when its parent is a target
            // too.
            for (size_t i = first; i < objects.size(); ++i)
                for (Transform* c : objects[i]->_transform._children)
                    if (!c->gameObject()._dying) {
                        c->gameObject()._dying = true;
                        objects.push_back(&c->gameObject());
                    }
        } else if (auto* c = dynamic_cast<Component*>(t)) {
            if (dynamic_cast<Transform*>(c)) {
                _engine.log().Error("Destroy: a Transform cannot be destroyed; destroy its object instead");
                continue;
            }
            if (auto* b = dynamic_cast<Behaviour*>(c); b && b->_dying) continue;
            components.push_back(c);
        }
    }
    if (objects.empty() && components.empty()) return;

    auto disable = [this](Component* c) {
        if (auto* b = dynamic_cast<Behaviour*>(c); b && b->_live) {
            SetLive(*b, false);
            b->OnDisable();
        }
    };
    auto destroyHook = [](Component* c) {
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            b->_dying = true;
            // A behaviour that never woke gets no OnDestroy.
            if (b->_awoken) b->OnDestroy();
        }
    };
    for (GameObject* g : objects) {
        for (auto& c : g->_components) disable(c.get());
        GameScheduler(_engine).StopOwnedBy(*g);
    }
    for (Component* c : components) disable(c);
    for (GameObject* g : objects)
        for (auto& c : g->_components) destroyHook(c.get());
    for (Component* c : components) destroyHook(c);

    // These raw pointers must go before the components are freed below; both filters rely on the
    // _dying flag set by destroyHook.
    RemoveDyingFromHookLists();
    std::erase_if(_pendingStart, [](const Behaviour* b) { return b->_dying; });

    for (Component* c : components) {
        auto& list = c->gameObject()._components;
        std::erase_if(list, [c](const auto& owned) { return owned.get() == c; });
    }
    // Only the top of a destroyed subtree can have a surviving parent, whose child list must drop
    // it.
    for (GameObject* g : objects)
        if (Transform* p = g->_transform._parent; p && !p->gameObject()._dying) std::erase(p->_children, &g->_transform);
    std::erase_if(_objects, [](const auto& o) { return o->_dying; });
}

}  // namespace ovelka
