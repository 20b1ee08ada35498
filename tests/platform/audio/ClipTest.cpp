// Clips: decoded once and shared, bad files reported once.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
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
        w.Seconds(0.1);
        s.Play();

        ASSERT_EQ(w.log().Lines().size(), 1u);
        const LogLine& line = w.log().Lines()[0];
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(line.text.find(std::string("Audio clip '") + c.name + "'"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;
        EXPECT_FALSE(s.isPlaying());
        EXPECT_TRUE(w.audio().PlayLog().empty());
        EXPECT_EQ(w.audio().Clips().Loaded(), 0u);
        w.ExpectLog(LogLevel::Error, std::string("Audio clip '") + c.name + "'");
    }
}

// A clip cut short or damaged anywhere, in its headers or its sound, is refused before the decoder sees it (the
// decoder leaks what it read of a stream cut or damaged inside its headers, which the leak checker of this run would
// report).
TEST(Clip, AnOggClipCutShortOrDamagedIsRefusedWithoutALeak) {
    std::ifstream in(std::string(OVELKA_ASSET_DIR) + "/audio/effects/DoorOpen.ogg", std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(whole.size(), 4000u);
    const size_t lastPage = whole.rfind("OggS");
    const size_t cuts[] = {20, 60, 200, 1000, whole.size() / 2, lastPage, whole.size() - 1};
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        AudioWorld w;
        std::ofstream(w.AssetDir() + "/cut.ogg", std::ios::binary) << whole.substr(0, cut);
        EXPECT_EQ(w.audio().Clips().Get("cut.ogg"), nullptr);
        w.ExpectLog(LogLevel::Error, "Audio clip 'cut.ogg' cannot be loaded: the Ogg stream is cut short");
    }
    // A byte changed in the body of each page of its headers, and in its sound: the page's checksum no longer matches.
    auto body = [&](size_t page) { return page + 27 + uint8_t(whole[page + 26]); };  // after the segment table
    const size_t second = whole.find("OggS", 4);
    for (size_t at : {body(0) + 2, body(second) + 5, body(whole.find("OggS", second + 4)) + 5, whole.size() - 10}) {
        SCOPED_TRACE(at);
        AudioWorld w;
        std::string damaged = whole;
        damaged[at] = char(damaged[at] ^ 0x5a);
        std::ofstream(w.AssetDir() + "/damaged.ogg", std::ios::binary) << damaged;
        EXPECT_EQ(w.audio().Clips().Get("damaged.ogg"), nullptr);
        w.ExpectLog(LogLevel::Error, "Audio clip 'damaged.ogg' cannot be loaded: the Ogg stream is damaged in the page");
    }
    AudioWorld w;
    std::ofstream(w.AssetDir() + "/whole.ogg", std::ios::binary) << whole;
    EXPECT_NE(w.audio().Clips().Get("whole.ogg"), nullptr);
}

TEST(Clip, MoreThanTwoChannelsIsRefused) {
    AudioWorld w;
    const std::string path = w.Tone("surround", 440, 0.1, 0.5, 3);
    EXPECT_EQ(w.audio().Clips().Get(path), nullptr);
    ASSERT_EQ(w.log().Lines().size(), 1u);
    EXPECT_NE(w.log().Lines()[0].text.find("3 channels"), std::string::npos) << w.log().Lines()[0].text;
    w.ExpectLog(LogLevel::Error, "3 channels");
}

// A clip whose header gives a sample rate no device plays is refused with the rate it gives.
TEST(Clip, AnUnplayableSampleRateIsRefused) {
    for (const int rate : {500, 400000}) {
        SCOPED_TRACE(rate);
        AudioWorld w;
        const std::string path = w.Tone("odd", 440, 0.1);
        std::fstream f(w.AssetDir() + "/" + path, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(24);  // the rate in the WAV header's format chunk
        const char bytes[4] = {char(rate & 0xff), char((rate >> 8) & 0xff), char((rate >> 16) & 0xff), 0};
        f.write(bytes, 4);
        f.close();
        EXPECT_EQ(w.audio().Clips().Get(path), nullptr);
        w.ExpectLog(LogLevel::Error, "Audio clip 'odd.wav' cannot be loaded: a sample rate of " +
                                         std::to_string(rate) + " Hz (1000 to 192000 Hz are played)");
    }
}

// The game's own clips (made by tools/make-sounds): every effect of the catalogue is there, and every clip decodes
// to a mono sound (stereo for music) that is neither silent nor clipped.
TEST(Clip, TheGamesClipsAreThereAndDecode) {
    const std::string effects[] = {
        "GlassBottle", "DoorOpen", "DoorClose", "DoorHorrorOpen", "DoorSlam", "JumpScare_0", "JumpScare_1",
        "HeartBeat", "AlmirahMetalOpen_0", "AlmirahMetalOpen_1", "AlmirahMetalOpen_2", "AlmirahMetalClose",
        "TesmiScream", "PotDrop", "PossessedLaugh", "ReSpawnMantra", "RockDrag", "ItemPickup", "RockDragShort",
        "OvelkaAlert", "OvelkaChase"};
    const std::string others[] = {"player/Footstep_0", "player/Footstep_1", "player/Footstep_2",
                                  "player/Footstep_3", "player/Land",       "ghost/AnkletBells",
                                  "ghost/Murmur_0",    "ghost/Murmur_1",    "ghost/Murmur_2",
                                  "ghost/Murmur_3",    "music/ChaseMusic",  "props/DrawerOpen",
                                  "props/DrawerClose", "ambient/HouseAmbience", "ambient/CeilingFan",
                                  "ambient/RockingChair"};
    std::vector<std::string> paths;
    for (const auto& e : effects) paths.push_back("audio/effects/" + e + ".ogg");
    for (const auto& o : others) paths.push_back("audio/" + o + ".ogg");

    ManualClock clock;
    Engine engine(clock, {.seed = 1, .assetDir = OVELKA_ASSET_DIR, .settingsDir = testing::TempDir(),
                          .probeUrl = "", .headless = true});
    auto log = std::make_shared<MemoryLogSink>();
    engine.log().AddSink(log);
    AudioSystem audio(engine, {});
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const AudioClip* clip = audio.Clips().Get(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Channels(), path.find("music/") != std::string::npos ? 2 : 1);
        EXPECT_GT(clip->Duration(), 0.25);
        EXPECT_LT(clip->Duration(), 16);

        SF_INFO info{};
        SNDFILE* f = sf_open((std::string(OVELKA_ASSET_DIR) + "/" + path).c_str(), SFM_READ, &info);
        ASSERT_NE(f, nullptr);
        std::vector<float> samples(size_t(info.frames) * info.channels);
        sf_readf_float(f, samples.data(), info.frames);
        sf_close(f);
        double sum = 0, peak = 0;
        for (float s : samples) {
            sum += double(s) * s;
            peak = std::max(peak, double(std::abs(s)));
        }
        const double rmsDb = 10 * std::log10(sum / double(samples.size()));
        EXPECT_GT(rmsDb, -32);  // not a whisper of a file
        EXPECT_LE(peak, 1.0);
        EXPECT_GT(peak, 0.3);
    }
    EXPECT_TRUE(log->Lines().empty());
}
