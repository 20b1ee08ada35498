// RenderCounters.h: a render benchmark's counters from the renderer's statistics of its last frame.
#pragma once

#include <benchmark/benchmark.h>

#include "platform/render/Renderer.h"

namespace ovelka::bench {

inline void CountRenderStats(benchmark::State& state, const render::RenderStats& s) {
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = double(s.triangles);
    state.counters["shadowCasters"] = s.shadowCasters;
    state.counters["lights"] = s.lights;
}

}  // namespace ovelka::bench
