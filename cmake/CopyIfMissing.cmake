# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSOURCE=... -DDESTINATION=... -P CopyIfMissing.cmake
# Copies SOURCE to DESTINATION unless DESTINATION already exists.
if(NOT EXISTS "${DESTINATION}")
    configure_file("${SOURCE}" "${DESTINATION}" COPYONLY)
endif()
