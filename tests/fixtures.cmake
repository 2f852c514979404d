# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Records and test files made in code: used by the tests, the fuzz seeds and the benchmarks.
include_guard(GLOBAL)
add_library(quorvel_fixtures STATIC ${CMAKE_CURRENT_LIST_DIR}/fixtures.cpp)
target_include_directories(quorvel_fixtures PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quorvel_fixtures PUBLIC quorvel_engine)
