# Installs the build tree BUILD into a fresh PREFIX and checks it: every file of
# EXPECTED (paths relative to the prefix) is there, and every installed shared
# object and program finds its libraries (the project's from the prefix).
# cmake -DBUILD=... -DPREFIX=... -DEXPECTED=a;b;... -P InstallCheck.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${out}${err}")
endif()
foreach(file ${EXPECTED})
  if(NOT EXISTS ${PREFIX}/${file})
    message(SEND_ERROR "not installed: ${file}")
  endif()
endforeach()

# Resolve from the prefix alone: no build-tree library may be found instead.
file(GLOB_RECURSE binaries ${PREFIX}/*.so ${PREFIX}/bin/*)
foreach(binary ${binaries})
  execute_process(COMMAND ldd ${binary} OUTPUT_VARIABLE deps ERROR_VARIABLE deps
                  RESULT_VARIABLE result)
  if(deps MATCHES "not found")
    message(SEND_ERROR "${binary}: libraries not found:\n${deps}")
  endif()
  string(REGEX MATCHALL "=> ${BUILD}/[^ ]+" from_build "${deps}")
  foreach(path ${from_build})
    string(REPLACE "=> " "" path "${path}")
    string(FIND "${path}" "${PREFIX}/" in_prefix)
    if(NOT in_prefix EQUAL 0)
      message(SEND_ERROR "${binary} loads ${path} from the build tree")
    endif()
  endforeach()
endforeach()
