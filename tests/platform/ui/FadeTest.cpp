/*
 * Runs opacity tweens on a text and a canvas group and checks where each stands after a number of
 * frames. The fixture loads both elements under one canvas, Fade starts a tween on one of them,
 * and the world's frames carry it on at sixty to the second.
 */
#include "UiFixture.h"
#include "platform/ui/Fade.h"
#include "platform/ui/Text.h"

namespace ovelka::ui::test {
namespace {

// A hint text and a panel group, faded on game time by the tween engine.
class Fades : public UiFixture {
protected:
    Fades() : UiFixture(app::service::Input | app::service::Ui | app::service::Tweens) {}
    void SetUp() override {
        world.Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                  {"name": "Hint", "components": [)" + RectJson("[0, 0]", "[1, 1]", "[0.5, 0.5]", "[0, 0]", "[0, 0]") +
             R"(, {"type": "Text", "text": "A locked door", "color": [1, 1, 1, 0]}]},
                  {"name": "Panel", "components": [{"type": "CanvasGroup"}]}]})");
    }
};

TEST_F(Fades, ATextFadesInOverItsDurationAndStandsStillWhilePaused) {
    Text& hint = world.Get<Text>("Canvas/Hint");
    Fade(hint, 1, 1.0f).SetEase(tween::Ease::Linear);
    world.Frames(30);
    // Linear easing makes the midpoint predictable: 30 of the fade's 60 frames give 0.5, and the
    // tolerance spans nearly two frames.
    EXPECT_NEAR(hint.Opacity(), 0.5f, 0.03f);
    world.engine().time().SetTimeScale(0);
    world.Frames(30);
    EXPECT_NEAR(hint.Opacity(), 0.5f, 0.03f) << "fades run on game time";
    world.engine().time().SetTimeScale(1);
    world.Frames(40);
    EXPECT_FLOAT_EQ(hint.Opacity(), 1.0f);
}

TEST_F(Fades, AGroupFadesOutAndADestroyedElementEndsItsFadeQuietly) {
    CanvasGroup& panel = world.Get<CanvasGroup>("Canvas/Panel");
    tween::Tween out = Fade(panel, 0, 0.5f);
    world.Frames(40);
    EXPECT_FLOAT_EQ(panel.Opacity(), 0.0f);
    EXPECT_FALSE(out.IsActive());

    Text& hint = world.Get<Text>("Canvas/Hint");
    tween::Tween in = Fade(hint, 1, 2.0f);
    world.Frames(10);
    // Only 10 of the fade's 120 frames have run, so it ends because its element goes, not because
    // its time is up.
    world.scene().Destroy(&hint.gameObject());
    world.Frames(10);
    EXPECT_FALSE(in.IsActive());
}

}  // namespace
}  // namespace ovelka::ui::test
