#pragma once
// Whole text files in the device's file system, and file names cut out of paths. Text is UTF-8
// without a byte-order mark. Failures to write (no right, full storage) raise std::runtime_error
// naming the file; reading a missing file is not a failure.
#include <string>
#include <string_view>

namespace canopy {

class FileReadAndWrightHelper {
public:
    // The application's data folder: $XDG_DATA_HOME/canopy-duel, else ~/.local/share/canopy-duel
    // (the folder the preferences store lives in); CANOPY_DATA_DIR overrides both.
    static std::string GetDataPath();
    // The text between the last `strFind1` and the last `strFind2` (a missing `strFind1` counts as
    // standing just before the text). "" when `strFind2` is missing or does not come after it.
    static std::string GetFileNameInPath(std::string_view filePath, std::string_view strFind1,
                                         std::string_view strFind2);
    // The bare file name: between the last "/" and the last ".", so "a/b/level.json" gives "level".
    static std::string GetFileNameInPath(std::string_view filePath);
    static bool IsHaveFile(const std::string& file_path);
    // Appends `str_info` and a line end, creating the file when it does not exist.
    static void WriteFileByLine(const std::string& file_path, std::string_view str_info);
    // The whole text of the file, or "" when there is none (nothing is created). `str_info` is not
    // used.
    static std::string fsReadFileByLine(const std::string& file_path, std::string_view str_info = "");
    // Replaces the file's content with exactly `str_info` (no line end added).
    static void fsWriteFileByLine(const std::string& file_path, std::string_view str_info);
};

}  // namespace canopy
