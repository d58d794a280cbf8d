# Test programs link the engine as shared libraries: a change to one module then relinks that
# module's shared library alone, where every test program took the whole engine from the static
# libraries again (145 programs of about 20 MB each, half a minute on two cores). The player, the
# tools and the benchmark programs keep linking the static libraries: a benchmark compares code in
# its program with the engine's, and the player starts faster without the loader's work.
#
# Every library of the engine (one with a layer, cmake/VornaLayers.cmake) that a test program links
# gets a shared twin, <library>_shared, made from the static library's own objects (compiled once,
# position-independent), in one folder of the build tree that the programs' run path names. The
# twin links the twins of the libraries its library links. The test helpers without a layer (the
# test entry point, the recording device) stay static: they link the test framework, which is a
# static library and must be in a program once. The libraries without a twin (those test helpers,
# the object libraries of the global operator new/delete and of the shared test helpers, header-only
# modules) hand a program the twins when the program links the shared engine (its
# VORNA_SHARED_ENGINE property) and the static libraries otherwise.
#
# Every object of a module is in its shared library, so every static initialiser of the module runs
# in each test program that links it, where a static link kept only the objects something used:
# the device back ends' --undefined= link options are for static links only and are not passed on.
#
# The sanitizer trees stay static (the option is off there by default): they are built once per CI
# run rather than relinked after each change, and the thread sanitizer's runtime is linked by hand
# into each program (cmake/VornaHelpers.cmake), an arrangement made for static links.
if(VORNA_SANITIZER)
  set(vorna_shared_default OFF)
else()
  set(vorna_shared_default ON)
endif()
option(VORNA_SHARED_TEST_ENGINE "Link test programs against shared engine libraries" ${vorna_shared_default})
if(VORNA_SHARED_TEST_ENGINE)
  # A relinked shared library does not relink the programs and libraries that link it (the loader
  # binds them by name when they start).
  set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
endif()

# The usage requirements a twin carries over from its library (what compiling a test source against
# it needs); its link options are carried over too, less the static links' --undefined= ones.
set(VORNA_TWIN_PROPERTIES INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES
  INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS INTERFACE_COMPILE_FEATURES
  INTERFACE_LINK_DIRECTORIES INTERFACE_LINK_DEPENDS)

# Every shared library a program or twin links is loaded with it, used or not: nothing calls into a
# device back end, whose static initialiser registers it (a linker that drops unused shared
# libraries, as GCC's driver asks on some distributions, would leave the back ends out).
function(vorna_keep_shared_links target)
  target_link_options(${target} PRIVATE LINKER:--no-as-needed)
endfunction()

# vorna_position_independent(<library>): the library's objects are compiled to go into a shared
# library as well as into a program. Its thread-local variables keep the initial-exec model that a
# program's code has: every shared library of the engine is loaded with the program, never opened
# later, and the general-dynamic model that position-independent code otherwise gets calls the
# loader on each access (and makes the memory manager's allocation path save registers it never did).
function(vorna_position_independent library)
  set_target_properties(${library} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${library} PRIVATE -ftls-model=initial-exec)
endfunction()

# vorna_shared_twin(<library>): declares the twin of a static library of the engine, in the library's
# own folder (vorna_layer), so that the libraries it links are found where the library found them
# (a package's imported targets are seen only in the folder that looked the package up). Programs
# that need it build it; vorna_share_test_engine links it.
function(vorna_shared_twin library)
  if(NOT VORNA_SHARED_TEST_ENGINE)
    return()
  endif()
  vorna_position_independent(${library})
  add_library(${library}_shared SHARED EXCLUDE_FROM_ALL $<TARGET_OBJECTS:${library}>)
  set_target_properties(${library}_shared PROPERTIES OUTPUT_NAME ${library}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib LINKER_LANGUAGE CXX VORNA_SHARED_ENGINE ON)
  get_target_property(layer ${library} VORNA_LAYER)
  set_target_properties(${library}_shared PROPERTIES VORNA_LAYER ${layer})
  vorna_keep_shared_links(${library}_shared)
endfunction()

# vorna_twin_links(<library> <twins...>): links the twin of <library> to the twins of what
# <library> links, depth first; a link back to a library whose twin is still being linked (the
# Foundation layer's libraries use one another) is left out, as shared libraries may not form a
# cycle: its symbols are bound when the program, which links every library of the cycle, starts.
function(vorna_twin_links library)
  set(twins ${ARGN})
  set_property(GLOBAL PROPERTY VORNA_TWIN_STATE_${library} linking)
  get_target_property(links ${library} LINK_LIBRARIES)
  get_target_property(interface ${library} INTERFACE_LINK_LIBRARIES)
  set(mapped)
  foreach(link ${links} ${interface})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(link IN_LIST mapped OR "${link}_shared" IN_LIST mapped)
      continue()
    endif()
    if(link IN_LIST twins)
      get_property(state GLOBAL PROPERTY VORNA_TWIN_STATE_${link})
      if(state STREQUAL "linking")
        continue()
      elseif(NOT state)
        vorna_twin_links(${link} ${twins})
      endif()
      list(APPEND mapped ${link}_shared)
    else()
      list(APPEND mapped "${link}")
    endif()
  endforeach()
  # Set as properties (target_link_libraries here would look names up in this folder).
  set_target_properties(${library}_shared PROPERTIES LINK_LIBRARIES "${mapped}" INTERFACE_LINK_LIBRARIES "${mapped}")
  set_property(GLOBAL PROPERTY VORNA_TWIN_STATE_${library} linked)
endfunction()

# A link list with every twinned library <x> in it replaced by <replacement>, in which @ stands
# for x.
function(vorna_map_links out replacement twins)
  set(result)
  foreach(link ${ARGN})
    set(inner "${link}")
    set(wrapped OFF)
    if(link MATCHES "^\\$<LINK_ONLY:(.*)>$")
      set(inner "${CMAKE_MATCH_1}")
      set(wrapped ON)
    endif()
    if(inner IN_LIST twins)
      string(REPLACE "@" "${inner}" inner "${replacement}")
      if(wrapped)
        set(inner "$<LINK_ONLY:${inner}>")
      endif()
      list(APPEND result "${inner}")
    else()
      list(APPEND result "${link}")
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# vorna_check_shared_links(<program or library>): fails configuring when a static library
# of the engine is still among what a test program links (a second copy of the engine's globals
# beside the shared one), following the link interfaces as they read for such a program.
function(vorna_check_shared_links target)
  get_property(checked GLOBAL PROPERTY VORNA_SHARED_CHECKED_${target} SET)
  if(checked)
    return()
  endif()
  set_property(GLOBAL PROPERTY VORNA_SHARED_CHECKED_${target} ON)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    get_target_property(links ${target} LINK_LIBRARIES)
  else()
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  endif()
  foreach(link ${links})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    string(REGEX REPLACE "^\\$<IF:\\$<BOOL:\\$<TARGET_PROPERTY:VORNA_SHARED_ENGINE>>,([^,]*),.*>$" "\\1" link "${link}")
    if(NOT TARGET "${link}")
      continue()
    endif()
    get_target_property(imported ${link} IMPORTED)
    get_target_property(linktype ${link} TYPE)
    get_target_property(layer ${link} VORNA_LAYER)
    if(linktype STREQUAL "STATIC_LIBRARY" AND layer)
      message(FATAL_ERROR "${target} hands the test programs the static ${link}")
    endif()
    if(NOT imported AND NOT linktype STREQUAL "SHARED_LIBRARY")
      vorna_check_shared_links(${link})
    endif()
  endforeach()
endfunction()

# Called once every program is declared and linked (after vorna_link_device_backends).
function(vorna_share_test_engine)
  if(NOT VORNA_SHARED_TEST_ENGINE)
    return()
  endif()
  get_property(tests GLOBAL PROPERTY VORNA_TESTS)
  set(reached)
  foreach(test ${tests})
    # The program's own closure is not taken from the memo: it was recorded before the device
    # back ends were added to the program.
    vorna_direct_links(${test} links)
    foreach(link ${links})
      get_target_property(imported ${link} IMPORTED)
      if(NOT imported)
        vorna_link_closure(${link} closure)
        list(APPEND reached ${link} ${closure})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES reached)
  set(twins)
  set(switches)
  foreach(library ${reached})
    get_target_property(type ${library} TYPE)
    get_target_property(layer ${library} VORNA_LAYER)
    if(type STREQUAL "STATIC_LIBRARY" AND layer)
      list(APPEND twins ${library})
    else()
      list(APPEND switches ${library})
    endif()
  endforeach()
  foreach(library ${twins})
    foreach(property ${VORNA_TWIN_PROPERTIES})
      get_target_property(value ${library} ${property})
      if(value)
        set_property(TARGET ${library}_shared PROPERTY ${property} "${value}")
      endif()
    endforeach()
    get_target_property(options ${library} INTERFACE_LINK_OPTIONS)
    if(options)
      list(FILTER options EXCLUDE REGEX "--undefined=")
      set_property(TARGET ${library}_shared PROPERTY INTERFACE_LINK_OPTIONS "${options}")
    endif()
  endforeach()
  foreach(library ${twins})
    get_property(state GLOBAL PROPERTY VORNA_TWIN_STATE_${library})
    if(NOT state)
      vorna_twin_links(${library} ${twins})
    endif()
  endforeach()
  foreach(library ${switches})
    get_target_property(interface ${library} INTERFACE_LINK_LIBRARIES)
    if(interface)
      vorna_map_links(interface "$<IF:$<BOOL:$<TARGET_PROPERTY:VORNA_SHARED_ENGINE>>,@_shared,@>" "${twins}" ${interface})
      set_property(TARGET ${library} PROPERTY INTERFACE_LINK_LIBRARIES "${interface}")
    endif()
  endforeach()
  foreach(test ${tests})
    get_target_property(links ${test} LINK_LIBRARIES)
    vorna_map_links(links "@_shared" "${twins}" ${links})
    set_target_properties(${test} PROPERTIES LINK_LIBRARIES "${links}" VORNA_SHARED_ENGINE ON)
    vorna_keep_shared_links(${test})
    vorna_check_shared_links(${test})
  endforeach()
endfunction()
