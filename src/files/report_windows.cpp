// Text onto standard output and error on Windows: a console is written in UTF-16, a file or a pipe gets UTF-8.
#include <windows.h>
#include <io.h>

#include <string>

#include "files/report.h"

namespace molverik {

void write_standard(std::FILE* stream, const char* text) {
    const intptr_t os_handle = _get_osfhandle(_fileno(stream));
    const HANDLE handle = reinterpret_cast<HANDLE>(os_handle);
    DWORD mode = 0;
    if (os_handle == -1 || !GetConsoleMode(handle, &mode)) {
        // A file or a pipe takes the UTF-8 bytes as they are.
        std::fputs(text, stream);
        return;
    }
    // A console shows UTF-16 as it is, where UTF-8 bytes would be read in
    // the console's code page ("KÃ¤yttÃ¶").
    std::fflush(stream);
    const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (n <= 1) return;
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), n);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(n - 1), &written, nullptr);
}

}  // namespace molverik
