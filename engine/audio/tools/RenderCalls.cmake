# Speaks every call of a call list with espeak-ng into OUT/<clip name>.wav.
#   cmake -DESPEAK=<espeak-ng> -DLIST=<calls.txt> -DOUT=<folder> -DSTAMP=<file> -P RenderCalls.cmake
# The stamp lists the files written, so a call dropped from the list loses its
# file on the next run. The words go to espeak-ng as one argument, never
# through a shell.
foreach(var ESPEAK LIST OUT STAMP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RenderCalls.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT DEFINED VOICE)
  set(VOICE en-us)
endif()

if(EXISTS "${STAMP}")
  file(STRINGS "${STAMP}" previous)
  foreach(file IN LISTS previous)
    file(REMOVE "${OUT}/${file}")
  endforeach()
  file(REMOVE "${STAMP}")
endif()

file(STRINGS "${LIST}" lines)
set(written "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  if(NOT line MATCHES "^([A-Za-z0-9_/]+)[ \t]+(.+)$")
    message(FATAL_ERROR "${LIST}: '${line}' is not '<clip name> <words>'")
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(words "${CMAKE_MATCH_2}")
  if(name MATCHES "^/|//|/$")
    message(FATAL_ERROR "${LIST}: '${name}' is not a clip name")
  endif()
  get_filename_component(folder "${OUT}/${name}.wav" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  execute_process(
    COMMAND "${ESPEAK}" -v ${VOICE} -s 145 -a 90 -w "${OUT}/${name}.wav" "${words}"
    RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "espeak-ng could not say '${words}': ${error}")
  endif()
  string(APPEND written "${name}.wav\n")
endforeach()
file(WRITE "${STAMP}" "${written}")
