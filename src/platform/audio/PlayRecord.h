// PlayRecord.h: one entry of the audio system's play log: what started sounding, when, how loud and where.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/GameObject.h"

namespace ovelka {

enum class PlayKind { Play, OneShot, Resume };
const char* PlayKindName(PlayKind kind);  // "play", "one-shot", "resume"

struct PlayRecord {
    PlayKind kind;
    double realTime;       // seconds of real time
    double gameTime;       // seconds of game time
    uint64_t frame;
    int64_t sample;        // the first rendered sample frame in which it can sound
    Ref<GameObject> object;
    // The names are the audio system's own copies, kept while it lives: a record costs no allocation.
    std::string_view objectName;
    std::string_view clip;  // asset path
    float volume;          // the source's volume times the one-shot's volume scale
    vec3 position;         // world position of the source
};

}  // namespace ovelka
