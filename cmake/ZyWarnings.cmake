# Warnings for the project's own sources, never for JUCE's: every target built
# from the project's sources links zy_warnings (privately). A CI build (the
# environment variable CI is "true" when cmake runs) with g++ turns them into
# errors; the clang build (the sanitizers and the fuzz harnesses) keeps them as
# warnings.
add_library(zy_warnings INTERFACE)
target_compile_options(zy_warnings INTERFACE -Wall -Wextra -Wshadow)
# GCC 12 warns falsely inside libstdc++'s std::string when it inlines it
# (GCC bug 105651); that one check stays off there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(zy_warnings INTERFACE -Wno-restrict)
endif()
if("$ENV{CI}" STREQUAL "true" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(zy_warnings INTERFACE -Werror)
endif()
