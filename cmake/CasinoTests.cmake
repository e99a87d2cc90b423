# The two shapes every game folder's tests take.
#
# casino_test_folder(NAME LIB [LINKS lib...]): one test executable NAME of the
# folder's *.cpp over the game library LIB (nothing when LIB or the sources are
# missing), linked to the reference server when it is built (CASINO_HAS_SERVER).
#
# casino_scripted_run(NAME SCRIPT [SEED n] [ARGS ...]): the casino
# program itself, headless, playing SCRIPT against the reference server it
# starts in the process, each run as a new guest in a fresh data folder.
# Scripted runs take the test preset's time-out, which is longer for the
# sanitizer build, where a run of many simulated minutes is slow.
function(casino_test_folder name lib)
  cmake_parse_arguments(arg "" "" "LINKS" ${ARGN})
  if(NOT TARGET ${lib})
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${lib} engine_testing ${arg_LINKS} GTest::gtest_main)
  if(TARGET casino_server)
    target_link_libraries(${name} PRIVATE casino_server)
    target_compile_definitions(${name} PRIVATE CASINO_HAS_SERVER)
  endif()
  gtest_discover_tests(${name})
endfunction()

function(casino_scripted_run name script)
  cmake_parse_arguments(arg "" "SEED" "ARGS" ${ARGN})
  if(NOT TARGET casino)
    return()
  endif()
  set(data ${CMAKE_CURRENT_BINARY_DIR}/${name}-data)
  set(seed)
  if(DEFINED arg_SEED)
    set(seed --seed ${arg_SEED})
  endif()
  add_test(NAME ${name}_fresh_data COMMAND ${CMAKE_COMMAND} -E rm -rf ${data})
  set_tests_properties(${name}_fresh_data PROPERTIES FIXTURES_SETUP ${name}_data)
  add_test(NAME ${name}
           COMMAND $<TARGET_FILE:casino> --headless ${seed} ${arg_ARGS}
                   --script ${CMAKE_CURRENT_SOURCE_DIR}/${script})
  set_tests_properties(${name} PROPERTIES
    FIXTURES_REQUIRED ${name}_data
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_DATA_HOME=${data}")
endfunction()
