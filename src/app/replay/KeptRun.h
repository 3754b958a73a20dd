#pragma once
// Where the best run is kept: a file beside the store on a desktop; in a browser page, whose files
// last only as long as the page, an item of the page's local storage under the same name (the bytes
// in base64), beside the items the store keeps there.
#include <optional>
#include <string>
#include <string_view>

#include "app/replay/ReplayFile.h"

namespace canopy {

// The most a browser page keeps: its local storage holds a few megabytes for everything.
constexpr std::size_t kMaxKeptRunInPage = 1u << 20;

// The run kept under `name`; nullopt with `why` empty when none is kept, or with `why` saying what
// is wrong with the one kept.
std::optional<Replay> ReadKeptRun(const std::string& name, std::string& why);
// Keeps `bytes` (an encoded replay) under `name`, replacing whole what was kept or leaving it.
bool WriteKeptRun(const std::string& name, std::string_view bytes, std::string& why);
// Sets the run kept under `name` aside where it is no longer offered: renamed with ".diverged" on
// a desktop; in a page, where room is short, removed.
void SetKeptRunAside(const std::string& name);

}  // namespace canopy
