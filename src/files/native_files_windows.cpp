// The system's file calls on Windows: UTF-8 paths become UTF-16 for the wide API.
#include <windows.h>

#include <cstring>
#include <new>
#include <string>

#include "files/native_files.h"
#include "files/utf16.h"

namespace molverik {

struct DirectoryScan {
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW entry{};
    bool entry_pending = false;  // FindFirstFileW already delivered one
    std::string name;
};

std::wstring utf16(const char* text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), n);
    out.pop_back();  // the terminator counted by n
    return out;
}

std::string utf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    out.pop_back();
    return out;
}

std::wstring native_path(const char* path) {
    std::wstring wide = utf16(path);
    // 248: what CreateDirectoryW allows, leaving room for a file name.
    if (wide.size() < 248 || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
    // The long form is taken as it is: made whole here, "." and ".." and all.
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return wide;
    std::wstring full(needed, L'\0');
    const DWORD n = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (n == 0 || n >= needed) return wide;
    full.resize(n);
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
    return L"\\\\?\\" + full;
}

namespace {

// The last component of a path, after "/", a backslash or a drive's colon.
const char* base_name(const char* path) {
    const char* base = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\' || *p == ':') base = p + 1;
    }
    return base;
}

}  // namespace

std::FILE* open_file(const char* path, const char* mode) {
    // An invalid UTF-8 path converts to nothing rather than to another file.
    const std::wstring wide_path = native_path(path);
    if (wide_path.empty()) return nullptr;
    return _wfopen(wide_path.c_str(), utf16(mode).c_str());
}

bool name_on_disk_is_exact(const char* path) {
    WIN32_FIND_DATAW found{};
    const HANDLE find = FindFirstFileW(native_path(path).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    return utf8(found.cFileName) == base_name(path);
}

std::string canonical_dir(const char* dir_prefix) {
    const std::wstring dir = native_path(dir_prefix[0] != '\0' ? dir_prefix : ".");
    if (dir.empty()) return {};
    // A directory opens only with backup semantics; nothing is read or kept.
    const HANDLE handle =
        CreateFileW(dir.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    std::wstring path(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    if (n >= path.size()) {
        path.resize(n);
        n = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    }
    CloseHandle(handle);
    if (n == 0 || n >= path.size()) return {};
    path.resize(n);
    // "\\?\C:\..." or "\\?\UNC\server\...": the form a player would write.
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        path = L"\\\\" + path.substr(8);
    } else if (path.rfind(L"\\\\?\\", 0) == 0) {
        path = path.substr(4);
    }
    return utf8(path.c_str());
}

DirectoryScan* open_directory(const char* path) {
    std::wstring pattern = native_path(path);
    if (pattern.empty()) return nullptr;
    if (pattern.back() != L'/' && pattern.back() != L'\\') pattern += L'\\';
    pattern += L'*';
    auto* scan = new (std::nothrow) DirectoryScan;
    if (scan == nullptr) return nullptr;
    scan->find = FindFirstFileW(pattern.c_str(), &scan->entry);
    if (scan->find == INVALID_HANDLE_VALUE) {
        delete scan;
        return nullptr;
    }
    scan->entry_pending = true;
    return scan;
}

const char* next_directory_entry(DirectoryScan* scan) {
    if (!scan->entry_pending && !FindNextFileW(scan->find, &scan->entry)) return nullptr;
    scan->entry_pending = false;
    scan->name = utf8(scan->entry.cFileName);
    return scan->name.c_str();
}

void close_directory(DirectoryScan* scan) {
    FindClose(scan->find);
    delete scan;
}

}  // namespace molverik
