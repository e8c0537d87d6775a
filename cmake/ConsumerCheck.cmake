# Installs the build tree BUILD into a fresh PREFIX, then configures, builds
# and runs the program of cmake/test/consumer against it with
# find_package(tovalin), the build tree out of sight.
# cmake -DBUILD=... -DPREFIX=... -DSOURCE=... -DWORK=... [-DSANITIZE=ON] -P ConsumerCheck.cmake
file(REMOVE_RECURSE ${PREFIX} ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${err}")
endif()
# A sanitizer build's libraries need the consumer built with the sanitizers too.
set(flags "")
if(SANITIZE)
  set(flags "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -DCMAKE_PREFIX_PATH=${PREFIX}
                        -DCMAKE_BUILD_TYPE=RelWithDebInfo ${flags}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the consumer does not configure against ${PREFIX}:\n${out}${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the consumer does not build against ${PREFIX}:\n${out}${err}")
endif()
execute_process(COMMAND ${WORK}/consumer RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0 OR NOT out MATCHES "^hmu 3 3.5\n$")
  message(FATAL_ERROR "the consumer ran with status ${result}, said '${out}' (wanted 'hmu 3 3.5'):\n${err}")
endif()
# Its libraries come from the prefix, none from the build tree.
execute_process(COMMAND ldd ${WORK}/consumer OUTPUT_VARIABLE deps)
if(deps MATCHES "not found")
  message(FATAL_ERROR "the consumer's libraries are not all found:\n${deps}")
endif()
string(REGEX MATCHALL "=> [^ ]+" paths "${deps}")
foreach(path ${paths})
  string(REPLACE "=> " "" path "${path}")
  string(FIND "${path}" "${BUILD}/" in_build)
  string(FIND "${path}" "${PREFIX}/" in_prefix)
  if(in_build EQUAL 0 AND NOT in_prefix EQUAL 0)
    message(FATAL_ERROR "the consumer loads ${path} from the build tree")
  endif()
endforeach()
