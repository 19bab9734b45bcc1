// Files through the kernel layer: creation modes, whole reads and writes, sizes, directories
// refused as files, stale handles, and the current directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Platform/Win32/Win32.h"

namespace {

// gtest builds a new fixture object for each test, so each works in a directory of its own and
// names such as "a.bin" can recur without one test seeing another's files.
class KernelFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's in place, so this has to be a writable
        // array; after the call it holds the real path.
        char pattern[] = "/tmp/thrumvane-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // Passing an error_code picks the remove_all overload that reports errors there instead of
        // throwing, so a failed clean-up does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // The caller owns the returned handle and closes it. The name is simply appended to the test's
    // directory, so it may hold a slash.
    HANDLE Make(const std::string& name, DWORD access, DWORD creation) {
        return CreateFile((dir + "/" + name).c_str(), access, 0, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    std::string dir;
};

TEST_F(KernelFileTest, WrittenBytesReadBackWithTheirSize) {
    HANDLE out = Make("a.bin", GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    // The zero bytes matter: code that took the data for a C string would stop after one byte
    // instead of four.
    const char data[] = {'a', '\0', 'b', '\0'};
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(out, data, sizeof data, &written, nullptr));
    EXPECT_EQ(written, 4u);
    EXPECT_TRUE(CloseHandle(out));

    HANDLE in = Make("a.bin", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    // Starts non-zero so that the check below proves the high half was written.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(in, &high), 4u);
    EXPECT_EQ(high, 0u);
    char back[8] = {};
    DWORD read = 0;
    // Eight bytes are asked for and four exist: a short read succeeds and only the count tells.
    EXPECT_TRUE(ReadFile(in, back, sizeof back, &read, nullptr)); // stops at the end
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(std::string(back, 4), std::string(data, 4));
    CloseHandle(in);

    // Created anew: the old content goes.
    out = Make("a.bin", GENERIC_WRITE, CREATE_ALWAYS);
    CloseHandle(out);
    in = Make("a.bin", GENERIC_READ, OPEN_EXISTING);
    EXPECT_EQ(GetFileSize(in, nullptr), 0u);
    CloseHandle(in);
}

TEST_F(KernelFileTest, MissingFilesDirectoriesAndStaleHandlesFail) {
    EXPECT_EQ(Make("none.bin", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Make("no/such.bin", GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFile(dir.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    HANDLE file = Make("b.bin", GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The first handle is still open, yet the error must name the existing file.
    EXPECT_EQ(Make("b.bin", GENERIC_WRITE, CREATE_NEW), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    CloseHandle(file);
    // Starts at 5 so that the failed read has to set the count to zero.
    DWORD n = 5;
    char byte = 0;
    EXPECT_FALSE(ReadFile(file, &byte, 1, &n, nullptr));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetFileSize(file, nullptr), INVALID_FILE_SIZE);
    // INVALID_FILE_SIZE could also be the low half of a real size, so the last error is what marks
    // a failure.
    EXPECT_NE(GetLastError(), ERROR_SUCCESS);
}

TEST_F(KernelFileTest, FilesAreFlushedMovedOverOthersOnlyWhenAskedAndDeleted) {
    auto write = [&](const std::string& name, const std::string& text) {
        HANDLE out = Make(name, GENERIC_WRITE, CREATE_ALWAYS);
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(out, text.data(), DWORD(text.size()), &written, nullptr));
        EXPECT_TRUE(FlushFileBuffers(out));
        CloseHandle(out);
    };
    auto size = [&](const std::string& name) {
        HANDLE in = Make(name, GENERIC_READ, OPEN_EXISTING);
        // A missing file yields INVALID_FILE_SIZE, which is how the test sees that "new" has gone
        // after the move.
        const DWORD bytes = in == INVALID_HANDLE_VALUE ? INVALID_FILE_SIZE : GetFileSize(in, nullptr);
        CloseHandle(in);
        return bytes;
    };
    write("old", "old");
    write("new", "newer");
    const std::string from = dir + "/new", to = dir + "/old";
    EXPECT_FALSE(MoveFileEx(from.c_str(), to.c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The refused move leaves the target's three bytes alone; the allowed one below brings in the
    // five of "newer".
    EXPECT_EQ(size("old"), 3u);
    EXPECT_TRUE(MoveFileEx(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(size("old"), 5u);
    EXPECT_EQ(size("new"), INVALID_FILE_SIZE);
    EXPECT_TRUE(DeleteFile(to.c_str()));
    EXPECT_FALSE(DeleteFile(to.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(FlushFileBuffers(INVALID_HANDLE_VALUE));
}

TEST_F(KernelFileTest, TheCurrentDirectoryFitsItsBufferOrTellsTheSizeNeeded) {
    char path[4096] = {};
    ASSERT_NE(getcwd(path, sizeof path), nullptr);
    const std::string cwd = path;
    char buffer[4096] = {};
    EXPECT_EQ(GetCurrentDirectory(sizeof buffer, buffer), cwd.size());
    EXPECT_EQ(buffer, cwd);
    char small[2] = {};
    // On success the result leaves out the terminator, but the size needed includes it: a
    // directory of 10 characters gives 10 above and 11 here.
    EXPECT_EQ(GetCurrentDirectory(sizeof small, small), cwd.size() + 1);
}

} // namespace
