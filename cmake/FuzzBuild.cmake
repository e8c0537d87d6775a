# The clang sub-build of the fuzz targets (see tovalin_add_fuzzer): the same
# sources configured with TOVALIN_FUZZ=ON in <build>/fuzz-build, built with
# the main build, its targets run as tests of the main build.
find_program(TOVALIN_CLANG NAMES clang)
tovalin_find_libfuzzer_clang(TOVALIN_CLANGXX)
set(fuzz_ok FALSE)
if(TOVALIN_CLANG AND TOVALIN_CLANGXX)
  set(fuzz_ok TRUE)
endif()

if(NOT fuzz_ok)
  if(TOVALIN_FUZZ_TARGETS STREQUAL "ON")
    message(FATAL_ERROR "tovalin: fuzz targets asked for, but clang++ with libFuzzer was not found "
                        "(Debian: clang libclang-rt-dev)")
  endif()
  message(STATUS "tovalin: no clang with libFuzzer, the fuzz targets are left out")
  return()
endif()

include(ExternalProject)
set(TOVALIN_FUZZ_BUILD_DIR ${PROJECT_BINARY_DIR}/fuzz-build)
if(CMAKE_GENERATOR MATCHES "Make")
  # $(MAKE) shares the main build's job slots.
  set(fuzz_build_command $(MAKE) tovalin_fuzzers)
else()
  set(fuzz_build_command ${CMAKE_COMMAND} --build <BINARY_DIR> --target tovalin_fuzzers)
endif()
ExternalProject_Add(tovalin_fuzz_build
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${TOVALIN_FUZZ_BUILD_DIR}
  CMAKE_ARGS -DCMAKE_C_COMPILER=${TOVALIN_CLANG} -DCMAKE_CXX_COMPILER=${TOVALIN_CLANGXX}
             -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVALIN_FUZZ=ON -DTOVALIN_ROOT=OFF
  BUILD_COMMAND ${fuzz_build_command}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  EXCLUDE_FROM_ALL OFF)
message(STATUS "tovalin: fuzz targets built with ${TOVALIN_CLANGXX} in ${TOVALIN_FUZZ_BUILD_DIR}")
