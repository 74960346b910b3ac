# `cmake --install BUILD` puts the plug-in file and its demo data folder
# (ZephyroData, beside the plug-in, where the plug-in looks for it) into one
# folder that hosts scan for VST 2.4 plug-ins:
#
# - ZY_VST_INSTALL_DIR when it is set (a relative folder lies in the install prefix);
# - else PREFIX/lib/vst when an install prefix was chosen: -DCMAKE_INSTALL_PREFIX=PREFIX
#   when configuring, or --prefix PREFIX when installing (any prefix but CMake's
#   default /usr/local, which stands for "none chosen");
# - else ~/.vst of the user who installs.
#
# DESTDIR stages the whole installation below another folder, as packagers do.
# The data folder of an earlier installation is removed before the new one is
# copied, so that no file of an older demo library stays behind; nothing else
# in the folder is touched.

set(ZY_VST_INSTALL_DIR "" CACHE STRING
    "Folder the plug-in and its ZephyroData are installed into (relative: inside the install prefix; empty: PREFIX/lib/vst when a prefix is chosen, else ~/.vst)")

install(CODE "
set(ZY_VST_FILE \"$<TARGET_FILE:Zephyro_VST>\")
set(ZY_VST_DATA \"$<TARGET_FILE_DIR:Zephyro_VST>/ZephyroData\")
set(ZY_VST_INSTALL_DIR \"${ZY_VST_INSTALL_DIR}\")
include(\"${CMAKE_CURRENT_LIST_DIR}/ZyInstallVst.cmake\")
")
