// Clips: decoded once and shared, bad files reported once.
#include <gtest/gtest.h>

#include <fstream>

#include "AudioWorld.h"

using namespace ovelka;
using namespace ovelka::test;

TEST(Clip, DecodedOnceAndSharedByPath) {
    AudioWorld w;
    const std::string mono = w.Tone("mono", 440, 0.25);
    const std::string stereo = w.Tone("stereo", 440, 0.5, 0.5, 2);
    AudioSource& a = w.Source("A", mono);
    AudioSource& b = w.Source("B", mono);
    a.Play();
    b.Play();
    b.PlayOneShot({mono});
    EXPECT_EQ(w.audio().Clips().Loaded(), 1u);

    const AudioClip* clip = w.audio().Clips().Get(mono);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(w.audio().Clips().Get(mono), clip);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), AudioWorld::Rate);
    EXPECT_EQ(clip->Frames(), AudioWorld::Rate / 4);

    const AudioClip* two = w.audio().Clips().Get(stereo);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(two, clip);
    EXPECT_EQ(two->Channels(), 2);
    EXPECT_DOUBLE_EQ(two->Duration(), 0.5);
    EXPECT_EQ(w.audio().Clips().Loaded(), 2u);
}

TEST(Clip, ABadFileGivesOneErrorNamingItAndPlaysNothing) {
    struct Case {
        const char* name;
        const char* contents;  // null: no file at all
        const char* reason;    // part of the error
    };
    const Case cases[] = {
        {"missing.ogg", nullptr, "No such file"},
        {"text.ogg", "not a sound, just words", "cannot be loaded"},
        {"empty.wav", "", "cannot be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioWorld w;
        if (c.contents) std::ofstream(w.AssetDir() + "/" + c.name) << c.contents;
        AudioSource& s = w.Source("Speaker", c.name);
        s.Play();
        s.PlayOneShot({c.name});
        w.Run(0.1);
        s.Play();

        ASSERT_EQ(w.log().Lines().size(), 1u);
        const LogLine& line = w.log().Lines()[0];
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(line.text.find(std::string("Audio clip '") + c.name + "'"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;
        EXPECT_FALSE(s.isPlaying());
        EXPECT_TRUE(w.audio().PlayLog().empty());
        EXPECT_EQ(w.audio().Clips().Loaded(), 0u);
    }
}

TEST(Clip, MoreThanTwoChannelsIsRefused) {
    AudioWorld w;
    const std::string path = w.Tone("surround", 440, 0.1, 0.5, 3);
    EXPECT_EQ(w.audio().Clips().Get(path), nullptr);
    ASSERT_EQ(w.log().Lines().size(), 1u);
    EXPECT_NE(w.log().Lines()[0].text.find("3 channels"), std::string::npos) << w.log().Lines()[0].text;
}
