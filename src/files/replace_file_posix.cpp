// Replacing the whole content of one file on POSIX systems: a new file renamed over the old one where that keeps everything, else a rewrite in place.
#include "files/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace molverik {

namespace {

constexpr int max_link_depth = 40;  // as the kernel's own limit on a chain of links

// A file being written is named ".<name>.molverik-<pid>" beside its target:
// one per process at a time, and one whose process is gone is stale.
constexpr const char temp_tag[] = ".molverik-";

enum class Outcome { replaced, not_possible, failed };

std::string dir_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string base_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links ends at, which need not exist yet: a
// table shared through a link is written where it lies.
bool follow_links(const char* path, std::string& target) {
    target = path;
    for (int depth = 0; depth < max_link_depth; ++depth) {
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        char link[4096];
        const ssize_t n = readlink(target.c_str(), link, sizeof link - 1);
        if (n < 0 || static_cast<std::size_t>(n) >= sizeof link - 1) return false;
        link[n] = '\0';
        target = link[0] == '/' ? std::string(link) : dir_of(target) + link;
    }
    return false;
}

// A rename or a new name is on the disk only once its directory is: a power
// cut soon after a save must not bring back the old table, or none.
void sync_directory(const std::string& dir) {
    const int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool all_digits(const char* text) {
    if (*text == '\0') return false;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9') return false;
    }
    return true;
}

// A save killed between making its file and renaming it leaves the file
// behind; the next save beside it removes it once its process has ended.
void remove_stale_temps(const std::string& dir, const std::string& base) {
    DIR* listing = opendir(dir.empty() ? "." : dir.c_str());
    if (listing == nullptr) return;
    const std::string prefix = "." + base + temp_tag;
    while (const dirent* entry = readdir(listing)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
        const char* pid_text = entry->d_name + prefix.size();
        if (!all_digits(pid_text)) continue;
        const long pid = std::strtol(pid_text, nullptr, 10);
        if (pid == getpid() || (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) {
            unlink((dir + entry->d_name).c_str());
        }
    }
    closedir(listing);
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A crash or a full disk while writing leaves the old file whole: the new
// content goes to a file of its own beside the target and is renamed over it
// once all of it is on disk. Not possible when that would change the file's
// owner, group, mode or links, or where no file can be made or renamed.
Outcome write_beside(const std::string& target, std::span<const std::uint8_t> bytes, const struct stat* old) {
    if (old != nullptr && (old->st_nlink != 1 || (geteuid() != 0 && old->st_uid != geteuid()))) {
        return Outcome::not_possible;
    }
    const std::string dir = dir_of(target);
    const std::string base = base_of(target);
    remove_stale_temps(dir, base);
    const std::string temp = dir + "." + base + temp_tag + std::to_string(getpid());
    // A new file gets the mode the umask gives it, as an in-place create would.
    const int fd =
        open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, old != nullptr ? 0600 : 0666);
    if (fd < 0) return Outcome::not_possible;
    bool kept = true;
    if (old != nullptr) {
        struct stat made {};
        kept = fstat(fd, &made) == 0;
        if (kept && (made.st_uid != old->st_uid || made.st_gid != old->st_gid)) {
            kept = fchown(fd, old->st_uid, old->st_gid) == 0;
        }
        kept = kept && fchmod(fd, old->st_mode & 07777) == 0;  // after the chown, which clears set-id bits
    }
    if (!kept) {
        close(fd);
        unlink(temp.c_str());
        return Outcome::not_possible;
    }
    bool written = write_all(fd, bytes) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written) {
        unlink(temp.c_str());
        return Outcome::failed;
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        return Outcome::not_possible;
    }
    sync_directory(dir);
    return Outcome::replaced;
}

// As the DOS game wrote: over the old bytes, and on the disk before it
// returns. Written first and cut after, so the file is never seen empty. A write that fails part way (a full disk)
// puts the old bytes back where the file could be read, as a failed save
// must leave the old file as it was.
bool rewrite_in_place(int fd, std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> old_bytes;
    struct stat info {};
    bool can_restore =
        fstat(fd, &info) == 0 && info.st_size >= 0 && static_cast<std::uint64_t>(info.st_size) <= restore_limit;
    if (can_restore) {
        old_bytes.resize(static_cast<std::size_t>(info.st_size));
        can_restore = pread(fd, old_bytes.data(), old_bytes.size(), 0) == static_cast<ssize_t>(old_bytes.size());
    }
    if (write_all(fd, bytes) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0) return true;
    if (can_restore && write_all(fd, old_bytes)) ftruncate(fd, static_cast<off_t>(old_bytes.size()));
    return false;
}

}  // namespace

bool replace_file(const char* path, std::span<const std::uint8_t> bytes) {
    std::string target;
    if (!follow_links(path, target)) return false;
    // Opening the old file for writing is the DOS game's own test of whether
    // the entry can be kept; the descriptor also serves a rewrite in place.
    // Without waiting: a FIFO with no reader fails here instead of blocking.
    // For reading too where allowed, to keep the old bytes for a rewrite.
    int fd = open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && errno == EACCES) fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) {
        struct stat old {};
        if (fstat(fd, &old) != 0 || !S_ISREG(old.st_mode)) {
            close(fd);
            return false;
        }
        Outcome outcome = write_beside(target, bytes, &old);
        const bool ok =
            outcome == Outcome::replaced || (outcome == Outcome::not_possible && rewrite_in_place(fd, bytes));
        close(fd);
        return ok;
    }
    if (errno != ENOENT) return false;
    const Outcome outcome = write_beside(target, bytes, nullptr);
    if (outcome != Outcome::not_possible) return outcome == Outcome::replaced;
    fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return false;
    const bool ok = rewrite_in_place(fd, bytes);
    close(fd);
    if (!ok) unlink(target.c_str());
    if (ok) sync_directory(dir_of(target));
    return ok;
}

}  // namespace molverik
