# JUCE as Debian ships it (juce-modules-source).
#
# JUCE modules are INTERFACE targets that add their sources to whoever links them.
# The project's own libraries (engine, sampler, ...) only need JUCE's headers and
# definitions: they link zy_juce_headers. Executables that are not the plug-in
# (tests, tools, benchmarks) link zy_juce_audio, a static library that compiles the
# non-GUI modules once. The plug-in compiles its own copy through juce_add_plugin.
find_package(JUCE 7.0.5 EXACT REQUIRED CONFIG)

set(ZY_JUCE_DEFINITIONS
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=0
  JUCE_USE_FLAC=0
  JUCE_USE_OGGVORBIS=0
  JUCE_USE_MP3AUDIOFORMAT=0
  JUCE_USE_LAME_AUDIO_FORMAT=0
  JUCE_USE_WINDOWS_MEDIA_FORMAT=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_MODAL_LOOPS_PERMITTED=0
  JUCE_STRICT_REFCOUNTEDPOINTER=1
  JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

add_library(zy_juce_audio STATIC)
target_link_libraries(zy_juce_audio PRIVATE juce::juce_core juce::juce_audio_basics juce::juce_audio_formats
                                            juce::juce_events juce::juce_data_structures)
target_compile_definitions(zy_juce_audio PUBLIC ${ZY_JUCE_DEFINITIONS} JUCE_STANDALONE_APPLICATION=1)
target_include_directories(zy_juce_audio INTERFACE $<TARGET_PROPERTY:zy_juce_audio,INCLUDE_DIRECTORIES>)
target_compile_definitions(zy_juce_audio INTERFACE $<TARGET_PROPERTY:zy_juce_audio,COMPILE_DEFINITIONS>)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
target_link_libraries(zy_juce_audio PUBLIC Threads::Threads ${CMAKE_DL_LIBS})

# Headers and definitions only, for the project's libraries that also go into the plug-in.
add_library(zy_juce_headers INTERFACE)
foreach(_m juce_core juce_audio_basics juce_audio_formats juce_events juce_data_structures)
  target_include_directories(zy_juce_headers INTERFACE $<TARGET_PROPERTY:juce::${_m},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(zy_juce_headers INTERFACE $<TARGET_PROPERTY:juce::${_m},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()
target_compile_definitions(zy_juce_headers INTERFACE ${ZY_JUCE_DEFINITIONS})

# Collects the .cpp files below a folder (new files are picked up at build time).
function(zy_glob_sources out dir)
  file(GLOB_RECURSE _s CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(${out} ${_s} PARENT_SCOPE)
endfunction()
