// libFuzzer entry: the XML archive reader over arbitrary bytes, and a string value written and
// read back. Only the archive's own exceptions may come out; anything else, a crash or a read
// outside the bytes is a finding.
#include "DizeZizaVod/Serialization/XMLArchive.h"
#include "Support/ArchiveWalk.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

// Writes `value` as a string attribute and reads it back: the result must be the value up to
// its first NUL or "</att>", and the attribute after it must survive.
void CheckStringRoundTrip(const std::string& value) {
    std::ostringstream out;
    Serialization::XMLArchive writer(out, "fuzz", true);
    writer.BeginWrite();
    writer.WriteString("v", value);
    writer.WriteInt("after", 7);
    writer.EndWrite();
    const std::string text = out.str();
    Serialization::XMLArchive reader(text.data(), text.size());
    reader.BeginRead();
    const std::size_t cut = std::min(value.find('\0'), value.find("</att>"));
    if (reader.ReadString("v") != value.substr(0, cut) || reader.ReadInt("after") != 7)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ArchiveTest::ScanAndWalk(reinterpret_cast<const char*>(data), size);
    CheckStringRoundTrip(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
