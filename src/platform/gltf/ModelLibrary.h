// ModelLibrary.h: reads each model asset once and shares it among the objects that place it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "ModelData.h"
#include "platform/core/System.h"

namespace ovelka {
class Engine;
}

namespace ovelka::gltf {

class ModelLibrary final : public System {
public:
    explicit ModelLibrary(Engine& engine) : _engine(engine) {}

    // The model at path under the asset folder ("models/Ghost.glb"). A bad file gives null, with its error
    // logged the first time it is asked for.
    std::shared_ptr<const ModelData> Load(const std::string& path);
    // The same, with the error handed back instead of logged (for readers of other assets that name models).
    LoadResult Find(const std::string& path);

private:
    Engine& _engine;
    std::map<std::string, LoadResult, std::less<>> _models;
};

}  // namespace ovelka::gltf
