#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

using namespace ovelka;
namespace fs = std::filesystem;

namespace {

class SettingsStore : public ::testing::Test {
protected:
    SettingsStore() {
        dir = ::testing::TempDir() + "ovelka-settings-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.AddSink(sink);
    }
    void Write(const std::string& text) { std::ofstream(dir + "/settings.json") << text; }

    std::string dir;
    Log log;
    std::shared_ptr<MemoryLogSink> sink = std::make_shared<MemoryLogSink>();
};

TEST_F(SettingsStore, ValuesSurviveASaveAndAReload) {
    {
        Settings s(dir, &log);
        EXPECT_EQ(s.GetInt("GraphicsQuality", 0), 0);
        s.SetInt("GraphicsQuality", 2);
        s.SetFloat("Volume", 0.25f);
        s.SetString("Name", "Ovelka \"the\" ghost");
        ASSERT_TRUE(s.Save());
    }
    Settings again(dir, &log);
    EXPECT_EQ(again.GetInt("GraphicsQuality", 0), 2);
    EXPECT_FLOAT_EQ(again.GetFloat("Volume", 1), 0.25f);
    EXPECT_EQ(again.GetString("Name"), "Ovelka \"the\" ghost");
    EXPECT_EQ(again.GetInt("Volume", 7), 7) << "a value of another kind reads as the fallback";
    EXPECT_FALSE(fs::exists(dir + "/settings.json.tmp"));
    EXPECT_TRUE(sink->Lines().empty());
}

TEST_F(SettingsStore, ACorruptFileIsReportedKeptAsideAndReadAsDefaults) {
    Write("{\"ints\": {\"GraphicsQuality\": 2");
    Settings s(dir, &log);
    EXPECT_EQ(s.GetInt("GraphicsQuality", 0), 0);
    const std::string path = dir + "/settings.json";
    ASSERT_EQ(sink->Lines().size(), 1u);
    EXPECT_EQ(sink->Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(sink->Lines()[0].text, "Settings file " + path + " is corrupt (not valid JSON); kept as " + path +
                                         ".corrupt, using defaults");
    EXPECT_TRUE(fs::exists(path + ".corrupt"));
    EXPECT_FALSE(fs::exists(path));

    Write("{\"ints\": {\"GraphicsQuality\": \"high\"}}");
    Settings second(dir, &log);
    EXPECT_TRUE(fs::exists(path + ".corrupt")) << "an earlier copy is never overwritten";
    EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
    EXPECT_NE(sink->Lines().back().text.find("bad value for 'GraphicsQuality' in 'ints'"), std::string::npos);
}

TEST_F(SettingsStore, ALeftoverTemporaryFileFromACrashChangesNothing) {
    {
        Settings s(dir, &log);
        s.SetInt("GraphicsQuality", 1);
        ASSERT_TRUE(s.Save());
    }
    std::ofstream(dir + "/settings.json.tmp") << "{\"ints\": {\"Graphics";  // a write cut short
    Settings s(dir, &log);
    EXPECT_EQ(s.GetInt("GraphicsQuality", 0), 1);
    EXPECT_TRUE(sink->Lines().empty());
}

TEST_F(SettingsStore, AProcessKilledWhileSavingLeavesTheOldOrTheNewFile) {
    {
        Settings s(dir, &log);
        s.SetInt("Round", -1);
        ASSERT_TRUE(s.Save());
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Settings s(dir, nullptr);
            for (int i = 0; i < 2000; ++i) s.SetString("Padding" + std::to_string(i), std::string(64, 'x'));
            for (int round = 0;; ++round) {
                s.SetInt("Round", round);
                s.Save();
            }
        }
        usleep(20000 + attempt * 7000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        Settings s(dir, &log);
        EXPECT_TRUE(sink->Lines().empty()) << "attempt " << attempt << ": " << sink->Lines()[0].text;
        EXPECT_GE(s.GetInt("Round", -2), -1);
    }
}

TEST_F(SettingsStore, AnUnwritableFolderFailsTheSaveWithAnError) {
    Settings s(dir + "/settings.json/inside", &log);  // a folder below a file cannot be made
    std::ofstream(dir + "/settings.json") << "{}";
    s.SetInt("A", 1);
    EXPECT_FALSE(s.Save());
    ASSERT_FALSE(sink->Lines().empty());
    EXPECT_EQ(sink->Lines().back().level, LogLevel::Error);
}

}  // namespace
