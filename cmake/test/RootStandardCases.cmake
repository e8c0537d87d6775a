cmake_minimum_required(VERSION 3.16)
# The C++ standard taken from a ROOT install, on fake ROOT config packages that
# record it in each of the ways ROOT does; the ones older than C++17 refused.
# Also the whole project configured against such a ROOT: it refuses before
# building anything. Run as: cmake -DTOVALIN_SOURCE=... -DWORK=... -P this
set(cases
  # name          | what the fake ROOTConfig.cmake sets             | expected
  "feature17|set_property(TARGET ROOT::Core PROPERTY INTERFACE_COMPILE_FEATURES cxx_std_17)|taken standard: 17"
  "feature20|set_property(TARGET ROOT::Core PROPERTY INTERFACE_COMPILE_FEATURES cxx_std_20)|taken standard: 20"
  "feature14|set_property(TARGET ROOT::Core PROPERTY INTERFACE_COMPILE_FEATURES cxx_std_14)|REFUSED built for C..14"
  "variable|set(ROOT_CXX_STANDARD 20)|taken standard: 20"
  "flags1z|set(ROOT_CXX_FLAGS \"-pipe -std=c++1z -m64\")|taken standard: 17"
  "flagsgnu14|set(ROOT_CXX_FLAGS \"-std=gnu++14 -pipe\")|REFUSED built for C..14"
  "flags98|set(ROOT_CXX_FLAGS \"-std=c++98\")|REFUSED built for C..3"
  "rootconfig11|set(ROOT_BINDIR \${CMAKE_CURRENT_LIST_DIR}/bin)|REFUSED built for C..11"
  "silent||does not record its C.. standard"
)

foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 setting)
  list(GET fields 2 expected)
  set(root ${WORK}/${name}/root)
  file(REMOVE_RECURSE ${WORK}/${name})
  file(WRITE ${root}/ROOTConfigVersion.cmake
    "set(PACKAGE_VERSION 6.22.08)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
  file(WRITE ${root}/ROOTConfig.cmake
    "set(ROOT_VERSION 6.22.08)\nset(ROOT_FOUND TRUE)\nadd_library(ROOT::Core INTERFACE IMPORTED)\n${setting}\n")
  file(WRITE ${root}/bin/root-config "#!/bin/sh\necho '-std=c++11 -m64 -I/fake/include'\n")
  file(CHMOD ${root}/bin/root-config PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${TOVALIN_SOURCE}/cmake/test/root_standard -B ${WORK}/${name}/build
            -DFAKE_ROOT=${root} -DTOVALIN_SOURCE=${TOVALIN_SOURCE}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}${err}")
  string(REGEX REPLACE "[ \n]+" " " flat "${all}")
  if(expected MATCHES "^REFUSED (.*)")
    set(pattern "needs C\\+\\+17, but the ROOT at .* ${CMAKE_MATCH_1}")
    if(result EQUAL 0 OR NOT flat MATCHES "${pattern}")
      message(SEND_ERROR "case ${name}: expected a refusal matching '${pattern}', got (${result}):\n${all}")
    endif()
  elseif(NOT result EQUAL 0 OR NOT flat MATCHES "${expected}")
    message(SEND_ERROR "case ${name}: expected '${expected}', got (${result}):\n${all}")
  endif()
endforeach()

# The project itself, against a ROOT built for C++14: refused at configure.
set(root ${WORK}/project/root)
file(REMOVE_RECURSE ${WORK}/project)
file(WRITE ${root}/ROOTConfigVersion.cmake
  "set(PACKAGE_VERSION 6.22.08)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
file(WRITE ${root}/ROOTConfig.cmake
  "set(ROOT_VERSION 6.22.08)\nset(ROOT_FOUND TRUE)\nadd_library(ROOT::Core INTERFACE IMPORTED)\n"
  "set_property(TARGET ROOT::Core PROPERTY INTERFACE_COMPILE_FEATURES cxx_std_14)\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${TOVALIN_SOURCE} -B ${WORK}/project/build
          -DTOVALIN_ROOT=ON -DROOT_DIR=${root} -DTOVALIN_TESTS=OFF -DTOVALIN_BENCH=OFF
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "[ \n]+" " " flat "${out}${err}")
if(result EQUAL 0 OR NOT flat MATCHES "needs C\\+\\+17, but the ROOT at .* built for C\\+\\+14")
  message(SEND_ERROR "project against a C++14 ROOT: expected a refusal, got (${result}):\n${out}${err}")
endif()
