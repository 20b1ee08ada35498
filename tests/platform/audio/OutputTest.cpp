// The output: the render's pace on the manual clock, the WAV file of it, and a missing device.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <unistd.h>

#include <cmath>
#include <vector>

#include "AudioWorld.h"

using namespace ovelka;
using namespace ovelka::test;

// Drives a world by hand and checks what leaves the mixer: how many frames each step renders,
// which samples reach a WAV file, and what remains when the device cannot be opened. Levels are
// taken over windows of rendered time, so every test keeps track of when its sound started.
TEST(Output, EachFrameRendersItsRealUnscaledTime) {
    AudioWorld w;
    w.Listener();
    const double steps[] = {1 / 60.0, 1 / 30.0, 0.1, 0.5, 1 / 144.0};
    double total = 0;
    for (double dt : steps) {
        w.Step(dt);
        total += dt;
        // The expected count is rounded from the running total, so fractions must carry over from
        // step to step: at 48000 Hz the last step alone is 333.33 frames.
        EXPECT_EQ(w.audio().RenderedFrames(), std::llround(total * AudioWorld::Rate));
    }
    w.engine().time().SetTimeScale(0);  // paused game time: sound goes on
    AudioSource& s = w.Source("Tv", w.Tone("tone", 440, 1), vec3(0), 0);
    s.Play();
    w.Seconds(0.5);
    total += 0.5;
    EXPECT_EQ(w.audio().RenderedFrames(), std::llround(total * AudioWorld::Rate));
    EXPECT_EQ(int64_t(w.audio().Render().size()), 2 * w.audio().RenderedFrames());
    EXPECT_GT(w.LevelOver(total - 0.4, total).Both(), 0.05);
}

TEST(Output, TheRenderIsWrittenToAWavFile) {
    const std::string path = testing::TempDir() + "/audio-out-" + std::to_string(::getpid()) + ".wav";
    int64_t rendered = 0;
    {
        AudioWorld w;
        w.Listener();
        AudioSource& s = w.Source("Right", w.Tone("tone", 440, 0.5), vec3(2, 0, 0));
        w.Seconds(0.25);
        ASSERT_EQ(w.audio().RecordTo(path), "");
        s.Play();
        w.Seconds(0.5);
        rendered = w.audio().RenderedFrames();
        // A refused target must leave the first recording whole, which the frame count read back
        // below confirms.
        EXPECT_NE(w.audio().RecordTo("/no/such/folder/x.wav"), "");
    }
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, AudioWorld::Rate);
    EXPECT_EQ(info.frames, rendered);  // the part before RecordTo too
    std::vector<float> samples(size_t(info.frames) * 2);
    sf_readf_float(f, samples.data(), info.frames);
    sf_close(f);
    double left = 0, right = 0, before = 0;
    for (int64_t i = 0; i < info.frames; ++i) {
        const double l = samples[size_t(2 * i)], r = samples[size_t(2 * i + 1)];
        // Play comes a quarter of a second in, so the frames before that must be exactly zero and
        // are summed apart.
        if (i < AudioWorld::Rate / 4) before += l * l + r * r;
        else left += l * l, right += r * r;
    }
    EXPECT_EQ(before, 0);
    EXPECT_GT(right, 10 * left);
    // This is a sum of squares, not a mean: 100 over the 24000 frames of the tone is an RMS of
    // about 0.065.
    EXPECT_GT(right, 100);
}

TEST(Output, NoDeviceGivesOneLogLineAndTheGameGoesOnSilently) {
    AudioOptions o = AudioWorld::Loopback();
    o.output = AudioOptions::Output::Device;
    o.deviceName = "no such device";
    AudioWorld w(o);
    ASSERT_EQ(w.log().Lines().size(), 1u);
    EXPECT_EQ(w.log().Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(w.log().Lines()[0].text,
              "No audio device (no output device named 'no such device'): the game goes on without sound");
    w.ExpectLog(LogLevel::Error, "No audio device (no output device named 'no such device')");
    EXPECT_TRUE(w.audio().Silent());

    w.Listener();
    AudioSource& s = w.Source("Ghost", w.Tone("tone", 440, 0.5));
    s.Play();
    s.PlayOneShot({s.Clip()});
    w.Seconds(0.4);
    EXPECT_TRUE(s.isPlaying());  // sources play, end and report as they would with sound
    w.Seconds(0.2);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(w.audio().Render().empty());
    EXPECT_NE(w.audio().RecordTo(testing::TempDir() + "/silent.wav"), "");
    // ExpectLog leaves the line in the list, so a count of 1 means that neither the plays nor the
    // refused recording logged anything more.
    EXPECT_EQ(w.log().Lines().size(), 1u);
}
