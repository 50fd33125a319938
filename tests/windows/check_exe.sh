#!/usr/bin/env bash
# The unpacked program folder as a player gets it: one GUI program that
# needs only Windows' own DLLs (SDL and the C++ runtime linked in), with its
# own name, version information, icon, the stand-in set it plays when it
# finds no game, and a manifest that asks for UTF-8, each monitor's scale and
# long paths.
# Usage: check_exe.sh FOLDER
set -euo pipefail
folder=$1
objdump=x86_64-w64-mingw32-objdump
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# Windows' own DLLs that a program built with MinGW-w64 and SDL may import;
# SDL2.dll and the C++ runtime and thread library (libstdc++-6,
# libgcc_s_seh-1, libwinpthread-1) must not be among them: they are linked in.
system_dlls='^(kernel32|user32|gdi32|shell32|advapi32|msvcrt|ole32|oleaut32|imm32|version|winmm|setupapi|cfgmgr32|hid|dinput8)\.dll$'

imports() { "$objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u; }

program=$folder/molverik-sdl.exe
[[ -f $program ]] || { echo "FAIL: no molverik-sdl.exe in $folder" >&2; exit 1; }
for dll in $(imports "$program"); do
  [[ $dll =~ $system_dlls ]] || fail "molverik-sdl.exe imports $dll"
done
echo "imports: $(imports "$program" | tr '\n' ' ')"
[[ ! -e $folder/SDL2.dll ]] || fail "SDL2.dll beside the program"

# Subsystem 2: a GUI program, no console window.
headers=$("$objdump" -p "$program")
grep -Eq '^Subsystem\s+0+2\s' <<<"$headers" || fail "molverik-sdl.exe is not a GUI program"
# Version information names the program; an icon group, the stand-in set and the manifest are there.
grep -qx 'molverik-sdl.exe' <(strings -el "$program") || fail "no version information naming molverik-sdl.exe"
version=$("$(dirname "$0")/../../tools/version.sh")
grep -qx "$version" <(strings -el -n 1 "$program") || fail "the version information does not give version $version"
resources=$(x86_64-w64-mingw32-windres -i "$program" -O rc 2>/dev/null || true)
grep -q 'ICON' <<<"$resources" || fail "no icon in molverik-sdl.exe"
grep -q '^"MOLVERIK_STANDIN" RCDATA' <<<"$resources" || fail "no stand-in set in molverik-sdl.exe"
grep -q 'activeCodePage' <<<"$resources" || fail "no manifest with the UTF-8 code page"
grep -q 'PerMonitorV2' <<<"$resources" || fail "no manifest with per-monitor DPI awareness"
grep -q 'longPathAware' <<<"$resources" || fail "no manifest with long paths"
exit $status
