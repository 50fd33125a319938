// Opening a game file for reading only when it is a plain file, on Windows.
#include <sys/stat.h>

#include "files/native_files.h"
#include "files/regular_file.h"

namespace molverik {

std::FILE* open_regular_file(const char* path) {
    std::FILE* file = open_file(path, "rb");
    if (file == nullptr) return nullptr;
    // A device name such as "CON" or "NUL" opens in any folder: not a file.
    struct _stat64 info {};
    if (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

bool is_readable_regular_file(const char* path) {
    std::FILE* file = open_regular_file(path);
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

}  // namespace molverik
