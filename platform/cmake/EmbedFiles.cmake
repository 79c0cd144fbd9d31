# velmoor_embed_files(<target> <function> <name> <file> [<name> <file>...])
#
# Compiles the files into <target> as byte arrays and generates
#     namespace velmoor::embedded { void <function>(); }
# (header "embedded/<function>.h") which registers every file with
# velmoor::platform::EmbeddedFiles under its name. Names are used as given, backslashes included:
# pass "images\\logo.png" to register images\logo.png. The files are read at build time only.
set(VELMOOR_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/WriteEmbeddedFiles.cmake CACHE INTERNAL "")

function(velmoor_embed_files target function)
  set(pairs ${ARGN})
  list(LENGTH pairs count)
  math(EXPR odd "${count} % 2")
  if(count EQUAL 0 OR odd)
    message(FATAL_ERROR "velmoor_embed_files: give pairs of a name and a file")
  endif()

  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/embedded_${target})
  set(listing ${out_dir}/${function}.files.cmake)
  set(source ${out_dir}/${function}.cpp)
  set(header ${out_dir}/embedded/${function}.h)

  # The list of names and files, written with bracket quotes so that no character needs escaping.
  set(content "set(EMBED_FUNCTION [==[${function}]==])\nset(EMBED_NAMES)\nset(EMBED_PATHS)\n")
  set(paths)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET pairs ${i} name)
    list(GET pairs ${j} path)
    get_filename_component(path ${path} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    string(APPEND content "list(APPEND EMBED_NAMES [==[${name}]==])\nlist(APPEND EMBED_PATHS [==[${path}]==])\n")
    list(APPEND paths ${path})
  endforeach()
  file(MAKE_DIRECTORY ${out_dir}/embedded)
  file(CONFIGURE OUTPUT ${listing} CONTENT "${content}")
  file(CONFIGURE OUTPUT ${header} CONTENT
    "#pragma once\n\nnamespace velmoor::embedded {\n\n// Registers the files embedded in this program with EmbeddedFiles.\nvoid ${function}();\n\n}  // namespace velmoor::embedded\n")

  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DLISTING=${listing} -DOUTPUT=${source} -P ${VELMOOR_EMBED_SCRIPT}
    DEPENDS ${paths} ${listing} ${VELMOOR_EMBED_SCRIPT}
    COMMENT "Embedding files for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
  target_include_directories(${target} PRIVATE ${out_dir})
endfunction()
