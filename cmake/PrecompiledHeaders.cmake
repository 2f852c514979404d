# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Precompiled headers for the targets that include Qt or GoogleTest, where
# the headers cost most of the build: each family of targets with the same
# compile flags and macros parses its headers once, in its first target, and
# the others reuse that. Off for cross builds and where QUORVEL_PCH is off (the names
# check reads compile commands with clang-tidy, which cannot use GCC's).

set(QUORVEL_QT_PCH_HEADERS
  <QApplication> <QDir> <QGroupBox> <QLabel> <QLineEdit> <QPlainTextEdit> <QPointer>
  <QPushButton> <QRadioButton> <QString> <QTimer> <QWidget>
  <filesystem> <functional> <optional> <string> <vector>)
set(QUORVEL_QT_TEST_PCH_HEADERS ${QUORVEL_QT_PCH_HEADERS} <QtTest>)
set(QUORVEL_GTEST_PCH_HEADERS <gtest/gtest.h> <filesystem> <functional> <sstream> <string> <vector>)

# The family of a target by where it is built and what it links, or "" for
# none: the small Qt-free libraries gain nothing from one.
function(quorvel_pch_family target out)
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${dir}")
  get_target_property(links ${target} LINK_LIBRARIES)
  set(family "")
  if(links MATCHES "Widgets|quorvel_windows|quorvel_window_harness|quorvel_editor")
    if(folder MATCHES "^tests/(windows|editor)$" AND links MATCHES "quorvel_window_harness")
      set(family qt-test-${folder})
    elseif(folder MATCHES "^(windows|editor|bench/windows)$")
      set(family qt)
    endif()
  elseif(folder STREQUAL "tests" AND links MATCHES "GTest::")
    set(family gtest)
  endif()
  set(${out} "${family}" PARENT_SCOPE)
endfunction()

function(quorvel_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    quorvel_targets_in(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(quorvel_precompile_headers)
  if(NOT QUORVEL_PCH OR CMAKE_CROSSCOMPILING OR CMAKE_DISABLE_PRECOMPILE_HEADERS)
    return()
  endif()
  quorvel_targets_in(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY)$")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    if(NOT dir MATCHES "^${PROJECT_SOURCE_DIR}/")
      continue()  # GoogleTest's own, in a cross build
    endif()
    quorvel_pch_family(${target} family)
    if("${family}" STREQUAL "")
      continue()
    endif()
    # GCC takes a header precompiled with the same macros only: targets that
    # define their own share it only with targets that define the same.
    get_target_property(definitions ${target} COMPILE_DEFINITIONS)
    string(MD5 key "${family} ${definitions}")
    if(DEFINED quorvel_pch_owner_${key})
      target_precompile_headers(${target} REUSE_FROM ${quorvel_pch_owner_${key}})
    else()
      if(family MATCHES "^qt-test")
        target_precompile_headers(${target} PRIVATE ${QUORVEL_QT_TEST_PCH_HEADERS})
      elseif(family STREQUAL "qt")
        target_precompile_headers(${target} PRIVATE ${QUORVEL_QT_PCH_HEADERS})
      else()
        target_precompile_headers(${target} PRIVATE ${QUORVEL_GTEST_PCH_HEADERS})
      endif()
      set(quorvel_pch_owner_${key} ${target})
    endif()
  endforeach()
endfunction()
