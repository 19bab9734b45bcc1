// The registry file: values survive a process restart, a truncated file reads as empty, writes
// leave no temporary files; and the headless file dialogs.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/Win32/Testing.h"
#include "Platform/Win32/Win32.h"

namespace {

// These tests drive the registry and file dialog calls through the Win32 API and point the
// registry at a file of their own. Each RegistryTest case gets a private directory, stores text
// with Write and fetches it again with Read, both of which open and close the key on every call,
// so nothing passes between them but the registry itself. The dialog test queues an answer, calls
// the dialog function, then checks both the caller's structure and the recorded request.
const char kKey[] = "Software\\Quorbalix Audio Systems\\Recent Directories\\";

class RegistryTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side apart, and the first remove_all
    // clears what an earlier process with the same id left. The directory is not created here, so
    // the first write has to make it.
    void SetUp() override {
        dir = std::filesystem::path(THRUMVANE_BINARY_DIR) / ("registry-test-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        file = (dir / "thrumvane" / "registry").string();
        TestingUserSetRegistryFile(file);
    }
    void TearDown() override {
        TestingUserSetRegistryFile("");
        std::filesystem::remove_all(dir);
    }
    // ASSERT_EQ needs a void function, and a failure here returns from Write only: the calling
    // test goes on.
    static void Write(const char* value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                                 &key, nullptr),
                  static_cast<LSTATUS>(ERROR_SUCCESS));
        // The size counts the terminating NUL, so "abcdef" is stored as 7 bytes.
        ASSERT_EQ(RegSetValueEx(key, "Thrumvane", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                static_cast<DWORD>(std::strlen(value) + 1)),
                  static_cast<LSTATUS>(ERROR_SUCCESS));
        RegCloseKey(key);
    }
    // The stored text, or "(none)".
    static std::string Read() {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return "(none)";
        // size goes in as the buffer's capacity and comes back as the length of the value.
        char buffer[1024] = {};
        DWORD size = sizeof buffer;
        DWORD type = 0;
        LSTATUS rc = RegQueryValueEx(key, "Thrumvane", nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
        RegCloseKey(key);
        // A missing key, a missing value and a value of another type all give the same answer, so
        // callers cannot tell them apart.
        return rc == ERROR_SUCCESS && type == REG_SZ ? std::string(buffer) : "(none)";
    }
    std::filesystem::path dir;
    std::string file;
};

TEST_F(RegistryTest, ValuesSurviveAProcessRestart) {
    EXPECT_EQ(Read(), "(none)");
    Write("/home/user/Settings");
    // Expectations that fail in the child would not be counted in the parent, so the child reports
    // through its exit status. It leaves with _exit, which skips the exit handlers and stream
    // flushes inherited from the parent.
    pid_t child = fork();
    if (child == 0) {
        // A new process reads the file afresh.
        bool same = Read() == "/home/user/Settings";
        Write("/srv/other");
        _exit(same ? 0 : 1);
    }
    int status = 0;
    // The wait also orders the two processes: the child's write is finished before the parent
    // reads again and must see the new value.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read(), "/srv/other");
    for (const auto& entry : std::filesystem::directory_iterator(dir / "thrumvane"))
        EXPECT_EQ(entry.path().filename(), "registry"); // no temporary file left behind
}

TEST_F(RegistryTest, SizesAndMissingValues) {
    Write("abcdef");
    HKEY key = nullptr;
    // Other letter case and no final backslash, yet it is the key Write made.
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\QUORBALIX AUDIO SYSTEMS\\recent directories", 0,
                           KEY_QUERY_VALUE, &key),
              static_cast<LSTATUS>(ERROR_SUCCESS));
    DWORD size = 3;
    char small[3];
    EXPECT_EQ(RegQueryValueEx(key, "Thrumvane", nullptr, nullptr, reinterpret_cast<LPBYTE>(small), &size),
              static_cast<LSTATUS>(ERROR_MORE_DATA));
    // On ERROR_MORE_DATA the capacity of 3 is replaced by the size needed: six letters and the
    // NUL.
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(RegQueryValueEx(key, "Other", nullptr, nullptr, nullptr, &size),
              static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
    RegCloseKey(key);
    EXPECT_NE(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Nobody", 0, KEY_QUERY_VALUE, &key),
              static_cast<LSTATUS>(ERROR_SUCCESS));
}

TEST_F(RegistryTest, ATruncatedFileReadsAsEmpty) {
    Write("/home/user/Settings");
    auto full = std::filesystem::file_size(file);
    // A cut of one byte must be noticed just as one in the middle is. The cast of 5 gives all
    // three list elements one type, which auto needs here.
    for (auto cut : {full - 1, full / 2, std::uintmax_t{5}}) {
        // Each round starts from a whole file again, since the round before left it cut short.
        Write("/home/user/Settings");
        std::filesystem::resize_file(file, cut);
        EXPECT_EQ(Read(), "(none)") << cut;
    }
    Write("/after"); // writing over a damaged file starts it anew
    EXPECT_EQ(Read(), "/after");
}

TEST(FileDialogs, HeadlessDialogsAnswerFromTests) {
    TestingUserUseHeadless();
    TestingUserClearFileDialogs();
    char name[1024] = "";
    // Pairs of label and pattern, each ended by a NUL. The written last NUL and the literal's own
    // one together end the list.
    const char filter[] = "QRB Settings Files (.thr)\0*.thr\0All Files (*.*)\0*.*\0";
    OPENFILENAME ofn{};
    ofn.lStructSize = 76;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = name;
    ofn.nMaxFile = sizeof name;
    ofn.lpstrInitialDir = "/home/user";
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    // The cancelled request is recorded too, which is why two are counted below and the answered
    // one has index 1.
    EXPECT_FALSE(GetOpenFileName(&ofn)); // no answer: cancelled

    TestingUserAnswerFileDialog("/home/user/Presets/Soft knee.thr");
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(name, "/home/user/Presets/Soft knee.thr");
    // Offsets count from the start of the path: "/home/user/Presets/" has 19 characters, so the
    // name starts at 19. "Soft knee" has 9, so the dot is at 28 and the extension at 29.
    EXPECT_EQ(ofn.nFileOffset, 19);
    EXPECT_EQ(ofn.nFileExtension, 29);

    auto asked = TestingUserFileDialogs();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FALSE(asked[1].save);
    ASSERT_EQ(asked[1].filters.size(), 2u);
    EXPECT_EQ(asked[1].filters[0].first, "QRB Settings Files (.thr)");
    EXPECT_EQ(asked[1].filters[0].second, "*.thr");
    EXPECT_EQ(asked[1].initialDirectory, "/home/user");
    // OFN_FILEMUSTEXIST (0x1000) and OFN_PATHMUSTEXIST (0x800) together.
    EXPECT_EQ(asked[1].flags, 0x1800u);

    // Save: the default extension is added to a name without one.
    std::strcpy(name, "Thrumvane Settings");
    // The extension is given with its dot, and the result must still hold just one.
    ofn.lpstrDefExt = ".thr";
    ofn.Flags = 0xA802;
    TestingUserAnswerFileDialog("/tmp/mine");
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_STREQ(name, "/tmp/mine.thr");
    // The buffer held this name on entry. The record keeps it although the call has since
    // overwritten the buffer with the answer.
    EXPECT_EQ(TestingUserFileDialogs().back().initialFile, "Thrumvane Settings");

    // A path longer than the buffer fails.
    char tiny[8] = "";
    ofn.lpstrFile = tiny;
    // The path has 21 characters and needs 22 bytes with its NUL, against the 8 there are.
    ofn.nMaxFile = sizeof tiny;
    TestingUserAnswerFileDialog("/a/very/long/path.thr");
    EXPECT_FALSE(GetOpenFileName(&ofn));
    TestingUserClearFileDialogs();
}

} // namespace
