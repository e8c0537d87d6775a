# Configures cmake/test/subproject, which takes the tovalin sources in with
# add_subdirectory, and builds its program on the library.
# cmake -DSOURCE=<tovalin sources> -DWORK=... -DTOVALIN_ROOT=OFF|ON -P SubprojectCheck.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/cmake/test/subproject -B ${WORK}
                        -DTOVALIN_SOURCE=${SOURCE} -DTOVALIN_ROOT=${TOVALIN_ROOT} -DCMAKE_BUILD_TYPE=RelWithDebInfo
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tovalin does not configure as a subproject:\n${out}${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} --target user --parallel 4
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a program on tovalin as a subproject does not build:\n${out}${err}")
endif()
execute_process(COMMAND ${WORK}/user RESULT_VARIABLE result OUTPUT_VARIABLE out)
if(NOT result EQUAL 0 OR NOT out MATCHES "^hmu 3 3.5\n$")
  message(FATAL_ERROR "the program on the subproject ran with status ${result}, said '${out}'")
endif()
