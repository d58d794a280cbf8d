# The build's layers, lowest first. Every library of the engine, the platform stand-ins, the
# managed layer, the game and the tools declares its layer (vorna_module LAYER, or vorna_layer for a
# library made by hand). A library may link and include only libraries of its own layer or a lower
# one: configuring fails on an upward link (vorna_check_layers), and the LayerIncludes test fails on
# an upward include. Libraries of one layer may use each other (Threads, Memory and Utilities use
# one another, so they are one layer). A device back end's headers are included only by the back
# end itself and by the application layer (the shell's per-API display code).
set(VORNA_LAYERS
  Foundation      # threads, memory, utilities
  Base            # core object model, files, jobs, math, the managed runtime
  Platform        # stand-ins for the platform's services and kits
  Data            # serialization and archives
  ManagedAPI      # the engine's managed classes, which reach the engine by name only
  Objects         # the scripting facade, transforms, input, resources
  Device          # the graphics-device interface, its globals and factory
  DeviceBackends  # the devices that register with the factory
  Scene           # the player loop, game objects, scenes, meshes, particles, game scripts
  Graphics        # shaders, materials, textures, animation
  Rendering       # lights, cameras, render loops and renderers
  Features        # text, UI, IMGUI, physics, audio, particle renderers, the player, script bindings
  ManagedKits     # the UI toolkit and the game's kits over the managed API
  Game            # the game's managed code
  Application)    # the shell, the tools and the test bring-ups

# vorna_layer(<target> <layer> [BACKEND] [DIRS dirs...])
# Declares the target's layer; DIRS are the folders (relative to the calling folder) whose sources
# and headers are the target's, for the include check; BACKEND marks a device back end.
# A static library also gets its shared twin for the test programs (cmake/VornaSharedTests.cmake).
function(vorna_layer target layer)
  cmake_parse_arguments(L "BACKEND" "" "DIRS" ${ARGN})
  list(FIND VORNA_LAYERS ${layer} index)
  if(index LESS 0)
    message(FATAL_ERROR "${target}: unknown layer ${layer} (the layers are ${VORNA_LAYERS})")
  endif()
  set_property(TARGET ${target} PROPERTY VORNA_LAYER ${layer})
  set(dirs)
  foreach(d ${L_DIRS})
    get_filename_component(path ${d} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
    list(APPEND dirs "${relative}")
  endforeach()
  set_property(TARGET ${target} PROPERTY VORNA_LAYER_DIRS "${dirs}")
  set_property(TARGET ${target} PROPERTY VORNA_BACKEND ${L_BACKEND})
  set_property(GLOBAL APPEND PROPERTY VORNA_LAYERED_TARGETS ${target})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    vorna_shared_twin(${target})
  endif()
endfunction()

# The targets a target links directly (PRIVATE links of a static library included).
function(vorna_direct_links target out)
  get_target_property(type ${target} TYPE)
  set(links)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  set(linked)
  foreach(link ${links} ${interface})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(TARGET "${link}")
      list(APPEND linked "${link}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES linked)
  set(${out} ${linked} PARENT_SCOPE)
endfunction()

# The library targets of a folder and the folders below it.
function(vorna_collect_libraries dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "LIBRARY$")
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(s ${subdirs})
    vorna_collect_libraries(${s} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# vorna_check_layers(<folders...>): every library under the folders has a layer and links nothing
# above it; then writes the map the LayerIncludes test reads.
function(vorna_check_layers)
  set(errors)
  set(all)
  foreach(dir ${ARGN})
    vorna_collect_libraries(${PROJECT_SOURCE_DIR}/${dir} found)
    list(APPEND all ${found})
  endforeach()
  foreach(t ${all})
    get_target_property(layer ${t} VORNA_LAYER)
    if(NOT layer)
      list(APPEND errors "${t} declares no layer (vorna_module LAYER or vorna_layer)")
    endif()
  endforeach()
  get_property(layered GLOBAL PROPERTY VORNA_LAYERED_TARGETS)
  set(map "")
  foreach(t ${layered})
    get_target_property(layer ${t} VORNA_LAYER)
    list(FIND VORNA_LAYERS ${layer} index)
    vorna_direct_links(${t} linked)
    foreach(link ${linked})
      get_target_property(other ${link} VORNA_LAYER)
      if(NOT other)
        continue()
      endif()
      list(FIND VORNA_LAYERS ${other} other_index)
      if(other_index GREATER index)
        list(APPEND errors "${t} (layer ${layer}) links ${link} of the higher layer ${other}")
      endif()
    endforeach()
    get_target_property(dirs ${t} VORNA_LAYER_DIRS)
    get_target_property(backend ${t} VORNA_BACKEND)
    foreach(d ${dirs})
      string(APPEND map "${d}|${t}|${index}|${backend}\n")
    endforeach()
  endforeach()
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "Layering broken:\n  ${text}")
  endif()
  list(LENGTH VORNA_LAYERS count)
  math(EXPR application "${count} - 1")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/LayerMap.txt CONTENT "${map}" @ONLY)
  set_property(GLOBAL PROPERTY VORNA_LAYER_MAP ${CMAKE_BINARY_DIR}/LayerMap.txt)
  set_property(GLOBAL PROPERTY VORNA_APPLICATION_LAYER ${application})
endfunction()
