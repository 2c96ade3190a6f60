# Lays out the folder that the zip holds and the installer installs, and
# lists its files for the installer (run with cmake -P):
#   -DSTAGE=<folder>/zarvo -DEXE=zarvo.exe "-DDLLS=a.dll;b.dll" -DDATA=<build dir>
#   -DSTRIP=<strip> -DREADME=README.txt -DVERSION=x.y.z -DCOPYRIGHT=debian/copyright
#   -DLICENSES=<deps>/share/licenses -DINSTALL_LIST=files.nsh -DREMOVE_LIST=unfiles.nsh
#   -DHELD_LIST=held.nsh
# zarvo.exe and the DLLs are stripped copies; the data is only what the game
# opens (cube.dat and the six pictures); README.txt has Windows line ends.
cmake_minimum_required(VERSION 3.25)
foreach(var STAGE EXE DLLS DATA STRIP README VERSION COPYRIGHT LICENSES INSTALL_LIST REMOVE_LIST HELD_LIST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "stage.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/textures ${STAGE}/licenses)

function(stripped_copy from)
  get_filename_component(name ${from} NAME)
  execute_process(COMMAND ${STRIP} --strip-unneeded -o ${STAGE}/${name} ${from} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "stage.cmake: could not strip ${from}")
  endif()
endfunction()
stripped_copy(${EXE})
foreach(dll ${DLLS})
  stripped_copy(${dll})
endforeach()

file(COPY ${DATA}/cube.dat DESTINATION ${STAGE})
file(COPY ${DATA}/textures/frame.bmp DESTINATION ${STAGE}/textures)
foreach(n RANGE 4)
  file(COPY ${DATA}/textures/wtbk${n}.bmp DESTINATION ${STAGE}/textures)
endforeach()

# Text for Notepad: every line ends in CR LF, and the file starts with
# UTF-8's byte-order mark, without which Notepad before Windows 10 (1903)
# reads it in the ANSI code page (libepoxy's "©" shows as "Â©").
string(ASCII 239 187 191 utf8_bom)
function(write_crlf to text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${to} "${utf8_bom}${text}")
endfunction()

file(READ ${README} readme)
string(REPLACE "@VERSION@" "${VERSION}" readme "${readme}")
write_crlf(${STAGE}/README.txt "${readme}")

# The game's own licence, as debian/copyright words it: the copyright line
# of the game's files and the Expat text (its " ." lines are blank lines).
file(STRINGS ${COPYRIGHT} lines)
set(licence "")
set(in_text FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^Copyright: (.*)$" AND licence STREQUAL "")
    set(licence "Copyright ${CMAKE_MATCH_1}\n\n")
  elseif(line STREQUAL "License: Expat")
    set(in_text TRUE)
  elseif(in_text AND line MATCHES "^ \\.$")
    string(APPEND licence "\n")
  elseif(in_text AND line MATCHES "^ (.*)$")
    string(APPEND licence "${CMAKE_MATCH_1}\n")
  elseif(in_text)
    set(in_text FALSE)
  endif()
endforeach()
if(NOT licence MATCHES "Permission is hereby granted")
  message(FATAL_ERROR "stage.cmake: no Expat licence text in ${COPYRIGHT}")
endif()
write_crlf(${STAGE}/licenses/Zarvo.txt "${licence}")
foreach(lib SDL2 libepoxy)
  if(NOT EXISTS ${LICENSES}/${lib}.txt)
    message(FATAL_ERROR "stage.cmake: ${LICENSES}/${lib}.txt is missing")
  endif()
  file(READ ${LICENSES}/${lib}.txt text)
  write_crlf(${STAGE}/licenses/${lib}.txt "${text}")
endforeach()

# The installer's File lines and the uninstaller's Delete lines, one per
# file, so that the uninstaller removes exactly what was installed; then
# the folders, deepest first, each only if empty. The installer also gets
# the files' size for the installed programs' list (STAGED_KIB: each file
# in whole KiB, as a file system counts it), so that it never has to
# measure the folder; the uninstaller the checks that the program and the
# DLLs went (a running program's do not).
file(GLOB_RECURSE files RELATIVE ${STAGE} ${STAGE}/*)
list(SORT files)
set(install "")
set(remove "")
set(dirs "")
set(out_dir "-")
set(kib 0)
set(held "")
foreach(file IN LISTS files)
  file(SIZE ${STAGE}/${file} bytes)
  math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
  if(file MATCHES "\\.(exe|dll)$")
    string(APPEND held "!insertmacro ZarvoHeld \"$INSTDIR\\${file}\"\n")
  endif()
  get_filename_component(dir ${file} DIRECTORY)
  if(NOT dir STREQUAL out_dir)
    set(out_dir "${dir}")
    string(REPLACE "/" "\\" windir "\\${dir}")
    if(dir STREQUAL "")
      set(windir "")
    endif()
    string(APPEND install "SetOutPath \"$INSTDIR${windir}\"\n")
  endif()
  string(REPLACE "/" "\\" win "${file}")
  string(APPEND install "File \"${STAGE}/${file}\"\n")
  string(APPEND remove "Delete \"$INSTDIR\\${win}\"\n")
  if(dir AND NOT dir IN_LIST dirs)
    list(APPEND dirs ${dir})
  endif()
endforeach()
list(SORT dirs ORDER DESCENDING)
foreach(dir IN LISTS dirs)
  string(REPLACE "/" "\\" windir "${dir}")
  string(APPEND remove "RMDir \"$INSTDIR\\${windir}\"\n")
endforeach()
file(WRITE ${INSTALL_LIST} "!define STAGED_KIB ${kib}\n${install}SetOutPath \"$INSTDIR\"\n")
file(WRITE ${HELD_LIST} "${held}")
file(WRITE ${REMOVE_LIST} "${remove}")
