#include "UiFixture.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Fade.h"
#include "platform/ui/Text.h"

namespace ovelka::ui::test {
namespace {

// A hint text and a panel group, faded on game time by the tween engine.
class Fades : public UiFixture {
protected:
    void SetUp() override {
        engine.AddSystem(std::make_unique<tween::TweenSystem>(engine));
        Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                  {"name": "Hint", "components": [)" + RectJson("[0, 0]", "[1, 1]", "[0.5, 0.5]", "[0, 0]", "[0, 0]") +
             R"(, {"type": "Text", "text": "A locked door", "color": [1, 1, 1, 0]}]},
                  {"name": "Panel", "components": [{"type": "CanvasGroup"}]}]})");
    }
};

TEST_F(Fades, ATextFadesInOverItsDurationAndStandsStillWhilePaused) {
    Text& hint = Get<Text>("Canvas/Hint");
    Fade(hint, 1, 1.0f).SetEase(tween::Ease::Linear);
    Frame(30);
    EXPECT_NEAR(hint.Opacity(), 0.5f, 0.03f);
    engine.time().SetTimeScale(0);
    Frame(30);
    EXPECT_NEAR(hint.Opacity(), 0.5f, 0.03f) << "fades run on game time";
    engine.time().SetTimeScale(1);
    Frame(40);
    EXPECT_FLOAT_EQ(hint.Opacity(), 1.0f);
}

TEST_F(Fades, AGroupFadesOutAndADestroyedElementEndsItsFadeQuietly) {
    CanvasGroup& panel = Get<CanvasGroup>("Canvas/Panel");
    tween::Tween out = Fade(panel, 0, 0.5f);
    Frame(40);
    EXPECT_FLOAT_EQ(panel.Opacity(), 0.0f);
    EXPECT_FALSE(out.IsActive());

    Text& hint = Get<Text>("Canvas/Hint");
    tween::Tween in = Fade(hint, 1, 2.0f);
    Frame(10);
    engine.scene().Destroy(&hint.gameObject());
    Frame(10);
    EXPECT_FALSE(in.IsActive());
}

}  // namespace
}  // namespace ovelka::ui::test
