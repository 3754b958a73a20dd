/*
 * Reads and writes whole text files, finds the data folder and cuts names out of paths. Both
 * writers go through WriteOrThrow and differ in the open mode and the line end. Reading checks for
 * the file first, so a missing file gives "" while one that exists but cannot be opened raises an
 * error. No folders are created here, so a writer's target folder must already exist.
 */
#include "config/FileReadAndWrightHelper.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "util/StringHelper.h"

namespace canopy {

namespace fs = std::filesystem;

namespace {

// `mode` decides what happens to existing content: app keeps it and writes at the end, trunc
// discards it on opening. Binary mode keeps line ends as given.
void WriteOrThrow(const std::string& file_path, std::string_view text, std::ios::openmode mode) {
    std::ofstream out(file_path, std::ios::binary | mode);
    if (!out) {
        throw std::runtime_error("cannot open " + file_path + " for writing");
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Written text may still sit in the stream's buffer, so a full disk can show up as late as
    // this close. The state is therefore tested after it.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + file_path);
    }
}

}  // namespace

// A variable set to an empty text counts as unset for the first two choices. With XDG_DATA_HOME as
// /data the result is /data/canopy-duel; without HOME the path is relative to the working
// directory.
std::string FileReadAndWrightHelper::GetDataPath() {
    if (const char* own = std::getenv("CANOPY_DATA_DIR"); own != nullptr && *own != '\0') {
        return own;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return (fs::path(xdg) / "canopy-duel").string();
    }
    const char* home = std::getenv("HOME");
    return (fs::path(home != nullptr ? home : ".") / ".local" / "share" / "canopy-duel").string();
}

std::string FileReadAndWrightHelper::GetFileNameInPath(std::string_view filePath, std::string_view strFind1,
                                                       std::string_view strFind2) {
    const std::size_t a = filePath.rfind(strFind1);
    const std::size_t b = filePath.rfind(strFind2);
    // Skips one character, so strFind1 is expected to be one character long. For "a/b/level.json",
    // a is 3, start 4 and b 9, giving the five characters of "level". In "a.b/level" the dot at 1
    // lies before start 4, so the result is "".
    const std::size_t start = a == std::string_view::npos ? 0 : a + 1;
    if (b == std::string_view::npos || b < start) {
        return "";
    }
    return std::string(filePath.substr(start, b - start));
}

std::string FileReadAndWrightHelper::GetFileNameInPath(std::string_view filePath) {
    return GetFileNameInPath(filePath, "/", ".");
}

// Passing an error_code makes a failed lookup answer false instead of throwing. Folders also
// answer false.
bool FileReadAndWrightHelper::IsHaveFile(const std::string& file_path) {
    std::error_code ec;
    return fs::is_regular_file(file_path, ec);
}

void FileReadAndWrightHelper::WriteFileByLine(const std::string& file_path, std::string_view str_info) {
    std::string line(str_info);
    line += '\n';
    WriteOrThrow(file_path, line, std::ios::app);
}

std::string FileReadAndWrightHelper::fsReadFileByLine(const std::string& file_path,
                                                      std::string_view str_info) {
    (void)str_info;
    if (!IsHaveFile(file_path)) {
        return "";
    }
    std::ifstream in(file_path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file_path);
    }
    // An empty file inserts nothing and sets the fail bit of `text`, but str() still gives "".
    std::ostringstream text;
    text << in.rdbuf();
    const std::string raw = text.str();
    // Read as UTF-8 text: a leading byte-order mark is dropped, broken sequences become U+FFFD.
    return StringHelper::ReadFromBytes(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()));
}

void FileReadAndWrightHelper::fsWriteFileByLine(const std::string& file_path, std::string_view str_info) {
    WriteOrThrow(file_path, str_info, std::ios::trunc);
}

}  // namespace canopy
