#include "platform/content/json_document.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/content/content_error.h"
#include "platform/content/content_json.h"

namespace Quillon::Platform {

// Copies simdjson's parsed document into JsonDocument's nodes: simdjson checks the text (UTF-8,
// numbers, structure) several times faster than a parser that builds a heap tree, and the copy
// gives every array and object its elements side by side, in the order and with the duplicate
// keys resolved the way the game has always read content (members by key, the last one counts).
class JsonDocumentBuilder {
public:
    explicit JsonDocumentBuilder(size_t textSize) {
        // Unescaped strings are never longer than the text, and every byte is written before it is read.
        document_.chars_ = std::make_unique_for_overwrite<char[]>(textSize + 1);
        next_ = document_.chars_.get();
        // About one value or key in every six bytes of compact text; indented text has fewer.
        document_.nodes_.reserve(textSize / 6 + 1);
    }

    JsonDocument Build(simdjson::dom::element root) && {
        document_.nodes_.emplace_back();
        Fill(root, 0);
        return std::move(document_);
    }

private:
    struct Member {
        std::string_view key;
        simdjson::dom::element value;
        size_t order;
    };

    // Containers reach their first child by offset, so `nodes_` may grow while it is filled.
    void Fill(simdjson::dom::element value, size_t at) {
        using simdjson::dom::element_type;
        JsonNode node;
        switch (value.type()) {
            case element_type::NULL_VALUE: break;
            case element_type::BOOL:
                node.type = JsonNode::Type::Bool;
                node.boolean = value.get_bool().value_unsafe();
                break;
            case element_type::INT64: {
                const int64_t n = value.get_int64().value_unsafe();
                node.type = JsonNode::Type::Integer;
                node.natural = n >= 0;
                if (node.natural)
                    node.unsignedValue = static_cast<unsigned long long>(n);
                else
                    node.integer = n;
                break;
            }
            case element_type::UINT64:
                node.type = JsonNode::Type::Integer;
                node.natural = true;
                node.unsignedValue = value.get_uint64().value_unsafe();
                break;
            case element_type::DOUBLE:
                node.type = JsonNode::Type::Double;
                node.number = value.get_double().value_unsafe();
                break;
            case element_type::STRING: node = StringNode(value.get_string().value_unsafe()); break;
            case element_type::ARRAY: node = FillArray(value.get_array().value_unsafe(), at); break;
            case element_type::OBJECT: node = FillObject(value.get_object().value_unsafe(), at); break;
        }
        document_.nodes_[at] = node;
    }

    JsonNode StringNode(std::string_view text) {
        JsonNode node;
        node.type = JsonNode::Type::String;
        node.size = static_cast<uint32_t>(text.size());
        node.chars = next_;
        if (!text.empty()) std::memcpy(next_, text.data(), text.size());
        next_ += text.size();
        return node;
    }

    JsonNode FillArray(simdjson::dom::array array, size_t at) {
        const size_t first = document_.nodes_.size();
        document_.nodes_.resize(first + array.size());
        size_t index = first;
        for (const simdjson::dom::element element : array) Fill(element, index++);
        JsonNode node;
        node.type = JsonNode::Type::Array;
        node.size = static_cast<uint32_t>(index - first);
        node.children = first - at;
        return node;
    }

    JsonNode FillObject(simdjson::dom::object object, size_t at) {
        const size_t first = document_.nodes_.size();
        size_t size = 0;
        if (KeysAscend(object)) {
            // Written in key order, each key once (as text the game writes itself is): the
            // members go straight to their places.
            document_.nodes_.resize(first + 2 * object.size());
            for (const simdjson::dom::key_value_pair field : object) {
                document_.nodes_[first + 2 * size] = StringNode(field.key);
                Fill(field.value, first + 2 * size + 1);
                ++size;
            }
        } else {
            size = FillSortedMembers(object, first);
        }
        JsonNode node;
        node.type = JsonNode::Type::Object;
        node.size = static_cast<uint32_t>(size);
        node.children = first - at;
        return node;
    }

    static bool KeysAscend(simdjson::dom::object object) {
        std::string_view previous;
        bool any = false;
        for (const simdjson::dom::key_value_pair field : object) {
            if (any && !(previous < field.key)) return false;
            previous = field.key;
            any = true;
        }
        return true;
    }

    // The members in key order and, of equal keys, the last written; their count.
    size_t FillSortedMembers(simdjson::dom::object object, size_t first) {
        // This object's members sit at the end of the shared list while its values are filled;
        // members of nested objects go after them and are gone again when those return.
        const size_t from = members_.size();
        for (const simdjson::dom::key_value_pair field : object) members_.push_back({field.key, field.value, members_.size()});
        const auto begin = members_.begin() + static_cast<std::ptrdiff_t>(from);
        std::sort(begin, members_.end(), [](const Member& a, const Member& b) {
            const int order = a.key.compare(b.key);
            return order != 0 ? order < 0 : a.order < b.order;
        });
        const auto last = std::unique(std::make_reverse_iterator(members_.end()), std::make_reverse_iterator(begin),
                                      [](const Member& a, const Member& b) { return a.key == b.key; });
        const auto kept = static_cast<size_t>(std::distance(last.base(), members_.end()));
        std::move(last.base(), members_.end(), begin);
        members_.resize(from + kept);

        document_.nodes_.resize(first + 2 * kept);
        for (size_t i = 0; i < kept; ++i) {
            const Member member = members_[from + i];
            document_.nodes_[first + 2 * i] = StringNode(member.key);
            Fill(member.value, first + 2 * i + 1);
        }
        members_.resize(from);
        return kept;
    }

    JsonDocument document_;
    char* next_ = nullptr;
    std::vector<Member> members_;
};

namespace {

// simdjson refuses a few texts that the game has always read: a leading byte-order mark, and
// integers beyond 64 bits (read as the nearest double). Those go through the tree parser, which
// also gives the message, with line and column, of a text that is not valid, and refuses text
// nested too deep before parsing it.
std::string Normalised(std::string_view text, const std::string& file) { return ParseContentJson(text, file).dump(); }

}  // namespace

// The parser's buffers (about fourteen times the text, touched as far as a text reaches) are
// kept by the thread for the next file of the usual size: every content file is well below this
// (the largest are some 30 KB), so what a thread keeps stays near 3.5 MB of address space and
// a few hundred KB written. A larger text gets buffers of its own for the call, which the
// process allocator hands out again from its arena without mapping them afresh.
constexpr size_t kKeptParserCapacity = 256 << 10;

JsonDocument JsonDocument::Parse(std::string_view text, const std::string& file) {
    thread_local simdjson::dom::parser kept;
    simdjson::dom::parser own;
    simdjson::dom::parser& parser = text.size() <= kKeptParserCapacity ? kept : own;
    simdjson::dom::element root;
    // simdjson refuses values nested deeper than kMaxJsonDepth as the tree parser's check does,
    // at the same depth, so the text is not walked a second time to count its brackets.
    const bool ready = (parser.capacity() >= text.size() && parser.max_depth() == kMaxJsonDepth) ||
                       parser.allocate(std::max(text.size(), parser.capacity()), kMaxJsonDepth) == simdjson::SUCCESS;
    if (ready && parser.parse(text.data(), text.size()).get(root) == simdjson::SUCCESS) return JsonDocumentBuilder(text.size()).Build(root);
    const std::string normalised = Normalised(text, file);
    if (const auto error = parser.parse(normalised).get(root))
        throw ContentError(file + ": not valid JSON: " + simdjson::error_message(error));
    return JsonDocumentBuilder(normalised.size()).Build(root);
}

}  // namespace Quillon::Platform
