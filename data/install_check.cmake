# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# cmake -DBUILD_DIR=... -DPREFIX=... -DDATADIR=share -DBINDIR=bin -DAPP_ID=... -DAPP_IDS=...
#       -DCONFIG=... -DAPPSTREAMCLI=... -DDESKTOP_FILE_VALIDATE=... -DUPDATE_MIME_DATABASE=...
#       -P install_check.cmake
# Installs the build into PREFIX (emptied first) and checks the installed files
# as a desktop reads them, for each application of APP_IDS (the program and the
# editor): its desktop entry and metainfo pass their validators without a single
# note, the program its desktop entry starts, the icon and the desktop entry they
# name are installed, and the MIME database built from the installed package
# (APP_ID's) knows the test files' type, for *.tst in any case.
cmake_minimum_required(VERSION 3.25)

foreach(tool APPSTREAMCLI DESKTOP_FILE_VALIDATE UPDATE_MIME_DATABASE)
  if(NOT ${tool})
    message("install check skipped: ${tool} was not found when the build was configured")
    return()
  endif()
endforeach()

# The first group that REGEX finds in the text held by the variable TEXT_VAR,
# into OUT; empty when it finds none.
function(first_match text_var regex out)
  set(found "")
  if("${${text_var}}" MATCHES "${regex}")
    set(found "${CMAKE_MATCH_1}")
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
set(config_args)
if(CONFIG)
  set(config_args --config "${CONFIG}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" ${config_args}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

set(share "${PREFIX}/${DATADIR}")
if(NOT EXISTS "${share}/mime/packages/${APP_ID}.xml")
  message(FATAL_ERROR "not installed: ${share}/mime/packages/${APP_ID}.xml")
endif()
execute_process(COMMAND "${UPDATE_MIME_DATABASE}" "${share}/mime"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "update-mime-database ${share}/mime (${status}):\n${output}")
endif()
foreach(APP_ID IN LISTS APP_IDS)
  set(desktop "${share}/applications/${APP_ID}.desktop")
  set(metainfo "${share}/metainfo/${APP_ID}.metainfo.xml")
  foreach(file "${desktop}" "${metainfo}")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "not installed: ${file}")
    endif()
  endforeach()

  # desktop-file-validate may exit 0 and still print warnings and hints.
  execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${desktop}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate ${desktop} (${status}):\n${output}")
  endif()

  # appstreamcli passes a file with pedantic notes ("✔ Validation was successful:
  # pedantic: 1"); each note is a line that starts with its level.
  execute_process(COMMAND "${APPSTREAMCLI}" validate --pedantic --no-net "${metainfo}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0 OR output MATCHES "(^|\n)[EWIP]: ")
    message(FATAL_ERROR "appstreamcli validate --pedantic ${metainfo} (${status}):\n${output}")
  endif()

  # What the desktop entry and the metainfo name must be installed under that name.
  file(READ "${desktop}" desktop_text)
  first_match(desktop_text "\nIcon=([^\n]*)" icon)
  if(icon STREQUAL "" OR NOT EXISTS "${share}/icons/hicolor/scalable/apps/${icon}.svg")
    message(FATAL_ERROR "the desktop entry's Icon=${icon} is not installed in ${share}/icons/hicolor/scalable/apps")
  endif()
  file(READ "${metainfo}" metainfo_text)
  first_match(metainfo_text "<launchable type=\"desktop-id\">([^<]*)</launchable>" launchable)
  if(launchable STREQUAL "" OR NOT EXISTS "${share}/applications/${launchable}")
    message(FATAL_ERROR "the metainfo's launchable \"${launchable}\" is not an installed desktop entry")
  endif()

  # The desktop entry starts a program that is installed.
  first_match(desktop_text "\nExec=([^ \n]*)" program)
  if(program STREQUAL "" OR NOT EXISTS "${PREFIX}/${BINDIR}/${program}")
    message(FATAL_ERROR "the desktop entry's Exec=${program} is not installed in ${PREFIX}/${BINDIR}")
  endif()

  # The value is a list of types, each ended by ";", which CMake reads as a list.
  first_match(desktop_text "\nMimeType=([^\n]*)" mime_types)
  list(REMOVE_ITEM mime_types "")
  if(NOT mime_types)
    message(FATAL_ERROR "the desktop entry names no MimeType")
  endif()
  foreach(type IN LISTS mime_types)
    if(NOT EXISTS "${share}/mime/${type}.xml")
      message(FATAL_ERROR "the desktop entry's MimeType ${type} is not in the installed MIME database")
    endif()
  endforeach()
endforeach()

# globs2 lines are weight:type:glob[:flags]; the flag "cs" would make the glob
# match only lower-case names, and a test file may well be called TEST.TST.
file(STRINGS "${share}/mime/globs2" globs REGEX ":application/x-quorvel-test:")
# (A case-sensitive glob is written twice, once with the flag and once without.)
set(found_glob FALSE)
foreach(glob IN LISTS globs)
  if(glob MATCHES "^[0-9]+:application/x-quorvel-test:\\*\\.tst$")
    set(found_glob TRUE)
  elseif(glob MATCHES ":cs(,|$)")
    message(FATAL_ERROR "the MIME database matches only lower-case *.tst names: ${glob}")
  endif()
endforeach()
if(NOT found_glob)
  message(FATAL_ERROR "the MIME database has no case-insensitive *.tst glob for application/x-quorvel-test: ${globs}")
endif()
message("installed into ${PREFIX}: the desktop entries, metainfo and MIME type of ${APP_IDS} are valid")
