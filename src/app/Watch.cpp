#include "Watch.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"

namespace ovelka::app {

namespace {
// Numbers with up to 4 decimals, so that watch lines stay short and readable.
std::string Format(const Json& j) { return FormatValue(j, 4); }

Json Vec(vec3 v) { return Json::array({v.x, v.y, v.z}); }
}  // namespace

std::string ReadWatched(Engine& engine, const std::string& object, const std::string& component,
                        const std::string& field) {
    GameObject* go = engine.scene().Find(object);
    if (!go) return {};
    if (component == "GameObject") {
        if (field == "active") return go->ActiveSelf() ? "true" : "false";
        if (field == "activeInHierarchy") return go->ActiveInHierarchy() ? "true" : "false";
        return {};
    }
    if (component == "Transform") {
        const Transform& t = go->transform();
        if (field == "position") return Format(Vec(t.Position()));
        if (field == "localPosition") return Format(Vec(t.LocalPosition()));
        if (field == "rotation" || field == "eulerAngles") return Format(Vec(t.EulerAngles()));
        if (field == "localRotation" || field == "localEulerAngles") return Format(Vec(t.LocalEulerAngles()));
        if (field == "localScale" || field == "scale") return Format(Vec(t.LocalScale()));
        return {};
    }
    for (auto& c : go->Components()) {
        const TypeInfo* type = c->Type();
        if (!type || type->name != component) continue;
        if (field == "enabled")
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) return b->Enabled() ? "true" : "false";
        if (const FieldInfo* f = type->FindField(field)) return Format(f->write(*c));
    }
    return {};
}

Watch::Watch(std::vector<std::string> paths) {
    for (auto& p : paths) {
        Entry e;
        e.path = p;
        const size_t slash = p.rfind('/');
        e.object = p.substr(0, slash);
        const std::string rest = p.substr(slash + 1);
        const size_t dot = rest.find('.');
        e.component = rest.substr(0, dot);
        e.field = rest.substr(dot + 1);
        _entries.push_back(std::move(e));
    }
}

void Watch::Poll(Engine& engine) {
    for (Entry& e : _entries) {
        std::string now = ReadWatched(engine, e.object, e.component, e.field);
        if (now.empty()) {
            if (e.seen) engine.log().Info("[watch] " + e.path + " is gone");
            e.seen = false;
            e.last.clear();
            continue;
        }
        if (!e.seen || now != e.last) engine.log().Info("[watch] " + e.path + " = " + now);
        e.seen = true;
        e.last = std::move(now);
    }
}

}  // namespace ovelka::app
