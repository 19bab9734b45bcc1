// The control-settings chunk through the host model: its layout, the round trip, the order in
// which a restore reaches the plug-in, and chunks that must be refused.
#include <cmath>
#include <cstring>

#include "Platform/PlugInLibrary/PlugInTypes.h"
#include "Tests/Tools/PtHost/Support/TestGainHost.h"

namespace {

// The id of the control-settings chunk. It names the chunk in GetChunks and GetChunk, and the
// chunk repeats it in its own header at byte 20.
constexpr OSType kElck = FourCharCode("elck");

// Reads one word of the chunk's data part, which is stored most significant byte first whatever
// the machine's order. There is no bounds check, so bytes at to at + 3 must exist.
std::uint32_t BigEndian(const std::vector<unsigned char>& bytes, std::size_t at) {
    return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
           (std::uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
}

// Reads a header word, which is in the machine's own byte order, unlike the data after it. Copying
// the bytes avoids a cast to an integer pointer, which would depend on alignment.
std::int32_t Native(const std::vector<unsigned char>& bytes, std::size_t at) {
    std::int32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Overwrites four bytes in place, highest first, with shifts of 24, 16, 8 and 0. For example 1000
// (0x3E8) becomes 00 00 03 E8. The vector does not grow, so the position must already exist.
void PutBigEndian(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

} // namespace

using PtHostChunk = TestGainHost;

// The gain is moved off its default first, so at least one stored value is not simply what a new
// instance holds.
TEST_F(PtHostChunk, TheControlSettingsChunkHoldsEveryControlByIdAfterTheHeader) {
    std::unique_ptr<PtInstance> instance = Instance(TestGain::kStereoType);
    ASSERT_EQ(instance->SetValueText(TestGain::kGain, "-3"), 0);
    EXPECT_EQ(instance->GetChunks(), (std::vector<std::pair<std::uint32_t, std::string>>{{kElck, "Control Settings"}}));

    std::int32_t result = -1;
    std::vector<unsigned char> chunk = instance->GetChunk(kElck, &result);
    ASSERT_EQ(result, 0);
    // 56 bytes of header, 4 of entry count and six entries of 8 make 108. It is an ASSERT because
    // the reads below index the vector without a check of their own.
    ASSERT_EQ(chunk.size(), 56u + 4u + 6u * 8u);
    EXPECT_EQ(Native(chunk, 0), std::int32_t(chunk.size()));
    EXPECT_EQ(Native(chunk, 4), 6) << "the type's settings version";
    EXPECT_EQ(std::uint32_t(Native(chunk, 8)), TestGain::kManufacturerId);
    EXPECT_EQ(std::uint32_t(Native(chunk, 12)), TestGain::kProductId);
    EXPECT_EQ(std::uint32_t(Native(chunk, 16)), TestGain::kStereoType);
    EXPECT_EQ(std::uint32_t(Native(chunk, 20)), kElck);
    // The name is read as a C string, so this also needs a terminating zero after it in the
    // header.
    EXPECT_STREQ(reinterpret_cast<const char*>(chunk.data() + 28), "Control Settings");
    EXPECT_EQ(BigEndian(chunk, 56), 6u);
    for (std::int32_t n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        // Entry n starts at 60 + 8 * (n - 1), with the id first and the value 4 bytes later. For
        // control 2 that is the id at 68 and the value at 72.
        EXPECT_EQ(BigEndian(chunk, 60 + 8 * std::size_t(n - 1)), instance->DescribeControl(n).id);
        EXPECT_EQ(std::int32_t(BigEndian(chunk, 64 + 8 * std::size_t(n - 1))), instance->GetValue(n));
    }
}

TEST_F(PtHostChunk, RestoringStartsABatchBeforeTheFirstControlValue) {
    std::unique_ptr<PtInstance> source = Instance(TestGain::kStereoType);
    ASSERT_EQ(source->SetValueText(TestGain::kGain, "-3"), 0);
    ASSERT_EQ(source->SetValueText(TestGain::kLatency, "64"), 0);
    std::vector<unsigned char> settings = source->SaveSettings();

    std::unique_ptr<PtInstance> target = Instance(TestGain::kMonoType);
    // The settings come from a stereo instance and go into a mono one, so a differing type id in
    // the header must not stop a restore.
    ASSERT_EQ(target->RestoreSettings(settings), 0);
    EXPECT_EQ(target->GetValueText(TestGain::kGain, 31), "-3.0 dB");
    EXPECT_EQ(target->GetDelaySamples(), 64);

    std::vector<PtInstance::Event> events = target->TakeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].control, TestGain::kBatches) << "the batch is begun before anything is applied";
    // The plug-in answers every update with its 'last' control: first the batch count's own,
    // then each restored control in order.
    auto last = [](std::int32_t control) {
        // The 'last' control runs from 0 to 100 over the full value range, so control number 5 is
        // expected at 5% of kControlValueMax, rounded as the plug-in's answer is.
        return std::int32_t(std::llround(control / 100.0 * PlugInLib::kControlValueMax));
    };
    std::vector<std::int32_t> updated;
    // Starts at 1 because event 0 is the batch event checked above. Events of other controls are
    // passed over.
    for (std::size_t i = 1; i < events.size(); ++i)
        if (events[i].control == TestGain::kLastHost)
            updated.push_back(events[i].value);
    // Control 5 comes twice: once for the batch begun ahead of the values, and once when its own
    // entry is restored after 1 to 4. The sixth control, 'last' itself, gives no answer.
    EXPECT_EQ(updated, (std::vector<std::int32_t>{last(5), last(1), last(2), last(3), last(4), last(5)}));
}

// The saved chunk holds 5 dB while the instance stands at -5 dB, so a chunk applied even in part
// before its refusal would show up in the gain.
TEST_F(PtHostChunk, MalformedChunksAreRefusedAndChangeNoControl) {
    std::unique_ptr<PtInstance> instance = Instance(TestGain::kStereoType);
    ASSERT_EQ(instance->SetValueText(TestGain::kGain, "5"), 0);
    std::vector<unsigned char> good = instance->SaveSettings();
    ASSERT_EQ(instance->SetValueText(TestGain::kGain, "-5"), 0);

    // 40 bytes end inside the 56-byte header.
    std::vector<unsigned char> truncated(good.begin(), good.begin() + 40);
    // The last entry is missing, but the header still gives the full 108 bytes.
    std::vector<unsigned char> shortData(good.begin(), good.end() - 8);
    std::vector<unsigned char> bigHeader = good;
    // The opposite mismatch: the header claims 116 bytes where 108 are present.
    std::int32_t tooBig = std::int32_t(good.size()) + 8;
    std::memcpy(bigHeader.data(), &tooBig, 4);
    std::vector<unsigned char> badCount = good;
    // 1000 entries would need 8000 bytes after the count, and 48 are there.
    PutBigEndian(badCount, 56, 1000);
    std::vector<unsigned char> hugeCount = good;
    // The largest count checks the size arithmetic: times 8 in 32 bits it wraps round, so a check
    // done that way could miscalculate the space needed.
    PutBigEndian(hugeCount, 56, 0xFFFFFFFFu);
    for (const auto* bad : {&truncated, &shortData, &bigHeader, &badCount, &hugeCount}) {
        EXPECT_EQ(instance->RestoreSettings(*bad), PlugInLib::kBadChunk);
        EXPECT_EQ(instance->GetValueText(TestGain::kGain, 31), "-5.0 dB");
    }
    EXPECT_EQ(instance->RestoreSettings({}), PlugInLib::kBadChunk);
    // The undamaged chunk still loads afterwards, so the refusals came from the damage and left
    // the instance usable.
    EXPECT_EQ(instance->RestoreSettings(good), 0);
    EXPECT_EQ(instance->GetValueText(TestGain::kGain, 31), "5.0 dB");
}

TEST_F(PtHostChunk, ControlsTheChunkDoesNotKnowAreSkipped) {
    std::unique_ptr<PtInstance> instance = Instance(TestGain::kStereoType);
    std::vector<unsigned char> settings = instance->SaveSettings();
    // Rename the gain entry: it no longer matches, the others still do.
    PutBigEndian(settings, 60 + 8, FourCharCode("gone"));
    // The renamed entry also gets position 0, the bottom of the range. Applied by place instead of
    // by id it would pull the gain down to -24 dB, not leave it at 0.0 dB.
    PutBigEndian(settings, 64 + 8, 0);
    // The fourth entry, the latency, goes to full scale, which is 4096 samples. It stands after
    // the unknown entry, so this shows that the restore carries on past it.
    PutBigEndian(settings, 64 + 8 * 3, std::uint32_t(PlugInLib::kControlValueMax));
    EXPECT_EQ(instance->RestoreSettings(settings), 0);
    EXPECT_EQ(instance->GetValueText(TestGain::kGain, 31), "0.0 dB");
    EXPECT_EQ(instance->GetDelaySamples(), 4096);
}

TEST_F(PtHostChunk, UnknownChunksAreAnsweredWithoutHarm) {
    std::unique_ptr<PtInstance> instance = Instance(TestGain::kStereoType);
    // Starts at 0, the success value, so the check below passes only if GetChunk writes the error.
    std::int32_t result = 0;
    EXPECT_TRUE(instance->GetChunk(FourCharCode("qxtv"), &result).empty());
    EXPECT_EQ(result, PlugInLib::kUnknownChunk);
    std::vector<unsigned char> settings = instance->SaveSettings();
    // The bytes are a complete settings chunk; what is wrong is the id they are handed in under.
    EXPECT_EQ(instance->SetChunk(FourCharCode("qxtv"), settings), PlugInLib::kUnknownChunk);
}
