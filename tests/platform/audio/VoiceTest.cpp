// The voice pool when every voice is busy: which sound gives way to a new play, and which new play goes unheard.
#include <gtest/gtest.h>

#include "AudioWorld.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

enum class Held { OneShot, Loop, Paused };

struct Crowded {
    const char* name;
    float crowdBlend;   // of the source whose one-shots hold every voice but one, 10 m ahead
    bool oddFirst;      // the odd voice's play came before the crowd's
    Held odd;           // how the last voice is held, by a 3D source at oddAt metres ahead
    float oddAt;
    float newAt, newBlend, newVolume;  // the new one-shot
    bool heard;         // the new one-shot takes the odd voice; else it is not heard and the odd one plays on
};

const Crowded kCrowded[] = {
    {"a nearer sound takes the farthest one's voice", 1, false, Held::OneShot, 20, 5, 1, 1, true},
    {"the player's own sound, however soft, takes it", 1, false, Held::OneShot, 20, 30, 0, 0.1f, true},
    {"among equals the oldest gives way", 1, true, Held::OneShot, 10, 10, 1, 1, true},
    {"a farther sound is not heard", 1, false, Held::OneShot, 10, 30, 1, 1, false},
    {"a sound of the world does not silence the player's own", 0, false, Held::OneShot, 0, 1, 1, 1, false},
    {"a loop does not give way", 0, false, Held::Loop, 20, 5, 1, 1, false},
    {"a paused sound does not give way", 0, false, Held::Paused, 20, 5, 1, 1, false},
};

TEST(Voices, WhenEveryVoiceIsBusyTheLeastHeardOneShotGivesWay) {
    for (const Crowded& c : kCrowded) {
        SCOPED_TRACE(c.name);
        AudioWorld w;
        w.Listener();
        const std::string clip = w.Tone("long", 440, 5);  // outlasts the test: no voice ends on its own
        AudioSource& crowd = w.Source("Crowd", "", vec3(0, 0, 10), c.crowdBlend);
        // The odd source is the player's (2D) where the crowd is, so that only it can give way.
        AudioSource& odd = w.Source("Odd", "", vec3(0, 0, c.oddAt), c.crowdBlend == 0 && c.oddAt == 0 ? 0 : 1);
        AudioSource& fresh = w.Source("New", "", vec3(0, 0, c.newAt), c.newBlend);
        fresh.SetVolume(c.newVolume);
        const auto holdOdd = [&] {
            if (c.odd == Held::Loop) {
                odd.SetClip({clip});
                odd.SetLoop(true);
                odd.Play();
            } else {
                odd.PlayOneShot({clip});
                if (c.odd == Held::Paused) odd.Pause();
            }
        };
        if (c.oddFirst) holdOdd();
        for (int i = 1; i < AudioSystem::MaxVoices; ++i) crowd.PlayOneShot({clip});
        if (!c.oddFirst) holdOdd();
        w.Frames(1);
        ASSERT_EQ(w.audio().BusyVoices(), size_t(AudioSystem::MaxVoices));

        fresh.PlayOneShot({clip});
        w.Frames(1);
        EXPECT_EQ(fresh.isPlaying(), c.heard);
        if (c.odd == Held::Paused) odd.UnPause();
        EXPECT_EQ(odd.isPlaying(), !c.heard);
        EXPECT_TRUE(crowd.isPlaying());
        EXPECT_EQ(w.audio().BusyVoices(), size_t(AudioSystem::MaxVoices));
        if (!c.heard) w.ExpectLog(LogLevel::Warning, "All 64 audio voices are busy: 'New' is not heard");
    }
}

// A voice whose clip ended is free for any clip, even before the present step has seen it end.
TEST(Voices, AnEndedVoiceIsTakenBeforeAnyPlayingOne) {
    AudioWorld w;
    w.Listener();
    const std::string longClip = w.Tone("long", 440, 5), blip = w.Tone("blip", 880, 0.01);
    AudioSource& crowd = w.Source("Crowd", "", vec3(0, 0, 10));
    AudioSource& ended = w.Source("Ended", "", vec3(0, 0, 10));
    ended.PlayOneShot({blip});
    for (int i = 1; i < AudioSystem::MaxVoices; ++i) crowd.PlayOneShot({longClip});
    w.Frames(1);  // renders the blip to its end, after the present step looked at the voices

    AudioSource& far = w.Source("Far", "", vec3(0, 0, 40));  // ranks below every playing voice
    far.PlayOneShot({longClip});
    EXPECT_TRUE(far.isPlaying());
    EXPECT_FALSE(ended.isPlaying());
    EXPECT_EQ(w.audio().BusyVoices(), size_t(AudioSystem::MaxVoices));
}

}  // namespace
