# cmake --install for the engine: the headers under include/velmoor/, the library, and the CMake
# package (velmoorConfig.cmake with its version check) under lib/cmake/velmoor/. Included from
# engine/CMakeLists.txt, whose variables it uses.

# The headers a program compiling the interface reads: the interface headers and the internal
# headers they include, directly or through one another (their classes hold the broad phases'
# records and the pools by value). Those internal headers are installed beside the interface but
# are not part of it: the umbrella header does not name them and a program does not include them.
# A change to a header's includes runs the configuration again, so the list stays right.
set(pending ${VELMOOR_ENGINE_INTERFACE_HEADERS})
set(reached)
while(pending)
  list(POP_FRONT pending header)
  if(header IN_LIST reached)
    continue()
  endif()
  list(APPEND reached ${header})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${header})
  file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/${header} includes REGEX "^#include \"engine/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"engine/([^\"]+)\".*" "\\1" included "${line}")
    list(APPEND pending ${included})
  endforeach()
endwhile()

foreach(header IN LISTS reached)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/velmoor/engine/${folder})
endforeach()
install(FILES ${VELMOOR_UMBRELLA_DIR}/velmoor/velmoor.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/velmoor)

install(TARGETS ${VELMOOR_ENGINE_TARGETS} EXPORT velmoorTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(VELMOOR_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/velmoor)
install(EXPORT velmoorTargets NAMESPACE velmoor:: DESTINATION ${VELMOOR_PACKAGE_DIR})

include(CMakePackageConfigHelpers)
configure_package_config_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/velmoorConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/velmoorConfig.cmake INSTALL_DESTINATION ${VELMOOR_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/velmoorConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/velmoorConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/velmoorConfigVersion.cmake
  DESTINATION ${VELMOOR_PACKAGE_DIR})
