/*
 * Keeps one encoded replay in the browser page's local storage, as base64 text under the given
 * name. The C++ functions hand raw bytes to small JavaScript helpers and turn their result codes
 * into a return value and a message in why. A read decodes what it finds, so its caller gets
 * either a replay, nothing with an empty why (none kept), or nothing with a reason.
 */
#include "app/replay/KeptRun.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace canopy {

namespace {

EM_JS(int, canopy_kept_run_put, (const char* name, const unsigned char* bytes, int length), {
    try {
        var text = "";
        // Each byte becomes one argument of fromCharCode, and engines limit how many a call may
        // take, hence the pieces: 20000 bytes go as 8192, 8192 and 3616.
        for (var i = 0; i < length; i += 8192) {
            text += String.fromCharCode.apply(null,
                                              HEAPU8.subarray(bytes + i, bytes + Math.min(length, i + 8192)));
        }
        window.localStorage.setItem(UTF8ToString(name), btoa(text));
        return 1;
    } catch (e) {
        return 0;
    }
});
// The item's bytes in a malloc'ed block (*length of them); *length -1 when there is none, -2 when
// it cannot be read.
EM_JS(unsigned char*, canopy_kept_run_get, (const char* name, int* length), {
    try {
        var item = window.localStorage.getItem(UTF8ToString(name));
        if (item == null) {
            HEAP32[length >> 2] = -1;
            return 0;
        }
        var text = atob(item);
        // At least one byte is asked for, so an empty item still gives a block and is not taken
        // for a failed read.
        var block = _malloc(Math.max(1, text.length));
        for (var i = 0; i < text.length; ++i) {
            HEAPU8[block + i] = text.charCodeAt(i);
        }
        HEAP32[length >> 2] = text.length;
        return block;
    } catch (e) {
        HEAP32[length >> 2] = -2;
        return 0;
    }
});
EM_JS(void, canopy_kept_run_remove, (const char* name), {
    try {
        window.localStorage.removeItem(UTF8ToString(name));
    } catch (e) {
    }
});

}  // namespace

std::optional<Replay> ReadKeptRun(const std::string& name, std::string& why) {
    why.clear();
    if (name.empty()) {
        return std::nullopt;
    }
    int length = 0;
    unsigned char* block = canopy_kept_run_get(name.c_str(), &length);
    if (length == -1) {
        return std::nullopt;
    }
    if (block == nullptr || length < 0) {
        std::free(block);
        why = name + ": the page's storage cannot be read";
        return std::nullopt;
    }
    const std::string bytes(reinterpret_cast<const char*>(block), static_cast<std::size_t>(length));
    std::free(block);
    auto replay = DecodeReplay(bytes, why);
    if (!replay) {
        why = name + ": " + why;
    }
    return replay;
}

bool WriteKeptRun(const std::string& name, std::string_view bytes, std::string& why) {
    // Checked before the cast to int below and before any text is built; base64 makes 4 characters
    // of every 3 bytes.
    if (bytes.size() > kMaxKeptRunInPage) {
        why = name + ": the run is too long to keep in the page (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    if (canopy_kept_run_put(name.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size())) == 0) {
        why = name + ": the page's storage refused it (full, or not allowed)";
        return false;
    }
    return true;
}

// Here the run is removed outright, with no renamed copy left behind.
void SetKeptRunAside(const std::string& name) {
    canopy_kept_run_remove(name.c_str());
}

}  // namespace canopy
