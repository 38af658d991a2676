// Unpacking bundles: what a well-formed bundle gives, and the archives that must be refused
// before they write outside the bundle or fill the disk.
#include <gtest/gtest.h>


#include "platform/files/file_bytes.h"
#include "platform/remote/bundle_archive.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TempDir;
using Quillon::Testing::WriteFile;

namespace {

// Zip fields are little-endian, so the low byte goes first: 0x4b50 is appended as 50 4b. Put32
// below builds on this, low half first, which turns the signature 0x04034b50 into the bytes 50 4b
// 03 04.
void Put16(std::string& s, uint16_t v) { s += char(v & 0xff), s += char(v >> 8); }
void Put32(std::string& s, uint32_t v) { Put16(s, uint16_t(v & 0xffff)), Put16(s, uint16_t(v >> 16)); }

// A stored (uncompressed) zip written byte by byte, so a test can give it names and layouts that
// zip tools refuse to make. `sharedData` points every directory entry at the first entry's data.
std::string HandMadeZip(const std::vector<std::pair<std::string, std::string>>& entries, bool sharedData = false) {
    std::string out, directory;
    std::vector<uint32_t> offsets;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& [name, data] = entries[i];
        // Later entries get no local header or data of their own; repeating the first offset is
        // what makes them overlap.
        if (sharedData && i > 0) {
            offsets.push_back(offsets[0]);
            continue;
        }
        offsets.push_back(static_cast<uint32_t>(out.size()));
        Put32(out, 0x04034b50), Put16(out, 20), Put16(out, 0), Put16(out, 0), Put32(out, 0);
        Put32(out, 0), Put32(out, uint32_t(data.size())), Put32(out, uint32_t(data.size()));  // CRC left 0
        Put16(out, uint16_t(name.size())), Put16(out, 0);
        out += name + data;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        // With shared data the sizes come from the first entry while the name stays the entry's
        // own: three entries over 1000 bytes each claim those 1000 bytes at offset 0.
        const auto& [name, data] = entries[sharedData ? 0 : i];
        const std::string& entryName = entries[i].first;
        Put32(directory, 0x02014b50), Put16(directory, 20), Put16(directory, 20), Put16(directory, 0), Put16(directory, 0);
        Put32(directory, 0), Put32(directory, 0), Put32(directory, uint32_t(data.size())), Put32(directory, uint32_t(data.size()));
        Put16(directory, uint16_t(entryName.size())), Put16(directory, 0), Put16(directory, 0), Put16(directory, 0), Put16(directory, 0);
        Put32(directory, 0), Put32(directory, offsets[i]);
        directory += entryName;
        (void)name;
    }
    // Taken before the directory is appended, because the end record must give where the directory
    // starts, not where it ends.
    const auto directoryOffset = static_cast<uint32_t>(out.size());
    out += directory;
    // The end record is 22 bytes with an empty comment. It repeats the entry count, once for this
    // disk and once in total.
    Put32(out, 0x06054b50), Put16(out, 0), Put16(out, 0), Put16(out, uint16_t(entries.size())), Put16(out, uint16_t(entries.size()));
    Put32(out, uint32_t(directory.size())), Put32(out, directoryOffset), Put16(out, 0);
    return out;
}

class BundleArchiveTest : public ::testing::Test {
protected:
    // Every call overwrites the same in.zip, so a returned path stands for the bytes of the latest
    // call.
    std::filesystem::path Zip(const std::string& bytes) {
        WriteFile(dir.Path() / "in.zip", bytes);
        return dir.Path() / "in.zip";
    }
    // The message of the refusal, or "" when it unpacked.
    std::string Unpack(const std::filesystem::path& zip, const UnpackLimits& limits = {}) {
        // Only BundleError counts as a refusal; any other exception goes through and fails the
        // test.
        try {
            UnpackBundle(zip, out, limits);
        } catch (const BundleError& e) {
            return e.what();
        }
        return "";
    }
    TempDir dir;
    // Only named here, not created, so a test can tell from its existence whether unpacking wrote
    // anything. It uses dir, which must stay declared above it.
    std::filesystem::path out = dir.Path() / "out";
};

TEST_F(BundleArchiveTest, WrittenBundlesUnpackToTheSameFilesAndTheSameBytesEveryTime) {
    WriteFile(dir.Path() / "src/Main.json", "{\"objects\": []}");
    WriteFile(dir.Path() / "src/key.png", std::string(5000, 'k'));
    const std::vector<BundleFile> files = {{"room/Scenes/Main.json", dir.Path() / "src/Main.json"},
                                           {"room/Sprites/key.png", dir.Path() / "src/key.png"}};
    WriteBundle(dir.Path() / "a.zip", files);
    std::filesystem::last_write_time(dir.Path() / "src/key.png", std::filesystem::file_time_type::clock::now());
    WriteBundle(dir.Path() / "b.zip", files);
    EXPECT_EQ(ReadFileText(dir.Path() / "a.zip"), ReadFileText(dir.Path() / "b.zip")) << "the bytes follow the contents only";

    EXPECT_EQ(Unpack(dir.Path() / "a.zip"), "");
    EXPECT_EQ(ReadFileText(out / "room/Scenes/Main.json"), "{\"objects\": []}");
    EXPECT_EQ(ReadFileText(out / "room/Sprites/key.png"), std::string(5000, 'k'));
}

TEST_F(BundleArchiveTest, EntriesThatLeaveTheBundleAreRefusedBeforeAnythingIsWritten) {
    for (const std::string name : {"/etc/escape", "../escape", "room/../../escape", "room\\..\\escape", "C:/escape", "room//x"}) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(out);
        // The harmless entry comes first: if names were checked one at a time while writing, it
        // would already be on disk when the second is refused.
        const std::string why = Unpack(Zip(HandMadeZip({{"room/ok.json", "{}"}, {name, "evil"}})));
        EXPECT_NE(why.find("leaves the bundle"), std::string::npos) << why;
        EXPECT_FALSE(std::filesystem::exists(out)) << "nothing unpacked";
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "escape"));
    }
}

TEST_F(BundleArchiveTest, EntriesSharingTheirDataAreRefused) {
    const std::string why = Unpack(Zip(HandMadeZip({{"a.bin", std::string(1000, 'x')}, {"b.bin", ""}, {"c.bin", ""}}, true)));
    EXPECT_NE(why.find("overlap"), std::string::npos) << why;
}

TEST_F(BundleArchiveTest, InflatingStopsAtTheCapWhateverTheArchiveClaims) {
    WriteFile(dir.Path() / "zeros.bin", std::string(4 << 20, '\0'));
    WriteBundle(dir.Path() / "bomb.zip", {{"a.bin", dir.Path() / "zeros.bin"}, {"b.bin", dir.Path() / "zeros.bin"}});
    ASSERT_LT(std::filesystem::file_size(dir.Path() / "bomb.zip"), 64u << 10) << "small archive, large contents";
    // Two files of 4 MiB against a cap of 6 MiB: the first fits whole, leaving 2 MiB for b.bin,
    // which is therefore the most it may hold on disk when unpacking stops.
    const std::string why = Unpack(dir.Path() / "bomb.zip", {.maxTotalBytes = 6 << 20});
    EXPECT_NE(why.find("inflates past the cap"), std::string::npos) << why;
    EXPECT_LE(std::filesystem::file_size(out / "b.bin"), 2u << 20) << "stopped at the cap, not after";
}

TEST_F(BundleArchiveTest, DamagedArchivesAreRefused) {
    const std::string good = HandMadeZip({{"a.json", "{}"}});
    // Plain text, an archive whose 22-byte end record lost its last 5 bytes, and an empty file.
    // Just the refusal matters here, not its wording.
    for (const std::string& bytes : {std::string("not a zip at all, just text"), good.substr(0, good.size() - 5), std::string()}) {
        std::filesystem::remove_all(out);
        EXPECT_NE(Unpack(Zip(bytes)), "");
    }
}

}  // namespace
