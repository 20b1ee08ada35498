// Where sounds come from: the game's left-handed space (+Z forward, +X right) in the rendered stereo, distance
// roll-off, 2D sources, the listener on the main camera.
#include <gtest/gtest.h>

#include "AudioWorld.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {
// Places sources around a listener and judges the direction and distance from the rendered levels
// alone. Stereo levels are sorted into a side by their ratio, quad output tells front from back,
// and roll-off is measured against a reference play. Positions set between steps take effect as
// the clock moves on, so the tests set a pose, step, and then measure a window inside that
// stretch.
enum class Side { Left, Right, Centre, Between };

Side Louder(const Level& l) {
    if (l.right > 3 * l.left) return Side::Right;
    if (l.left > 3 * l.right) return Side::Left;
    return std::abs(l.left - l.right) < 0.05 * l.Both() ? Side::Centre : Side::Between;
}
}  // namespace

TEST(Space, StereoSidesFollowTheListenersPose) {
    struct Case {
        vec3 listener;
        float yaw;  // degrees; positive turns +Z toward +X
        vec3 source;
        Side side;
    };
    // A yaw of 90 turns forward to +X, which puts +Z on the left and -Z on the right. In the last
    // case the source is 2 m toward -Z from the listener and so on the right; measured from the
    // origin it would lie to the left.
    const Case cases[] = {
        {vec3(0), 0, vec3(2, 0, 0), Side::Right},      {vec3(0), 0, vec3(-2, 0, 0), Side::Left},
        {vec3(0), 0, vec3(0, 0, 2), Side::Centre},     {vec3(0), 90, vec3(0, 0, 2), Side::Left},
        {vec3(0), 90, vec3(0, 0, -2), Side::Right},    {vec3(0), 180, vec3(2, 0, 0), Side::Left},
        {vec3(0), -90, vec3(0, 0, 2), Side::Right},    {vec3(10, 0, 0), 0, vec3(12, 0, 0), Side::Right},
        {vec3(10, 0, 5), 90, vec3(10, 0, 3), Side::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "listener yaw " << c.yaw << " source " << c.source.x << ","
                                        << c.source.z);
        AudioWorld w;
        GameObject& listener = w.Listener();
        listener.transform().SetPosition(c.listener);
        listener.transform().SetEulerAngles(vec3(0, c.yaw, 0));
        AudioSource& s = w.Source("Source", w.Tone("tone", 440, 1), c.source);
        w.Seconds(1 / 60.0);  // the listener's pose is taken in the frame's audio step
        s.Play();
        w.Seconds(0.3);
        const Level l = w.LevelOver(0.05, 0.3);
        // Louder only compares ratios, which mean nothing in near silence, so there must be a real
        // level first.
        ASSERT_GT(l.Both(), 0.01);
        EXPECT_EQ(Louder(l), c.side) << "left " << l.left << " right " << l.right;
    }
}

TEST(Space, FrontAndBackFollowTheListenersPose) {
    // Rendered in quad (front left, front right, back left, back right), where forward is told from backward.
    struct Case {
        float yaw;
        vec3 source;
        bool front;
    };
    // The same offsets must change between front and back with the yaw: at 180 forward is -Z, so a
    // source at -2 is in front, though at yaw 0 it is behind.
    const Case cases[] = {{0, vec3(0, 0, 2), true},  {0, vec3(0, 0, -2), false}, {90, vec3(2, 0, 0), true},
                          {90, vec3(-2, 0, 0), false}, {180, vec3(0, 0, -2), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "listener yaw " << c.yaw << " source " << c.source.x << ","
                                        << c.source.z);
        AudioWorld w(AudioWorld::Loopback(4));
        w.Listener().transform().SetEulerAngles(vec3(0, c.yaw, 0));
        AudioSource& s = w.Source("Source", w.Tone("tone", 440, 1), c.source);
        w.Seconds(1 / 60.0);
        s.Play();
        w.Seconds(0.3);
        const double front = w.Rms(0, 0.05, 0.3) + w.Rms(1, 0.05, 0.3);
        const double back = w.Rms(2, 0.05, 0.3) + w.Rms(3, 0.05, 0.3);
        // The expected pair must be more than three times the other; the two choices swap
        // together, so one check serves both directions.
        EXPECT_GT(c.front ? front : back, 3 * (c.front ? back : front)) << "front " << front << " back " << back;
    }
}

TEST(Space, AOneShotFollowsItsMovingSource) {
    AudioWorld w;
    w.Listener();
    AudioSource& manager = w.Source("SoundManager", "", vec3(3, 0, 0));
    manager.PlayOneShot({w.Tone("scream", 440, 1)});
    // Three stretches of 0.3 s fit within the one-second clip, so a single play is heard from all
    // three places.
    w.Seconds(0.3);
    manager.transform().SetPosition(vec3(-3, 0, 0));
    w.Seconds(0.3);
    manager.transform().SetPosition(vec3(0, 0, 3));
    w.Seconds(0.3);
    EXPECT_EQ(Louder(w.LevelOver(0.02, 0.28)), Side::Right);
    EXPECT_EQ(Louder(w.LevelOver(0.32, 0.58)), Side::Left);
    EXPECT_EQ(Louder(w.LevelOver(0.62, 0.88)), Side::Centre);
    // One record shows that moving the source did not start the sound again.
    EXPECT_EQ(w.audio().PlayLog().size(), 1u);
}

TEST(Space, VolumeRollsOffInverselyBetweenMinAndMaxDistance) {
    struct Case {
        float minDistance, maxDistance, distance, factor;
    };
    // The factor is the min distance over the distance, with the distance held between min and
    // max. For min 2 and max 5, 4 m gives 2/4 = 0.5, 8 m counts as 5 m and gives 0.4, and 1 m
    // counts as 2 m and gives 1.
    const Case cases[] = {
        {1, 10, 1, 1},       {1, 10, 2, 0.5f},  {1, 10, 4, 0.25f}, {1, 10, 10, 0.1f},
        {1, 10, 25, 0.1f},   {2, 5, 1, 1},      {2, 5, 4, 0.5f},   {2, 5, 8, 0.4f},
    };
    AudioWorld w;
    w.Listener();
    const std::string clip = w.Tone("tone", 440, 0.2);
    // Half a metre is meant to lie inside the starting min distance, so this play sets the full
    // level. The first case, 1 m with factor 1, has to match it.
    AudioSource& s = w.Source("Source", "", vec3(0, 0, 0.5f));
    s.PlayOneShot({clip});
    w.Seconds(0.25);
    const double reference = w.LevelOver(0.02, 0.18).Both();
    ASSERT_GT(reference, 0.05);
    double t = 0.25;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "min " << c.minDistance << " max " << c.maxDistance << " at "
                                        << c.distance);
        s.SetMinDistance(c.minDistance);
        s.SetMaxDistance(c.maxDistance);
        // The source stays straight ahead, so only the distance changes the level and not the
        // side.
        s.transform().SetPosition(vec3(0, 0, c.distance));
        s.PlayOneShot({clip});
        w.Seconds(0.25);
        // The tolerance is 1% of the reference, not of the expected level, so at factor 0.1 it
        // allows a tenth of the value.
        EXPECT_NEAR(w.LevelOver(t + 0.02, t + 0.18).Both(), reference * c.factor, 0.01 * reference);
        t += 0.25;
    }
}

TEST(Space, A2DSourceIsHeardInTheMiddleAtFullVolumeWhereverItIs) {
    AudioWorld w;
    w.Listener();
    const std::string clip = w.Tone("music", 440, 0.2);
    AudioSource& near = w.Source("Near", "", vec3(0), 0);
    AudioSource& far = w.Source("Far", "", vec3(40, 0, 0), 0);
    near.PlayOneShot({clip});
    w.Seconds(0.25);
    far.PlayOneShot({clip});
    w.Seconds(0.25);
    const Level a = w.LevelOver(0.02, 0.18), b = w.LevelOver(0.27, 0.43);
    EXPECT_EQ(Louder(b), Side::Centre);
    // A 3D source 40 m to the right would be both fainter and off centre; with a blend of 0
    // neither may show.
    EXPECT_NEAR(b.Both(), a.Both(), 0.01 * a.Both());
}

TEST(Space, TheListenerOnTheMainCameraHearsAndWithoutOneNothingIs) {
    AudioWorld w;
    // This listener is created before the main camera's, so picking the first one made would fail
    // here. From x = 100 the source at x = 2 would be heard on the left.
    GameObject& other = w.scene().CreateObject("Other");
    other.transform().SetPosition(vec3(100, 0, 0));
    other.AddComponent<AudioListener>();
    w.Listener();
    AudioSource& s = w.Source("Source", w.Tone("tone", 440, 5), vec3(2, 0, 0));
    s.Play();
    w.Seconds(0.3);
    EXPECT_EQ(Louder(w.LevelOver(0.05, 0.3)), Side::Right);  // heard from the main camera, not from Other

    // Both pointers are gathered before the loop begins, so the camera is looked up while it is
    // still active.
    for (GameObject* go : {&other, w.scene().FindWithTag("MainCamera")}) go->SetActive(false);
    w.Seconds(0.3);
    // Without a listener the source still runs through its clip; only the output is silent.
    EXPECT_TRUE(s.isPlaying());
    EXPECT_LT(w.LevelOver(0.35, 0.6).Both(), 1e-5);
    w.Seconds(0.3);
    // Two stretches without a listener have passed by now, and the warning must not have been
    // repeated.
    EXPECT_EQ(w.log().Count("No active AudioListener: sounds play unheard"), 1u);
    w.ExpectLog(LogLevel::Warning, "No active AudioListener: sounds play unheard");
}
