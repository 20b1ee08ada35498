/*
 * Puts one component type into the global TypeRegistry under the name "Everything", with its
 * fields and methods described to a TypeBuilder by Reflect.
 */
#include "FuzzTypes.h"

#include "platform/core/ConfiguredEvent.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka::fuzz {

namespace {
enum class Kind { A, B };
OVELKA_ENUM(Kind, {Kind::A, "A"}, {Kind::B, "B"})

struct Everything : Behaviour {
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    vec2 v2{0};
    vec3 v3{0};
    vec4 v4{0};
    Color c;
    Kind k = Kind::A;
    std::vector<float> floats;
    std::vector<Ref<GameObject>> objects;
    Ref<Everything> peer;
    Ref<Transform> at;
    AssetPath asset;
    ConfiguredEvent event;
    // Both bodies are empty, so calling them changes nothing; one takes no argument and the other
    // a float, which gives two signatures to reflect.
    void Poke() {}
    void PokeWith(float) {}
    // A member left out here is not described to the TypeBuilder, so a new field needs its line
    // too.
    static void Reflect(TypeBuilder<Everything>& t) {
        t.Field("i", &Everything::i).Field("f", &Everything::f).Field("b", &Everything::b).Field("s", &Everything::s);
        t.Field("v2", &Everything::v2).Field("v3", &Everything::v3).Field("v4", &Everything::v4);
        t.Field("c", &Everything::c).Field("k", &Everything::k).Field("floats", &Everything::floats);
        t.Field("objects", &Everything::objects).Field("peer", &Everything::peer).Field("at", &Everything::at);
        t.Field("asset", &Everything::asset).Field("event", &Everything::event);
        t.Method("Poke", &Everything::Poke).Method("PokeWith", &Everything::PokeWith);
    }
};
}  // namespace

void RegisterFuzzTypes() { TypeRegistry::Get().Register<Everything>("Everything"); }

}  // namespace ovelka::fuzz
