# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Runs the program with no display at all and checks its exit status and what
# it printed. Run as: cmake -DPROGRAM=... -DARGUMENT=... -DSTATUS=...
#   -DSTREAM=OUTPUT|ERROR -DEXPECT=regex [-DEMULATOR=wine] -P
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
          ${EMULATOR} ${PROGRAM} ${ARGUMENT}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE OUTPUT
  ERROR_VARIABLE ERROR)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "quorvel ${ARGUMENT} ended with ${status}, not ${STATUS}:\n${OUTPUT}${ERROR}")
endif()
if(NOT "${${STREAM}}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "quorvel ${ARGUMENT} printed no match for «${EXPECT}»:\n${OUTPUT}${ERROR}")
endif()
