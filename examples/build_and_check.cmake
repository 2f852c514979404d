# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# Builds one sample test with quorvel-tst and checks it: both must succeed and
# `check` must find nothing. Run as: cmake -DTOOL=... -DSOURCE=... -DOUT=... -P
# (with -DEMULATOR=... for a tool built for another platform, such as Wine).
get_filename_component(folder ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${EMULATOR} ${TOOL} build ${SOURCE} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quorvel-tst build ${SOURCE} failed with ${status}")
endif()
execute_process(COMMAND ${EMULATOR} ${TOOL} check ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quorvel-tst check ${OUT} found something (status ${status})")
endif()
