// The settings-file dialogs of the editor window: what the dialogs are asked, the bytes saved and
// loaded, the last directory kept in the registry and offered next time, cancelling, and files
// that cannot be read, created or written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Tests/VSTFramework/Support/HostedWindowFixture.h"
#include "Tests/VSTFramework/Support/TestMetaClass.h"
#include "VSTFramework/Source/Win/RegistryString.h"

// This function has external linkage, so a program can hold only one definition of it: a test file
// that defines it too has to be built into another program. Each call returns a new object that
// nothing here keeps.
QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

using Filters = std::vector<std::pair<std::string, std::string>>;

const std::string kValueName = "Testvane"; // the test product's signature
// A box's text is compared as heading, blank line, message and a closing blank line. The run of
// tabs is part of the expected message.
const std::string kLoadBox = "Unable to load settings\n\nThere was an error reading from the file and the settings"
                             "\t\t\t\t\t\t\tcould not be loaded.\n\n";
const std::string kCannotCreateBox = "Unable to save settings\n\nThe selected file could not be opened or created.\n\n";
const std::string kNotSavedBox = "Unable to save settings\n\nThe settings were not successfully saved.\n\n";

// Binary mode keeps zero bytes and line ends as they are. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next step opens it. An existing file is replaced.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string CurrentDirectory() {
    char path[4096] = {};
    return getcwd(path, sizeof path) ? path : "";
}

class SettingsFileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestingUserUseHeadless();
        Win32TestSetMessageBoxEcho(false);
        Win32TestClearMessageBoxes();
        TestingUserClearFileDialogs();
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array
        // and not a literal.
        char pattern[] = "/tmp/thrumvane-settings-XXXXXX";
        // A fatal failure in SetUp makes GoogleTest skip the test body, which could not work
        // without the directory.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The registry lives inside the test's own directory, so each test starts with no stored
        // directory and takes its values away with it.
        TestingUserSetRegistryFile(dir + "/registry");
        context = std::make_unique<HostedWindowContext>(&root, root.GetBounds(), host.window);
        // Messages left over from creating the window are handled now and do not mix with what the
        // test provokes.
        Win32PumpWindowMessages();
    }
    void TearDown() override {
        // The window goes first, while the directory that holds its registry file still exists.
        context.reset();
        // With an error code remove_all reports failure without throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    struct Loaded {
        std::unique_ptr<char[]> buffer;
        // No test expects 99, so a length of 0 after a cancelled or failed load proves that the
        // call wrote it.
        std::size_t length = 99;
    };
    // The answer must be waiting before the call, because the dialog is asked and answered inside
    // it. An empty answer stands for cancelling.
    Loaded Open(const std::string& answer) {
        TestingUserAnswerFileDialog(answer);
        Loaded loaded;
        // The caller owns the returned array; the unique_ptr frees it with delete[], and a null
        // result needs no special case.
        loaded.buffer.reset(context->OpenSettingsFile(".thr", loaded.length));
        return loaded;
    }
    void Save(const std::string& answer, const std::string& data) {
        TestingUserAnswerFileDialog(answer);
        // The size is passed separately, so zero bytes inside the data are saved like others.
        context->SaveSettingsFile(data.data(), data.size(), "Testvane Settings", ".thr");
    }
    TestingFileDialogRequest LastDialog() {
        // With no dialog recorded a default request is returned, so a test fails on its
        // expectations instead of calling back() on an empty list.
        const auto dialogs = TestingUserFileDialogs();
        return dialogs.empty() ? TestingFileDialogRequest{} : dialogs.back();
    }
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& box : Win32TestMessageBoxes())
            texts.push_back(box.text);
        return texts;
    }
    std::optional<std::string> StoredDirectory() {
        return RegistryReadString(context->GetRecentDirectoriesKey(), kValueName);
    }
    // Whether the whole editor waits for a repaint.
    bool Invalidated() {
        RECT update{};
        // The update rectangle is the box around everything waiting to be painted. Only its right
        // and bottom edges are compared, with the editor's 200 by 120. Asking does not clear it,
        // hence the ValidateRect calls in the tests.
        return GetUpdateRect(context->GetWindow(), &update, FALSE) && update.right == 200 && update.bottom == 120;
    }

    // Members are destroyed from the last to the first, so the context, which is given the root
    // and the host's window, ends before either of them.
    HostWindow host;
    RecordingRoot root;
    std::unique_ptr<HostedWindowContext> context;
    std::string dir;
};

TEST_F(SettingsFileDialogsTest, TheDialogsAreAskedWithTheirFiltersNamesAndFlags) {
    EXPECT_EQ(context->GetRecentDirectoriesKey(), "Software\\Quorbalix Audio Systems\\Recent Directories\\");
    Open("");
    TestingFileDialogRequest open = LastDialog();
    EXPECT_FALSE(open.save);
    EXPECT_EQ(open.owner, context->GetWindow());
    // The argument \".thr\" appears as it is in the label and behind a star in the pattern.
    EXPECT_EQ(open.filters, (Filters{{"QRB Settings Files (.thr)", "*.thr"}, {"All Files (*.*)", "*.*"}}));
    EXPECT_EQ(open.filterIndex, 1u);
    EXPECT_EQ(open.initialFile, "");
    EXPECT_EQ(open.initialDirectory, CurrentDirectory()); // nothing stored yet
    // The flags are compared as a whole, so one added or dropped fails the test.
    EXPECT_EQ(open.flags, 0x1800u);

    Save("", "x");
    TestingFileDialogRequest save = LastDialog();
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.owner, context->GetWindow());
    EXPECT_EQ(save.filters, (Filters{{"Settings Files (.thr)", "*.thr"}, {"All Files (*.*)", "*.*"}}));
    EXPECT_EQ(save.filterIndex, 1u);
    EXPECT_EQ(save.initialFile, "Testvane Settings");
    // The default extension is given without the dot that the caller's \".thr\" has.
    EXPECT_EQ(save.defaultExtension, "thr");
    EXPECT_EQ(save.flags, 0xA802u); // read-only files refused by the dialog
}

TEST_F(SettingsFileDialogsTest, CancellingLeavesNothingBehindAndTheOpenDialogRepaintsTheEditor) {
    // This empties the update region, so whatever Invalidated() finds afterwards came from the
    // dialog call.
    ValidateRect(context->GetWindow(), nullptr);
    Loaded loaded = Open("");
    EXPECT_EQ(loaded.buffer, nullptr);
    EXPECT_EQ(loaded.length, 0u);
    EXPECT_TRUE(Invalidated());

    ValidateRect(context->GetWindow(), nullptr);
    Save("", "x");
    EXPECT_FALSE(Invalidated());
    EXPECT_FALSE(StoredDirectory());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SettingsFileDialogsTest, WithoutADialogToShowBothDialogsSaySo) {
    const std::string text = "The file dialog could not be opened (on Linux it needs zenity or kdialog).";
    TestingUserFileDialogUnavailable();
    Loaded loaded;
    // The fixture's Open() is not used because it would queue an answer, and here no dialog may
    // appear to take one.
    loaded.buffer.reset(context->OpenSettingsFile(".thr", loaded.length));
    EXPECT_EQ(loaded.buffer, nullptr);
    EXPECT_TRUE(Invalidated());
    // The dialog is made unavailable anew for the save.
    TestingUserFileDialogUnavailable();
    context->SaveSettingsFile("x", 1, "Testvane Settings", ".thr");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Unable to load settings\n\n" + text + "\n\n",
                                                 "Unable to save settings\n\n" + text + "\n\n"}));
}

TEST_F(SettingsFileDialogsTest, ASavedFileHoldsTheDataAndLoadsBackWhole) {
    // The settings text ends with the archive's line break and NUL; the file adds one more zero.
    const std::string text = std::string("<obj_archive>\n</obj_archive>\n") + '\0';
    const std::string path = dir + "/Mine.thr";
    // text has 30 bytes, its own NUL included. Taking size() + 1 from c_str() adds the terminator,
    // so 31 bytes are passed and the same 31 must be in the file.
    Save(path, std::string(text.c_str(), text.size() + 1));
    EXPECT_EQ(Bytes(path), text + '\0');
    EXPECT_TRUE(Boxes().empty());

    ValidateRect(context->GetWindow(), nullptr);
    Loaded loaded = Open(path);
    ASSERT_NE(loaded.buffer, nullptr);
    EXPECT_EQ(loaded.length, text.size() + 1);
    // The string built from the buffer stops at the first zero and has 29 characters, although the
    // length reported above is 31.
    EXPECT_EQ(std::string(loaded.buffer.get()), "<obj_archive>\n</obj_archive>\n"); // up to the first zero
    EXPECT_TRUE(Invalidated());
}

TEST_F(SettingsFileDialogsTest, AFileWithoutAZeroByteEndsAtItsEndAndAnEmptyOneIsEmpty) {
    // The contents are 13 bytes and none. An empty file still gives a buffer, with length 0, which
    // sets it apart from a cancelled or failed load.
    for (const std::string& bytes : {std::string("<obj_archive>"), std::string()}) {
        const std::string path = dir + "/plain.thr";
        Write(path, bytes);
        Loaded loaded = Open(path);
        ASSERT_NE(loaded.buffer, nullptr);
        EXPECT_EQ(loaded.length, bytes.size());
        // Reading the buffer as a C string relies on a zero after the last byte that the file does
        // not contain and the length does not count.
        EXPECT_EQ(std::string(loaded.buffer.get()), bytes);
    }
}

TEST_F(SettingsFileDialogsTest, TheLastDirectoryIsRememberedAndOfferedToBothDialogs) {
    mkdir((dir + "/a").c_str(), 0700);
    mkdir((dir + "/b").c_str(), 0700);
    Write(dir + "/a/one.thr", "1");
    Open(dir + "/a/one.thr");
    // The stored value is the path up to its last separator, without the separator.
    EXPECT_EQ(StoredDirectory(), dir + "/a");
    // A cancelled save still records what the dialog was offered and leaves the stored directory
    // alone.
    Save("", "x");
    EXPECT_EQ(LastDialog().initialDirectory, dir + "/a");

    Save(dir + "/b/two.thr", "2");
    EXPECT_EQ(StoredDirectory(), dir + "/b");
    Open("");
    EXPECT_EQ(LastDialog().initialDirectory, dir + "/b");

    // Paths with the other separator are split alike.
    Save(dir + "/a\\three.thr", "3");
    // The value was dir/b before, so finding dir/a shows that the backslash ended the directory
    // part.
    EXPECT_EQ(StoredDirectory(), dir + "/a");
}

// The directory is the user's: kept under HKEY_CURRENT_USER (which an ordinary user's process may
// write); a value kept for the whole machine is used only while the user has none.
TEST_F(SettingsFileDialogsTest, TheDirectoryIsKeptPerUserOverTheMachinesValue) {
    const std::string key = context->GetRecentDirectoriesKey();
    mkdir((dir + "/machine").c_str(), 0700);
    mkdir((dir + "/mine").c_str(), 0700);
    HKEY machine = nullptr;
    // The machine's value is written straight through the registry calls, since the dialogs store
    // theirs for the user.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                             nullptr, &machine, nullptr),
              ERROR_SUCCESS);
    const std::string machineDirectory = dir + "/machine";
    // The size of a REG_SZ value counts its terminating NUL, hence the + 1.
    ASSERT_EQ(RegSetValueEx(machine, kValueName.c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(machineDirectory.c_str()),
                            static_cast<DWORD>(machineDirectory.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(machine);
    // Cancelled, so the machine's directory is offered without being copied to the user.
    Open("");
    EXPECT_EQ(LastDialog().initialDirectory, machineDirectory);

    Save(dir + "/mine/one.thr", "1");
    Open("");
    EXPECT_EQ(LastDialog().initialDirectory, dir + "/mine");
    HKEY user = nullptr;
    // The registry started empty, so this key can be opened only if the save created it under the
    // user's root.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &user), ERROR_SUCCESS);
    RegCloseKey(user);
    // The machine's value is left as it was.
    HKEY reopened = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &reopened), ERROR_SUCCESS);
    char buffer[256] = {};
    DWORD size = sizeof buffer;
    EXPECT_EQ(RegQueryValueEx(reopened, kValueName.c_str(), nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), &size),
              ERROR_SUCCESS);
    RegCloseKey(reopened);
    EXPECT_EQ(std::string(buffer), machineDirectory);
}

TEST_F(SettingsFileDialogsTest, AStoredValueTooLongForItsBufferCountsAsNone) {
    // Writing 1100 characters succeeds, so it is the reading that turns the value down; the dialog
    // then falls back to the current directory as if nothing were stored.
    ASSERT_TRUE(RegistryWriteString(context->GetRecentDirectoriesKey(), kValueName, std::string(1100, 'd')));
    Open("");
    EXPECT_EQ(LastDialog().initialDirectory, CurrentDirectory());
}

TEST_F(SettingsFileDialogsTest, FilesThatCannotBeReadAreReportedAndGiveNoBuffer) {
    mkdir((dir + "/folder.thr").c_str(), 0700);
    const std::string big = dir + "/big.thr";
    const int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // ftruncate makes the file one byte larger than the limit without writing its contents.
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(WinWindowContext::kMaxSettingsFileSize) + 1), 0);
    ::close(fd);
    // The three paths fail in different ways: no such file, a directory in place of a file, and a
    // file over the size limit.
    for (const std::string& path : {dir + "/gone/missing.thr", dir + "/folder.thr", big}) {
        SCOPED_TRACE(path);
        // Boxes add up over the rounds, and each round expects exactly one.
        Win32TestClearMessageBoxes();
        ValidateRect(context->GetWindow(), nullptr);
        Loaded loaded = Open(path);
        EXPECT_EQ(loaded.buffer, nullptr);
        EXPECT_EQ(loaded.length, 0u);
        EXPECT_EQ(Boxes(), (std::vector<std::string>{kLoadBox}));
        // Unlike cancelling, a failed read asks for no repaint.
        EXPECT_FALSE(Invalidated());
        // Its directory is remembered all the same.
        EXPECT_EQ(StoredDirectory(), path.substr(0, path.rfind('/')));
    }
}

TEST_F(SettingsFileDialogsTest, FilesThatCannotBeCreatedOrWrittenAreReported) {
    // The parent directory is missing, so the file cannot be created.
    Save(dir + "/gone/new.thr", "x");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{kCannotCreateBox}));
    EXPECT_EQ(LastDialog().flags & OFN_NOREADONLYRETURN, static_cast<DWORD>(OFN_NOREADONLYRETURN));

    // A file that takes only one byte before the disk is "full"; the file that was there stays
    // whole, and nothing is left beside it.
    Save(dir + "/short.thr", "old settings");
    // This also drops the box of the failed creation above, leaving only what the short write
    // reports.
    Win32TestClearMessageBoxes();
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write fails with an error instead.
    auto* previous = signal(SIGXFSZ, SIG_IGN);
    rlimit one = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    one.rlim_cur = 1;
    setrlimit(RLIMIT_FSIZE, &one);
    Save(dir + "/short.thr", "three");
    // The limit holds for the whole process, so it is lifted before the checks, whose own output
    // might go to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{kNotSavedBox}));
    EXPECT_EQ(Bytes(dir + "/short.thr"), "old settings");
    // The trailing dot in the searched name matters: short.thr itself may be there, while a name
    // such as short.thr.x would be a leftover of the failed save.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("short.thr."), std::string::npos) << entry.path();
}

} // namespace
