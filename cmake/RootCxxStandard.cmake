# tovalin_root_cxx_standard(<out-var>)
# The C++ standard the found ROOT was built for, as a number (14, 17, 20, ...),
# or empty when the install does not say. ROOT records it in several places,
# depending on its version; the first one present decides:
#   ROOT_CXX_STANDARD                     (newer config packages)
#   cxx_std_NN in ROOT::Core's INTERFACE_COMPILE_FEATURES
#   -std=c++NN / gnu++NN in ROOT_CXX_FLAGS (6.22's ROOTConfig.cmake)
#   -std=c++NN in `root-config --cflags`
function(tovalin_root_cxx_standard out)
  set(std "")
  if(ROOT_CXX_STANDARD MATCHES "^[0-9]+$")
    set(std ${ROOT_CXX_STANDARD})
  endif()
  if(NOT std AND TARGET ROOT::Core)
    get_target_property(features ROOT::Core INTERFACE_COMPILE_FEATURES)
    if(features MATCHES "cxx_std_([0-9]+)")
      set(std ${CMAKE_MATCH_1})
    endif()
  endif()
  if(NOT std)
    set(flags "${ROOT_CXX_FLAGS}")
    if(NOT flags)
      set(hints ${ROOT_BINDIR} ${ROOT_BINARY_DIR} $ENV{ROOTSYS}/bin)
      if(ROOT_rootcling_CMD)
        get_filename_component(dir "${ROOT_rootcling_CMD}" DIRECTORY)
        list(APPEND hints ${dir})
      endif()
      find_program(TOVALIN_ROOT_CONFIG root-config HINTS ${hints})
      if(TOVALIN_ROOT_CONFIG)
        execute_process(COMMAND ${TOVALIN_ROOT_CONFIG} --cflags
          OUTPUT_VARIABLE flags ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
      endif()
    endif()
    if(flags MATCHES "-std=(c|gnu)\\+\\+([0-9][0-9a-z])")
      set(std ${CMAKE_MATCH_2})
    endif()
  endif()
  # Pre-release spellings of the standards.
  if(std STREQUAL "0x")
    set(std 11)
  elseif(std STREQUAL "1y")
    set(std 14)
  elseif(std STREQUAL "1z")
    set(std 17)
  elseif(std STREQUAL "2a")
    set(std 20)
  elseif(std STREQUAL "2b")
    set(std 23)
  endif()
  # Two-digit years: 98 is older than 11.
  if(std STREQUAL "98" OR std STREQUAL "03")
    set(std 3)
  endif()
  set(${out} "${std}" PARENT_SCOPE)
endfunction()

# tovalin_take_root_cxx_standard()
# Sets CMAKE_CXX_STANDARD to ROOT's, refusing a ROOT built for less than C++17:
# code built for one standard and run with a ROOT built for another breaks at
# load (ROOT's headers change with the standard, e.g. std::string_view).
function(tovalin_take_root_cxx_standard)
  tovalin_root_cxx_standard(std)
  if(std STREQUAL "")
    message(WARNING "tovalin: the ROOT at ${ROOT_DIR} does not record its C++ standard; "
                    "building for C++17")
    set(std 17)
  elseif(std LESS 17)
    message(FATAL_ERROR "tovalin needs C++17, but the ROOT at ${ROOT_DIR} was built for C++${std}. "
                        "Use a ROOT built for C++17 or newer (ROOT's -DCMAKE_CXX_STANDARD=17), "
                        "or configure with -DTOVALIN_ROOT=OFF to build against rootlite.")
  endif()
  set(CMAKE_CXX_STANDARD ${std} PARENT_SCOPE)
  message(STATUS "tovalin: C++${std}, as ROOT")
endfunction()
