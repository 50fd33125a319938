# `cmake --install` into a scratch prefix puts the program, its desktop entry,
# manual page, software-centre entry, icons and the stand-in set in place.
# Run with -DBUILD_DIR=... -DPREFIX=...
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
set(files bin/molverik share/applications/molverik.desktop share/man/man6/molverik.6
    share/metainfo/io.github.molverik.molverik.metainfo.xml
    share/games/molverik/MOLVERIK.EXE share/games/molverik/SAVELMA.QRD share/games/molverik/24.PUH)
foreach(size 16 32 48 64 128 256)
  list(APPEND files share/icons/hicolor/${size}x${size}/apps/molverik.png)
endforeach()
foreach(file ${files})
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(READ ${PREFIX}/share/applications/molverik.desktop desktop)
foreach(line "[Desktop Entry]" "Type=Application" "Name=Molverik" "Exec=molverik" "Icon=molverik" "Categories=Game;")
  string(FIND "${desktop}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
file(READ ${PREFIX}/share/man/man6/molverik.6 page)
string(FIND "${page}" ".TH MOLVERIK 6" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the manual page is not a section 6 page")
endif()
file(REMOVE_RECURSE ${PREFIX})
