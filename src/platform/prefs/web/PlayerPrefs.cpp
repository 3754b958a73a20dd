// The preferences store in the browser: the page's localStorage, one item per key, named
// "<store>/<key>" with the kind in the value's first character ("i", "f" or "s"). Keys and texts are
// bytes, zeros and invalid UTF-8 included: both go in percent-encoded (every byte outside printable
// ASCII, and "%"), so the browser's strings carry them unchanged. localStorage
// writes are synchronous and kept by the browser as they happen, so a value whose setter returned
// survives a reload or a closed tab, as the desktop store's committed rows do. Where the browser
// refuses storage (disabled, or full) the store says so and runs in memory only.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"

// clang-format off
// Each returns 1 on success, 0 when the browser refused.
EM_JS(int, canopy_prefs_available, (), {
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
// The items under `prefix` as lines: name, value, name, value, ... (the prefix taken off; encoded
// texts hold no line breaks), in a malloc'ed block the caller frees, or 0.
EM_JS(char*, canopy_prefs_load, (const char* prefix), {
    try {
        var p = UTF8ToString(prefix);
        var parts = [];
        for (var i = 0; i < window.localStorage.length; ++i) {
            var name = window.localStorage.key(i);
            if (name !== null && name.startsWith(p)) {
                parts.push(name.substring(p.length), window.localStorage.getItem(name));
            }
        }
        var text = parts.map(function(p) { return p + String.fromCharCode(10); }).join("");
        var size = lengthBytesUTF8(text) + 1;
        var block = _malloc(size);
        stringToUTF8(text, block, size);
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

class Store {
public:
    void EnsureOpen() {
        if (!open_) {
            OpenNamed(PlayerPrefs::DefaultPath());
        }
    }

    void OpenNamed(const std::string& name) {
        values_.clear();
        name_ = name;
        open_ = true;
        persistent_ = canopy_prefs_available() != 0;
        if (!persistent_) {
            Debug::LogWarning(
                "the browser keeps no local storage for this page; preferences last until it closes");
            return;
        }
        char* block = canopy_prefs_load(Prefix().c_str());
        if (block == nullptr) {
            return;
        }
        const std::string_view lines(block);
        std::size_t at = 0;
        while (at < lines.size()) {
            const std::size_t keyEnd = lines.find('\n', at);
            const std::size_t valueEnd =
                keyEnd == std::string_view::npos ? keyEnd : lines.find('\n', keyEnd + 1);
            if (valueEnd == std::string_view::npos) {
                break;
            }
            std::string value = Decode(lines.substr(keyEnd + 1, valueEnd - keyEnd - 1));
            if (!value.empty()) {
                values_[Decode(lines.substr(at, keyEnd - at))] = std::move(value);
            }
            at = valueEnd + 1;
        }
        std::free(block);
    }

    void Close() {
        values_.clear();
        open_ = false;
        persistent_ = false;
    }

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
    bool open_ = false;
    bool persistent_ = false;
};

Store& TheStore() {
    // process-lifetime: opened and closed by the program (Open, Close), as a test's fixture does
    static Store store;
    return store;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const std::string* text = TheStore().Find(key, Kind::Int);
    return text != nullptr ? static_cast<int>(std::strtol(text->c_str(), nullptr, 10)) : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    TheStore().Write(key, Kind::Int, std::to_string(value));
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const std::string* text = TheStore().Find(key, Kind::Float);
    return text != nullptr ? std::strtof(text->c_str(), nullptr) : defaultValue;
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

void PlayerPrefs::Save() {}

PlayerPrefs::OpenStatus PlayerPrefs::Open(const std::string& path) {
    TheStore().OpenNamed(path);
    return TheStore().persistent() ? OpenStatus::Opened : OpenStatus::MemoryOnly;
}

void PlayerPrefs::Close() {
    TheStore().Close();
}

std::string PlayerPrefs::OpenProblem() {
    return TheStore().persistent() ? std::string() : std::string("the browser keeps no storage for the page");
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
