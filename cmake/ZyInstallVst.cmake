# Runs at install time (from cmake_install.cmake; see ZyInstall.cmake), with
# ZY_VST_FILE (the built plug-in), ZY_VST_DATA (its ZephyroData folder) and
# ZY_VST_INSTALL_DIR (the configured folder, or empty) set.

if(NOT EXISTS "${ZY_VST_FILE}" OR NOT IS_DIRECTORY "${ZY_VST_DATA}")
  message(FATAL_ERROR "Nothing to install: build the plug-in and its demo library first "
                      "(cmake --build BUILD, or bash scripts/run.sh); missing ${ZY_VST_FILE} or ${ZY_VST_DATA}")
endif()

if(NOT ZY_VST_INSTALL_DIR STREQUAL "")
  set(_zy_dest "${ZY_VST_INSTALL_DIR}")
  if(NOT IS_ABSOLUTE "${_zy_dest}")
    set(_zy_dest "${CMAKE_INSTALL_PREFIX}/${_zy_dest}")
  endif()
elseif(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr/local")
  set(_zy_dest "${CMAKE_INSTALL_PREFIX}/lib/vst")
else()
  if(NOT IS_ABSOLUTE "$ENV{HOME}")
    message(FATAL_ERROR "HOME names no folder, so there is no ~/.vst to install into: "
                        "give a folder with --prefix or -DZY_VST_INSTALL_DIR")
  endif()
  set(_zy_dest "$ENV{HOME}/.vst")
endif()
get_filename_component(_zy_dest "${_zy_dest}" ABSOLUTE)

# The data folder this installation writes, where it is written (below DESTDIR
# when staging). Only this folder is removed, never the folder it lies in.
get_filename_component(_zy_data_name "${ZY_VST_DATA}" NAME)
if(NOT _zy_data_name STREQUAL "ZephyroData")
  message(FATAL_ERROR "Unexpected data folder ${ZY_VST_DATA}")
endif()
set(_zy_old_data "$ENV{DESTDIR}${_zy_dest}/${_zy_data_name}")
if(IS_SYMLINK "${_zy_old_data}")
  # A link the user made: the link goes, whatever it points at stays.
  message(STATUS "Replacing the link: ${_zy_old_data}")
  file(REMOVE "${_zy_old_data}")
elseif(IS_DIRECTORY "${_zy_old_data}")
  message(STATUS "Removing the earlier data: ${_zy_old_data}")
  file(REMOVE_RECURSE "${_zy_old_data}")
endif()

# file(INSTALL) places both below DESTDIR itself and lists them in install_manifest.txt.
file(INSTALL DESTINATION "${_zy_dest}" TYPE SHARED_LIBRARY FILES "${ZY_VST_FILE}")
file(INSTALL DESTINATION "${_zy_dest}" TYPE DIRECTORY FILES "${ZY_VST_DATA}")
