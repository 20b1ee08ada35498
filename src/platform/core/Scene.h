// Scene.h: the objects of the running scene, their lifecycle hooks and their destruction.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GameObject.h"
#include "Reflection.h"

namespace ovelka {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine) : _engine(engine) {}
    ~Scene();

    Engine& engine() const { return _engine; }
    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }

    // A new, active object at the origin, under parent (or at the root).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A copy of original with its components and children; references inside the copied tree point at the copies.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, vec3 position, quat rotation, Transform* parent = nullptr);

    // Destroys an object (with its children) or a component at the end of this frame, or after delay seconds of
    // game time.
    void Destroy(Object* target, float delay = 0);
    // Keeps a root object (with its children) when another scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // Searches. Active objects only, unless includeInactive.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : _objects)
            if (Visible(*o, includeInactive))
                if (T* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : _objects)
            if (Visible(*o, includeInactive))
                for (T* c : o->GetComponents<T>()) out.push_back(c);
        return out;
    }
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // An active object by name, or by a path of names from a root ("Canvas/Panel/Button"); inactive ones as well
    // if includeInactive.
    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    // The first active object tagged "MainCamera".
    GameObject* MainCamera() const { return FindWithTag("MainCamera"); }
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }
    std::vector<GameObject*> Roots() const;

    // Objects made between BeginBatch and CommitBatch wake (Awake, OnEnable) only at CommitBatch, ordered by
    // execution order; DiscardBatch deletes them without a single hook.
    void BeginBatch();
    void CommitBatch();
    void DiscardBatch();

    // Frame steps, called by the engine.
    void RunFixedUpdate();
    void RunStarts();
    void RunUpdate();
    void RunLateUpdate();
    void RunPausedUpdate();
    void DestroyDue(double gameTime);
    // Destroys every object not kept by DontDestroyOnLoad, with its hooks; objects of an open batch stay.
    void UnloadAllButSurvivors();
    void SetIdentity(std::string name, int buildIndex) {
        _name = std::move(name);
        _buildIndex = buildIndex;
    }

private:
    friend class GameObject;
    friend class Behaviour;
    static bool Visible(const GameObject& o, bool includeInactive) {
        return includeInactive || o.ActiveInHierarchy();
    }
    GameObject& CloneTree(const GameObject& original, Transform* parent, RefRemap& map,
                          std::vector<std::pair<const Component*, Component*>>& pairs);
    void Wake(std::vector<Behaviour*>& behaviours);
    void QueueStart(Behaviour& b);
    void DestroyNow(std::vector<Object*>& targets);
    // Marks a behaviour live (enabled in an active object) or not, and shows or hides it in the hook lists.
    void SetLive(Behaviour& b, bool live);
    void AddToHookLists(const std::vector<Behaviour*>& started);
    void RemoveDyingFromHookLists();

    Engine& _engine;
    std::string _name;
    int _buildIndex = -1;
    std::vector<std::unique_ptr<GameObject>> _objects;  // every object, in creation order
    std::vector<Behaviour*> _pendingStart, _starting;
    // Per hook (fixed, frame, after-frame): every started behaviour that overrides it, in execution order
    // (_hookOwners), and the same list with null where a behaviour is not live (_hookActive, what the loops walk).
    enum { kFixed, kUpdate, kLate, kPaused, kHookLists };
    std::vector<Behaviour*> _hookOwners[kHookLists], _hookActive[kHookLists];
    std::vector<Behaviour*> _merged;
    struct PendingDestroy {
        double due;
        Ref<Object> target;
    };
    std::vector<PendingDestroy> _destroyQueue;
    std::vector<Object*> _destroyScratch;
    int _batchDepth = 0;
    std::vector<GameObject*> _batch;
};

}  // namespace ovelka
