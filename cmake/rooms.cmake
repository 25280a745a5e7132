# The rooms of the code, each a library of its own that links only the rooms below it, in this
# order from the bottom: base; platform and sim; aircraft, view, sound, controls, game, tasks,
# recording; the window and the tool; the benchmarks. scripts/check_room_order.py reads every
# include and the link graph written below, and fails on an edge that runs upward.

# A logic room: a static library of the given sources in src/<room>, linked against the rooms
# it names. The flight model is bit-exact, so whatever links a logic room compiles without
# fused multiply-add; and GCC 12's vectorizer drops the rounding to float of a product that the
# flight step stores into a Vector3 and then adds in double, so both of its forms (straight-line
# and loop) are off. Fast-math and host-specific code generation are never used.
function(avilo_room room)
  cmake_parse_arguments(R "" "" "SOURCES;LINKS" ${ARGN})
  add_library(avilo_${room} STATIC ${R_SOURCES})
  target_include_directories(avilo_${room} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(avilo_${room} PUBLIC -ffp-contract=off $<$<CXX_COMPILER_ID:GNU>:-fno-tree-vectorize>)
  target_link_libraries(avilo_${room} PUBLIC ${R_LINKS})
endfunction()

# Writes, for every target of the build, the folder it is defined in and the targets it links,
# a line "folder|target|linked;linked;...", into room_links.txt in the build folder.
function(avilo_write_link_graph)
  set(lines "")
  set(folders ${CMAKE_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "UTILITY")
        continue()
      endif()
      set(links "")
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${target} LINK_LIBRARIES)
      endif()
      get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
      set(all "")
      foreach(link ${links} ${interface_links})
        if(link AND TARGET ${link} AND NOT link IN_LIST all)
          list(APPEND all ${link})
        endif()
      endforeach()
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${folder})
      string(APPEND lines "${relative}|${target}|${all}\n")
    endforeach()
  endwhile()
  file(WRITE ${CMAKE_BINARY_DIR}/room_links.txt "${lines}")
endfunction()

# Written once every folder of the build has defined its targets.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL avilo_write_link_graph)
