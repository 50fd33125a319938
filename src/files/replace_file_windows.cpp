// Replacing the whole content of one file on Windows: a new file beside it put in its place by ReplaceFileW, else a rewrite in place; a file another program holds is waited for a moment.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "files/replace_file.h"
#include "files/utf16.h"

namespace molverik {

namespace {

// As on the other systems: ".<name>.molverik-<process id>" beside the
// target, one per process at a time; one whose process is gone is stale.
constexpr wchar_t temp_tag[] = L".molverik-";

enum class Outcome { replaced, not_possible, failed, held };

// How long a table that another program holds open is waited for, trying
// again every 50 ms, before the save is given up (and goes elsewhere).
constexpr DWORD held_wait_ms = 2000;

// The errors of a file that another program has open in a way that keeps
// this one from writing, deleting or replacing it: passing, unlike a
// read-only file.
bool held_by_another_program(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
           error == ERROR_USER_MAPPED_FILE;
}

std::size_t base_start(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"/\\:");
    return separator == std::wstring::npos ? 0 : separator + 1;
}

bool process_running(DWORD pid) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;  // someone else's
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

// A save killed between making its file and putting it in place leaves the
// file behind; the next save beside it removes it once its process has ended.
void remove_stale_temps(const std::wstring& dir, const std::wstring& base) {
    const std::wstring prefix = L"." + base + temp_tag;
    WIN32_FIND_DATAW entry{};
    const HANDLE find = FindFirstFileW((dir + prefix + L"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = entry.cFileName;
        const std::wstring pid_text = name.substr(prefix.size());
        if (name.compare(0, prefix.size(), prefix) != 0 || pid_text.empty() || pid_text.size() > 10 ||
            pid_text.find_first_not_of(L"0123456789") != std::wstring::npos) {
            continue;
        }
        const unsigned long long pid = std::stoull(pid_text);
        if (pid == GetCurrentProcessId() || pid > 0xFFFFFFFFull || !process_running(static_cast<DWORD>(pid))) {
            DeleteFileW((dir + name).c_str());
        }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
}

bool write_all(HANDLE file, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

// A crash or a full disk while writing leaves the old file whole: the new
// content goes to a file of its own beside the target and takes its place
// once all of it is on disk. ReplaceFileW keeps the old file's attributes
// and security; MoveFileExW is the call for a target that does not exist
// yet, and the fallback where ReplaceFileW is refused.
Outcome write_beside(const std::wstring& target, std::span<const std::uint8_t> bytes, bool exists) {
    const std::wstring dir = target.substr(0, base_start(target));
    const std::wstring base = target.substr(base_start(target));
    remove_stale_temps(dir, base);
    const std::wstring temp = dir + L"." + base + temp_tag + std::to_wstring(GetCurrentProcessId());
    const HANDLE file =
        CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Outcome::not_possible;
    bool written = write_all(file, bytes) && FlushFileBuffers(file);
    written = CloseHandle(file) && written;
    if (!written) {
        DeleteFileW(temp.c_str());
        return Outcome::failed;
    }
    constexpr DWORD move_flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    const bool placed = (exists && ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                                nullptr, nullptr)) ||
                        MoveFileExW(temp.c_str(), target.c_str(), move_flags);
    if (!placed) {
        const DWORD error = GetLastError();
        DeleteFileW(temp.c_str());
        return held_by_another_program(error) ? Outcome::held : Outcome::not_possible;
    }
    return Outcome::replaced;
}

bool write_from_start(HANDLE file, std::span<const std::uint8_t> bytes) {
    return SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER && write_all(file, bytes) &&
           SetEndOfFile(file);
}

// The old content, where the handle reads and it is small enough to hold.
bool read_old_bytes(HANDLE file, std::vector<std::uint8_t>& out) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0 || static_cast<std::uint64_t>(size.QuadPart) > restore_limit) {
        return false;
    }
    out.resize(static_cast<std::size_t>(size.QuadPart));
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
    DWORD got = 0;
    return out.empty() ||
           (ReadFile(file, out.data(), static_cast<DWORD>(out.size()), &got, nullptr) && got == out.size());
}

// As the DOS game wrote: over the old bytes. Written first and cut after, so
// the file is never seen empty. A rewrite that fails part way (a full disk,
// a file another program has mapped and so cannot be cut) puts the old
// bytes back, as a failed save must leave the old file as it was.
bool rewrite_in_place(HANDLE file, std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> old_bytes;
    const bool can_restore = read_old_bytes(file, old_bytes);
    if (write_from_start(file, bytes) && FlushFileBuffers(file)) return true;
    if (can_restore && write_from_start(file, old_bytes)) FlushFileBuffers(file);
    return false;
}

// For reading too where allowed, to keep the old bytes for a rewrite.
HANDLE open_for_writing(const std::wstring& path, DWORD disposition) {
    constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_ACCESS_DENIED) return file;
    return CreateFileW(path.c_str(), GENERIC_WRITE, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// One try at replacing the file: held when another program kept it from it.
Outcome replace_once(const std::wstring& target, std::span<const std::uint8_t> bytes) {
    // Opening the old file for writing is the DOS game's own test of whether
    // the entry can be kept: a read-only file or a folder stops it here.
    HANDLE old = open_for_writing(target, OPEN_EXISTING);
    if (old != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info{};
        const bool plain = GetFileType(old) == FILE_TYPE_DISK && GetFileInformationByHandle(old, &info) &&
                           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        // Closed before the replacing, which wants the file to itself.
        CloseHandle(old);
        if (!plain) return Outcome::failed;
        // A file with other names (hard links) is rewritten where it lies.
        Outcome outcome = info.nNumberOfLinks == 1 ? write_beside(target, bytes, true) : Outcome::not_possible;
        if (outcome == Outcome::replaced || outcome == Outcome::failed) return outcome;
        // Not to be replaced, perhaps because another program has it open
        // without letting it be deleted: written where it lies if it lets
        // it be written.
        old = open_for_writing(target, OPEN_EXISTING);
        if (old == INVALID_HANDLE_VALUE) {
            return outcome == Outcome::held || held_by_another_program(GetLastError()) ? Outcome::held
                                                                                       : Outcome::failed;
        }
        outcome = rewrite_in_place(old, bytes) ? Outcome::replaced : Outcome::failed;
        CloseHandle(old);
        return outcome;
    }
    const DWORD error = GetLastError();
    if (held_by_another_program(error)) return Outcome::held;
    if (error != ERROR_FILE_NOT_FOUND) return Outcome::failed;
    const Outcome outcome = write_beside(target, bytes, false);
    if (outcome != Outcome::not_possible) return outcome;
    // No file can be made beside it, but perhaps the file itself.
    const HANDLE made = open_for_writing(target, CREATE_NEW);
    if (made == INVALID_HANDLE_VALUE) return Outcome::failed;
    const bool ok = rewrite_in_place(made, bytes);
    CloseHandle(made);
    if (!ok) DeleteFileW(target.c_str());
    return ok ? Outcome::replaced : Outcome::failed;
}

}  // namespace

bool replace_file(const char* path, std::span<const std::uint8_t> bytes) {
    const std::wstring target = native_path(path);
    if (target.empty()) return false;
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        const Outcome outcome = replace_once(target, bytes);
        if (outcome != Outcome::held || GetTickCount64() - start >= held_wait_ms) return outcome == Outcome::replaced;
        Sleep(50);
    }
}

}  // namespace molverik
