// ControlsFixture.h: the UI fixture with the controls registered, and a behaviour that records what the controls'
// configured events call.
#pragma once

#include "platform/ui/UiFixture.h"

namespace ovelka::controls::test {

struct Recorder : Behaviour {
    std::vector<vec2> moves;
    std::vector<bool> sprints;
    void SetMove(vec2 v) { moves.push_back(v); }
    void SetSprint(bool held) { sprints.push_back(held); }
    static void Reflect(TypeBuilder<Recorder>& t) {
        t.Method("SetMove", &Recorder::SetMove).Method("SetSprint", &Recorder::SetSprint);
    }
};

class ControlsFixture : public ui::test::UiFixture {
protected:
    ControlsFixture() { TypeRegistry::Get().Register<Recorder>("Recorder"); }
    Recorder& Rec() { return world.Get<Recorder>("Recorder"); }
};

}  // namespace ovelka::controls::test
