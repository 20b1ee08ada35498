/*
 * Registers the five private settings under fixed names; configured data that uses a name depends
 * on it staying the same.
 */
#include "Environment.h"

namespace ovelka::render {

void Environment::Reflect(TypeBuilder<Environment>& t) {
    t.Field("ambientColor", &Environment::_ambientColor)
        .Field("ambientIntensity", &Environment::_ambientIntensity)
        .Field("fogColor", &Environment::_fogColor)
        .Field("fogDensity", &Environment::_fogDensity)
        .Field("exposure", &Environment::_exposure);
}

}  // namespace ovelka::render
