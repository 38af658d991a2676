/*
 * Finds pictures with too many pixels, in two passes over a room. The first reads the header of
 * each PNG file and compares its sides with a fixed limit. The second walks the scenes and
 * templates, collects the places where an Image shows a picture at a fixed size, and compares the
 * picture with the largest of them. A picture also named anywhere else is left out of the second
 * pass, since its shown size is not known there.
 */
#include "app/content_tool/picture_sizes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>

#include <nlohmann/json.hpp>

#include "platform/files/file_bytes.h"

namespace Quillon::ContentTool {
namespace fs = std::filesystem;

namespace {

using OrderedJson = nlohmann::ordered_json;

// How many times each text value occurs anywhere in `j`: a picture's address may be named by any
// field (an item's picture table, a script's sprite swap), not only by Images of a fixed size.
void CountTexts(const OrderedJson& j, std::map<std::string, int>& counts) {
    // Only values are counted; the keys of an object never are.
    if (j.is_string()) counts[j.get<std::string>()]++;
    else if (j.is_array())
        for (const auto& v : j) CountTexts(v, counts);
    else if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) CountTexts(it.value(), counts);
}

std::string SizeText(float w, float h) { return std::to_string(static_cast<int>(std::lround(w))) + "x" + std::to_string(static_cast<int>(std::lround(h))); }

// Walks a scene or template in document order; the n-th "sprite" key met is the n-th in the
// text, which gives each use its line.
class ImageWalker {
public:
    ImageWalker(std::string file, const std::string& text) : file_(std::move(file)) {
        static const std::regex key(R"re("sprite"\s*:)re");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it)
            lines_.push_back(1 + static_cast<int>(std::count(text.begin(), text.begin() + it->position(), '\n')));
    }

    // Carries the path of object names down to the components, so that a fault can say where the
    // picture is used. Array elements keep the path of their parent.
    void Visit(const OrderedJson& j, const std::string& path) {
        if (j.is_array()) {
            for (const auto& v : j) Visit(v, path);
            return;
        }
        if (!j.is_object()) return;
        std::string here = path;
        // Any one of these keys marks a scene object, which adds its name to the path, or its
        // template's name when it has none: "Room" and "Desk" give "Room/Desk".
        if (j.contains("components") || j.contains("children") || j.contains("template")) {
            const std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                                     : j.contains("template") && j["template"].is_string() ? j["template"].get<std::string>()
                                                                                            : "";
            here = path.empty() ? name : path + "/" + name;
            if (j.contains("components") && j["components"].is_array())
                for (const auto& c : j["components"]) Component(c, j, here);
            if (j.contains("children")) Visit(j["children"], here);
            return;
        }
        // Other objects only wrap something, so the search goes on inside them with the path
        // unchanged.
        for (auto it = j.begin(); it != j.end(); ++it) Visit(it.value(), path);
    }

private:
    // The fixed size of an object's rectangle in canvas units; nothing when it stretches.
    static std::optional<std::pair<float, float>> FixedSize(const OrderedJson& object) {
        if (!object.contains("rect") || !object["rect"].is_object()) return std::nullopt;
        const OrderedJson& r = object["rect"];
        // A missing or malformed pair reads as the fallback on both axes, so a bad file cannot
        // make the conversion throw.
        auto pair = [&](const char* key, float fallback) {
            if (!r.contains(key) || !r[key].is_array() || r[key].size() != 2 || !r[key][0].is_number() || !r[key][1].is_number())
                return std::pair{fallback, fallback};
            return std::pair{r[key][0].get<float>(), r[key][1].get<float>()};
        };
        // Different anchors make the object stretch with its parent. With neither anchor given
        // both are 0.5, so the size counts as fixed.
        if (pair("anchorMin", 0.5f) != pair("anchorMax", 0.5f)) return std::nullopt;
        const auto size = pair("size", 0.0f);
        // This also keeps zero out of the divisions in CheckPictureSizes.
        if (size.first <= 0 || size.second <= 0) return std::nullopt;
        return size;
    }

    void Component(const OrderedJson& c, const OrderedJson& object, const std::string& path) {
        if (!c.is_object()) return;
        // Lines are counted for every "sprite" key, whichever component holds it.
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() != "sprite") continue;
            const int line = seen_ < lines_.size() ? lines_[seen_] : 0;
            // Counted before the tests below, because a sprite that is skipped still takes up one
            // of the lines found in the text.
            ++seen_;
            if (!c.contains("type") || c["type"] != "Image" || !it.value().is_string()) continue;
            // A stretched Image is not recorded, yet its address is still counted by CountTexts;
            // that difference later exempts the picture.
            if (const auto place = FixedSize(object))
                uses_.push_back({it.value().get<std::string>(), {file_, line, path, "Image.sprite", ""}, place->first, place->second});
        }
    }

public:
    struct Use {
        std::string address;
        // Filled in except for the message, which can be written only when all uses are known.
        RoomFault at;
        float width, height;
    };
    const std::vector<Use>& Uses() const { return uses_; }

private:
    std::string file_;
    std::vector<Use> uses_;
    std::vector<int> lines_;
    size_t seen_ = 0;
};

}  // namespace

std::optional<PixelSize> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The 24 bytes reach just past the width and height: 8 of signature, 4 of chunk length, 4 of
    // chunk type and 4 for each side.
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(std::begin(signature), std::end(signature), header) || std::string(header + 12, header + 16) != "IHDR")
        return std::nullopt;
    // PNG stores numbers with the highest byte first: the bytes 0, 0, 8, 0 give 2048.
    auto big = [&](int at) { return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 | int(header[at + 3]); };
    return PixelSize{big(16), big(20)};
}

std::vector<RoomFault> CheckPictureSizes(const fs::path& room, const fs::path& rooms, const std::vector<fs::path>& files) {
    std::vector<RoomFault> faults;
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::recursive_directory_iterator(room))
        if (entry.is_regular_file() && entry.path().extension() == ".png") pictures.push_back(entry.path());
    // Directory order is unspecified, so sorting keeps the faults in the same order from run to
    // run.
    std::sort(pictures.begin(), pictures.end());
    for (const fs::path& picture : pictures) {
        const auto size = PngSize(picture);
        // A side of exactly 2048 passes and 2049 is reported; a file whose header is not a PNG's
        // is passed over.
        if (!size || std::max(size->width, size->height) <= kLargestPictureSide) continue;
        faults.push_back({fs::relative(picture, rooms).generic_string(), 0, "", "",
                          "the picture is " + SizeText(float(size->width), float(size->height)) + " pixels: phones may not load more than " +
                              std::to_string(kLargestPictureSide) + " on a side; scale it down or cut it up"});
    }
    // A picture is too large for its use when every place that names it is an Image of a fixed
    // size and it is more than kLargestPictureScale times the largest of them on both sides.
    std::map<std::string, int> named;
    std::map<std::string, std::vector<ImageWalker::Use>> uses;
    for (const fs::path& file : files) {
        const std::string text = Platform::ReadFileText(file);
        const OrderedJson json = OrderedJson::parse(text, nullptr, false);
        if (json.is_discarded()) continue;  // a load fault of its own
        CountTexts(json, named);
        ImageWalker walker(fs::relative(file, rooms).generic_string(), text);
        walker.Visit(json, "");
        for (const auto& use : walker.Uses()) uses[use.address].push_back(use);
    }
    for (const auto& [address, places] : uses) {
        // Named three times but used twice as a fixed Image means that one place has an unknown
        // size, so the picture is not judged.
        if (named[address] != static_cast<int>(places.size())) continue;
        const auto pixels = PngSize(rooms / (address + ".png"));
        if (!pixels) continue;
        float width = 0, height = 0;
        // Width and height are maximised apart: places of 100x40 and 60x80 count as 100x80.
        for (const auto& p : places) width = std::max(width, p.width), height = std::max(height, p.height);
        const float scaleX = static_cast<float>(pixels->width) / width;
        const float scaleY = static_cast<float>(pixels->height) / height;
        // Both sides must exceed the limit: 1000x300 pixels shown at 200x200 has scales of 5 and
        // 1.5 and passes.
        if (scaleX <= kLargestPictureScale || scaleY <= kLargestPictureScale) continue;
        // The smaller scale is brought down to the limit, which is enough to pass: 1000x600 shown
        // at 200x200 has scales 5 and 3, so fit is 2/3 and the advice is 667x400.
        const float fit = kLargestPictureScale / std::min(scaleX, scaleY);
        RoomFault fault = places.front().at;
        fault.message = "the picture '" + address + "' is " + SizeText(float(pixels->width), float(pixels->height)) +
                        " pixels and shown at most at " + SizeText(width, height) + ": scale it down to " +
                        SizeText(float(pixels->width) * fit, float(pixels->height) * fit) + " or less";
        faults.push_back(std::move(fault));
    }
    return faults;
}

}  // namespace Quillon::ContentTool
