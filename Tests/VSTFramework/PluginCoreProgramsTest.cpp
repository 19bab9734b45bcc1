/*
 * Checks how a plug-in core saves and restores its settings as program chunks and bank chunks,
 * switches between programs and reports failures. SettingsCore writes two values into the archive
 * and can be told to throw, while BankMetaClass sets the number of programs, the factory text and
 * whether programs keep settings. Those settings are static and shared by the whole process, so
 * the fixture resets them before it builds a core, and a test that changes the count or the
 * factory text builds a new core afterwards. Message boxes are collected instead of judged by eye,
 * and reading them through Boxes empties the collection.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "DizeZizaVod/Serialization/Archive.h"
#include "Platform/Win32/Testing.h"
#include "Tests/VSTFramework/Support/SettingsTextEdits.h"
#include "Tests/VSTFramework/Support/TestCore.h"
#include "VSTFramework/Source/QRBPluginSettingsMetaData.h"

namespace {

// The tests' product with a program bank and a switch for whether programs keep settings.
class BankMetaClass : public TestMetaClass {
public:
    // Static because a core obtains its metaclass through the factory, and the tests have to
    // choose these values before that object exists.
    static inline bool sKeep = true;
    static inline int sPrograms = 4;
    static inline std::string sFactory;
    bool ProgramsKeepSettings() override { return sKeep; }
    int GetNumPrograms() override { return sPrograms; }
    // The pointer leads into sFactory itself, so it holds until that string is next changed.
    const char* GetFactoryProgramsText() override { return sFactory.c_str(); }
};

// Stores two values; the second is required, so that a text without it fails after the first
// has been applied.
class SettingsCore : public TestCore {
public:
    using TestCore::TestCore;

    // A short-lived adapter between the core's values and the archive. It refers to the core
    // without owning it and lives for a single read or write.
    class State : public Serialization::Serializable {
    public:
        explicit State(SettingsCore& core) : mCore(core) {}
        const char* GetTypeName() const override { return "Test_State"; }
        void Save(Serialization::Archive& archive) override {
            archive.WriteFloat("gain", mCore.values['inGn']);
            archive.WriteFloat("ratio", mCore.values['rat1']);
        }
        void Load(Serialization::Archive& archive) override {
            // Goes straight into the core with no staging. If the ratio then fails to read, the
            // new gain is already in place, and it is up to the caller of LoadSettings to bring
            // the old one back.
            mCore.values['inGn'] = float(archive.ReadFloat("gain"));
            mCore.values['rat1'] = float(archive.ReadFloat("ratio"));
        }

    private:
        SettingsCore& mCore;
    };

    void SaveSettings(Serialization::Archive& archive) override {
        // The two kinds of exception lead to different reports: 1 stands for lack of memory, 2 for
        // some other failure.
        if (saveThrows == 1)
            throw std::bad_alloc();
        if (saveThrows == 2)
            throw std::runtime_error("disk");
        // LoadSettings must ask for the same object name.
        State(*this).WriteObject(archive, "test_settings");
    }
    void LoadSettings(Serialization::Archive& archive, const QRBPluginSettingsMetaData& metaData) override {
        // Counted before anything can throw, so a failed load counts as well and zero proves that
        // the product was never asked.
        ++loads;
        if (loadThrows)
            throw std::bad_alloc();
        loadedName = metaData.GetName();
        loadedOutputs = metaData.GetOutputs();
        State(*this).ReadObject(archive, "test_settings");
        // Reached only when reading succeeded; after a throw the earlier value stands.
        internalDuringLoad = IsInternalChange();
    }

    int saveThrows = 0;
    bool loadThrows = false;
    int loads = 0;
    std::string loadedName;
    int loadedOutputs = 0;
    bool internalDuringLoad = false;
};

// Ends in two spaces because a reason in parentheses may follow directly. Without a reason the
// spaces stay in the report.
constexpr const char* kCorrupted = "These are not valid settings or the settings have been corrupted.  ";

// A report as the message box shows it.
std::string Box(const std::string& title, const std::string& text) {
    // A report without detail text has a layout of its own, with a leading line break and trailing
    // padding, so the two forms cannot share one pattern.
    return text.empty() ? "\n" + title + "        \n\n" : title + "\n\n" + text + "\n\n";
}

// Hands over the reports gathered so far and clears them, so a check covers what happened since
// the previous call. Calling it twice in a row gives an empty list the second time.
std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& box : Win32TestMessageBoxes())
        texts.push_back(box.text);
    Win32TestClearMessageBoxes();
    return texts;
}

std::string Chunk(PluginCore& core, bool isProgram) {
    void* data = nullptr;
    const int size = core.GetChunk(&data, isProgram);
    // Copied with its size because a chunk contains zero bytes, at which a plain C string would
    // end. A failed save leaves data null and gives an empty string.
    return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
}

class PluginCoreProgramsTest : public ::testing::Test {
protected:
    // The core is made in the body, after the static switches are back at their defaults; an
    // earlier test in the same process may have changed them.
    PluginCoreProgramsTest() {
        BankMetaClass::sKeep = true;
        BankMetaClass::sPrograms = 4;
        BankMetaClass::sFactory.clear();
        Win32TestSetMessageBoxEcho(false);
        Win32TestClearMessageBoxes();
        core = NewCore();
    }

    std::unique_ptr<SettingsCore> NewCore(ChannelConfiguration configuration = {2, 2}) {
        // Known values that differ from zero and from each other, so a value that was lost or
        // swapped shows up. They are also the 1.5 and 4.0 in the expected chunk text.
        auto made = std::make_unique<SettingsCore>(&platform, configuration);
        made->values['inGn'] = 1.5f;
        made->values['rat1'] = 4.0f;
        return made;
    }

    // A settings text of the given values, as a core writes it.
    std::string SettingsOf(float gain, float ratio) {
        // A separate core does the writing, so the fixture's core and its programs stay untouched.
        // The text ends in a zero byte and a newline, which is why callers cut it at the first
        // zero before placing it in a bank.
        auto writer = NewCore();
        writer->values['inGn'] = gain;
        writer->values['rat1'] = ratio;
        std::string text;
        writer->CaptureSettingsText(text);
        return text;
    }

    // Outlives the core, which is declared after it and therefore destroyed first.
    TestPlatform platform;
    std::unique_ptr<SettingsCore> core;
};

QRBPluginMetaClass* CreateBankMetaClass() { return new BankMetaClass; }

} // namespace

// Stands outside the unnamed namespace, since the framework has to link to it by name.
QRBPluginMetaClass* CreatePluginMetaClass() { return CreateBankMetaClass(); }

TEST_F(PluginCoreProgramsTest, ProgramChunkIsTheSettingsTextWithMetadataFirst) {
    const std::string chunk = Chunk(*core, true);
    // The text closes with a zero byte and a newline, and the chunk adds 16 more zero bytes.
    const std::string tail = std::string("</obj_archive>\n") + '\0' + "\n" + std::string(16, '\0');
    // Without this the subtraction below could wrap around, as sizes are unsigned.
    ASSERT_GT(chunk.size(), tail.size());
    EXPECT_EQ(chunk.substr(chunk.size() - tail.size()), tail);
    // Object ids are masked so that the comparison does not depend on them.
    EXPECT_EQ(WithoutIds(chunk.substr(0, chunk.size() - tail.size())),
              "<obj_archive type=\"QRB Plugin Settings (Copyright Quorbalix Audio Systems)\">\n"
              "<obj id=\"#\" name=\"Settings Metadata\" type=\"PluginCore_SettingsMetaData\">\n"
              "\t<att name=\"signature\" type=\"str\">Testvane</att>\n"
              "\t<att name=\"name\" type=\"str\">Testvane Dynamics</att>\n"
              "\t<att name=\"version\" type=\"str\">1.0</att>\n"
              "\t<att name=\"copyright\" type=\"str\">(c) the tests</att>\n"
              "\t<att name=\"manufacturer\" type=\"str\">Quorbalix Audio Systems</att>\n"
              "\t<att name=\"IOConfig.inputs\" type=\"i\">2</att>\n"
              "\t<att name=\"IOConfig.outputs\" type=\"i\">2</att>\n"
              "</obj>\n"
              "<obj id=\"#\" name=\"test_settings\" type=\"Test_State\">\n"
              "\t<att name=\"gain\" type=\"f\">1.5000000000000000</att>\n"
              "\t<att name=\"ratio\" type=\"f\">4.0000000000000000</att>\n"
              "</obj>\n");
    // Asking for a chunk stores the current state in the current program.
    EXPECT_EQ(core->GetChunk(nullptr, true), int(chunk.size()));
    // What the program stores is the chunk without its last 16 bytes: that padding belongs to the
    // chunk, not to the settings text.
    std::string text;
    core->CaptureSettingsText(text);
    EXPECT_EQ(WithoutIds(text), WithoutIds(chunk.substr(0, chunk.size() - 16)));
}

TEST_F(PluginCoreProgramsTest, BankChunkListsEveryProgramAndRoundTrips) {
    BankMetaClass::sPrograms = 2;
    core = NewCore();
    core->SetProgramName("A");
    // The same values NewCore gives the core, so this equals what program 0 keeps when it is left.
    const std::string textA = SettingsOf(1.5f, 4.0f);
    core->SetCurrentProgram(1); // never used: stays as it is, program 0 keeps A's state
    core->SetProgramName("B");
    core->values['inGn'] = -3.0f;
    const std::string textB = SettingsOf(-3.0f, 4.0f);

    const std::string bank = Chunk(*core, false);
    // A bank takes each text up to its zero byte; the rest would end the bank early.
    auto body = [](const std::string& text) { return WithoutIds(text.substr(0, text.find('\0'))); };
    EXPECT_EQ(WithoutIds(bank), "<!-- Quorbalix Audio Systems Testvane Program Settings -->\n"
                                "<program number=\"0\" name=\"A\">\n" +
                                    body(textA) + "</program>\n<program number=\"1\" name=\"B\">\n" + body(textB) +
                                    "</program>\n" + std::string(16, '\0'));
    // The first zero must be the start of the closing padding. One zero between the programs would
    // hide everything after it from the reader.
    EXPECT_EQ(bank.find('\0'), bank.size() - 16);

    auto other = NewCore();
    // Neither program holds 9.0, so the -3.0 expected below can only have come from the bank.
    other->values['inGn'] = 9.0f;
    // Selected before loading, because the program that is current at that moment decides which
    // text is applied: B's here, not A's.
    other->SetCurrentProgram(1);
    other->SetChunk(bank.data(), int(bank.size()), false);
    EXPECT_EQ(other->GetProgramName(0), "A");
    EXPECT_EQ(other->GetProgramName(1), "B");
    EXPECT_FLOAT_EQ(other->values['inGn'], -3.0f); // the current program's text is applied
    EXPECT_TRUE(other->internalDuringLoad);
    EXPECT_EQ(WithoutIds(Chunk(*other, false)), WithoutIds(bank));
    other->SetCurrentProgram(0);
    EXPECT_FLOAT_EQ(other->values['inGn'], 1.5f);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PluginCoreProgramsTest, ProgramChunkRoundTripsIntoAnotherInstance) {
    core->values['inGn'] = -7.25f;
    core->values['rat1'] = 0.5f;
    const std::string chunk = Chunk(*core, true);
    // A mono instance reads a stereo chunk: a differing channel configuration is no ground for
    // refusal.
    auto other = NewCore({1, 1});
    other->SetChunk(chunk.data(), int(chunk.size()), true);
    EXPECT_FLOAT_EQ(other->values['inGn'], -7.25f);
    EXPECT_FLOAT_EQ(other->values['rat1'], 0.5f);
    EXPECT_EQ(other->loadedName, "Testvane Dynamics");
    EXPECT_EQ(other->loadedOutputs, 2); // handed over as read, not compared
    // With programs keeping settings the chunk becomes the current program's text.
    std::string stored = Chunk(*other, false);
    EXPECT_NE(stored.find("-7.2500000000000000"), std::string::npos);
    // Byte for byte apart from the ids (a mono instance writes its own configuration).
    const std::string again = Chunk(*other, true);
    // The configuration is the one expected difference, 1 instead of 2, and is evened out before
    // comparing.
    EXPECT_EQ(ReplaceAll(WithoutIds(again), "type=\"i\">1<", "type=\"i\">2<"), WithoutIds(chunk));
    EXPECT_NE(again, chunk);
}

TEST_F(PluginCoreProgramsTest, ChunksThatAreRefusedChangeNothingAndReportOncePerInstance) {
    std::string good = Chunk(*core, true);
    const std::string bank = Chunk(*core, false);
    // With a fixed seed mt19937 yields the same sequence on every run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    std::string noise(3000, ' ');
    for (char& c : noise) {
        const unsigned byte = random() % 256;
        // A carriage return has its own report, so byte 13 is turned into 14 to keep this case on
        // the general one.
        c = char(byte == 13 ? 14 : byte);
    }
    std::string late = std::string(501, ' ') + good; // the maker's name only after 500 bytes
    std::string carriage = good;
    carriage.insert(carriage.find("</obj>"), "\r");
    const std::string corruptedOnce = Box("Unable to load settings.", kCorrupted);
    const std::string crText = std::string(kCorrupted) + "(Contains illegal carriage returns.)";
    // The size stands apart from the data so that a case can claim less than it holds: "one byte"
    // passes a good chunk with size 1.
    struct Case {
        const char* what;
        std::string data;
        int size;
        bool isProgram;
        std::string report;
    } cases[] = {
        {"late maker name", late, int(late.size()), true, corruptedOnce},
        {"random bytes", noise, int(noise.size()), true, corruptedOnce},
        {"one byte", good, 1, true, corruptedOnce},
        {"carriage return", carriage, int(carriage.size()), true, Box("Unable to load settings.", crText)},
        {"carriage return in a bank", carriage, int(carriage.size()), false, Box("Unable to load settings.", crText)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fresh = NewCore();
        fresh->values['inGn'] = -1.0f;
        fresh->SetProgramName("Mine");
        // Covers the values and the name of the program alike. Asking for the bank also stores the
        // -1.0, so the later comparison starts from a settled state.
        const std::string before = WithoutIds(Chunk(*fresh, false));
        fresh->SetChunk(c.data.data(), c.size, c.isProgram);
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.report});
        EXPECT_EQ(WithoutIds(Chunk(*fresh, false)), before);
        EXPECT_EQ(fresh->loads, 0);
        // Once per instance: every later refusal is silent, whatever its kind.
        fresh->SetChunk(noise.data(), int(noise.size()), true);
        fresh->SetChunk(carriage.data(), int(carriage.size()), true);
        EXPECT_TRUE(Boxes().empty());
    }
    // Nothing at all: no report.
    core->SetChunk(good.data(), 0, true);
    core->SetChunk(good.data(), -5, true);
    core->SetChunk(nullptr, 100, true);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(core->loads, 0);
    // A text that ends before it begins loads nothing and keeps the program's text.
    const std::string before = WithoutIds(Chunk(*core, false));
    // The size is that of a full chunk, yet the first byte already ends the text, so its length is
    // 0.
    const std::string empty = std::string(1, '\0') + good;
    core->SetChunk(empty.data(), int(empty.size()), true);
    EXPECT_EQ(WithoutIds(Chunk(*core, false)), before);
    EXPECT_EQ(core->loads, 0);
    // A size far beyond the text: the text ends at its first zero byte.
    core->values['inGn'] = 0.0f;
    // The added zeros, with an 'x' planted among them, lie behind the end of the text and must not
    // affect the load.
    good.resize(good.size() + 100000, '\0');
    good[good.size() - 5] = 'x';
    core->SetChunk(good.data(), int(good.size()), true);
    EXPECT_FLOAT_EQ(core->values['inGn'], 1.5f);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PluginCoreProgramsTest, BankWithoutHeaderIsReportedEveryTimeAndChangesNothing) {
    const std::string bank = Chunk(*core, false);
    // Drops the first line, which is the header comment, and keeps the programs as they are.
    const std::string headless = bank.substr(bank.find('\n') + 1);
    // Renamed after the bank was taken: if the bank were loaded after all, the old name would come
    // back and the comparison would fail.
    core->SetProgramName("Mine");
    const std::string before = WithoutIds(Chunk(*core, false));
    // Two rounds, because this report is not limited to one per instance as those for refused
    // chunks are.
    for (int i = 0; i < 2; ++i) {
        core->SetChunk(headless.data(), int(headless.size()), false);
        EXPECT_EQ(Boxes(), std::vector<std::string>{Box("Unable to load settings.",
                                                        std::string(kCorrupted) + "(Unable to find the header.)")});
    }
    EXPECT_EQ(WithoutIds(Chunk(*core, false)), before);
    EXPECT_EQ(core->loads, 0);
}

TEST_F(PluginCoreProgramsTest, DamagedSettingsAreReportedEveryTimeAndLeaveTheStateWhole) {
    const std::string good = Chunk(*core, true);
    // Removes everything from the given text to the end of its line, newline included. The text
    // must occur in the chunk, as erasing at npos throws.
    auto cut = [&](const std::string& from, const std::string& what) {
        std::string text = good;
        const std::size_t at = text.find(from);
        return text.erase(at, text.find('\n', at) + 1 - at).replace(0, 0, what);
    };
    // A metadata entry is missing, a value is missing, or a value has the wrong type. The last
    // pattern hits the ratio alone: its text starts with 4, while the gain starts with 1.
    const std::vector<std::string> damaged = {
        cut("<att name=\"IOConfig.outputs\"", ""),
        cut("<att name=\"ratio\"", ""), // fails after the gain has been read
        ReplaceAll(good, "type=\"f\">4", "type=\"i\">4"),
    };
    for (const std::string& text : damaged) {
        // Both differ from the chunk's 1.5 and 4.0, so a value left over from a half-finished load
        // is noticed.
        core->values['inGn'] = -20.0f;
        core->values['rat1'] = 2.0f;
        core->SetProgramName("Mine");
        const std::string before = WithoutIds(Chunk(*core, false));
        for (int i = 0; i < 2; ++i) {
            core->SetChunk(text.data(), int(text.size()), true);
            EXPECT_EQ(Boxes(), std::vector<std::string>{Box("Unable to load settings.", kCorrupted)});
        }
        // In the case without a ratio the gain had already become 1.5, so -20 here means that the
        // core put the old state back.
        EXPECT_FLOAT_EQ(core->values['inGn'], -20.0f);
        EXPECT_FLOAT_EQ(core->values['rat1'], 2.0f);
        EXPECT_EQ(WithoutIds(Chunk(*core, false)), before);
    }
    // Cut anywhere before its end, a program chunk loads nothing.
    for (std::size_t length = 1; length < good.find("</obj_archive>"); length += 7) {
        core->values['inGn'] = -20.0f;
        core->values['rat1'] = 2.0f;
        core->SetChunk(good.data(), int(length), true);
        // The reader takes no text that ends before its root is closed.
        EXPECT_FLOAT_EQ(core->values['inGn'], -20.0f) << length;
        EXPECT_FLOAT_EQ(core->values['rat1'], 2.0f) << length;
    }
    // Throws away the reports of the cut chunks, which are not checked.
    Boxes();
}

TEST_F(PluginCoreProgramsTest, BankReaderTakesProgramNumbersAsTheirMagnitude) {
    const std::string text = SettingsOf(2.5f, 3.0f);
    const std::string body = text.substr(0, text.find('\0'));
    // The header stands on the second line, behind other text and followed by a wrapping tag, so
    // the reader has to search for it and pass over lines it does not know.
    const std::string bank = "intro\n<!-- Quorbalix Audio Systems Testvane Program Settings -->\n<plugin_programs>\n"
                             "<program number=\"-3\" name=\"Minus Three\">\n" +
                             body +
                             "</program>\n"
                             "<program number=\"99\" name=\"Far\">\n"
                             "<program number=\"x\" name=\"Zero\">\n" +
                             body +
                             "</program>\n"
                             "</plugin_programs>\n";
    // The bank holds nothing for program 2, so loading it must leave the running settings alone.
    core->SetCurrentProgram(2);
    core->SetChunk(bank.data(), int(bank.size()), false);
    EXPECT_EQ(core->GetProgramName(3), "Minus Three");
    // Program 99 is passed over; the program line within it opens program 0.
    EXPECT_EQ(core->GetProgramName(0), "Zero");
    // Default names count from one, so program 1 is called "User Config 2".
    EXPECT_EQ(core->GetProgramName(1), "User Config 2");
    EXPECT_EQ(core->loads, 0); // the current program is not in the bank: it keeps its state
    // Program 0's text becomes the default of programs never used.
    core->SetCurrentProgram(1);
    EXPECT_FLOAT_EQ(core->values['inGn'], 2.5f);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PluginCoreProgramsTest, ProgramChangesKeepStoreAndApplySettings) {
    const std::string soft = SettingsOf(-6.0f, 2.0f);
    // Factory text has the form of a bank. It names program 0 alone, and the others keep their
    // default names.
    BankMetaClass::sFactory = "<!-- Quorbalix Audio Systems Testvane Program Settings -->\n"
                              "<program number=\"0\" name=\"Soft\">\n" +
                              soft.substr(0, soft.find('\0')) + "\n</program>\n";
    core = NewCore();
    EXPECT_EQ(core->GetProgramName(0), "Soft");
    EXPECT_EQ(core->GetProgramName(1), "User Config 2");
    // Changed while program 0 is current, so leaving it replaces its factory text with this 12.0.
    core->values['inGn'] = 12.0f;
    // A program never used takes the default (program 0's factory text) and applies it.
    core->SetCurrentProgram(2);
    EXPECT_FLOAT_EQ(core->values['inGn'], -6.0f);
    EXPECT_EQ(core->loads, 1);
    // Selecting the program that is already current loads nothing.
    core->SetCurrentProgram(2);
    EXPECT_EQ(core->loads, 1);
    // Becomes program 2's own state once it is left, in place of the default it started from.
    core->values['inGn'] = 3.0f;
    core->SetCurrentProgram(0); // program 0 kept the state it was left with
    EXPECT_FLOAT_EQ(core->values['inGn'], 12.0f);
    core->SetCurrentProgram(2);
    EXPECT_FLOAT_EQ(core->values['inGn'], 3.0f);
    // Without keeping, leaving a program stores nothing and chunks store nothing.
    BankMetaClass::sKeep = false;
    // Lost when the program is left: program 2 comes back with the 3.0 it stored earlier.
    core->values['inGn'] = 5.0f;
    core->SetCurrentProgram(0);
    EXPECT_FLOAT_EQ(core->values['inGn'], 12.0f);
    core->SetCurrentProgram(2);
    EXPECT_FLOAT_EQ(core->values['inGn'], 3.0f);
    core->values['inGn'] = 8.0f;
    // The chunk carries 8.0, but with keeping switched off taking it does not alter program 2,
    // which still returns with 3.0.
    const std::string chunk = Chunk(*core, true);
    core->SetCurrentProgram(0);
    core->SetCurrentProgram(2);
    EXPECT_FLOAT_EQ(core->values['inGn'], 3.0f);
    // Loading applies the 8.0 to the running core and stops there; the stored text remains at 3.0,
    // as the next round trip shows.
    core->SetChunk(chunk.data(), int(chunk.size()), true);
    EXPECT_FLOAT_EQ(core->values['inGn'], 8.0f);
    core->SetCurrentProgram(0);
    core->SetCurrentProgram(2);
    EXPECT_FLOAT_EQ(core->values['inGn'], 3.0f);
    // With four programs the valid numbers are 0 to 3. Other numbers leave the selection as it is,
    // and their names read as empty.
    core->SetCurrentProgram(7); // outside the store
    core->SetCurrentProgram(-1);
    EXPECT_EQ(core->GetCurrentProgram(), 2);
    EXPECT_EQ(core->GetProgramName(9), "");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PluginCoreProgramsTest, ProgramNamesThatWouldBreakTheBankAreWrittenSafely) {
    // Quotes become apostrophes, and the carriage return and line feed become one space each,
    // hence two spaces before "now". A quote would end the name attribute, and a carriage return
    // would get the whole bank refused on loading.
    core->SetProgramName("Say \"hi\"\r\nnow");
    const std::string bank = Chunk(*core, false);
    EXPECT_NE(bank.find("<program number=\"0\" name=\"Say 'hi'  now\">\n"), std::string::npos);
    auto other = NewCore();
    other->SetChunk(bank.data(), int(bank.size()), false);
    // The replacement is not undone on reading.
    EXPECT_EQ(other->GetProgramName(0), "Say 'hi'  now");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PluginCoreProgramsTest, FailuresOfSavingAndLoadingAreReportedByKind) {
    core->saveThrows = 1;
    // Points at itself merely to be non-null, so that the failed call can be seen to reset it.
    void* data = &data;
    EXPECT_EQ(core->GetChunk(&data, true), 0);
    EXPECT_EQ(data, nullptr);
    core->saveThrows = 2;
    // A bank chunk fails the same way as a program chunk, but this exception is of the other kind
    // and so brings a report with detail text.
    EXPECT_EQ(core->GetChunk(&data, false), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{Box("There is insufficient memory available to save settings.", ""),
                                                 Box("Unable to save settings.", "An unknown error occurred.")}));
    core->saveThrows = 0;
    // Taken while saving and loading still work, so the failures below come from loading alone.
    const std::string chunk = Chunk(*core, true);
    core->loadThrows = true;
    core->SetChunk(chunk.data(), int(chunk.size()), true);
    // Adds no report: the list below holds one entry for both failed chunks.
    core->SetChunk(chunk.data(), int(chunk.size()), true);
    // Program 1 has no text until it is left once; every program change that loads is reported.
    core->SetCurrentProgram(1);
    // Program 0 has a text to load and fails, as does program 1 on the return to it. These are the
    // two shorter reports.
    core->SetCurrentProgram(0);
    core->SetCurrentProgram(1);
    const std::string noMemory = Box("There is insufficient memory available.", "");
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{Box("There is insufficient memory available. Cannot load the settings.", ""),
                                        noMemory, noMemory}));
}
