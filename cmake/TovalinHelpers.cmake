# tovalin_add_test(<name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>] [ENV <VAR=value...>])
# One GoogleTest executable per call, registered as one ctest test.
function(tovalin_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "TOVALIN_TEST_DATA=${CMAKE_CURRENT_BINARY_DIR}/${name}_data;${T_ENV}"
    TIMEOUT 300)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# tovalin_install_programs(<targets...>)
# Installs programs into bin/ (their run path finds the project's libraries in
# lib/). Every program that users run goes through here, once; each gets the
# project's version (TOVALIN_VERSION) for its --version.
function(tovalin_install_programs)
  foreach(target ${ARGN})
    set_property(TARGET ${target} APPEND PROPERTY COMPILE_DEFINITIONS TOVALIN_VERSION="${PROJECT_VERSION}")
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set_property(GLOBAL APPEND PROPERTY TOVALIN_INSTALLED_PROGRAMS ${target})
  endforeach()
endfunction()

# tovalin_install_libraries(<targets...>)
# Installs libraries into lib/, each in the project's CMake package
# (INTERFACE targets install no file, only their part of the package).
function(tovalin_install_libraries)
  foreach(target ${ARGN})
    install(TARGETS ${target} EXPORT tovalinTargets
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
      INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  endforeach()
endfunction()

# tovalin_install_package()
# The CMake package of the installed libraries, lib/cmake/tovalin: the
# targets as tovalin::<name> (tovalin::tovalin the library), the framework
# looked up again (ROOT's components, when built against ROOT).
function(tovalin_install_package)
  include(CMakePackageConfigHelpers)
  set(dir ${CMAKE_INSTALL_LIBDIR}/cmake/tovalin)
  install(EXPORT tovalinTargets NAMESPACE tovalin:: DESTINATION ${dir})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/tovalinConfig.cmake.in
    ${PROJECT_BINARY_DIR}/tovalinConfig.cmake INSTALL_DESTINATION ${dir})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/tovalinConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/tovalinConfig.cmake ${PROJECT_BINARY_DIR}/tovalinConfigVersion.cmake
    DESTINATION ${dir})
endfunction()

# tovalin_add_fuzzer(<name> SOURCES <files...> [LIBS <targets...>]
#                    [SEEDS <dirs...>] [SECONDS <n>] [MAX_LEN <bytes>] [ARGS <libFuzzer flags...>])
# A libFuzzer target. It is built in the clang fuzz build (build-dir/fuzz,
# every source instrumented, with AddressSanitizer and UBSan); the normal
# build registers a ctest test (label "fuzz") that runs it for SECONDS
# (default 20) with a fixed seed from its SEEDS directories (committed seed
# corpora, regression inputs), into a fresh corpus in the build tree. A crash,
# leak or undefined behaviour fails the test and leaves the input beside the
# corpus (crash-*, leak-*), which `<fuzzer> <file>` replays.
function(tovalin_add_fuzzer name)
  cmake_parse_arguments(F "" "SECONDS;MAX_LEN" "SOURCES;LIBS;SEEDS;ARGS" ${ARGN})
  if(TOVALIN_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(tovalin_fuzzers ${name})
  elseif(TOVALIN_FUZZ_BUILD_DIR)
    if(NOT F_SECONDS)
      set(F_SECONDS 20)
    endif()
    if(NOT F_MAX_LEN)
      set(F_MAX_LEN 4096)
    endif()
    file(RELATIVE_PATH rel ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    set(exe ${TOVALIN_FUZZ_BUILD_DIR}/${rel}/${name})
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_fuzz)
    file(MAKE_DIRECTORY ${work})
    set(seeds "")
    foreach(dir ${F_SEEDS})
      get_filename_component(dir ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      if(IS_DIRECTORY ${dir}) # a regression folder appears with its first input
        list(APPEND seeds ${dir})
      endif()
    endforeach()
    # Each run starts afresh from the seeds, so that with the fixed seed it
    # explores the same inputs every time.
    string(REPLACE ";" " " seed_args "${seeds}")
    string(REPLACE ";" " " extra_args "${F_ARGS}")
    add_test(NAME ${name}
      COMMAND sh -c "rm -rf corpus && mkdir corpus && exec '${exe}' corpus ${seed_args} \
-seed=1 -max_total_time=${F_SECONDS} -max_len=${F_MAX_LEN} -timeout=10 -rss_limit_mb=2048 \
-print_final_stats=1 -artifact_prefix=${work}/ ${extra_args}"
      WORKING_DIRECTORY ${work})
    set_tests_properties(${name} PROPERTIES
      LABELS fuzz TIMEOUT 600
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0;UBSAN_OPTIONS=print_stacktrace=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:fast_unwind_on_malloc=0")
  endif()
endfunction()

# tovalin_sanitizer_environment()
# Gives every test of the build the sanitizers' run-time options (leaks
# reported with the project's suppressions, on whole stacks, undefined
# behaviour fatal):
# ctest reads the file below before it runs any test.
function(tovalin_sanitizer_environment)
  set(file ${CMAKE_BINARY_DIR}/SanitizerEnvironment.cmake)
  file(WRITE ${file}
    "set(ENV{ASAN_OPTIONS} \"detect_leaks=1:fast_unwind_on_malloc=0\")\n"
    "set(ENV{LSAN_OPTIONS} \"suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:fast_unwind_on_malloc=0:print_suppressions=0\")\n"
    "set(ENV{UBSAN_OPTIONS} \"print_stacktrace=1:halt_on_error=1\")\n")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# tovalin_find_libfuzzer_clang(<var>)
# Sets <var> to a clang++ that links libFuzzer programs with ASan and UBSan,
# or to the empty string where there is none; the fuzz runs need it.
function(tovalin_find_libfuzzer_clang var)
  find_program(TOVALIN_FUZZ_CLANGXX NAMES clang++)
  set(found "")
  if(TOVALIN_FUZZ_CLANGXX)
    set(probe ${CMAKE_CURRENT_BINARY_DIR}/fuzz_probe.cxx)
    file(WRITE ${probe} "extern \"C\" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }\n")
    execute_process(COMMAND ${TOVALIN_FUZZ_CLANGXX} -fsanitize=fuzzer,address,undefined ${probe} -o ${CMAKE_CURRENT_BINARY_DIR}/fuzz_probe
                    RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
    if(probe_result EQUAL 0)
      set(found ${TOVALIN_FUZZ_CLANGXX})
    endif()
  endif()
  set(${var} "${found}" PARENT_SCOPE)
endfunction()
