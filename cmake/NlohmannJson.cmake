# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# nlohmann-json is header-only, so a cross build can use the build host's copy.
# Its CMake package is not under the target's root, and its include folder is
# the host's /usr/include, which must not come before the target's own headers:
# a cross build therefore sees only the nlohmann/ folder, through a link in the
# build tree.
find_package(nlohmann_json 3 QUIET)
if(NOT nlohmann_json_FOUND)
  if(NOT CMAKE_CROSSCOMPILING)
    find_package(nlohmann_json 3 REQUIRED)  # reports what is missing
  endif()
  find_path(QUORVEL_HOST_NLOHMANN_JSON_INCLUDE nlohmann/json.hpp
    PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
  if(NOT QUORVEL_HOST_NLOHMANN_JSON_INCLUDE)
    message(FATAL_ERROR "nlohmann/json.hpp not found; install nlohmann-json3-dev")
  endif()
  set(QUORVEL_BORROWED_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
  file(MAKE_DIRECTORY ${QUORVEL_BORROWED_HEADERS})
  file(CREATE_LINK ${QUORVEL_HOST_NLOHMANN_JSON_INCLUDE}/nlohmann ${QUORVEL_BORROWED_HEADERS}/nlohmann SYMBOLIC)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${QUORVEL_BORROWED_HEADERS})
endif()
