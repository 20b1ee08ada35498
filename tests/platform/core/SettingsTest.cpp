/*
 * Checks how settings are saved, read back and recovered when the file on disk is damaged, out of
 * range, unwritable or being written by someone else. Each test gets a folder of its own, puts
 * settings.json into the state it needs, builds a Settings on that folder and then compares
 * values, files and logged lines. The messages are compared through a log sink held in memory. Two
 * tests fork a child process: one to read without write permission, one to be killed in the middle
 * of saving.
 */
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

using namespace ovelka;
namespace fs = std::filesystem;

namespace {

class SettingsStore : public ::testing::Test {
protected:
    SettingsStore() {
        // The test's name keeps the folders apart. What an earlier run left is removed first,
        // since an old settings.json.corrupt would change the name given to the next copy.
        dir = ::testing::TempDir() + "ovelka-settings-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.AddSink(sink);
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // Settings is built.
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
    for (auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), "settings.json") << "no temporary file is left behind";
    // Neither the missing key nor the read of "Volume" as an integer counts as a problem worth a
    // log line.
    EXPECT_TRUE(sink->Lines().empty());
}

TEST_F(SettingsStore, ACorruptFileIsReportedKeptAsideAndReadAsDefaults) {
    // The text stops after 30 characters with both objects still open, hence the error at column
    // 31.
    Write("{\"ints\": {\"GraphicsQuality\": 2");
    Settings s(dir, &log);
    EXPECT_EQ(s.GetInt("GraphicsQuality", 0), 0);
    const std::string path = dir + "/settings.json";
    ASSERT_EQ(sink->Lines().size(), 1u);
    EXPECT_EQ(sink->Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(sink->Lines()[0].text, "Settings file " + path +
                                         " is corrupt (line 1, column 31: malformed JSON: syntax error while parsing "
                                         "object - unexpected end of input; expected '}'); kept as " +
                                         path + ".corrupt, using defaults");
    EXPECT_TRUE(fs::exists(path + ".corrupt"));
    EXPECT_FALSE(fs::exists(path));

    // This one is well-formed JSON with a string where an integer belongs. It is set aside like
    // the broken one, under the next free name.
    Write("{\"ints\": {\"GraphicsQuality\": \"high\"}}");
    Settings second(dir, &log);
    EXPECT_TRUE(fs::exists(path + ".corrupt")) << "an earlier copy is never overwritten";
    EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
    EXPECT_NE(sink->Lines().back().text.find("bad value for 'GraphicsQuality' in 'ints'"), std::string::npos);
}

TEST_F(SettingsStore, OnlyARegularFileIsMovedAside) {
    fs::create_directories(dir + "/settings.json/inside");
    Settings s(dir, &log);
    EXPECT_TRUE(fs::is_directory(dir + "/settings.json/inside"));
    EXPECT_FALSE(fs::exists(dir + "/settings.json.corrupt"));
    ASSERT_EQ(sink->Lines().size(), 1u);
    EXPECT_EQ(sink->Lines()[0].text,
              "Settings file " + dir + "/settings.json is not a regular file; left as it is, using defaults");
}

TEST_F(SettingsStore, ACorruptFileInAReadOnlyFolderIsNotClaimedToBeMoved) {
    Write("not json");
    // The folder is read-only for the reader: a child process that is not root (root writes anywhere).
    fs::permissions(::testing::TempDir(), fs::perms::others_exec, fs::perm_options::add);
    // This replaces the mode and leaves nobody the write bit, so a rename inside the folder is
    // refused. The bits for others let the child list and enter it after it has changed its user.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The order matters: groups and group id go first, because a process that has given up
        // root may no longer change them. Exit code 2 makes the status check in the parent fail.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        // After the fork the child has its own copy of memory, so lines added to the fixture's
        // sink would never reach the parent. They are collected here and sent through the pipe.
        Log childLog;
        auto lines = std::make_shared<MemoryLogSink>();
        childLog.AddSink(lines);
        Settings s(dir, &childLog);
        for (auto& l : lines->Lines()) (void)!::write(pipe[1], (l.text + "\n").data(), l.text.size() + 1);
        // _exit skips the exit handlers and the flushing of stdio buffers inherited from the
        // parent, which would print pending test output twice.
        _exit(0);
    }
    ::close(pipe[1]);
    std::string said;
    char buf[512];
    // read returns 0 only when all write ends are closed, so the parent had to close its own
    // first. Reading to the end before waitpid also keeps the child from blocking on a full pipe.
    for (ssize_t n; (n = ::read(pipe[0], buf, sizeof buf)) > 0;) said.append(buf, size_t(n));
    ::close(pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Restored before the assertion below, which leaves the test when it fails and would keep the
    // folder read-only.
    fs::permissions(dir, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string path = dir + "/settings.json";
    EXPECT_EQ(said, "Settings file " + path +
                        " is corrupt (line 1, column 2: malformed JSON: syntax error while parsing value - invalid "
                        "literal; last read: 'no'); it could not be kept as " +
                        path + ".corrupt (Permission denied), using defaults\n");
    EXPECT_TRUE(fs::exists(path)) << "nothing was moved";
}

TEST_F(SettingsStore, ValuesOutOfRangeReadAsTheirDefaultsWithAWarning) {
    // Quality is 2^64 - 1, Low is one below the smallest 32-bit integer, and 1e300 is far above
    // the largest float, about 3.4e38. Kept and Gain show that a bad value costs only itself.
    Write(R"({"ints": {"Quality": 18446744073709551615, "Low": -2147483649, "Kept": 3},
              "floats": {"Volume": 1e300, "Gain": 0.5}})");
    Settings s(dir, &log);
    EXPECT_EQ(s.GetInt("Quality", 2), 2);
    EXPECT_EQ(s.GetInt("Low", 2), 2);
    EXPECT_EQ(s.GetInt("Kept", 0), 3);
    EXPECT_FLOAT_EQ(s.GetFloat("Volume", 1), 1);
    EXPECT_FLOAT_EQ(s.GetFloat("Gain", 1), 0.5f);
    const std::string path = dir + "/settings.json";
    std::vector<std::string> lines;
    for (auto& l : sink->Lines()) lines.push_back(l.text);
    const std::string range = " is out of range (-2147483648 to 2147483647); using its default";
    // The lines come in key order, not file order: floats before ints, and Low before Quality.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Settings value 'Volume' in " + path + ": 1e+300 does not fit a float; using its default",
                         "Settings value 'Low' in " + path + ": integer -2147483649" + range,
                         "Settings value 'Quality' in " + path + ": integer 18446744073709551615" + range,
                     }));
    EXPECT_TRUE(fs::exists(path)) << "the file is not corrupt";
}

TEST_F(SettingsStore, TwoSavesAtOnceBothSucceed) {
    std::atomic<int> failed = 0;
    auto saver = [&](int id) {
        Settings s(dir, &log);
        for (int i = 0; i < 200; ++i) {
            s.SetInt("Writer" + std::to_string(id), i);
            if (!s.Save()) ++failed;
        }
    };
    std::thread a(saver, 1), b(saver, 2);
    a.join();
    b.join();
    EXPECT_EQ(failed, 0);
    Settings s(dir, &log);
    // Whichever thread saves last does so with i = 199, so at least one key must read 199. The
    // other may be older or absent, since each thread saves from its own Settings.
    EXPECT_TRUE(s.GetInt("Writer1", -1) == 199 || s.GetInt("Writer2", -1) == 199);
    for (auto& entry : fs::directory_iterator(dir)) EXPECT_EQ(entry.path().filename(), "settings.json");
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
            // 2000 strings of 64 characters make each save write over 128,000 bytes, so the kill
            // has a better chance of landing inside one.
            for (int i = 0; i < 2000; ++i) s.SetString("Padding" + std::to_string(i), std::string(64, 'x'));
            // The loop has no exit, so the child never returns into the test runner; only the
            // signal ends it.
            for (int round = 0;; ++round) {
                s.SetInt("Round", round);
                s.Save();
            }
        }
        // The delay grows from 20 to 48 ms in steps of 7, so the kill falls at different points of
        // the child's work.
        usleep(20000 + attempt * 7000);
        kill(child, SIGKILL);
        // Waiting makes sure the child is gone before the file is read.
        waitpid(child, nullptr, 0);
        Settings s(dir, &log);
        // The streamed message is evaluated only when the check fails, so Lines()[0] is not read
        // from an empty list.
        EXPECT_TRUE(sink->Lines().empty()) << "attempt " << attempt << ": " << sink->Lines()[0].text;
        // -2 would mean that the key was lost; -1 is the value from the first save and anything
        // higher came from a child.
        EXPECT_GE(s.GetInt("Round", -2), -1);
    }
}

TEST_F(SettingsStore, AnUnwritableFolderFailsTheSaveWithAnError) {
    // The plain file takes the parent folder's place only after the constructor has run, so it is
    // the save that meets it.
    Settings s(dir + "/settings.json/inside", &log);  // a folder below a file cannot be made
    std::ofstream(dir + "/settings.json") << "{}";
    s.SetInt("A", 1);
    EXPECT_FALSE(s.Save());
    ASSERT_FALSE(sink->Lines().empty());
    EXPECT_EQ(sink->Lines().back().level, LogLevel::Error);
}

}  // namespace
