/*
 * Checks the tick counter, mutexes, module lookup and message boxes of the kernel layer through
 * the calls a program would make. The counter and the message boxes are shared by the whole
 * process and steered through the Win32Test functions, so a test that changes them releases or
 * resets them before it ends. Where a mutex needs a second thread, that thread is joined at once,
 * which fixes the order of the steps. The module tests go from an address to its module and file
 * name, and from a library to a function and back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "Platform/Win32/Testing.h"
#include "Platform/Win32/Win32.h"

namespace {

// The module test needs only the address of this function, as one known to lie in the test program
// itself; the return value plays no part.
extern "C" __attribute__((visibility("default"))) int ThrumvaneKernelTestProbe() { return 42; }

TEST(KernelTickTest, FrozenCounterIsSetAndAdvancedByTests) {
    Win32TestSetTickCount(1000);
    EXPECT_EQ(GetTickCount(), 1000u);
    Win32TestAdvanceTickCount(17);
    EXPECT_EQ(GetTickCount(), 1017u);
    // 0xFFFFFFF0 + 0x20 is 0x100000010, of which 32 bits keep 0x10.
    Win32TestSetTickCount(0xFFFFFFF0u);
    Win32TestAdvanceTickCount(0x20);
    EXPECT_EQ(GetTickCount(), 0x10u); // wraps as the real counter does
    Win32TestReleaseTickCount();
    const DWORD before = GetTickCount();
    Sleep(20);
    // The unsigned difference stays right even if the counter wraps between the two readings.
    EXPECT_GE(GetTickCount() - before, 20u);
}

TEST(KernelMutexTest, OwnerMayWaitAgainAndMustReleaseAsOften) {
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0);
    // The owner gets through at once even with no time to wait, but each wait counts: two waits
    // take two releases, and the third release fails.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    EXPECT_TRUE(CloseHandle(mutex));
}

TEST(KernelMutexTest, InitialOwnerHoldsItAgainstOtherThreads) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
    DWORD other = 0;
    // The join comes before the check, so the thread's write to the captured variable is finished
    // when it is read.
    std::thread([&] { other = WaitForSingleObject(mutex, 0); }).join();
    EXPECT_EQ(other, WAIT_TIMEOUT);
    std::thread([&] { other = WaitForSingleObject(mutex, 30); }).join();
    EXPECT_EQ(other, WAIT_TIMEOUT);
    std::thread([&] { other = ReleaseMutex(mutex); }).join();
    EXPECT_EQ(other, static_cast<DWORD>(FALSE)); // only the owner releases
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
}

TEST(KernelMutexTest, MutexLeftByAnEndedThreadIsAbandonedOnce) {
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    std::thread([&] { WaitForSingleObject(mutex, INFINITE); }).join();
    // The wait that reports the abandonment also takes ownership, so it needs its release like any
    // other. The next wait is then an ordinary one.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_ABANDONED);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
}

TEST(KernelMutexTest, ClosedOrForeignHandlesFailWithoutHarm) {
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    EXPECT_TRUE(CloseHandle(mutex));
    EXPECT_FALSE(CloseHandle(mutex));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    int notAHandle = 0;
    // A valid, non-null address that was never handed out as a handle has to be refused too.
    EXPECT_EQ(WaitForSingleObject(&notAHandle, 0), WAIT_FAILED);
    EXPECT_FALSE(ReleaseMutex(nullptr));
}

TEST(KernelModuleTest, ModuleOfAnAddressNamesItsFileAndFindsItsFunctions) {
    HMODULE module = nullptr;
    // With the FROM_ADDRESS flag the name parameter carries an address, hence the cast.
    // UNCHANGED_REFCOUNT takes no reference, so no FreeLibrary is due.
    ASSERT_TRUE(
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&ThrumvaneKernelTestProbe), &module));
    EXPECT_EQ(module, GetModuleHandleA(nullptr));
    char name[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(module, name, MAX_PATH);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::strlen(name), length);
    EXPECT_NE(std::string(name).find("Platform_Win32_KernelTest"), std::string::npos);
    char small[4] = {};
    // A name that does not fit is cut, not refused: the result is the buffer size, with three
    // characters and the terminator stored.
    EXPECT_EQ(GetModuleFileNameA(module, small, sizeof small), 4u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(small[3], '\0');
}

TEST(KernelModuleTest, LoadedLibraryGivesItsFunctionsByName) {
    HMODULE libm = LoadLibraryA("libm.so.6");
    ASSERT_NE(libm, nullptr);
    auto cosine = reinterpret_cast<double (*)(double)>(reinterpret_cast<void (*)()>(GetProcAddress(libm, "cos")));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(GetProcAddress(libm, "no_such_function_here"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    char name[MAX_PATH] = {};
    EXPECT_GT(GetModuleFileNameA(libm, name, MAX_PATH), 0u);
    EXPECT_NE(std::string(name).find("libm"), std::string::npos);
    HMODULE owner = nullptr;
    ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                   reinterpret_cast<LPCSTR>(reinterpret_cast<void*>(cosine)), &owner));
    EXPECT_EQ(owner, libm);
    EXPECT_TRUE(FreeLibrary(libm));
    EXPECT_EQ(LoadLibraryA("/no/such/library.so"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(KernelMessageBoxTest, BoxesAreRecordedAndAnswered) {
    Win32TestSetMessageBoxEcho(false);
    Win32TestClearMessageBoxes();
    EXPECT_EQ(MessageBoxA(nullptr, "Text", "Title", MB_OK | MB_ICONERROR), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "Sure?", nullptr, MB_YESNO), IDYES);
    Win32TestSetMessageBoxAnswer(IDNO);
    // The answer set beforehand replaces the IDYES that the same kind of box gave above.
    EXPECT_EQ(MessageBoxA(nullptr, "Sure?", "Q", MB_YESNO), IDNO);
    Win32TestSetMessageBoxAnswer(0);
    const auto boxes = Win32TestMessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "Text");
    EXPECT_EQ(boxes[0].caption, "Title");
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONERROR);
    // The second box was given a null caption, which is recorded as "Error".
    EXPECT_EQ(boxes[1].caption, "Error");
    Win32TestClearMessageBoxes();
    EXPECT_TRUE(Win32TestMessageBoxes().empty());
    Win32TestSetMessageBoxEcho(true);
}

} // namespace
