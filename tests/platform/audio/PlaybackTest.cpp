// Playback of sources on the loopback device: play, pause, stop, loop, one-shots, volume, the play log.
#include <gtest/gtest.h>

#include "AudioWorld.h"
#include "platform/core/SceneFile.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {
// Plays generated tones through the loopback device and compares what the sources report with what
// was rendered. Each test moves the clock with Seconds and then measures windows of the past
// render by absolute time, so changing one step shifts every window after it. Level checks tell
// sound from silence, tone checks separate sources that sound together by their pitch, and the
// play log shows which calls started something.
constexpr double kSilent = 1e-4;
// The gap between the two limits is deliberate ground for failure: a sound that is merely faint
// counts neither as silent nor as heard.
constexpr double kHeard = 0.05;
}  // namespace

TEST(Playback, PlayPauseUnPauseStop) {
    AudioWorld w;
    w.Listener();
    AudioSource& s = w.Source("Radio", w.Tone("tone", 440, 3), vec3(0), 0);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    w.Seconds(0.5);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    w.Seconds(0.5);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    w.Seconds(0.5);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    w.Seconds(0.5);

    // Each window stays 0.05 s inside its half second, so the moment of a play, pause or stop does
    // not tip the level.
    EXPECT_GT(w.LevelOver(0.05, 0.45).Both(), kHeard);
    EXPECT_LT(w.LevelOver(0.55, 0.95).Both(), kSilent);
    EXPECT_GT(w.LevelOver(1.05, 1.45).Both(), kHeard);
    EXPECT_LT(w.LevelOver(1.55, 1.95).Both(), kSilent);
    // Stop has to give the voice back to the pool, not just mute it.
    EXPECT_EQ(w.audio().BusyVoices(), 0u);
}

TEST(Playback, PlayResumesAPausedClipAndRestartsAPlayingOne) {
    AudioWorld w;
    w.Listener();
    AudioSource& s = w.Source("Radio", w.Tone("tone", 440, 1.0), vec3(0), 0);
    s.Play();
    w.Seconds(0.5);
    s.Pause();
    w.Seconds(0.5);
    s.Play();  // resumes: half a second of the clip is left
    // 0.5 s were played before the pause, so this reaches 0.95 s of a 1 s clip and the next 0.1 s
    // passes its end. A restart would still be playing then.
    w.Seconds(0.45);
    EXPECT_TRUE(s.isPlaying());
    w.Seconds(0.1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_GT(w.LevelOver(1.0, 1.45).Both(), kHeard);
    EXPECT_LT(w.LevelOver(1.51, 1.55).Both(), kSilent);

    s.Play();
    w.Seconds(0.8);
    s.Play();  // restarts from the beginning: a full second more
    // Had the clip gone on from 0.8 s it would have ended after 0.2 s; playing 0.9 s later proves
    // the restart, and 1.1 s later it is over.
    w.Seconds(0.9);
    EXPECT_TRUE(s.isPlaying());
    w.Seconds(0.2);
    EXPECT_FALSE(s.isPlaying());

    std::vector<PlayKind> kinds;
    for (const PlayRecord& r : w.audio().PlayLog()) kinds.push_back(r.kind);
    // Only the Play after Pause is logged as Resume; the restart of a clip still playing is an
    // ordinary Play.
    EXPECT_EQ(kinds, (std::vector<PlayKind>{PlayKind::Play, PlayKind::Resume, PlayKind::Play, PlayKind::Play}));
}

TEST(Playback, AClipEndsUnlessItLoops) {
    AudioWorld w;
    w.Listener();
    const std::string clip = w.Tone("blip", 440, 0.1);
    AudioSource& once = w.Source("Once", clip, vec3(0), 0);
    AudioSource& looped = w.Source("Looped", clip, vec3(0), 0);
    looped.SetLoop(true);
    once.Play();
    looped.Play();
    w.Seconds(0.5);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_GT(w.LevelOver(0.4, 0.5).Both(), kHeard);
    // The clip that ran out has given its voice back, so only the looped one holds a voice.
    EXPECT_EQ(w.audio().BusyVoices(), 1u);

    // Clearing the loop flag does not cut the sound; the pass under way may finish. A pass lasts
    // 0.1 s, so 0.15 s is enough for it to end.
    looped.SetLoop(false);
    w.Seconds(0.15);
    EXPECT_FALSE(looped.isPlaying());
    EXPECT_LT(w.LevelOver(0.62, 0.65).Both(), kSilent);
}

TEST(Playback, OneShotsMixWithTheClipAndCountAsPlaying) {
    AudioWorld w;
    w.Listener();
    AudioSource& s = w.Source("Manager", w.Tone("drone", 440, 2), vec3(0), 0);
    const std::string bell = w.Tone("bell", 1500, 0.3);
    s.Play();
    w.Seconds(0.2);
    s.PlayOneShot({bell});
    s.PlayOneShot({bell}, 0.5);  // overlapping one-shots of one source both sound
    w.Seconds(0.6);

    // Both tones have the same amplitude in their files; the two bells sound in phase, as one of 1.5 times.
    const double droneAlone = w.ToneOver(440, 0.05, 0.15);
    ASSERT_GT(droneAlone, kHeard);
    EXPECT_NEAR(w.ToneOver(440, 0.25, 0.45), droneAlone, 0.02 * droneAlone);  // the clip goes on unchanged
    EXPECT_NEAR(w.ToneOver(1500, 0.25, 0.45), 1.5 * droneAlone, 0.03 * droneAlone);
    // The bells sound from 0.2 to 0.5 s: the windows above lie inside that span and these two
    // after it, where the drone must be alone again.
    EXPECT_LT(w.ToneOver(1500, 0.55, 0.75), 0.01);
    EXPECT_NEAR(w.ToneOver(440, 0.55, 0.75), droneAlone, 0.02 * droneAlone);

    // A source that only plays a one-shot is playing until the one-shot ends; Stop ends one-shots too.
    AudioSource& quiet = w.Source("Quiet", "", vec3(0), 0);
    quiet.PlayOneShot({bell});
    EXPECT_TRUE(quiet.isPlaying());
    w.Seconds(0.35);
    EXPECT_FALSE(quiet.isPlaying());
    quiet.PlayOneShot({bell});
    // This bell has just begun, so the source falls silent because of Stop and not because the
    // clip ran out.
    quiet.Stop();
    EXPECT_FALSE(quiet.isPlaying());
}

TEST(Playback, ANewClipStopsTheClipButNotTheOneShots) {
    AudioWorld w;
    w.Listener();
    AudioSource& s = w.Source("Feet", w.Tone("a", 440, 1), vec3(0), 0);
    const std::string step = w.Tone("step", 1500, 1);
    s.Play();
    s.PlayOneShot({step});
    w.Seconds(0.2);
    // The new clip is the very one the one-shot plays, so the one-shot must survive even though
    // both share a path.
    s.SetClip({step});
    w.Seconds(0.2);
    EXPECT_LT(w.ToneOver(440, 0.25, 0.4), 0.01);
    EXPECT_GT(w.ToneOver(1500, 0.25, 0.4), kHeard);
    // The one-shot is 0.4 s into its one second, which is enough for the source to count as
    // playing although its former clip was stopped.
    EXPECT_TRUE(s.isPlaying());
}

TEST(Playback, VolumeScalesOneShotsUpToTwice) {
    struct Case {
        float sourceVolume, scale, factor;
    };
    // The scale is capped at 2 before the source's volume is applied: scale 3 at volume 1 gives 2,
    // and scale 2 at volume 0.5 gives 1.
    const Case cases[] = {{1, 2, 2}, {1, 0.5f, 0.5f}, {1, 0, 0}, {1, 3, 2}, {0.5f, 2, 1}, {0.5f, 1, 0.5f}};
    AudioWorld w;
    w.Listener();
    const std::string clip = w.Tone("tone", 440, 0.2, 0.25);
    AudioSource& s = w.Source("Speaker", "", vec3(0), 0);
    s.PlayOneShot({clip});
    w.Seconds(0.25);
    const double reference = w.LevelOver(0.02, 0.18).Both();
    ASSERT_GT(reference, kHeard);
    // Start of the current slot. Each slot is 0.25 s for a clip of 0.2 s, so one case has died
    // away before the next begins.
    double t = 0.25;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.sourceVolume << " scale " << c.scale);
        s.SetVolume(c.sourceVolume);
        s.PlayOneShot({clip}, c.scale);
        w.Seconds(0.25);
        EXPECT_NEAR(w.LevelOver(t + 0.02, t + 0.18).Both(), reference * c.factor, 0.01 * reference);
        EXPECT_FLOAT_EQ(w.audio().PlayLog().back().volume, c.sourceVolume * std::min(c.scale, 2.0f));
        t += 0.25;
    }
}

TEST(Playback, ThePlayLogTellsWhatWhenWhereAndHowLoud) {
    AudioOptions o = AudioWorld::Loopback();
    o.logPlays = true;
    AudioWorld w(o);
    w.Listener();
    AudioSource& ghost = w.Source("Ghost", w.Tone("anklet", 440, 0.2), vec3(1, 2, 3));
    const std::string murmur = w.Tone("murmur", 300, 0.2);
    w.Seconds(0.5);
    ghost.SetVolume(0.5);
    ghost.Play();
    // The source moves between two plays with no frame rendered in between, so each record must
    // take the position at its own call.
    ghost.transform().SetPosition(vec3(-4, 0, 8));
    ghost.PlayOneShot({murmur}, 1.5f);

    const auto& log = w.audio().PlayLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, PlayKind::Play);
    EXPECT_EQ(log[0].clip, "anklet.wav");
    EXPECT_EQ(log[0].objectName, "Ghost");
    EXPECT_TRUE(log[0].object == &ghost.gameObject());
    EXPECT_FLOAT_EQ(log[0].volume, 0.5f);
    EXPECT_EQ(log[0].position, vec3(1, 2, 3));
    EXPECT_NEAR(log[0].realTime, 0.5, 1e-9);
    EXPECT_NEAR(log[0].gameTime, 0.5, 1e-9);
    // Half a second is 30 steps of 1/60 s, and 24000 samples at 48000 Hz.
    EXPECT_EQ(log[0].frame, 30u);
    EXPECT_EQ(log[0].sample, 24000);
    EXPECT_EQ(log[1].kind, PlayKind::OneShot);
    EXPECT_EQ(log[1].clip, "murmur.wav");
    // Source volume 0.5 times scale 1.5.
    EXPECT_FLOAT_EQ(log[1].volume, 0.75f);
    EXPECT_EQ(log[1].position, vec3(-4, 0, 8));
    EXPECT_TRUE(w.log().Contains(LogLevel::Info, "Audio play anklet.wav on 'Ghost' volume 0.50 at (1.00, 2.00, 3.00)"));
    EXPECT_TRUE(
        w.log().Contains(LogLevel::Info, "Audio one-shot murmur.wav on 'Ghost' volume 0.75 at (-4.00, 0.00, 8.00)"));
}

// A long run's play log keeps the newest records, oldest first, and stops growing.
TEST(Playback, ThePlayLogIsBounded) {
    AudioWorld w;
    w.Listener();
    AudioSource& s = w.Source("Bell", w.Tone("bell", 440, 0.2));
    // Enough plays to push out old records many times over; the extra 7 keeps the end from falling
    // on a multiple of the limit.
    const size_t plays = 3 * AudioSystem::kMaxPlayLog + 7;
    for (size_t i = 0; i < plays; ++i) {
        // The volume serves as a serial number, repeating every 100 plays, by which the checks
        // below recognise each record.
        s.SetVolume(float(i % 100) / 100);
        s.Play();
    }
    const auto& log = w.audio().PlayLog();
    ASSERT_EQ(log.size(), AudioSystem::kMaxPlayLog);
    // Size alone would not show storage that grew beyond the limit, so the capacity is checked as
    // well.
    EXPECT_EQ(log.capacity(), AudioSystem::kMaxPlayLog);
    EXPECT_FLOAT_EQ(log.back().volume, float((plays - 1) % 100) / 100);
    EXPECT_FLOAT_EQ(log.front().volume, float((plays - log.size()) % 100) / 100);
    // Number of the oldest record kept: with the limit L and 3L + 7 plays, it is 2L + 7.
    size_t i = plays - log.size();
    for (const PlayRecord& r : log) {
        ASSERT_FLOAT_EQ(r.volume, float(i % 100) / 100) << "record " << i << " in order";
        ++i;
    }
    EXPECT_EQ(i, plays);
}

TEST(Playback, SceneFileSourcesPlayOnAwakeAndStopWhenDeactivated) {
    AudioWorld w;
    const std::string clip = w.Tone("hum", 440, 5);
    const std::string text = R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "AudioListener"}]},
        {"name": "Fan", "position": [0, 0, 2], "components": [
            {"type": "AudioSource", "clip": "hum.wav", "volume": 0.5, "pitch": 1.5, "loop": true,
             "spatialBlend": 1, "minDistance": 2, "maxDistance": 20}]},
        {"name": "Idle", "components": [{"type": "AudioSource", "clip": "hum.wav", "playOnAwake": false}]}]})";
    ASSERT_EQ(scenefile::ReadText(w.scene(), text, "test.json", w.AssetDir()).Error(), "");
    // The batch is committed before the objects are looked up, and Fan must be playing by then
    // without any call to Play.
    w.scene().CommitBatch();
    auto* fan = w.scene().Find("Fan")->GetComponent<AudioSource>();
    auto* idle = w.scene().Find("Idle")->GetComponent<AudioSource>();
    EXPECT_EQ(fan->Clip().path, clip);
    EXPECT_FLOAT_EQ(fan->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(fan->Pitch(), 1.5f);
    EXPECT_TRUE(fan->Loop());
    EXPECT_FLOAT_EQ(fan->MinDistance(), 2);
    EXPECT_FLOAT_EQ(fan->MaxDistance(), 20);
    EXPECT_TRUE(fan->isPlaying());
    EXPECT_FALSE(idle->isPlaying());
    // Pitch 1.5 plays the 440 Hz tone at 660 Hz.
    w.Seconds(0.3);
    EXPECT_GT(w.ToneOver(660, 0.05, 0.25), kHeard);
    EXPECT_LT(w.ToneOver(440, 0.05, 0.25), 0.01);

    fan->gameObject().SetActive(false);
    EXPECT_FALSE(fan->isPlaying());
    fan->Play();
    w.ExpectLog(LogLevel::Warning, "The AudioSource of 'Fan' is disabled and cannot play");
    w.Seconds(0.2);
    // Fan was deactivated at 0.3 s, so the window opens 0.05 s after that.
    EXPECT_LT(w.LevelOver(0.35, 0.5).Both(), kSilent);
    fan->gameObject().SetActive(true);  // plays on awake again
    EXPECT_TRUE(fan->isPlaying());
    // One record for each of the two activations; the refused Play leaves a warning but no record.
    EXPECT_EQ(w.audio().PlayLog().size(), 2u);
}
