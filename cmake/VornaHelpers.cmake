# Build settings shared by every target, and the functions that declare modules,
# executables, test suites and benchmarks.

include(${CMAKE_CURRENT_LIST_DIR}/VornaLayers.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/VornaSharedTests.cmake)

file(RELATIVE_PATH VORNA_SOURCE_FROM_BUILD ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
string(REGEX REPLACE "/$" "" VORNA_SOURCE_FROM_BUILD "${VORNA_SOURCE_FROM_BUILD}")
add_library(vorna_build_options INTERFACE)
target_include_directories(vorna_build_options INTERFACE ${PROJECT_SOURCE_DIR})
# Math results must be bit-exact: no implicit contraction, no fast-math. -pthread compiles every
# file as threaded code (it defines _REENTRANT, as some packages' flags do), so that one
# precompiled header fits every test batch.
target_compile_options(vorna_build_options INTERFACE
  -pthread -Wall -Wextra -ffp-contract=off -fno-fast-math
  $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-class-memaccess>
  # Log records name source files relative to the source root, not the build machine's path
  # (ccache hands the compiler paths relative to the build folder, hence the second map).
  -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/= -fmacro-prefix-map=${VORNA_SOURCE_FROM_BUILD}/=)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  target_compile_options(vorna_build_options INTERFACE -mcx16)
endif()
if(VORNA_TIME_TRACE)
  target_compile_options(vorna_build_options INTERFACE -ftime-trace)
endif()
target_link_libraries(vorna_build_options INTERFACE Threads::Threads atomic ${CMAKE_DL_LIBS})
# lld links the test programs in well under half the time of the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld VORNA_HAS_LLD)
if(VORNA_HAS_LLD)
  target_link_options(vorna_build_options INTERFACE -fuse-ld=lld)
endif()
if(VORNA_SANITIZER)
  target_compile_options(vorna_build_options INTERFACE -fsanitize=${VORNA_SANITIZER} -fno-omit-frame-pointer)
  target_link_options(vorna_build_options INTERFACE -fsanitize=${VORNA_SANITIZER})
  target_compile_definitions(vorna_build_options INTERFACE VORNA_SANITIZER_BUILD=1)
  # Clang links its thread sanitizer runtime's operator new and delete as a whole archive, where
  # they clash with the memory manager's global ones: the runtime is linked here instead, its C++
  # part as a plain archive, so that the program's own operators win as they do over GCC's shared
  # runtime.
  if(VORNA_SANITIZER MATCHES "thread" AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.tsan-x86_64.a
      OUTPUT_VARIABLE vorna_tsan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.tsan_cxx-x86_64.a
      OUTPUT_VARIABLE vorna_tsan_cxx_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    target_link_options(vorna_build_options INTERFACE -fno-sanitize-link-runtime
      LINKER:--whole-archive ${vorna_tsan_runtime} LINKER:--no-whole-archive
      LINKER:--dynamic-list=${vorna_tsan_runtime}.syms
      ${vorna_tsan_cxx_runtime} LINKER:--dynamic-list=${vorna_tsan_cxx_runtime}.syms -lrt -ldl)
  endif()
  # Undefined behaviour stops the test that hits it instead of scrolling past.
  if(VORNA_SANITIZER MATCHES "undefined")
    target_compile_options(vorna_build_options INTERFACE -fno-sanitize-recover=undefined)
    # Managed code calls the engine's internal calls through its own declarations, whose
    # parameters name derived managed classes where the engine side takes the base object
    # pointer: the same call, which Clang's function-type check (GCC has none) would stop.
    target_compile_options(vorna_build_options INTERFACE $<$<CXX_COMPILER_ID:Clang>:-fno-sanitize=function>)
    # The distribution's RapidJSON breaks a pointer-arithmetic rule in its parse stack
    # (Tools/ubsan-ignorelist.txt leaves its headers out of the checks).
    target_compile_options(vorna_build_options INTERFACE
      $<$<CXX_COMPILER_ID:Clang>:-fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/Tools/ubsan-ignorelist.txt>)
  endif()
endif()

# vorna_precompiled_header(<target> HEADERS headers... [LIBS libs...] [OPTIONS options...])
# A precompiled header of the given headers (<name> or "path"), compiled with the build's options
# and the given ones; vorna_use_precompiled_header makes a target's batches read it instead of
# parsing those headers again in each. Under Clang and Ninja it is an object of our own, named
# relative to the build folder (where Ninja runs every compile) and built outside ccache: the
# header embeds its build folder's paths, so its bytes differ between clones of the same source,
# and Tools/precompile-header.sh writes beside it the checksum ccache takes for them, so that a
# batch compiled against it in one clone (a session's tree) is found from another (CI's fresh
# clone). Elsewhere it is CMake's own precompiled header, reused.
function(vorna_precompiled_header target)
  cmake_parse_arguments(P "" "" "HEADERS;LIBS;OPTIONS" ${ARGN})
  set(text "")
  foreach(header ${P_HEADERS})
    string(APPEND text "#include ${header}\n")
  endforeach()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "${text}")
  add_library(${target} OBJECT ${source})
  target_link_libraries(${target} PRIVATE vorna_build_options ${P_LIBS})
  target_compile_options(${target} PRIVATE ${P_OPTIONS})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND CMAKE_GENERATOR MATCHES "Ninja")
    # Templates the headers use are instantiated once in the header, not in every batch.
    target_compile_options(${target} PRIVATE -x c++-header -fpch-instantiate-templates)
    set_target_properties(${target} PROPERTIES
      CXX_COMPILER_LAUNCHER "bash;${PROJECT_SOURCE_DIR}/Tools/precompile-header.sh;${PROJECT_SOURCE_DIR}")
    file(RELATIVE_PATH path ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir/${target}.cpp.o)
    set_target_properties(${target} PROPERTIES VORNA_PCH ${path})
  else()
    target_precompile_headers(${target} PRIVATE ${P_HEADERS})
  endif()
endfunction()

# vorna_use_precompiled_header(<target> <header target> [files...]): the target's compiled C++
# sources (its batches), less the files given (relative to the calling folder), read the header.
# A source that already reads a precompiled header keeps it.
# vorna_use_precompiled_header_later(<target> <header target>): the same once the calling folder's
# list has been read, so that the sources it adds from other folders after declaring the target
# (the test helpers a test or benchmark program shares with another folder) read it too.
function(vorna_use_precompiled_header target header)
  get_target_property(programs_header ${header} VORNA_PCH_FOR_PROGRAMS)
  if(programs_header)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set(header ${programs_header})
    else()
      vorna_position_independent(${target})
    endif()
  endif()
  get_target_property(path ${header} VORNA_PCH)
  if(NOT path)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(NOT reused)
      target_precompile_headers(${target} REUSE_FROM ${header})
    endif()
    return()
  endif()
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE alone)
  get_target_property(srcs ${target} SOURCES)
  foreach(src ${srcs})
    get_filename_component(src ${src} ABSOLUTE)
    get_source_file_property(only ${src} TARGET_DIRECTORY ${target} HEADER_FILE_ONLY)
    get_source_file_property(options ${src} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    if(src MATCHES "\\.cpp$" AND NOT only AND NOT src IN_LIST alone AND NOT "-include-pch" IN_LIST options)
      set_property(SOURCE ${src} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -include-pch ${path})
      set_property(SOURCE ${src} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS ${CMAKE_BINARY_DIR}/${path})
    endif()
  endforeach()
  add_dependencies(${target} ${header})
endfunction()
function(vorna_use_precompiled_header_later target header)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL vorna_use_precompiled_header [[${target}]] [[${header}]])")
endfunction()

# The standard headers most sources include, read by every source of the module libraries and
# of the other engine libraries (a seventh of a library batch's compile at -O2, a tenth at -O0),
# the files a module compiles on their own (NO_JUMBO, for what programs link) as well: such a
# file parses the same headers as a batch does, a second of its compile. Test programs read the
# test framework's header (Tests/CMakeLists.txt), benchmark programs the benchmark library's
# (below).
set(VORNA_STD_HEADERS
  <algorithm> <array> <atomic> <cfloat> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib>
  <cstring> <deque> <functional> <iterator> <limits> <map> <memory> <mutex> <new> <optional>
  <set> <string> <type_traits> <unordered_map> <utility> <vector>)
vorna_precompiled_header(vorna_stdheaders HEADERS ${VORNA_STD_HEADERS})
# Where the engine's objects also make the test programs' shared libraries
# (cmake/VornaSharedTests.cmake), libraries compile position-independent code, and a header is read
# only by sources compiled as it was: the libraries read this one, programs a copy of their own.
if(VORNA_SHARED_TEST_ENGINE)
  vorna_position_independent(vorna_stdheaders)
  set_target_properties(vorna_stdheaders PROPERTIES VORNA_PCH_FOR_PROGRAMS vorna_programstdheaders)
  vorna_precompiled_header(vorna_programstdheaders HEADERS ${VORNA_STD_HEADERS})
endif()
# Benchmark programs read the standard headers with the benchmark library's header, whose
# counter map every batch otherwise instantiates afresh (together a fifth of a benchmark
# batch's parsing).
vorna_precompiled_header(vorna_benchheaders HEADERS ${VORNA_STD_HEADERS} <benchmark/benchmark.h>
  LIBS benchmark::benchmark)

# vorna_jumbo(<target> [NO_JUMBO files...])
# Compiles the target's sources in a few batches, each one translation unit that includes
# several of them (VORNA_JUMBO, on by default). Files are batched in name order until a
# batch holds about VORNA_BATCH_BYTES of source, so batches stay even as a module
# grows and a file added to a module moves only its own batch and the ones after it.
# NO_JUMBO files (relative to the calling folder) are compiled on their own, for sources
# that cannot share a translation unit (C-only macros, file-scope names of a library).
# A batch names its sources relative to the source root (which every target has on its
# include path), so batch files read the same in every clone and ccache finds them.
function(vorna_jumbo target)
  cmake_parse_arguments(J "" "" "NO_JUMBO" ${ARGN})
  if(NOT VORNA_JUMBO)
    return()
  endif()
  list(TRANSFORM J_NO_JUMBO PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE alone)
  get_target_property(srcs ${target} SOURCES)
  set(bytes 0)
  set(text "")
  set(batches)
  foreach(src ${srcs})
    get_filename_component(path ${src} ABSOLUTE)
    if(NOT path MATCHES "\\.cpp$" OR path IN_LIST alone)
      continue()
    endif()
    file(SIZE ${path} size)
    if(bytes GREATER 0 AND bytes GREATER_EQUAL VORNA_BATCH_BYTES)
      list(APPEND batches "${text}")
      set(text "")
      set(bytes 0)
    endif()
    math(EXPR bytes "${bytes} + ${size}")
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
    if(relative MATCHES "^\\.\\.")
      set(relative ${path})
    endif()
    string(APPEND text "#include \"${relative}\"\n")
    set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  if(bytes GREATER 0)
    list(APPEND batches "${text}")
  endif()
  set(index 0)
  foreach(text ${batches})
    # Written only when its list changes, so a reconfigure rebuilds nothing.
    set(out ${CMAKE_CURRENT_BINARY_DIR}/jumbo/${target}_${index}.cpp)
    file(CONFIGURE OUTPUT ${out} CONTENT "${text}" @ONLY)
    target_sources(${target} PRIVATE ${out})
    math(EXPR index "${index} + 1")
  endforeach()
  # A type a source defines at namespace scope may hold its own file-local types; GCC
  # warns about that for any included file, which in a batch is every source.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# vorna_module(<Name> LAYER <layer> [BACKEND] [DEPENDS libs...] [EXCLUDE files...] [EXTRA_DIRS dirs...]
#              [NO_JUMBO files...])
# One static library per module, named vorna_<name in lower case>, built from the
# sources of its own folder (and of the extra folders given), in jumbo batches, in one of the
# build's layers (cmake/VornaLayers.cmake; BACKEND for a device back end).
function(vorna_module name)
  cmake_parse_arguments(M "BACKEND" "LAYER" "DEPENDS;EXCLUDE;EXTRA_DIRS;NO_JUMBO" ${ARGN})
  if(NOT M_LAYER)
    message(FATAL_ERROR "vorna_module(${name}): LAYER missing")
  endif()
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
    vorna_jumbo(vorna_${lower} NO_JUMBO ${M_NO_JUMBO})
    vorna_use_precompiled_header(vorna_${lower} vorna_stdheaders)
  else()
    # A module whose first sources are still being written: headers only for now.
    add_library(vorna_${lower} INTERFACE)
    target_link_libraries(vorna_${lower} INTERFACE vorna_build_options ${M_DEPENDS})
  endif()
  if(M_BACKEND)
    set(M_BACKEND BACKEND)
  else()
    set(M_BACKEND)
  endif()
  vorna_layer(vorna_${lower} ${M_LAYER} ${M_BACKEND} DIRS . ${M_EXTRA_DIRS})
endfunction()

# Every executable links the global operator new/delete of the memory manager.
function(vorna_executable name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE vorna_newdelete)
  set_property(GLOBAL APPEND PROPERTY VORNA_EXECUTABLES ${name})
endfunction()

# vorna_device_backend(<target> <symbol>): the module is a graphics-device back end whose
# registration object defines <symbol>; nothing calls into a back end, so every program that links
# the module statically is told to keep that object (its static initialiser registers the back
# end); a test program loads the back end's shared library whole (cmake/VornaSharedTests.cmake).
function(vorna_device_backend target symbol)
  target_link_options(${target} INTERFACE "LINKER:--undefined=${symbol}")
  set_property(GLOBAL APPEND PROPERTY VORNA_DEVICE_BACKENDS ${target})
endfunction()

# The targets a target links, directly or through others (the memo is a global property).
function(vorna_link_closure target out)
  get_property(known GLOBAL PROPERTY VORNA_CLOSURE_${target} SET)
  if(known)
    get_property(closure GLOBAL PROPERTY VORNA_CLOSURE_${target})
    set(${out} ${closure} PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY VORNA_CLOSURE_${target} "")
  vorna_direct_links(${target} links)
  set(closure)
  foreach(link ${links})
    get_target_property(imported ${link} IMPORTED)
    if(NOT imported AND NOT link IN_LIST closure)
      vorna_link_closure(${link} below)
      list(APPEND closure ${link} ${below})
      list(REMOVE_DUPLICATES closure)
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY VORNA_CLOSURE_${target} "${closure}")
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# Every program that links the device interface links the build's device back ends, which the
# device start-up finds through the factory (Runtime/GfxDevice/GfxDeviceFactory.h).
function(vorna_link_device_backends)
  get_property(backends GLOBAL PROPERTY VORNA_DEVICE_BACKENDS)
  get_property(programs GLOBAL PROPERTY VORNA_EXECUTABLES)
  foreach(program ${programs})
    vorna_link_closure(${program} closure)
    if(vorna_gfxdevice IN_LIST closure)
      target_link_libraries(${program} PRIVATE ${backends})
    endif()
  endforeach()
endfunction()

# vorna_test_support(<Target> SOURCES files... LIBS libs...)
# Test helpers of the calling folder that other test programs use too: compiled once, as
# an object library each of those programs links, and left out of this folder's program.
function(vorna_test_support target)
  cmake_parse_arguments(S "" "" "SOURCES;LIBS" ${ARGN})
  set(paths)
  foreach(src ${S_SOURCES})
    list(APPEND paths ${CMAKE_CURRENT_SOURCE_DIR}/${src})
  endforeach()
  add_library(${target} OBJECT ${paths})
  target_link_libraries(${target} PUBLIC vorna_build_options ${S_LIBS} GTest::gtest)
  target_compile_options(${target} PRIVATE ${VORNA_TEST_OPTIMIZATION})
  vorna_use_precompiled_header(${target} vorna_testheaders)
  set_property(DIRECTORY APPEND PROPERTY VORNA_TEST_SUPPORT_SOURCES ${paths})
endfunction()

# Every test runs with one shader cache for Mesa in the build folder: the players that tests start
# each get a home folder of their own, where the driver would compile every shader again
# (about a second of each player's start on llvmpipe).
# And one rasterizer thread each: CTest runs a program more than there are cores, so llvmpipe's
# threads only hand each frame's tiles back and forth (on two cores the suite ran in 148 s instead
# of 173); what it draws does not depend on how many threads draw it.
set(VORNA_TEST_SHADER_CACHE ${CMAKE_BINARY_DIR}/mesa-shader-cache)
set(VORNA_TEST_ENVIRONMENT "MESA_SHADER_CACHE_DIR=${VORNA_TEST_SHADER_CACHE};LP_NUM_THREADS=1")

# vorna_test(<Name> LIBS libs... [LABELS labels...] [NO_JUMBO files...] [SHARDS n] [SUITES suites...]
#            [COST seconds])
# One GoogleTest executable from the sources of the calling folder (less its shared test
# helpers), in jumbo batches, run by CTest as one test: starting a process and the engine
# once per test case cost several times what the cases themselves take. SHARDS n runs it as
# n tests instead (<Name>_0 …), each GoogleTest's shard of the cases, for programs whose cases
# are long (player runs) so that CTest runs them side by side. SUITES a b … runs it as one test
# per test suite instead (<Name>_a …), the last one's test running every suite not named before it,
# for programs whose suites each play a long set-up of their own once for all their cases, which
# GoogleTest's shards, each taking some cases of every suite, would all play.
# COST gives a run's seconds (of a shard, with SHARDS) on two cores, so that CTest starts the
# long programs first on a clean checkout too, where it has no timings of an earlier run.
# A program labelled player-runs (its cases each start players in processes of their own and
# keep no engine state in the program) runs its cases in a shuffled order here, and once even
# where the other programs run twice over (make test-shuffled).
# -DVORNA_CTEST_PER_CASE=ON lists every case as a CTest test of its own instead (for
# ctest -R on case names); the executable's --gtest_filter does the same.
function(vorna_test name)
  cmake_parse_arguments(T "" "SHARDS;COST" "LIBS;LABELS;NO_JUMBO;SUITES" ${ARGN})
  if(NOT T_COST)
    set(T_COST 0)
  endif()
  set(run_options --gtest_brief=1)
  if("player-runs" IN_LIST T_LABELS)
    list(APPEND run_options --gtest_shuffle --gtest_repeat=1)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  get_property(support DIRECTORY PROPERTY VORNA_TEST_SUPPORT_SOURCES)
  if(support)
    list(REMOVE_ITEM srcs ${support})
  endif()
  vorna_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE vorna_testmain ${T_LIBS} GTest::gtest GTest::gmock)
  target_compile_options(${name} PRIVATE ${VORNA_TEST_OPTIMIZATION})
  vorna_jumbo(${name} NO_JUMBO ${T_NO_JUMBO})
  vorna_use_precompiled_header_later(${name} vorna_testheaders)
  if(VORNA_CTEST_PER_CASE)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
      PROPERTIES TIMEOUT 600 LABELS "${T_LABELS}" ENVIRONMENT "${VORNA_TEST_ENVIRONMENT}")
  elseif(T_SUITES)
    set(before)
    list(GET T_SUITES -1 last)
    foreach(suite ${T_SUITES})
      if(suite STREQUAL last)
        list(JOIN before ":" filter)
        set(filter "-${filter}")
      else()
        set(filter "${suite}.*")
        list(APPEND before "${suite}.*")
      endif()
      add_test(NAME ${name}_${suite} COMMAND ${name} ${run_options} --gtest_filter=${filter})
      set_tests_properties(${name}_${suite} PROPERTIES TIMEOUT 600 LABELS "${T_LABELS}" COST ${T_COST}
        ENVIRONMENT "${VORNA_TEST_ENVIRONMENT}")
    endforeach()
  elseif(T_SHARDS)
    math(EXPR last "${T_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}_${shard} COMMAND ${name} ${run_options})
      set_tests_properties(${name}_${shard} PROPERTIES TIMEOUT 600 LABELS "${T_LABELS}" COST ${T_COST}
        ENVIRONMENT "${VORNA_TEST_ENVIRONMENT};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name} ${run_options})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS "${T_LABELS}" COST ${T_COST}
      ENVIRONMENT "${VORNA_TEST_ENVIRONMENT}")
  endif()
  set_property(GLOBAL APPEND PROPERTY VORNA_TESTS ${name})
  foreach(label ${T_LABELS})
    set_property(GLOBAL APPEND PROPERTY VORNA_TEST_LABELS ${label})
    set_property(GLOBAL APPEND PROPERTY VORNA_TESTS_${label} ${name})
  endforeach()
endfunction()

# Build targets for test runs that need only some programs: tests-all builds every test
# program, tests-<label> those with that label (a sanitizer build of one label builds
# only the libraries its programs link).
function(vorna_test_targets)
  get_property(all GLOBAL PROPERTY VORNA_TESTS)
  add_custom_target(tests-all)
  add_dependencies(tests-all ${all})
  get_property(labels GLOBAL PROPERTY VORNA_TEST_LABELS)
  list(REMOVE_DUPLICATES labels)
  foreach(label ${labels})
    get_property(programs GLOBAL PROPERTY VORNA_TESTS_${label})
    add_custom_target(tests-${label})
    add_dependencies(tests-${label} ${programs})
  endforeach()
endfunction()

# vorna_benchmark(<Name> LIBS libs...): one Google Benchmark program from the calling folder, in
# jumbo batches like the modules (each file's cases and their baselines stay in one unit).
function(vorna_benchmark name)
  cmake_parse_arguments(B "" "" "LIBS;NO_JUMBO" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  vorna_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE vorna_benchmain ${B_LIBS} benchmark::benchmark)
  vorna_jumbo(${name} NO_JUMBO ${B_NO_JUMBO})
  # The helpers it adds from test folders, which do not include the benchmark library, read the
  # standard headers alone.
  vorna_use_precompiled_header(${name} vorna_benchheaders)
  vorna_use_precompiled_header_later(${name} vorna_stdheaders)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
endfunction()
