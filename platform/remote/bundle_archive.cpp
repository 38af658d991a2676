/*
 * Unpacks and writes zip bundles. Unpacking first parses the end record and central directory from
 * the raw bytes to see that entries lie apart, then opens the archive with libzip, checks all
 * names, and only then creates the destination and inflates entry by entry while counting bytes.
 * Writing holds its entry names to the same path rule. Faults found here are thrown as
 * BundleError, filesystem exceptions pass through as they are, and the unique_ptr closers release
 * the libzip handles either way.
 */
#include "platform/remote/bundle_archive.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <memory>

#include "platform/remote/zip_library.h"

namespace Quillon::Platform {

namespace {

// Zip numbers are little-endian: the bytes 50 4b 05 06 give 0x06054b50. The top byte is widened to
// unsigned first, because shifting it as an int could reach the sign bit.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::vector<unsigned char> ReadAt(std::ifstream& in, uint64_t offset, size_t size, const std::string& what) {
    std::vector<unsigned char> bytes(size);
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // An offset past the end also shows up here, as a read that yields too few bytes.
    if (static_cast<size_t>(in.gcount()) != size) throw BundleError("the archive is truncated (" + what + ")");
    return bytes;
}

// Walks the central directory ourselves, since libzip does not say where each entry's data lies:
// every entry's local header and data must sit before the directory and apart from all others.
void CheckEntriesApart(const std::filesystem::path& archive) {
    std::ifstream in(archive, std::ios::binary);
    if (!in) throw BundleError("the archive cannot be read");
    in.seekg(0, std::ios::end);
    const uint64_t fileSize = static_cast<uint64_t>(in.tellg());
    constexpr size_t kEndSize = 22;
    if (fileSize < kEndSize) throw BundleError("not a zip archive");
    // The end record is 22 bytes plus a comment of at most 65535, so it must start within the last
    // 65557 bytes.
    const size_t tailSize = static_cast<size_t>(std::min<uint64_t>(fileSize, kEndSize + 65535));
    const auto tail = ReadAt(in, fileSize - tailSize, tailSize, "end record");
    // Starts one past the last place where a whole record fits, because the loop decrements before
    // it looks. With a tail of 100 bytes, end is 79 and the first test is at 78. Searching
    // backwards picks the last signature in the file.
    size_t end = tailSize - kEndSize + 1;
    bool found = false;
    while (end-- > 0)
        if (Le32(&tail[end]) == 0x06054b50) {
            found = true;
            break;
        }
    if (!found) throw BundleError("not a zip archive");
    const unsigned char* record = &tail[end];
    const uint16_t count = Le16(record + 10);
    const uint32_t directorySize = Le32(record + 12);
    const uint32_t directoryOffset = Le32(record + 16);
    // All-ones fields are the zip64 sign that the real value is stored elsewhere, which this
    // parser does not follow. An archive of exactly 65535 entries is refused as well.
    if (count == 0xffff || directorySize == 0xffffffff || directoryOffset == 0xffffffff)
        throw BundleError("zip64 archives are not accepted");
    // The right side is the end record's position in the file: with 1000 bytes, all in the tail,
    // and end at 978, the directory must finish by 978. Adding in 64 bits keeps the sum from
    // wrapping.
    if (uint64_t(directoryOffset) + directorySize > fileSize - tailSize + end)
        throw BundleError("the central directory lies outside the archive");
    const auto directory = ReadAt(in, directoryOffset, directorySize, "central directory");

    struct Span {
        uint64_t begin, end;
        std::string name;
    };
    std::vector<Span> spans;
    size_t at = 0;
    for (uint16_t i = 0; i < count; ++i) {
        // The size test comes first so that the signature is not read past the buffer. It also
        // catches a previous entry whose lengths carried `at` beyond the directory.
        if (at + 46 > directory.size() || Le32(&directory[at]) != 0x02014b50) throw BundleError("the central directory is damaged");
        const unsigned char* e = &directory[at];
        const uint32_t compressed = Le32(e + 20);
        const uint16_t nameLength = Le16(e + 28), extraLength = Le16(e + 30), commentLength = Le16(e + 32);
        const uint32_t localOffset = Le32(e + 42);
        if (at + 46 + nameLength > directory.size()) throw BundleError("the central directory is damaged");
        std::string name(reinterpret_cast<const char*>(e + 46), nameLength);
        if (compressed == 0xffffffff || localOffset == 0xffffffff) throw BundleError("zip64 archives are not accepted");
        const auto local = ReadAt(in, localOffset, 30, "local header of '" + name + "'");
        if (Le32(local.data()) != 0x04034b50) throw BundleError("entry '" + name + "' has no local header");
        const uint64_t begin = localOffset;
        // Name and extra lengths come from the local header, since its extra field may differ from
        // the directory's. An entry at 0 with a 5-byte name, no extra field and 100 compressed
        // bytes stops at 135.
        const uint64_t stop = begin + 30 + Le16(&local[26]) + Le16(&local[28]) + compressed;
        if (stop > directoryOffset) throw BundleError("entry '" + name + "' runs into the central directory");
        spans.push_back({begin, stop, std::move(name)});
        at += 46 + nameLength + extraLength + commentLength;
    }
    // Once sorted by start, comparing neighbours is enough: if each span begins at or after the
    // end of the one before, no two overlap. Spans that merely touch pass.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].begin < spans[i - 1].end)
            throw BundleError("entries '" + spans[i - 1].name + "' and '" + spans[i].name + "' overlap in the archive");
}

struct ZipCloser {
    // zip_discard drops pending changes, so a WriteBundle that throws midway writes no archive.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

bool IsSafeEntryPath(const std::string& entry) {
    if (entry.empty() || entry.front() == '/' || entry.find('\\') != std::string::npos || entry.find('\0') != std::string::npos)
        return false;
    if (entry.size() >= 2 && entry[1] == ':') return false;  // a drive letter
    size_t start = 0;
    const std::string_view view(entry);
    // The "<=" lets the loop see the empty part after a final slash. "a/" passes, as its empty
    // part ends at the end of the string; "a//b" fails, as its empty part ends at index 2 of 4.
    while (start <= view.size()) {
        size_t slash = view.find('/', start);
        if (slash == std::string_view::npos) slash = view.size();
        const std::string_view part = view.substr(start, slash - start);
        // A trailing "/" marks a folder entry; any other empty part is a doubled slash.
        if (part.empty() ? slash != view.size() || start == 0 : part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

namespace {
// libzip, or a BundleError saying why it is not there.
void NeedZip() {
    std::string missing;
    if (!ZipLibrary().Available(&missing)) throw BundleError(missing);
}
}  // namespace

void UnpackBundle(const std::filesystem::path& archive, const std::filesystem::path& destination, const UnpackLimits& limits) {
    CheckEntriesApart(archive);
    NeedZip();
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        std::string message = zip_error_strerror(&e);
        zip_error_fini(&e);
        throw BundleError("not a readable zip archive: " + message);
    }
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    if (count > limits.maxEntries) throw BundleError("the archive has " + std::to_string(count) + " entries, more than the limit");
    // Names first: a bad path refuses the bundle before anything is written.
    for (zip_int64_t i = 0; i < count; ++i) {
        // Raw names come back unconverted, and the extraction loop asks with the same flag, so the
        // name checked here is the name used there.
        const char* name = zip_get_name(zip.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!name) throw BundleError("entry " + std::to_string(i) + " has no name");
        if (!IsSafeEntryPath(name)) throw BundleError("entry '" + std::string(name) + "' leaves the bundle");
    }
    std::filesystem::create_directories(destination.parent_path());
    // A false result means the folder was already there; refusing it keeps the bundle's files from
    // mixing with older ones.
    if (!std::filesystem::create_directory(destination)) throw BundleError(destination.string() + " already exists");
    int64_t total = 0;
    std::vector<char> block(1 << 16);
    for (zip_int64_t i = 0; i < count; ++i) {
        const std::string name = zip_get_name(zip.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        // An absolute name would replace `destination` in this join; the name check above has
        // ruled that out, and empty names too, which name.back() relies on.
        const std::filesystem::path target = destination / name;
        if (name.back() == '/') {
            std::filesystem::create_directories(target);
            continue;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            throw BundleError("entry '" + name + "' cannot be read");
        std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(i), 0));
        if (!file) throw BundleError("entry '" + name + "' cannot be opened: " + zip_strerror(zip.get()));
        // An archive need not carry entries for its folders.
        std::filesystem::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out) throw BundleError(target.string() + ": cannot be written");
        int64_t written = 0;
        for (;;) {
            const zip_int64_t got = zip_fread(file.get(), block.data(), block.size());
            if (got < 0) throw BundleError("entry '" + name + "' is damaged: " + zip_file_strerror(file.get()));
            if (got == 0) break;
            written += got;
            // Both counts are checked before the block is written. With a cap of 100000 and a
            // large entry, the first 65536 bytes reach the disk and the second full block, making
            // 131072, throws unwritten.
            total += got;
            if (written > static_cast<int64_t>(st.size)) throw BundleError("entry '" + name + "' inflates past its declared size");
            if (total > limits.maxTotalBytes)
                throw BundleError("the bundle inflates past the cap of " + std::to_string(limits.maxTotalBytes) + " bytes at entry '" + name + "'");
            out.write(block.data(), got);
        }
        // A failed write leaves the stream in error, so this one test covers the earlier blocks as
        // well.
        if (!out.flush()) throw BundleError(target.string() + ": cannot be written");
    }
}

void WriteBundle(const std::filesystem::path& archive, const std::vector<BundleFile>& files, bool store) {
    NeedZip();
    int error = 0;
    // ZIP_EXCL refuses an existing file, so the old archive goes first and is lost even if writing
    // then fails.
    std::filesystem::remove(archive);
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open(archive.c_str(), ZIP_CREATE | ZIP_EXCL, &error));
    if (!zip) throw BundleError(archive.string() + ": cannot be created");
    // 1980-01-01, the first time a zip entry can hold: fixed so the bytes follow the contents only.
    constexpr time_t kEntryTime = 315532800;
    for (const auto& f : files) {
        if (!IsSafeEntryPath(f.entry)) throw BundleError("'" + f.entry + "' is not a bundle path");
        // Start 0 and length -1 take the whole file. Its contents are read when zip_close writes
        // the archive, so the source must stay in place until then.
        zip_source_t* source = zip_source_file(zip.get(), f.source.c_str(), 0, -1);
        if (!source) throw BundleError(f.source.string() + ": cannot be read");
        const zip_int64_t index = zip_file_add(zip.get(), f.entry.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive owns the source only once the add succeeds; after a failure it must be
            // freed here.
            zip_source_free(source);
            throw BundleError(f.entry + ": cannot be added: " + zip_strerror(zip.get()));
        }
        const auto i = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(zip.get(), i, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9) != 0 ||
            zip_file_set_mtime(zip.get(), i, kEntryTime, 0) != 0)
            throw BundleError(f.entry + ": cannot be added: " + zip_strerror(zip.get()));
    }
    // On failure the handle stays open, so its error can still be read before ZipCloser discards
    // it.
    if (zip_close(zip.get()) != 0) throw BundleError(archive.string() + ": cannot be written: " + zip_strerror(zip.get()));
    (void)zip.release();  // zip_close has freed it
}

}  // namespace Quillon::Platform
