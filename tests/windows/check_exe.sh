#!/usr/bin/env bash
# The unpacked program folder as a player gets it: a GUI program that needs
# only Windows' own DLLs and SDL2.dll, with its own name, version
# information and icon; SDL2.dll needs only Windows' own DLLs.
# Usage: check_exe.sh FOLDER
set -euo pipefail
folder=$1
objdump=x86_64-w64-mingw32-objdump
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# Windows' own DLLs that a program built with MinGW-w64 and SDL may import;
# the C++ runtime and the thread library (libstdc++-6, libgcc_s_seh-1,
# libwinpthread-1) must not be among the imports, they are linked in.
system_dlls='^(kernel32|user32|gdi32|shell32|advapi32|msvcrt|ole32|oleaut32|imm32|version|winmm|setupapi|cfgmgr32|hid)\.dll$'

imports() { "$objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u; }

program=$folder/molverik-sdl.exe
[[ -f $program ]] || { echo "FAIL: no molverik-sdl.exe in $folder" >&2; exit 1; }
for dll in $(imports "$program"); do
  [[ $dll == sdl2.dll || $dll =~ $system_dlls ]] || fail "molverik-sdl.exe imports $dll"
done
for dll in $(imports "$folder/SDL2.dll"); do
  [[ $dll =~ $system_dlls ]] || fail "SDL2.dll imports $dll"
done
echo "imports: $(imports "$program" | tr '\n' ' ')"

# Subsystem 2: a GUI program, no console window.
headers=$("$objdump" -p "$program")
grep -Eq '^Subsystem\s+0+2\s' <<<"$headers" || fail "molverik-sdl.exe is not a GUI program"
# Version information names the program; an icon group and the manifest are there.
grep -qx 'molverik-sdl.exe' <(strings -el "$program") || fail "no version information naming molverik-sdl.exe"
version=$("$(dirname "$0")/../../tools/version.sh")
grep -qx "$version" <(strings -el -n 1 "$program") || fail "the version information does not give version $version"
resources=$(x86_64-w64-mingw32-windres -i "$program" -O rc 2>/dev/null || true)
grep -q 'ICON' <<<"$resources" || fail "no icon in molverik-sdl.exe"
grep -q 'activeCodePage' <<<"$resources" || fail "no manifest with the UTF-8 code page"
exit $status
