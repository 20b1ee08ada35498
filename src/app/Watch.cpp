/*
 * Turns paths such as Hall/Lamp/Light.intensity into log lines written when a value changes. The
 * constructor splits each path once; each Poll then looks the object up again, so no object
 * pointer is kept between polls and objects may come and go. ReadWatched answers with either a
 * value or a reason in missing, and Poll takes an empty missing as the sign that there is a value.
 */
#include "Watch.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"

namespace ovelka::app {

namespace {
// Numbers with up to 4 decimals, so that watch lines stay short and readable.
std::string Format(const Json& j) { return FormatValue(j, 4); }

Json Vec(vec3 v) { return Json::array({v.x, v.y, v.z}); }

const char* Bool(bool b) { return b ? "true" : "false"; }

Watched ReadObject(const GameObject& go, const std::string& field) {
    // Plainly true, because ReadWatched has already dealt with an object that is not there.
    if (field == "exists") return {"true", {}};
    if (field == "active") return {Bool(go.ActiveSelf()), {}};
    if (field == "activeInHierarchy") return {Bool(go.ActiveInHierarchy()), {}};
    if (field == "childCount") return {std::to_string(go.transform().ChildCount()), {}};
    return {{}, "GameObject has no field '" + field + "' (exists, active, activeInHierarchy, childCount)"};
}

Watched ReadTransform(const Transform& t, const std::string& field) {
    if (field == "position") return {Format(Vec(t.Position())), {}};
    if (field == "localPosition") return {Format(Vec(t.LocalPosition())), {}};
    if (field == "rotation" || field == "eulerAngles") return {Format(Vec(t.EulerAngles())), {}};
    if (field == "localRotation" || field == "localEulerAngles") return {Format(Vec(t.LocalEulerAngles())), {}};
    if (field == "localScale" || field == "scale") return {Format(Vec(t.LocalScale())), {}};
    return {{}, "Transform has no field '" + field + "'"};
}
}  // namespace

Watched ReadWatched(Engine& engine, const std::string& object, const std::string& component,
                    const std::string& field) {
    GameObject* go = engine.scene().Find(object, true);
    // Must come before the null test: for "exists" an absent object is a proper value, so the
    // watch logs false instead of a warning or "is gone".
    if (component == "GameObject" && field == "exists" && !go) return {"false", {}};
    if (!go) return {{}, "no object '" + object + "'"};
    if (component == "GameObject") return ReadObject(*go, field);
    if (component == "Transform") return ReadTransform(go->transform(), field);
    for (auto& c : go->Components()) {
        const TypeInfo* type = c->Type();
        if (!type || type->name != component) continue;
        // A component that is not a Behaviour falls through, so a reflected field or state of its
        // own called "enabled" can still be read.
        if (field == "enabled")
            if (auto* b = c->As<Behaviour>()) return {Bool(b->Enabled()), {}};
        if (const FieldInfo* f = type->FindField(field)) return {Format(f->write(*c)), {}};
        if (const StateInfo* s = type->FindState(field)) return {Format(s->read(*c)), {}};
        return {{}, component + " has no field or state '" + field + "'"};
    }
    return {{}, "object '" + object + "' has no component '" + component + "'"};
}

Watch::Watch(std::vector<std::string> paths) {
    for (auto& p : paths) {
        Entry e;
        e.path = p;
        // The last slash ends the object, whose own path may hold slashes, and the first dot after
        // it ends the component: Hall/Lamp/Light.color.r gives Hall/Lamp, Light and color.r.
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
    const bool first = !_polled;
    _polled = true;
    for (Entry& e : _entries) {
        Watched now = ReadWatched(engine, e.object, e.component, e.field);
        if (!now.missing.empty()) {
            if (first) engine.log().Warning("[watch] " + e.path + ": " + now.missing);
            if (e.seen) engine.log().Info("[watch] " + e.path + " is gone");
            // Clearing seen logs the loss once and makes a returning value log again even if it is
            // the old one: the readings 3, 3, none, 3 log "= 3", nothing, "is gone", "= 3".
            e.seen = false;
            e.last.clear();
            continue;
        }
        if (!e.seen || now.value != e.last) engine.log().Info("[watch] " + e.path + " = " + now.value);
        e.seen = true;
        e.last = std::move(now.value);
    }
}

}  // namespace ovelka::app
