// The VST plug-in object in this process: what the module entry creates or refuses, the rules
// by which sample rates and block sizes reach the core, latency towards the host, the host's
// name, and a chunk that cannot be made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Kavrel/Source/Kavrel.h"
#include "Platform/VstSdk/VstOpcodes.h"
#include "Platform/Win32/Testing.h"
#include "VSTFramework/Source/MetaClassHolder.h"
#include "VstSupport/Source/Win/QRBVstKavrelMetaClass.h"
#include "VstSupport/Source/Win/VSTPlugin.h"
#include "VstSupport/Source/Win/VstParameterFilter.h"

namespace {

// The product, recording what reaches its core.
class RecordingKavrel : public Kavrel {
public:
    using Kavrel::Kavrel;
    // The call is noted before it is passed on, so the list shows what was asked of the core while
    // GetSampleRate still answers from the real one. Calls made inside the base constructor would
    // not land here, because virtual calls do not reach a derived class that early; every entry
    // therefore stems from a call on the finished core.
    void SetSampleRate(float rate) override {
        rates.push_back(rate);
        Kavrel::SetSampleRate(rate);
    }
    void SetBlockSize(int frames) override {
        sizes.push_back(frames);
        Kavrel::SetBlockSize(frames);
    }
    int GetChunk(void** data, bool isProgram) override {
        // Throws before the base class sees the pointer, so whatever the caller finds in *data
        // after a failure was not put there by the core.
        if (failChunk)
            throw std::runtime_error("chunk");
        return Kavrel::GetChunk(data, isProgram);
    }
    std::vector<float> rates;
    std::vector<int> sizes;
    bool failChunk = false;
};

// Supplies the recording core in place of the plain one. Core() below relies on this: its cast is
// valid because a core created here is either null or a RecordingKavrel.
class TestMetaClass : public QRBVstKavrelMetaClass {
public:
    PluginCore* CreatePluginCore(PluginPlatform* platform, const ChannelConfiguration& configuration) override {
        if (sRefuse)
            return nullptr;
        return new RecordingKavrel(platform, configuration);
    }
    // Static because the tests hold no pointer to the instance that CreatePluginMetaClass makes.
    // It outlives a test, so the fixture resets it.
    static inline bool sRefuse = false;
};

} // namespace

// Sits between the two unnamed namespaces because it needs external linkage to be called from
// other translation units.
QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass(); }

namespace {

// The host's side of the conversation. The callback is a plain function pointer without a context
// argument, so its answers and its counter have to be static.
struct Host {
    static VstIntPtr Callback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
        switch (opcode) {
        case audioMasterVersion:
            return version;
        case audioMasterIOChanged:
            ++ioChanged;
            return 1;
        case audioMasterGetProductString:
            // An empty product means the host declines: it returns 0 and leaves the buffer
            // untouched.
            if (product.empty())
                return 0;
            // std::string::copy writes no terminator, so the next line adds it. At most 63
            // characters and the terminator are written, 64 bytes in all; "Some Host 2" puts the
            // terminator at index 11.
            product.copy(static_cast<char*>(ptr), 63);
            static_cast<char*>(ptr)[std::min<std::size_t>(product.size(), 63)] = 0;
            return 1;
        default:
            return 0;
        }
    }
    static inline VstIntPtr version = 2400;
    static inline int ioChanged = 0;
    static inline std::string product = "Some Host 2";
};

class VstPluginObject : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestingUserUseHeadless(); }
    // The settings are static and keep what the previous test left, while a new fixture is built
    // for each test, so the defaults are restored here.
    VstPluginObject() {
        Host::version = 2400;
        Host::ioChanged = 0;
        Host::product = "Some Host 2";
        TestMetaClass::sRefuse = false;
    }
    ~VstPluginObject() override {
        // Plug-ins are closed the way a host does it, through effClose. A test must not close one
        // from Make() itself, or it would be closed a second time here.
        for (VSTPlugin* plugin : plugins)
            plugin->getAeffect()->dispatcher(plugin->getAeffect(), effClose, 0, 0, nullptr, 0.0f);
    }
    VSTPlugin* Make() {
        VSTPlugin* plugin = VSTPlugin::Create(Host::Callback);
        // Only successful creations are kept, since the destructor dereferences each entry.
        if (plugin)
            plugins.push_back(plugin);
        return plugin;
    }
    // The cast is unchecked, and the plug-in must not be null.
    static RecordingKavrel& Core(VSTPlugin* plugin) { return *static_cast<RecordingKavrel*>(plugin->GetCore()); }
    // Passes index 0 and a null pointer, so opcodes that read or fill a buffer have to go to the
    // dispatcher directly.
    static VstIntPtr Dispatch(VSTPlugin* plugin, VstInt32 opcode, VstIntPtr value = 0, float opt = 0.0f) {
        return plugin->getAeffect()->dispatcher(plugin->getAeffect(), opcode, 0, value, nullptr, opt);
    }

    std::vector<VSTPlugin*> plugins;
};

TEST_F(VstPluginObject, EntryRefusesHostsWithoutVersionAndProductsWithoutCore) {
    Host::version = 0;
    EXPECT_EQ(Make(), nullptr);
    // A count of zero shows that the refused creation kept no hold on the meta class. This needs
    // every plug-in of earlier tests to be closed by now, which the fixture's destructor sees to.
    EXPECT_EQ(GetMetaClassUseCount(), 0);
    // The version is put back first, so that the next refusal can only come from the missing core.
    Host::version = 2400;
    TestMetaClass::sRefuse = true;
    EXPECT_EQ(Make(), nullptr);
    EXPECT_EQ(GetMetaClassUseCount(), 0);
    TestMetaClass::sRefuse = false;
    VSTPlugin* plugin = Make();
    ASSERT_NE(plugin, nullptr);
    EXPECT_GT(GetMetaClassUseCount(), 0);
    EXPECT_EQ(plugin->getNumPrograms(), 21);
    EXPECT_EQ(plugin->getAeffect()->uniqueID, '584e');
}

TEST_F(VstPluginObject, NewCoreGetsTheInitialRateAndSizeOnce) {
    VSTPlugin* plugin = Make();
    ASSERT_NE(plugin, nullptr);
    // Comparing the whole list checks the number of calls as well as the value: a second call with
    // the same rate would fail.
    EXPECT_EQ(Core(plugin).rates, std::vector<float>{44100.0f});
    EXPECT_EQ(Core(plugin).sizes, std::vector<int>{2048});
}

TEST_F(VstPluginObject, SampleRateAndBlockSizeRules) {
    VSTPlugin* plugin = Make();
    RecordingKavrel& core = Core(plugin);
    Dispatch(plugin, effSetSampleRate, 0, 44100.0f); // already there
    Dispatch(plugin, effSetSampleRate, 0, 48000.0f);
    Dispatch(plugin, effSetSampleRate, 0, 48000.0f);
    Dispatch(plugin, effSetSampleRate, 0, 0.0f); // no rate of any use
    EXPECT_EQ(core.rates, (std::vector<float>{44100.0f, 48000.0f}));
    EXPECT_EQ(core.GetSampleRate(), 48000.0f);

    // The rows depend on their order, as each starts from the size the last one left. -512 counts
    // as 512 and reaches the core, so 512 then changes nothing; 0 stands for 1024, so a following
    // 1024 is no change; after 2048, -2048 is the same size again.
    const struct {
        VstIntPtr given;
        int reaches; // 0: nothing reaches the core
    } sizes[] = {{-512, 512}, {512, 0}, {0, 1024}, {1024, 0}, {2048, 2048}, {-2048, 0}};
    std::vector<int> expected{2048};
    for (const auto& c : sizes) {
        Dispatch(plugin, effSetBlockSize, c.given);
        if (c.reaches)
            expected.push_back(c.reaches);
        EXPECT_EQ(core.sizes, expected) << c.given;
    }
}

TEST_F(VstPluginObject, BlockSizeFarAboveTheMaximumStillProcessesWhole) {
    VSTPlugin* normal = Make();
    VSTPlugin* huge = Make();
    RecordingKavrel& core = Core(huge);
    // Narrowing to 32 bits before limiting would go wrong here: (1 << 32) + 5 would become 5 and
    // -(1 << 40) would become 0. The limit has to be applied at the full width of VstIntPtr.
    for (VstIntPtr given :
         {VstIntPtr(1) << 31, (VstIntPtr(1) << 32) + 5, VstIntPtr(INT32_MAX), -(VstIntPtr(1) << 40)}) {
        Dispatch(huge, effSetBlockSize, given);
        EXPECT_EQ(core.sizes.back(), VSTPlugin::kMaxBlockSize) << given;
        EXPECT_EQ(core.GetBlockSize(), VSTPlugin::kMaxBlockSize) << given;
        // Without this step sizes.back() would still hold the maximum from the round before, and a
        // value that was dropped would pass.
        Dispatch(huge, effSetBlockSize, 2048);
    }
    Dispatch(huge, effSetBlockSize, VstIntPtr(1) << 31);
    Dispatch(normal, effSetBlockSize, 4096);

    // An accumulating block of 4096 frames: the same output from both.
    constexpr int kFrames = 4096;
    std::vector<float> inLeft(kFrames), inRight(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        inLeft[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.01f * float(i));
        inRight[static_cast<std::size_t>(i)] = 0.25f * std::cos(0.013f * float(i));
    }
    std::vector<std::vector<float>> results;
    for (VSTPlugin* plugin : {normal, huge}) {
        // process adds to what the buffers hold, so both plug-ins must start from the same
        // non-zero contents.
        std::vector<float> outLeft(kFrames, 0.125f), outRight(kFrames, -0.125f);
        float* in[2] = {inLeft.data(), inRight.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        plugin->getAeffect()->process(plugin->getAeffect(), in, out, kFrames);
        // The right channel is appended to the left, so one comparison covers all 8192 samples. It
        // is exact, without tolerance.
        outLeft.insert(outLeft.end(), outRight.begin(), outRight.end());
        results.push_back(outLeft);
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST_F(VstPluginObject, LatencyIsStoredAndTheHostToldOnlyWhenAsked) {
    VSTPlugin* plugin = Make();
    PluginPlatform& platform = *plugin;
    // Cleared after creation, so that only notifications caused by the calls below are counted.
    Host::ioChanged = 0;
    platform.SetLatency(100);
    EXPECT_EQ(plugin->getAeffect()->initialDelay, 100);
    EXPECT_EQ(Host::ioChanged, 0);
    platform.SetLatencyAndNotifyHost(250);
    EXPECT_EQ(plugin->getAeffect()->initialDelay, 250);
    EXPECT_EQ(Host::ioChanged, 1);
}

TEST_F(VstPluginObject, HostNameIsTheHostsProductString) {
    EXPECT_EQ(Make()->GetHostName(), "Some Host 2");
    // A second plug-in is made after the change, so the result does not depend on when the name is
    // fetched.
    Host::product.clear();
    EXPECT_EQ(Make()->GetHostName(), "");
}

TEST_F(VstPluginObject, FailingChunkAnswersNothing) {
    VSTPlugin* plugin = Make();
    Core(plugin).failChunk = true;
    // A non-null marker: finding null afterwards proves that the failing call wrote it. The
    // exception must also end inside the dispatcher, which answers 0.
    void* data = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(plugin->getAeffect()->dispatcher(plugin->getAeffect(), effGetChunk, 0, 0, &data, 0.0f), 0);
    EXPECT_EQ(data, nullptr);
    // The same plug-in is asked again, to show that one failure does not spoil later chunks.
    Core(plugin).failChunk = false;
    EXPECT_GT(plugin->getAeffect()->dispatcher(plugin->getAeffect(), effGetChunk, 0, 0, &data, 0.0f), 0);
    EXPECT_NE(data, nullptr);
}

TEST_F(VstPluginObject, ParameterIndicesMapToTheirRecords) {
    VSTPlugin* plugin = Make();
    MetaClassHolder meta;
    EXPECT_EQ(meta->GetNumParameters(), 31);
    EXPECT_EQ(meta->GetParameterByIndex(11)->mId, std::uint32_t('inGn'));
    EXPECT_EQ(meta->GetParameterByIndex(30)->mId, std::uint32_t('rez4'));
    // With 31 records the valid indices are 0 to 30, so 31 is the first one past the end.
    EXPECT_EQ(meta->GetParameterByIndex(31), nullptr);
    EXPECT_FALSE(meta->HasSideChainInput());
    EXPECT_TRUE(meta->ProgramsKeepSettings());
    EXPECT_EQ(meta->GetParameterById('limT'), nullptr);
    EXPECT_EQ(meta->GetParameterById('look'), nullptr);
    // The editor's changes reach the host as the core's value, normalized.
    plugin->getAeffect()->setParameter(plugin->getAeffect(), 11, 0.75f);
    // Index 11 is 'inGn'. The value has passed through the core's own range and back, so the
    // comparison allows for float rounding.
    EXPECT_FLOAT_EQ(plugin->getParameter(11), 0.75f);
}

// The hand-kept list against the product's table: every listed id names a record, and the host
// sees the listed automatable records in the table's order.
TEST_F(VstPluginObject, PublishedIdsNameProductRecordsInTheTablesOrder) {
    // The product's own meta class, every record admitted.
    struct : QRBKavrelMetaClass {
        bool ProgramsKeepSettings() override { return false; }
    } product;
    for (std::uint32_t id : kVstParameterIds)
        EXPECT_NE(product.GetParameterById(id), nullptr) << std::hex << id;
    // Position is the index a host uses: 'inGn' stands at 11 and 'rez4' at 30, as the previous
    // test expects. The order is the table's and not numeric, with 'inz5' ahead of 'inz1'.
    const std::vector<std::uint32_t> expected = {'krms', 'kfF1', 'kfg1', 'kfS1', 'kfF2', 'kfg2', 'kfS2', 'kfF3',
                                                 'kfg3', 'kfS3', 'kgan', 'inGn', 'outG', 'inz5', 'inz1', 'inz2',
                                                 'inz3', 'inz4', 'rat1', 'rat2', 'rat3', 'rat4', 'mxOu', 'atz1',
                                                 'atz2', 'atz3', 'atz4', 'rez1', 'rez2', 'rez3', 'rez4'};
    std::vector<std::uint32_t> fromTable;
    for (int i = 0; i < product.GetNumParameters(); ++i)
        if (VstParameterFilter(*product.GetParameterByIndex(i)))
            fromTable.push_back(product.GetParameterByIndex(i)->mId);
    EXPECT_EQ(fromTable, expected);
    MetaClassHolder meta;
    std::vector<std::uint32_t> published;
    for (int i = 0; i < meta->GetNumParameters(); ++i)
        published.push_back(meta->GetParameterByIndex(i)->mId);
    EXPECT_EQ(published, expected);
}

TEST_F(VstPluginObject, NamesFillTheHostsBufferAndNeverPassIt) {
    VSTPlugin* plugin = Make();
    constexpr std::size_t kName = VSTPlugin::kMaxProgramName;
    constexpr std::size_t kGuard = 8;
    // Both ways of reading a name must keep the same limit. The indexed one asks for the current
    // program, the one SetProgramName renames.
    const std::function<void(char*)> reads[] = {
        [&](char* text) { plugin->getProgramName(text); },
        [&](char* text) { plugin->getProgramNameIndexed(0, plugin->getProgram(), text); },
    };
    // Has to be at least kMaxProgramName characters long, or nothing would be cut.
    const std::string longName(30, 'n');
    for (const auto& read : reads) {
        // Set anew in each round, because the previous one ends with "Short".
        Core(plugin).SetProgramName(longName.c_str());
        // A buffer of just the name's length (a write past it is out of bounds): the cut name
        // and its terminator fill it ...
        const auto exact = std::make_unique<char[]>(kName);
        read(exact.get());
        EXPECT_EQ(std::string(exact.get(), kName), longName.substr(0, kName - 1) + '\0');
        // ... and one with a guard area behind it that stays as it was.
        std::vector<char> guarded(kName + kGuard, '#');
        read(guarded.data());
        EXPECT_EQ(std::string(guarded.data()), longName.substr(0, kName - 1));
        EXPECT_EQ(std::string(guarded.data() + kName, kGuard), std::string(kGuard, '#'));
        // A shorter name ends inside the buffer.
        Core(plugin).SetProgramName("Short");
        // The buffer still holds the long name, so this passes only if a terminator is written
        // right after the short one.
        read(guarded.data());
        EXPECT_STREQ(guarded.data(), "Short");
        EXPECT_EQ(std::string(guarded.data() + kName, kGuard), std::string(kGuard, '#'));
    }
}

TEST_F(VstPluginObject, ProgramNameFromTheHostIsReadOnlyToTheNamesLength) {
    VSTPlugin* plugin = Make();
    // The host's buffer holds a full-length name and no terminator; the name keeps what a
    // host reads back with its terminator.
    const auto name = std::make_unique<char[]>(VSTPlugin::kMaxProgramName);
    std::memset(name.get(), 'p', VSTPlugin::kMaxProgramName);
    plugin->getAeffect()->dispatcher(plugin->getAeffect(), effSetProgramName, 0, 0, name.get(), 0.0f);
    EXPECT_EQ(Core(plugin).GetCurrentProgramName(), std::string(VSTPlugin::kMaxProgramName - 1, 'p'));
}

TEST_F(VstPluginObject, CanDoAnswersOnlyWholeChannelQuestions) {
    VSTPlugin* plugin = Make();
    // 1 means yes, -1 a definite no and 0 don't know. Text that merely begins like a known
    // question, even with just a trailing space, gets 0.
    const struct {
        const char* text;
        VstInt32 answer;
    } cases[] = {
        {"2in2out", 1},    {"1in1out", 1},  {"1in2out", -1},         {"2in2", 0}, {"2in2xyz", 0}, {"2in2o", 0},
        {"2in2outfoo", 0}, {"2in2out ", 0}, {"receiveVstEvents", 0}, {"", 0},
    };
    for (const auto& c : cases) {
        // canDo takes a mutable char*, so the literal is copied first.
        std::string text = c.text;
        EXPECT_EQ(plugin->canDo(text.data()), c.answer) << c.text;
    }
}

} // namespace
