#include "Platform/Win32/Linux/UserModal.h"

#include <poll.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <algorithm>
#include <memory>

#include "Platform/Win32/Linux/UserProcess.h"
#include "Platform/Win32/Linux/UserWindows.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define USER_ASAN_STACKS 1
#endif
#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#define USER_TSAN_STACKS 1
#endif

namespace {

constexpr std::size_t kStackSize = 8u << 20; // reserved; only the pages used are ever backed
constexpr std::size_t kGuardSize = 64u << 10;

struct Pass {
    Pass() = default;
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    ~Pass() {
#if defined(USER_TSAN_STACKS)
        if (fiber)
            __tsan_destroy_fiber(fiber);
#endif
        if (memory != MAP_FAILED)
            munmap(memory, kStackSize);
    }

    void* memory = MAP_FAILED;
    ucontext_t context{};
    ucontext_t* resumer = nullptr;
    void (*body)() = nullptr;
    bool finished = false;
    bool cut = false;
    // The program the pass waits for, when it waits.
    HWND owner = nullptr;
    UserChildProgram child;
    bool ended = false;
    bool succeeded = false;
#if defined(USER_ASAN_STACKS)
    const void* resumerBottom = nullptr;
    std::size_t resumerSize = 0;
#endif
#if defined(USER_TSAN_STACKS)
    void* fiber = nullptr;
    void* resumerFiber = nullptr;
#endif
};

struct ModalState {
    std::vector<std::unique_ptr<Pass>> waiting;
    std::unique_ptr<Pass> spare;
    Pass* current = nullptr;
    std::vector<HWND> owners; // windows whose programs run
};

ModalState& State() {
    static ModalState state;
    return state;
}

void Trampoline();

// Control to the pass until it ends or waits.
void Resume(Pass& pass) {
    ModalState& s = State();
    ucontext_t here;
    Pass* outer = s.current;
    pass.resumer = &here;
    s.current = &pass;
#if defined(USER_ASAN_STACKS)
    void* fake = nullptr;
    __sanitizer_start_switch_fiber(&fake, static_cast<char*>(pass.memory) + kGuardSize, kStackSize - kGuardSize);
#endif
#if defined(USER_TSAN_STACKS)
    pass.resumerFiber = __tsan_get_current_fiber();
    __tsan_switch_to_fiber(pass.fiber, 0);
#endif
    swapcontext(&here, &pass.context);
#if defined(USER_ASAN_STACKS)
    __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#endif
    s.current = outer;
}

// Control back to whoever resumed the pass.
void Leave(Pass& pass, bool forGood) {
#if defined(USER_ASAN_STACKS)
    void* fake = nullptr;
    __sanitizer_start_switch_fiber(forGood ? nullptr : &fake, pass.resumerBottom, pass.resumerSize);
#endif
#if defined(USER_TSAN_STACKS)
    __tsan_switch_to_fiber(pass.resumerFiber, 0);
#endif
    if (forGood) {
        setcontext(pass.resumer);
        return;
    }
    swapcontext(&pass.context, pass.resumer);
#if defined(USER_ASAN_STACKS)
    __sanitizer_finish_switch_fiber(fake, &pass.resumerBottom, &pass.resumerSize);
#endif
}

void Trampoline() {
    Pass& pass = *State().current;
#if defined(USER_ASAN_STACKS)
    __sanitizer_finish_switch_fiber(nullptr, &pass.resumerBottom, &pass.resumerSize);
#endif
    try {
        pass.body();
    } catch (...) {
        // Window procedures catch what they throw; nothing may leave the pass's stack.
    }
    pass.finished = true;
    Leave(pass, true);
}

std::unique_ptr<Pass> MakePass() {
    auto pass = std::make_unique<Pass>();
    pass->memory = mmap(nullptr, kStackSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (pass->memory == MAP_FAILED)
        return nullptr;
    mprotect(pass->memory, kGuardSize, PROT_NONE); // an overrun faults instead of writing elsewhere
#if defined(USER_TSAN_STACKS)
    pass->fiber = __tsan_create_fiber(0);
#endif
    return pass;
}

bool Start(Pass& pass, void (*body)()) {
    pass.finished = pass.cut = pass.ended = pass.succeeded = false;
    pass.owner = nullptr;
    pass.body = body;
    if (getcontext(&pass.context) != 0)
        return false;
    pass.context.uc_stack.ss_sp = static_cast<char*>(pass.memory) + kGuardSize;
    pass.context.uc_stack.ss_size = kStackSize - kGuardSize;
    pass.context.uc_link = nullptr;
    makecontext(&pass.context, Trampoline, 0);
    return true;
}

// A pass that has run: kept for the next one, or left waiting.
void Settle(std::unique_ptr<Pass> pass) {
    ModalState& s = State();
    if (!pass->finished)
        s.waiting.push_back(std::move(pass));
    else if (!s.spare)
        s.spare = std::move(pass);
}

bool Owns(HWND owner, HWND window) {
    for (UserWindow* w = UserFind(window); w; w = w->foreignParent ? nullptr : UserFind(w->parent))
        if (w->handle == owner)
            return true;
    return false;
}

void RemoveOwner(HWND owner) {
    auto& owners = State().owners;
    auto it = std::find(owners.begin(), owners.end(), owner);
    if (it != owners.end())
        owners.erase(it);
}

// The dialog's own message loop, for a wait outside a pass.
UserModalResult WaitHere(HWND owner, UserChildProgram& child) {
    UserModalResult result;
    result.started = true;
    State().owners.push_back(owner);
    bool succeeded = false;
    while (!UserCollectProgram(child, false, succeeded)) {
        pollfd p{child.output, POLLIN, 0};
        poll(&p, child.output >= 0 ? 1 : 0, 10);
        Win32PumpWindowMessages();
    }
    RemoveOwner(owner);
    result.succeeded = succeeded;
    result.firstLine = UserFirstLine(child.text);
    return result;
}

} // namespace

void UserRunPass(void (*body)()) {
    ModalState& s = State();
    if (s.current) {
        body(); // a pump inside a pass belongs to that pass
        return;
    }
    std::unique_ptr<Pass> pass = std::move(s.spare);
    if (!pass)
        pass = MakePass();
    if (!pass || !Start(*pass, body)) {
        body();
        return;
    }
    Resume(*pass);
    Settle(std::move(pass));
}

void UserResumeEndedPasses() {
    ModalState& s = State();
    if (s.current)
        return;
    for (std::size_t i = 0; i < s.waiting.size();) {
        Pass& pass = *s.waiting[i];
        if (!UserCollectProgram(pass.child, false, pass.succeeded)) {
            ++i;
            continue;
        }
        pass.ended = true;
        std::unique_ptr<Pass> ready = std::move(s.waiting[i]);
        s.waiting.erase(s.waiting.begin() + static_cast<std::ptrdiff_t>(i));
        Resume(*ready);
        Settle(std::move(ready));
        i = 0; // the pass may have changed the list
    }
}

bool UserPassCut() {
    Pass* current = State().current;
    return current && current->cut;
}

UserModalResult UserRunModalProgram(HWND owner, const std::string& program, const std::vector<std::string>& args) {
    UserModalResult result;
    ModalState& s = State();
    Pass* pass = s.current;
    UserChildProgram child;
    // A pass that is closing opens nothing more: as if cancelled at once.
    if (pass && pass->cut) {
        result.started = true;
        return result;
    }
    if (!UserStartProgram(program, args, child))
        return result;
    if (!pass)
        return WaitHere(owner, child);
    pass->owner = owner;
    pass->child = child;
    s.owners.push_back(owner);
    Leave(*pass, false); // back here once the program has ended or its owner goes
    RemoveOwner(owner);
    pass->owner = nullptr;
    result.started = true;
    result.succeeded = pass->ended && pass->succeeded;
    result.firstLine = pass->ended && !pass->cut ? UserFirstLine(pass->child.text) : std::string();
    return result;
}

void UserEndModalPrograms(HWND window) {
    ModalState& s = State();
    for (std::size_t i = 0; i < s.waiting.size();) {
        Pass& pass = *s.waiting[i];
        if (!Owns(window, pass.owner) && UserFind(pass.owner)) {
            ++i;
            continue;
        }
        UserStopProgram(pass.child);
        pass.cut = true;
        std::unique_ptr<Pass> ending = std::move(s.waiting[i]);
        s.waiting.erase(s.waiting.begin() + static_cast<std::ptrdiff_t>(i));
        Resume(*ending);
        Settle(std::move(ending));
        i = 0;
    }
}

bool UserIsInputDisabled(HWND window) {
    for (HWND owner : State().owners)
        if (Owns(owner, window))
            return true;
    return false;
}
