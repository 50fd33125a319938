// The settings as a file of the player's configuration folder, replaced whole as the high-score table is.
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "files/native_files.h"
#include "files/replace_file.h"
#include "files/report.h"
#include "pc/settings_store.h"

namespace molverik {

bool read_settings_text(std::string& text) {
    if (settings_path.empty()) return false;
    std::FILE* file = open_file(settings_path.c_str(), "rb");
    if (file == nullptr) return false;
    // One byte more than the limit, so that a file too long reads as damaged.
    std::vector<char> bytes(settings_limit + 1);
    const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    text.assign(bytes.data(), n);
    return true;
}

bool write_settings_text(const std::string& text) {
    if (settings_path.empty()) return false;
    const std::filesystem::path path(std::u8string(settings_path.begin(), settings_path.end()));
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (replace_file(settings_path.c_str(), {bytes, text.size()})) return true;
    report_problem("the settings could not be kept in " + settings_path);
    return false;
}

std::string settings_place() { return settings_path; }

}  // namespace molverik
