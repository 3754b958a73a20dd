// The preferences store in the browser: the page's localStorage, one item per key, named
// "<store>/<key>" with the kind in the value's first character ("i", "f" or "s"). Keys and texts are
// bytes, zeros and invalid UTF-8 included: both go in percent-encoded (every byte outside printable
// ASCII, and "%"), so the browser's strings carry them unchanged; items are read by their length, so
// one written by something else with a raw zero in it hides nothing after it. localStorage
// writes are synchronous and kept by the browser as they happen, so a value whose setter returned
// survives a reload or a closed tab, as the desktop store's committed rows do. Where the browser
// refuses storage (disabled) the store says so and runs in memory only; where it only refuses to
// store more (full), what it holds is read and the store says that new progress cannot be saved.
#include <emscripten/emscripten.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"

// clang-format off
// Each returns 1 on success, 0 when the browser refused.
EM_JS(int, canopy_prefs_readable, (), {
    try {
        return window.localStorage.length >= 0 ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
EM_JS(int, canopy_prefs_writable, (), {
    try {
        var probe = "canopy-duel-probe";
        window.localStorage.setItem(probe, "1");
        window.localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(int, canopy_prefs_set, (const char* name, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(int, canopy_prefs_remove, (const char* name), {
    try {
        window.localStorage.removeItem(UTF8ToString(name));
        return 1;
    } catch (e) {
        return 0;
    }
});
// The items under `prefix` as name, value, name, value, ... (the prefix taken off), each as its
// UTF-8 byte count in decimal, a colon and the bytes, in a malloc'ed block of *size bytes the caller
// frees, or 0. Counted rather than separated, so no byte an item may hold ends one early.
EM_JS(char*, canopy_prefs_load, (const char* prefix, int* size), {
    try {
        var p = UTF8ToString(prefix);
        var text = "";
        for (var i = 0; i < window.localStorage.length; ++i) {
            var name = window.localStorage.key(i);
            if (name !== null && name.startsWith(p)) {
                var parts = [ name.substring(p.length), window.localStorage.getItem(name) || "" ];
                for (var k = 0; k < 2; ++k) {
                    text += lengthBytesUTF8(parts[k]) + ":" + parts[k];
                }
            }
        }
        var bytes = lengthBytesUTF8(text);
        var block = _malloc(bytes + 1);
        stringToUTF8(text, block, bytes + 1);
        HEAP32[size >> 2] = bytes;
        return block;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace canopy {
namespace {

enum class Kind : char { Int = 'i', Float = 'f', Text = 's' };

std::string Encode(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7f && c != '%') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Decodes what Encode made; an item that is not of that form (written by something else) reads as
// it stands.
std::string Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Reads one "<count>:<bytes>" field of the loaded block at `at`; false when the block ends first.
bool Field(std::string_view block, std::size_t& at, std::string_view& field) {
    const std::size_t colon = block.find(':', at);
    if (colon == std::string_view::npos || colon == at) {
        return false;
    }
    std::size_t count = 0;
    for (std::size_t i = at; i < colon; ++i) {
        if (block[i] < '0' || block[i] > '9' || count > block.size()) {
            return false;
        }
        count = count * 10 + static_cast<std::size_t>(block[i] - '0');
    }
    if (count > block.size() - colon - 1) {
        return false;
    }
    field = block.substr(colon + 1, count);
    at = colon + 1 + count;
    return true;
}

// The whole text as a number of the kind asked, or nothing: a value that reads only in part (a
// number with something after it) is not read as that number.
template <class T>
bool Parse(const std::string& text, T& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    if constexpr (std::is_same_v<T, int>) {
        const long v = std::strtol(text.c_str(), &end, 10);
        if (errno != 0 || v < INT_MIN || v > INT_MAX) {
            return false;
        }
        value = static_cast<int>(v);
    } else {
        value = std::strtof(text.c_str(), &end);  // a value below the normal range reads as it is
    }
    return end == text.c_str() + text.size();
}

class Store {
public:
    void EnsureOpen() {
        if (!open_) {
            OpenNamed(PlayerPrefs::DefaultPath());
        }
    }

    void OpenNamed(const std::string& name) {
        values_.clear();
        throwaway_ = false;
        name_ = name;
        open_ = true;
        problem_.clear();
        if (canopy_prefs_readable() == 0) {
            persistent_ = false;
            problem_ = "the browser keeps no local storage for this page";
            Debug::LogWarning(problem_ + "; preferences last until it closes");
            return;
        }
        persistent_ = canopy_prefs_writable() != 0;
        if (!persistent_) {
            problem_ = "the browser's storage for this page is full (or takes no more)";
            Debug::LogWarning(problem_ + ": stored progress is read, new progress cannot be saved");
        }
        int size = 0;
        char* block = canopy_prefs_load(Prefix().c_str(), &size);
        if (block == nullptr) {
            return;
        }
        const std::string_view items(block, static_cast<std::size_t>(size));
        std::size_t at = 0;
        std::string_view key;
        std::string_view text;
        while (at < items.size() && Field(items, at, key) && Field(items, at, text)) {
            std::string value = Decode(text);
            if (!value.empty()) {
                values_[Decode(key)] = std::move(value);
            }
        }
        std::free(block);
    }

    void Close() {
        values_.clear();
        open_ = false;
        persistent_ = false;
        throwaway_ = false;
    }

    // A store of this page's run alone: nothing read from localStorage, nothing written to it.
    void OpenThrowaway() {
        values_.clear();
        name_.clear();
        open_ = true;
        persistent_ = false;
        throwaway_ = true;
    }
    [[nodiscard]] bool throwaway() const { return open_ && throwaway_; }

    // The stored text (without its kind) when `key` holds a value of `kind`.
    const std::string* Find(std::string_view key, Kind kind) {
        EnsureOpen();
        auto it = values_.find(key);
        if (it == values_.end() || it->second.empty() || it->second[0] != static_cast<char>(kind)) {
            return nullptr;
        }
        found_ = it->second.substr(1);
        return &found_;
    }

    void Write(std::string_view key, Kind kind, const std::string& text) {
        EnsureOpen();
        std::string value = static_cast<char>(kind) + text;
        if (persistent_ && canopy_prefs_set((Prefix() + Encode(key)).c_str(), Encode(value).c_str()) == 0) {
            persistent_ = false;
            problem_ = "the browser refused to store more (storage full or switched off)";
            Debug::LogError("the browser refused to store preference \"" + std::string(key) +
                            "\" (storage full or switched off); preferences last until the page closes");
        }
        values_[std::string(key)] = std::move(value);
    }

    bool Has(std::string_view key) {
        EnsureOpen();
        return values_.find(key) != values_.end();
    }

    void Delete(std::string_view key) {
        EnsureOpen();
        auto it = values_.find(key);
        if (it == values_.end()) {
            return;
        }
        if (persistent_) {
            canopy_prefs_remove((Prefix() + Encode(it->first)).c_str());
        }
        values_.erase(it);
    }

    void DeleteAll() {
        EnsureOpen();
        if (persistent_) {
            for (const auto& [key, value] : values_) {
                canopy_prefs_remove((Prefix() + Encode(key)).c_str());
            }
        }
        values_.clear();
    }

    [[nodiscard]] std::string name() const { return open_ && persistent_ ? name_ : std::string(); }
    [[nodiscard]] bool persistent() const { return !open_ || persistent_; }
    [[nodiscard]] const std::string& problem() const { return problem_; }

private:
    // "/" ends the store's name, so a "/" inside it is encoded too: store "a" never sees store "a/b".
    [[nodiscard]] std::string Prefix() const {
        std::string prefix;
        for (const char c : Encode(name_)) {
            prefix += c == '/' ? std::string("%2F") : std::string(1, c);
        }
        return prefix + "/";
    }

    std::map<std::string, std::string, std::less<>> values_;
    std::string found_;
    std::string name_;
    std::string problem_;
    bool open_ = false;
    bool persistent_ = false;
    bool throwaway_ = false;
};

Store& TheStore() {
    // process-lifetime: opened and closed by the program (Open, Close), as a test's fixture does
    static Store store;
    return store;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const std::string* text = TheStore().Find(key, Kind::Int);
    int value = 0;
    return text != nullptr && Parse(*text, value) ? value : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    TheStore().Write(key, Kind::Int, std::to_string(value));
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const std::string* text = TheStore().Find(key, Kind::Float);
    float value = 0;
    return text != nullptr && Parse(*text, value) ? value : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));  // round-trips every float
    TheStore().Write(key, Kind::Float, buf);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* text = TheStore().Find(key, Kind::Text);
    return text != nullptr ? *text : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    TheStore().Write(key, Kind::Text, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return TheStore().Has(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    TheStore().Delete(key);
}

void PlayerPrefs::DeleteAll() {
    TheStore().DeleteAll();
}

bool PlayerPrefs::Save() {
    return true;
}

PlayerPrefs::Batch::Batch() = default;

PlayerPrefs::Batch::~Batch() = default;

PlayerPrefs::OpenStatus PlayerPrefs::Open(const std::string& path) {
    TheStore().OpenNamed(path);
    return TheStore().persistent() ? OpenStatus::Opened : OpenStatus::MemoryOnly;
}

void PlayerPrefs::OpenThrowaway() {
    TheStore().OpenThrowaway();
}

bool PlayerPrefs::IsThrowaway() {
    return TheStore().throwaway();
}

void PlayerPrefs::Close() {
    TheStore().Close();
}

std::string PlayerPrefs::OpenProblem() {
    return TheStore().persistent() ? std::string() : TheStore().problem();
}

std::string PlayerPrefs::DefaultPath() {
    return "canopy-duel";
}

std::string PlayerPrefs::CurrentPath() {
    TheStore().EnsureOpen();
    return TheStore().name();
}

bool PlayerPrefs::IsPersistent() {
    return TheStore().persistent();
}

}  // namespace canopy
