// The SDK layer in process: the effect record, the mapping of dispatcher opcodes onto the
// virtual operations, the guards of the record's entries and the calls to the host.
#include "Platform/VstSdk/AEffEditor.h"
#include "Platform/VstSdk/AudioEffectX.h"
#include "Platform/VstSdk/VstOpcodes.h"
#include "Tests/Process/ThreadAllocations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Holds both what the host was asked and what it will answer. Tests change product and version
// midway to get another answer from the same callback.
struct HostLog {
    std::vector<VstInt32> opcodes;
    std::vector<AEffect*> effects;
    float lastOpt = 0.0f;
    VstInt32 lastIndex = -1;
    std::string product = "Test Host";
    VstIntPtr version = kVstVersion;
};
// The host callback is a plain function pointer without a user argument, so it reaches the log
// through this global. Host dereferences it unchecked, so it must be set before a call to the
// host.
HostLog* gHost = nullptr;

// Each call is logged before it is answered, so opcodes that fall through to the default answer 0
// still show up in the log.
VstIntPtr Host(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr, void* ptr, float opt) {
    gHost->opcodes.push_back(opcode);
    gHost->effects.push_back(effect);
    gHost->lastIndex = index;
    gHost->lastOpt = opt;
    switch (opcode) {
    case audioMasterVersion:
        return gHost->version;
    case audioMasterGetProductString:
        std::strcpy(static_cast<char*>(ptr), gHost->product.c_str());
        return 1;
    case audioMasterIOChanged:
        return 1;
    default:
        return 0;
    }
}

// Records which operation each opcode reached, and throws on request.
class RecordingEffect : public AudioEffectX {
public:
    // Three programs and four parameters fix the ranges the tests probe: program 2 and parameter 3
    // are the last valid indices, 3 and 4 the first invalid ones.
    explicit RecordingEffect(audioMasterCallback host, int* destroyed = nullptr)
        : AudioEffectX(host, 3, 4), mDestroyed(destroyed) {}
    // The counter lives outside the object, so a test can still read it after effClose has deleted
    // the effect. It must outlive the effect.
    ~RecordingEffect() override {
        if (mDestroyed)
            ++*mDestroyed;
    }

    std::vector<std::string> calls;
    bool throwing = false;
    float** lastInputs = nullptr;
    float** lastOutputs = nullptr;

    // The call is stored before the throw, so a test can tell an operation that ran and threw from
    // one that was never reached.
    void note(const std::string& call) {
        calls.push_back(call);
        if (throwing)
            throw std::runtime_error("refused");
    }
    void open() override { note("open"); }
    void close() override { note("close"); }
    void suspend() override { note("suspend"); }
    void resume() override { note("resume"); }
    // The base class stores the rate first, so getSampleRate() is right after the call even when
    // note() throws. setBlockSize and setProgram keep the same order.
    void setSampleRate(float rate) override {
        AudioEffectX::setSampleRate(rate);
        note("setSampleRate " + std::to_string(static_cast<int>(rate)));
    }
    void setBlockSize(VstInt32 size) override {
        AudioEffectX::setBlockSize(size);
        note("setBlockSize " + std::to_string(size));
    }
    // Keeps the channel arrays as pointers only and leaves the samples alone, so a test can check
    // that the host's own arrays came through.
    void processReplacing(float** in, float** out, VstInt32 frames) override {
        lastInputs = in;
        lastOutputs = out;
        note("processReplacing " + std::to_string(frames));
    }
    void process(float**, float**, VstInt32 frames) override { note("process " + std::to_string(frames)); }
    void setParameter(VstInt32 index, float value) override {
        note("setParameter " + std::to_string(index) + " " + std::to_string(value));
    }
    // 0.25 differs from the 0 that the record's entry answers when it refuses a call or catches an
    // exception, so the two cannot be confused.
    float getParameter(VstInt32 index) override {
        note("getParameter " + std::to_string(index));
        return 0.25f;
    }
    void setProgram(VstInt32 program) override {
        AudioEffectX::setProgram(program);
        note("setProgram " + std::to_string(program));
    }
    void getParameterName(VstInt32 index, char* text) override {
        std::strcpy(text, "Name");
        note("getParameterName " + std::to_string(index));
    }
    // The chunk is static because the caller reads it after the return. The size 5 leaves out the
    // terminating zero.
    VstInt32 getChunk(void** data, bool isPreset) override {
        static char chunk[] = "chunk";
        *data = chunk;
        note(isPreset ? "getChunk program" : "getChunk bank");
        return 5;
    }
    VstInt32 setChunk(void*, VstInt32 size, bool isPreset) override {
        note(std::string(isPreset ? "setChunk program " : "setChunk bank ") + std::to_string(size));
        return 1;
    }
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override {
        std::strcpy(text, "Indexed");
        note("getProgramNameIndexed " + std::to_string(category) + " " + std::to_string(index));
        return true;
    }
    // Builds a string from text, so it must not be null; the table below checks that a null
    // pointer does not get this far.
    VstInt32 canDo(char* text) override {
        note(std::string("canDo ") + text);
        return std::strcmp(text, "yes") == 0 ? 1 : 0;
    }

private:
    int* mDestroyed;
};

class CountingEditor : public AEffEditor {
public:
    using AEffEditor::AEffEditor;
    int idles = 0;
    ERect rect{0, 0, 50, 80};
    bool getRect(ERect** out) override {
        *out = &rect;
        return false; // an editor that answers 0 but hands out its rectangle
    }
    void idle() override { ++idles; }
};

class VstSdkDispatcher : public ::testing::Test {
protected:
    // The log is attached only here, after mEffect has been constructed, and detached before
    // mEffect is destroyed. Constructing or destroying the effect must therefore not call the
    // host, as Host would dereference null.
    void SetUp() override { gHost = &mLog; }
    void TearDown() override { gHost = nullptr; }

    // Goes through the function pointer in the record, as a host does, so the guards around the
    // virtual operations are tested as well.
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f) {
        AEffect* e = mEffect.getAeffect();
        return e->dispatcher(e, opcode, index, value, ptr, opt);
    }

    HostLog mLog;
    RecordingEffect mEffect{Host};
};

TEST_F(VstSdkDispatcher, RecordCarriesMagicEntriesObjectAndSettings) {
    AEffect* e = mEffect.getAeffect();
    // The four characters V, s, t, P as bytes 56 73 74 50, first character highest.
    EXPECT_EQ(e->magic, 0x56737450);
    EXPECT_EQ(e->object, &mEffect);
    EXPECT_EQ(AudioEffect::FromEffect(e), &mEffect);
    EXPECT_TRUE(e->dispatcher && e->process && e->processReplacing && e->setParameter && e->getParameter);
    EXPECT_EQ(e->resvd1, 0);
    EXPECT_EQ(e->user, nullptr);
    EXPECT_EQ(e->numPrograms, 3);
    EXPECT_EQ(e->numParams, 4);
    // Capabilities are opt-in: the flags start empty and grow only through the calls below.
    EXPECT_EQ(e->flags, 0);

    mEffect.canProcessReplacing();
    mEffect.programsAreChunks();
    mEffect.canMono();
    mEffect.setNumInputs(2);
    mEffect.setNumOutputs(2);
    mEffect.setUniqueID(VstFourCC('5', '8', '4', 'e'));
    mEffect.setInitialDelay(64);
    mEffect.setNumParams(31);
    mEffect.setNumPrograms(21);
    EXPECT_EQ(e->flags, effFlagsCanReplacing | effFlagsProgramChunks | effFlagsCanMono);
    // The same packing as the magic number: '5', '8', '4', 'e' are 35 38 34 65.
    EXPECT_EQ(e->uniqueID, 0x35383465);
    EXPECT_EQ(e->initialDelay, 64);
    EXPECT_EQ(e->numParams, 31);
    EXPECT_EQ(mEffect.getNumParams(), 31);
    EXPECT_EQ(e->numPrograms, 21);
    EXPECT_EQ(e->numInputs, 2);

    // The editor is a local object, so it is detached again before it goes out of scope; the
    // effect would otherwise keep a dangling pointer.
    CountingEditor editor(&mEffect);
    mEffect.setEditor(&editor);
    EXPECT_TRUE(e->flags & effFlagsHasEditor);
    mEffect.setEditor(nullptr);
    EXPECT_FALSE(e->flags & effFlagsHasEditor);

    // A zeroed record stands for one that this layer did not make; asking for its object has to
    // give null, not a wild pointer.
    AEffect foreign{};
    EXPECT_EQ(AudioEffect::FromEffect(&foreign), nullptr);
    EXPECT_EQ(AudioEffect::FromEffect(nullptr), nullptr);
}

TEST_F(VstSdkDispatcher, OpcodesReachTheirOperations) {
    char text[256] = {};
    void* chunk = nullptr;
    // One dispatcher call with its expected effect: call is the text note() must have stored,
    // answer the dispatcher's return value. Both are needed, since many operations that are
    // reached still answer 0.
    struct Case {
        VstInt32 opcode;
        VstInt32 index;
        VstIntPtr value;
        void* ptr;
        float opt;
        const char* call; // null: reaches no operation
        VstIntPtr answer;
    };
    char yes[] = "yes", unknown[] = "sendVstMidiEvent";
    // The rows run in order on one effect and build on each other: effGetProgram answers 2 only
    // because of the row that set program 2. In effGetProgramNameIndexed the arguments change
    // places: index 1 and value 7 arrive as category 7, index 1. For the chunk opcodes, index 1
    // means the program and 0 the bank.
    const Case cases[] = {
        {effOpen, 0, 0, nullptr, 0, "open", 0},
        {effMainsChanged, 0, 1, nullptr, 0, "resume", 0},
        {effMainsChanged, 0, 0, nullptr, 0, "suspend", 0},
        {effSetSampleRate, 0, 0, nullptr, 96000.0f, "setSampleRate 96000", 0},
        {effSetBlockSize, 0, 333, nullptr, 0, "setBlockSize 333", 0},
        {effSetProgram, 0, 2, nullptr, 0, "setProgram 2", 0},
        {effGetProgram, 0, 0, nullptr, 0, nullptr, 2},
        {effSetProgram, 0, 3, nullptr, 0, nullptr, 0},
        {effSetProgram, 0, -1, nullptr, 0, nullptr, 0},
        {effGetParamName, 3, 0, text, 0, "getParameterName 3", 0},
        {effGetParamName, 3, 0, nullptr, 0, nullptr, 0},
        {effCanBeAutomated, 3, 0, nullptr, 0, nullptr, 1},
        {effCanBeAutomated, 4, 0, nullptr, 0, nullptr, 0},
        {effCanBeAutomated, -1, 0, nullptr, 0, nullptr, 0},
        {effGetProgramNameIndexed, 1, 7, text, 0, "getProgramNameIndexed 7 1", 1},
        {effGetProgramNameIndexed, 3, 0, text, 0, nullptr, 0},
        {effGetChunk, 1, 0, &chunk, 0, "getChunk program", 5},
        {effGetChunk, 0, 0, &chunk, 0, "getChunk bank", 5},
        {effGetChunk, 0, 0, nullptr, 0, nullptr, 0},
        {effSetChunk, 0, 12, text, 0, "setChunk bank 12", 1},
        {effSetChunk, 1, 12, text, 0, "setChunk program 12", 1},
        {effSetChunk, 0, 12, nullptr, 0, nullptr, 0},
        {effSetChunk, 0, -12, text, 0, nullptr, 0},
        {effCanDo, 0, 0, yes, 0, "canDo yes", 1},
        {effCanDo, 0, 0, unknown, 0, "canDo sendVstMidiEvent", 0},
        {effCanDo, 0, 0, nullptr, 0, nullptr, 0},
        {effGetVstVersion, 0, 0, nullptr, 0, nullptr, 2400},
        {effIdentify, 0, 0, nullptr, 0, nullptr, VstFourCC('N', 'v', 'E', 'f')},
        {effGetParameterProperties, 0, 0, text, 0, nullptr, 0},
        {effGetInputProperties, 0, 0, text, 0, nullptr, 0},
        {effSetSpeakerArrangement, 0, 0, text, 0, nullptr, 0},
        {effGetPlugCategory, 0, 0, nullptr, 0, nullptr, kPlugCategUnknown},
        {effGetEffectName, 0, 0, text, 0, nullptr, 0},
        {effSetTotalSampleToProcess, 0, 4096, nullptr, 0, nullptr, 4096},
        {effEditGetRect, 0, 0, &chunk, 0, nullptr, 0},
        {effEditOpen, 0, 0, text, 0, nullptr, 0},
        {effEditIdle, 0, 0, nullptr, 0, nullptr, 0},
        {effGetNumMidiOutputChannels + 1, 0, 0, text, 0, nullptr, 0},
        {-7, 0, 0, text, 0, nullptr, 0},
        {100000, 0, 0, nullptr, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        // The rows share the same assertions, so the trace is what identifies a failing one.
        SCOPED_TRACE(testing::Message() << "opcode " << c.opcode << " index " << c.index << " value " << c.value);
        // Clears only the recorded calls; program, rate and block size carry over to later rows.
        mEffect.calls.clear();
        EXPECT_EQ(dispatch(c.opcode, c.index, c.value, c.ptr, c.opt), c.answer);
        if (c.call)
            EXPECT_EQ(mEffect.calls, std::vector<std::string>{c.call});
        else
            EXPECT_TRUE(mEffect.calls.empty());
    }
    // Checks that the base class kept the values set early in the table and that no later row
    // disturbed them.
    EXPECT_EQ(mEffect.getSampleRate(), 96000.0f);
    EXPECT_EQ(mEffect.getBlockSize(), 333);
}

TEST_F(VstSdkDispatcher, CloseRunsCloseThenDeletesTheObjectEvenWhenCloseThrows) {
    for (bool throwing : {false, true}) {
        int destroyed = 0;
        // There is no delete in this test because effClose deletes the object. Both effect and e
        // dangle after the dispatcher call, and only the outside counter may be read.
        auto* effect = new RecordingEffect(Host, &destroyed);
        effect->throwing = throwing;
        AEffect* e = effect->getAeffect();
        // The answer is 1 in both rounds: an exception from close() neither stops the deletion nor
        // changes the result.
        EXPECT_EQ(e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f), 1);
        EXPECT_EQ(destroyed, 1);
    }
}

TEST_F(VstSdkDispatcher, NothingThrownEscapesIntoTheHost) {
    mEffect.throwing = true;
    AEffect* e = mEffect.getAeffect();
    // Four samples make two channels of two frames, matching the frame count passed below.
    float buffer[4] = {};
    float* channels[2] = {buffer, buffer + 2};
    EXPECT_EQ(dispatch(effOpen), 0);
    EXPECT_EQ(dispatch(effMainsChanged, 0, 1), 0);
    e->processReplacing(e, channels, channels, 2);
    e->process(e, channels, channels, 2);
    e->setParameter(e, 0, 0.5f);
    // The effect would have answered 0.25; 0 is what the entry gives when the operation throws.
    EXPECT_EQ(e->getParameter(e, 0), 0.0f);
    // Open, resume, processReplacing, process, setParameter and getParameter make six. Because
    // each is noted before it throws, the count proves that the guards caught exceptions and did
    // not just skip the calls.
    EXPECT_EQ(mEffect.calls.size(), 6u);
}

TEST_F(VstSdkDispatcher, AudioAndParameterEntriesGuardTheirArguments) {
    AEffect* e = mEffect.getAeffect();
    float left[8] = {}, right[8] = {};
    float* channels[2] = {left, right};

    // From here to the check for empty calls, each line breaks one precondition: no frames, a
    // negative count, a missing channel array, a parameter index outside 0 to 3, or NaN as a
    // value. None may reach the effect.
    e->processReplacing(e, channels, channels, 0);
    e->processReplacing(e, channels, channels, -5);
    e->processReplacing(e, nullptr, channels, 8);
    e->processReplacing(e, channels, nullptr, 8);
    e->setParameter(e, 4, 0.5f);
    e->setParameter(e, -1, 0.5f);
    e->setParameter(e, 0, std::nanf(""));
    EXPECT_EQ(e->getParameter(e, 4), 0.0f);
    EXPECT_TRUE(mEffect.calls.empty());

    // In place: the plug-in receives the host's very buffers for both.
    e->processReplacing(e, channels, channels, 8);
    EXPECT_EQ(mEffect.lastInputs, channels);
    EXPECT_EQ(mEffect.lastOutputs, channels);
    e->process(e, channels, channels, 8);
    // The value 2 arrives unclamped. The layer drops NaN and bad indices, but keeping a value
    // within 0 to 1 is left to the plug-in.
    e->setParameter(e, 3, 2.0f);
    EXPECT_EQ(e->getParameter(e, 3), 0.25f);
    EXPECT_EQ(mEffect.calls, (std::vector<std::string>{"processReplacing 8", "process 8", "setParameter 3 2.000000",
                                                       "getParameter 3"}));
}

TEST_F(VstSdkDispatcher, AudioEntriesLeaveABlockWithAMissingChannelAlone) {
    // Declaring two inputs and two outputs makes both pointers in each array below part of the
    // block, so a null in either place counts as a missing channel.
    mEffect.setNumInputs(2);
    mEffect.setNumOutputs(2);
    AEffect* e = mEffect.getAeffect();
    float left[8] = {}, right[8] = {};
    float* whole[2] = {left, right};
    float* noLeft[2] = {nullptr, right};
    float* noRight[2] = {left, nullptr};
    // Each case has exactly one null pointer, so a check that looked at only one side or only the
    // first channel would let a case through.
    const struct {
        float** in;
        float** out;
    } cases[] = {{noLeft, whole}, {noRight, whole}, {whole, noLeft}, {whole, noRight}};
    for (const auto& c : cases) {
        e->processReplacing(e, c.in, c.out, 8);
        e->process(e, c.in, c.out, 8);
    }
    EXPECT_TRUE(mEffect.calls.empty());
    // The counterpart with complete arrays: it shows that the calls above were held back because
    // of the null pointers and not for some other reason.
    e->processReplacing(e, whole, whole, 8);
    EXPECT_EQ(mEffect.calls, std::vector<std::string>{"processReplacing 8"});
}

// Copies its inputs and keeps one parameter: an audio path with nothing of its own to allocate.
class CopyEffect : public AudioEffectX {
public:
    // Runs without a host. RecordingEffect would not do for this test, since it builds strings and
    // grows a vector on each call.
    CopyEffect() : AudioEffectX(nullptr, 0, 1) {}
    void processReplacing(float** in, float** out, VstInt32 frames) override {
        for (VstInt32 c = 0; c < 2; ++c)
            std::copy(in[c], in[c] + frames, out[c]);
    }
    void setParameter(VstInt32, float value) override { mValue = value; }
    float getParameter(VstInt32) override { return mValue; }

private:
    float mValue = 0.0f;
};

TEST(VstSdkEntries, AudioAndParameterEntriesAllocateNothing) {
    CopyEffect effect;
    AEffect* e = effect.getAeffect();
    float left[64] = {}, right[64] = {};
    float* channels[2] = {left, right};
    // Taken after the effect and its buffers exist, so only the entry calls count. The EXPECT_EQ
    // in between falls inside the measured stretch too and must not allocate when it passes.
    const std::size_t before = ThreadAllocationCount();
    e->setParameter(e, 0, 0.5f);
    EXPECT_EQ(e->getParameter(e, 0), 0.5f);
    e->processReplacing(e, channels, channels, 64);
    // CopyEffect does not override process, so this covers the inherited version as well.
    e->process(e, channels, channels, 64);
    EXPECT_EQ(ThreadAllocationCount(), before);
}

TEST_F(VstSdkDispatcher, EditorOpcodesReachTheEditor) {
    CountingEditor editor(&mEffect);
    mEffect.setEditor(&editor);
    ERect* rect = nullptr;
    // The editor returned false but supplied a rectangle, and the dispatcher answers 1: the
    // pointer decides, not the return value.
    EXPECT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_EQ(rect, &editor.rect);
    EXPECT_EQ(rect->right, 80);

    // Only the address matters here, as a window handle that can be compared later.
    int window = 0;
    EXPECT_EQ(dispatch(effEditOpen, 0, 0, &window), 0); // the base editor opens nothing itself
    // The window is remembered and the editor counts as open even though the dispatcher answered
    // 0.
    EXPECT_EQ(editor.getSystemWindow(), &window);
    EXPECT_TRUE(editor.isOpen());
    dispatch(effEditIdle);
    dispatch(effEditIdle);
    EXPECT_EQ(editor.idles, 2);
    EXPECT_EQ(dispatch(effEditKeyDown, 'a'), 0);
    dispatch(effEditClose);
    EXPECT_FALSE(editor.isOpen());
    mEffect.setEditor(nullptr);

    AEffEditor plain(&mEffect);
    mEffect.setEditor(&plain);
    // Starts as a non-null address, so the null below proves that the dispatcher cleared the
    // pointer and did not merely leave it alone.
    rect = reinterpret_cast<ERect*>(&window);
    EXPECT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 0);
    EXPECT_EQ(rect, nullptr);
    mEffect.setEditor(nullptr);
}

TEST_F(VstSdkDispatcher, HostCallsCarryTheRecordAndTheirArguments) {
    char product[kVstMaxProductStrLen] = {};
    EXPECT_TRUE(mEffect.getHostProductString(product));
    EXPECT_STREQ(product, "Test Host");
    // Host copies all 100 characters and the terminator, more than the caller's buffer holds. The
    // layer has to take them in larger storage and pass on 63 characters and a terminator.
    mLog.product = std::string(100, 'p');
    EXPECT_TRUE(mEffect.getHostProductString(product));
    EXPECT_EQ(std::string(product), std::string(63, 'p'));

    EXPECT_TRUE(mEffect.ioChanged());
    mEffect.masterIdle();
    // Does two things: it sets the parameter on the effect itself, seen in calls, and reports it
    // to the host, seen as audioMasterAutomate with the index and value.
    mEffect.setParameterAutomated(2, 0.75f);
    EXPECT_EQ(mEffect.calls, std::vector<std::string>{"setParameter 2 0.750000"});
    EXPECT_EQ(mLog.opcodes, (std::vector<VstInt32>{audioMasterGetProductString, audioMasterGetProductString,
                                                   audioMasterIOChanged, audioMasterIdle, audioMasterAutomate}));
    EXPECT_EQ(mLog.lastIndex, 2);
    EXPECT_EQ(mLog.lastOpt, 0.75f);
    // Has to run before QueryHostVersion below, which logs a null effect.
    for (AEffect* effect : mLog.effects)
        EXPECT_EQ(effect, mEffect.getAeffect());

    EXPECT_EQ(mEffect.getMasterVersion(), 2400);
    mLog.version = 0;
    EXPECT_EQ(AudioEffect::QueryHostVersion(Host), 0);
    EXPECT_EQ(mLog.effects.back(), nullptr); // asked before any record exists
    EXPECT_EQ(AudioEffect::QueryHostVersion(nullptr), 0);

    // Without a callback the host calls fail quietly. The buffer still holds 63 characters from
    // above, so the empty string shows that a failed query clears it.
    RecordingEffect orphan(nullptr);
    EXPECT_FALSE(orphan.getHostProductString(product));
    EXPECT_STREQ(product, "");
    EXPECT_FALSE(orphan.ioChanged());
    EXPECT_EQ(orphan.callHost(audioMasterVersion), 0);
}

} // namespace
