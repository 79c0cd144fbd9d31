# cmake --install for the engine: the headers under include/velmoor/, the library, and the CMake
# package (velmoorConfig.cmake with its version check) under lib/cmake/velmoor/. Included from
# engine/CMakeLists.txt, whose variables it uses.

# Only the interface headers: they include no internal header (the classes hold what they are
# built from behind pointers to classes they only name), which tests/engine/EngineLayerTest.cpp
# checks, so a program compiles against the interface alone.
foreach(header IN LISTS VELMOOR_ENGINE_INTERFACE_HEADERS)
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
