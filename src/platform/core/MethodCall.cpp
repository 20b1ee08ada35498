/*
 * Turns a call given as text and JSON into a call on a live object, in stages: find the object,
 * then the component, then the method in its reflected type, then convert the arguments. Each
 * stage returns its own message on failure. The method is invoked only after every argument has
 * converted, so a bad last argument leaves the scene untouched.
 */
#include "MethodCall.h"

#include "ConfiguredEvent.h"
#include "FieldTraits.h"
#include "Scene.h"

namespace ovelka {

std::string CallMethod(Scene& scene, std::string_view object, std::string_view component, std::string_view method,
                       const std::vector<Json>& args) {
    GameObject* go = scene.Find(object, true);
    if (!go) return "no object '" + std::string(object) + "'";
    Object* target = go;
    const TypeInfo* type = &GameObjectType();
    if (component != "GameObject") {
        target = nullptr;
        // Takes the first component whose own type name matches; a second one of the same type
        // cannot be reached here.
        for (auto& c : go->Components())
            if (c->Type() && c->Type()->name == component) {
                target = c.get();
                type = c->Type();
                break;
            }
        if (!target) return "object '" + std::string(object) + "' has no component '" + std::string(component) + "'";
    }
    const MethodInfo* m = type->FindMethod(method);
    if (!m) return type->name + " has no callable method '" + std::string(method) + "'";
    if (m->arg == ArgKind::Native) return m->Takes() + "; a script cannot call it";
    // With two arguments, the last optional, one or two values pass and none or three are refused.
    if (args.size() < m->RequiredArgs() || args.size() > m->args.size())
        return m->Takes() + ", got " + std::to_string(args.size()) + (args.size() == 1 ? " argument" : " arguments");
    // Sized for all arguments, so left-out ones stay monostate.
    std::vector<Value> values(m->args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const ArgInfo& a = m->args[i];
        // Object names need the scene to resolve, which FromJson lacks, so they are handled here.
        if (a.kind == ArgKind::Object && !(a.optional && args[i].is_null())) {
            if (!args[i].is_string()) return m->ArgError(i, " by name or path, got " + JsonTypeName(args[i]));
            GameObject* o = scene.Find(args[i].get<std::string>(), true);
            if (!o) return m->ArgError(i, ": no object '" + args[i].get<std::string>() + "'");
            values[i] = Ref<GameObject>(o);
        } else if (std::string error = a.FromJson(args[i], values[i]); !error.empty()) {
            return m->ArgError(i, error);
        }
    }
    m->invokeArgs(*target, values);
    return {};
}

}  // namespace ovelka
