#include "platform/resources/JsonDocument.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace canopy {

namespace {

using Json = nlohmann::ordered_json;

// A key or a value's text for a message, cut short: either can be arbitrarily long.
std::string Short(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    if (text.size() <= kLongest) {
        return std::string(text);
    }
    return std::string(text.substr(0, kLongest)) + "...";
}

// A number as a person writes it: 1000000, 1e+300, 0.25.
std::string Shown(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

bool PlainName(std::string_view key) {
    if (key.empty() || (key.front() >= '0' && key.front() <= '9')) {
        return false;
    }
    for (const char c : key) {
        const bool letter =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!letter) {
            return false;
        }
    }
    return true;
}

// The offset of the first bracket that opens a level deeper than `limit`, or npos. Brackets inside
// strings do not count. Checked before parsing, so that the place can be given as line and column.
std::size_t TooDeep(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return i;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Builds the tree as nlohmann's own DOM reader does, and refuses a key twice in one object and a
// number beyond the limit, keeping the path to where it is so that the message can say.
class CheckedBuilder {
public:
    static constexpr int kNumberOverflow = 406;  // nlohmann's id for a number no double can hold

    CheckedBuilder(Json& root, const JsonDocument::Limits& limits) : root_(root), limits_(limits) {}

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool value) { return Put(Json(value)); }
    bool number_integer(Json::number_integer_t value) {
        return InRange(static_cast<double>(value), nullptr) && Put(Json(value));
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        return InRange(static_cast<double>(value), nullptr) && Put(Json(value));
    }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return InRange(value, &text) && Put(Json(value));
    }
    bool string(Json::string_t& value) { return Put(Json(std::move(value))); }
    bool binary(Json::binary_t& /*value*/) { return Refuse("binary data"); }
    bool start_object(std::size_t /*elements*/) { return Open(Json::object()); }
    bool start_array(std::size_t /*elements*/) { return Open(Json::array()); }
    bool key(Json::string_t& name) {
        Frame& top = frames_.back();
        if (top.node->contains(name)) {
            top.key = name;
            top.keyed = true;
            return Refuse("the key \"" + Short(name) + "\" appears twice in one object");
        }
        top.key = std::move(name);
        top.keyed = true;
        return true;
    }
    bool end_object() {
        frames_.pop_back();
        return true;
    }
    bool end_array() {
        frames_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::json::exception& ex) {
        if (ex.id == kNumberOverflow) {
            return Refuse("the number " + Short(token) + " is too large for any number type");
        }
        parseError_ = true;
        position_ = position;
        fault_ = ex.what();
        return false;
    }

    [[nodiscard]] bool parseError() const { return parseError_; }
    [[nodiscard]] std::size_t position() const { return position_; }
    [[nodiscard]] const std::string& fault() const { return fault_; }

    // Where the value being read sits: "armatures[0].bones[2].x", or "the top level".
    [[nodiscard]] std::string Path() const {
        std::string path;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            const bool last = i + 1 == frames_.size();
            if (f.node->is_array()) {
                // An open element is already in its array; the last frame's element is still to come.
                path += "[" + std::to_string(last ? f.node->size() : f.node->size() - 1) + "]";
            } else if (f.keyed) {
                path += PlainName(f.key) ? (path.empty() ? "" : ".") + f.key : "[\"" + Short(f.key) + "\"]";
            }
        }
        return path.empty() ? "the top level" : path;
    }
    [[nodiscard]] const std::string& refusedAt() const { return refusedAt_; }

private:
    struct Frame {
        Json* node;
        std::string key;  // in an object: the key of the member being read
        bool keyed = false;
    };

    bool InRange(double value, const Json::string_t* text) {
        if (std::isfinite(value) && std::fabs(value) <= limits_.maxMagnitude) {
            return true;
        }
        const std::string shown = text != nullptr ? Short(*text) : Shown(value);
        return Refuse("the number " + shown + " is beyond +-" + Shown(limits_.maxMagnitude));
    }

    bool Put(Json value) {
        Place(std::move(value));
        return true;
    }

    Json* Place(Json value) {
        if (frames_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& top = frames_.back();
        if (top.node->is_array()) {
            top.node->push_back(std::move(value));
            return &top.node->back();
        }
        Json& member = (*top.node)[top.key];
        member = std::move(value);
        return &member;
    }

    bool Open(Json value) {
        Json* node = Place(std::move(value));
        frames_.push_back({node, {}, false});
        return true;
    }

    bool Refuse(std::string what) {
        fault_ = std::move(what);
        refusedAt_ = Path();
        return false;
    }

    Json& root_;
    const JsonDocument::Limits& limits_;
    std::vector<Frame> frames_;
    bool parseError_ = false;
    std::size_t position_ = 0;
    std::string fault_;
    std::string refusedAt_;
};

}  // namespace

std::string JsonDocument::Position(std::string_view text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

nlohmann::ordered_json JsonDocument::Parse(std::string_view text, std::string_view source,
                                           const Limits& limits) {
    const std::string where(source);
    if (text.size() > limits.maxBytes) {
        throw JsonDocumentError(where + ": " + std::to_string(text.size()) + " bytes, more than the " +
                                std::to_string(limits.maxBytes) + " such a file may have");
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    if (const std::size_t deep = TooDeep(text, limits.maxDepth); deep != std::string_view::npos) {
        throw JsonDocumentError(where + ": nested deeper than " + std::to_string(limits.maxDepth) +
                                " levels at " + Position(text, deep) + " (byte offset " +
                                std::to_string(deep) + ")");
    }
    Json root;
    CheckedBuilder builder(root, limits);
    if (Json::sax_parse(text.begin(), text.end(), &builder)) {
        return root;
    }
    if (builder.parseError()) {
        // The position is one past the offending character, counted from 1.
        const std::size_t at = builder.position() > 0 ? builder.position() - 1 : 0;
        throw JsonDocumentError(where + ": malformed JSON at " + Position(text, at) + " (byte offset " +
                                std::to_string(at) + "): " + builder.fault());
    }
    throw JsonDocumentError(where + ": at " + builder.refusedAt() + ": " + builder.fault());
}

}  // namespace canopy
