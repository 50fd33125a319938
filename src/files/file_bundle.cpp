// Several named files in one block of bytes: how the Windows program carries the stand-in set inside itself.
#include "files/file_bundle.h"

#include <cstring>

namespace molverik {

namespace {

// "MVFILES" and a format number; then a 32-bit count and, per file, a name
// length byte, the name and a 32-bit length before the bytes (little-endian).
constexpr char bundle_magic[8] = {'M', 'V', 'F', 'I', 'L', 'E', 'S', '1'};

// Shifting the value instead of copying its memory gives the same bytes on any machine: 0x01020304
// goes out as 04 03 02 01.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The unread tail of a bundle. A take that fails leaves it unmoved; one that succeeds hands out a
// view, not a copy.
struct Cursor {
    std::span<const std::uint8_t> rest;
    bool take(std::size_t n, std::span<const std::uint8_t>& out) {
        if (rest.size() < n) return false;
        out = rest.first(n);
        rest = rest.subspan(n);
        return true;
    }
    bool take_u32(std::uint32_t& value) {
        std::span<const std::uint8_t> bytes;
        if (!take(4, bytes)) return false;
        // The top byte is widened to unsigned before its shift, since 0x80 or more moved up by 24
        // would not fit an int.
        value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
        return true;
    }
};

bool plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

std::vector<std::uint8_t> make_file_bundle(std::span<const BundledFile> files) {
    std::vector<std::uint8_t> out(bundle_magic, bundle_magic + sizeof bundle_magic);
    put_u32(out, static_cast<std::uint32_t>(files.size()));
    for (const BundledFile& file : files) {
        // The length byte holds at most 255. An empty result can only mean failure, as a bundle of
        // no files still has 12 bytes.
        if (!plain_name(file.name) || file.name.size() > 255 || file.bytes.size() > UINT32_MAX) return {};
        out.push_back(static_cast<std::uint8_t>(file.name.size()));
        out.insert(out.end(), file.name.begin(), file.name.end());
        put_u32(out, static_cast<std::uint32_t>(file.bytes.size()));
        out.insert(out.end(), file.bytes.begin(), file.bytes.end());
    }
    return out;
}

std::optional<std::vector<BundledFile>> read_file_bundle(std::span<const std::uint8_t> bundle) {
    Cursor cursor{bundle};
    std::span<const std::uint8_t> magic;
    std::uint32_t count = 0;
    if (!cursor.take(sizeof bundle_magic, magic) || std::memcmp(magic.data(), bundle_magic, sizeof bundle_magic) != 0 ||
        !cursor.take_u32(count)) {
        return std::nullopt;
    }
    std::vector<BundledFile> files;
    // The count is not used to reserve memory: one that is too large just runs into a failed take.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::span<const std::uint8_t> length_byte;
        std::span<const std::uint8_t> name;
        std::uint32_t size = 0;
        BundledFile file;
        // The operands run in the order of the format, and each length is read before the take
        // that uses it. A file "a" of 2 bytes uses 1 + 1 + 4 + 2 = 8.
        if (!cursor.take(1, length_byte) || !cursor.take(length_byte[0], name) || !cursor.take_u32(size) ||
            !cursor.take(size, file.bytes)) {
            return std::nullopt;
        }
        // The name is copied but the bytes stay a view, so the bundle must outlive the result.
        file.name.assign(name.begin(), name.end());
        if (!plain_name(file.name)) return std::nullopt;
        files.push_back(std::move(file));
    }
    if (!cursor.rest.empty()) return std::nullopt;
    return files;
}

}  // namespace molverik
