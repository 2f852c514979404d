# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Runs a cross-built QtTest program under Wine. QtTest writes its report through
# the debugger channel there, so it is written to REPORT and shown from there.
# Run as: cmake -DEMULATOR=wine -DPROGRAM=... -DREPORT=... -P
# The exit status of a QtTest program is the number of failed cases.
file(REMOVE "${REPORT}")
execute_process(
  COMMAND ${EMULATOR} ${PROGRAM} -o "${REPORT},txt"
  RESULT_VARIABLE status)
if(EXISTS "${REPORT}")
  file(READ "${REPORT}" report)
  message("${report}")
else()
  message("${PROGRAM} wrote no report")
endif()
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "${PROGRAM} ended with ${status}")
endif()
