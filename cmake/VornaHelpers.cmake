# Build settings shared by every target, and the functions that declare modules,
# executables, test suites and benchmarks.

file(RELATIVE_PATH VORNA_SOURCE_FROM_BUILD ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
string(REGEX REPLACE "/$" "" VORNA_SOURCE_FROM_BUILD "${VORNA_SOURCE_FROM_BUILD}")
add_library(vorna_build_options INTERFACE)
target_include_directories(vorna_build_options INTERFACE ${PROJECT_SOURCE_DIR})
# Math results must be bit-exact: no implicit contraction, no fast-math.
target_compile_options(vorna_build_options INTERFACE
  -Wall -Wextra -ffp-contract=off -fno-fast-math
  $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-class-memaccess>
  # Log records name source files relative to the source root, not the build machine's path
  # (ccache hands the compiler paths relative to the build folder, hence the second map).
  -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/= -fmacro-prefix-map=${VORNA_SOURCE_FROM_BUILD}/=)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  target_compile_options(vorna_build_options INTERFACE -mcx16)
endif()
target_link_libraries(vorna_build_options INTERFACE Threads::Threads atomic ${CMAKE_DL_LIBS})
if(VORNA_SANITIZER)
  target_compile_options(vorna_build_options INTERFACE -fsanitize=${VORNA_SANITIZER} -fno-omit-frame-pointer)
  target_link_options(vorna_build_options INTERFACE -fsanitize=${VORNA_SANITIZER})
  target_compile_definitions(vorna_build_options INTERFACE VORNA_SANITIZER_BUILD=1)
  # Undefined behaviour stops the test that hits it instead of scrolling past.
  if(VORNA_SANITIZER MATCHES "undefined")
    target_compile_options(vorna_build_options INTERFACE -fno-sanitize-recover=undefined)
  endif()
endif()

# vorna_module(<Name> [DEPENDS libs...] [EXCLUDE files...] [EXTRA_DIRS dirs...])
# One static library per module, named vorna_<name in lower case>, built from the
# sources of its own folder (and of the extra folders given).
function(vorna_module name)
  cmake_parse_arguments(M "" "" "DEPENDS;EXCLUDE;EXTRA_DIRS" ${ARGN})
  string(TOLOWER ${name} lower)
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(d ${M_EXTRA_DIRS})
    list(APPEND dirs ${CMAKE_CURRENT_SOURCE_DIR}/${d})
  endforeach()
  set(srcs)
  foreach(d ${dirs})
    file(GLOB found CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.c)
    list(APPEND srcs ${found})
  endforeach()
  foreach(x ${M_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  if(srcs)
    add_library(vorna_${lower} STATIC ${srcs})
    target_link_libraries(vorna_${lower} PUBLIC vorna_build_options ${M_DEPENDS})
  else()
    # A module whose first sources are still being written: headers only for now.
    add_library(vorna_${lower} INTERFACE)
    target_link_libraries(vorna_${lower} INTERFACE vorna_build_options ${M_DEPENDS})
  endif()
endfunction()

# Every executable links the global operator new/delete of the memory manager.
function(vorna_executable name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE vorna_newdelete)
endfunction()

# The suites labelled tsan, built as one target for the ThreadSanitizer run (make test-tsan).
add_custom_target(vorna_tsan_tests)

# vorna_test(<Name> LIBS libs... [LABELS labels...])
# One GoogleTest executable from the sources of the calling folder.
function(vorna_test name)
  cmake_parse_arguments(T "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  vorna_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE vorna_testmain ${T_LIBS} GTest::gtest GTest::gmock)
  if("tsan" IN_LIST T_LABELS)
    add_dependencies(vorna_tsan_tests ${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 600 LABELS "${T_LABELS}")
endfunction()

# vorna_benchmark(<Name> LIBS libs...): one Google Benchmark program from the calling folder.
function(vorna_benchmark name)
  cmake_parse_arguments(B "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  vorna_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE vorna_benchmain ${B_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
endfunction()
