# Run by CTest (tests/package/CMakeLists.txt) with VELMOOR_SOURCE_DIR, VELMOOR_BUILD_DIR, SCRATCH,
# BUILD_TYPE, GENERATOR, CXX_COMPILER and VERSION set.

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${output}\n${errors}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${SCRATCH})
set(prefix ${SCRATCH}/prefix)
run("cmake --install" ${CMAKE_COMMAND} --install ${VELMOOR_BUILD_DIR} --prefix ${prefix} --config ${BUILD_TYPE})

# Only the interface headers are installed (the example below compiles against them alone).
foreach(expected include/velmoor/velmoor.h include/velmoor/engine/simulator/TPhysicsSimulator.h
                 include/velmoor/engine/collision/TSelectiveSweepCollider.h lib/cmake/velmoor/velmoorConfig.cmake
                 lib/cmake/velmoor/velmoorConfigVersion.cmake)
  if(NOT EXISTS ${prefix}/${expected})
    message(FATAL_ERROR "not installed: ${expected}")
  endif()
endforeach()
file(GLOB_RECURSE private RELATIVE ${prefix} ${prefix}/include/velmoor/engine/*/internal/* ${prefix}/include/*.cpp)
if(private)
  message(FATAL_ERROR "installed, but not part of the interface: ${private}")
endif()

# The example, built against the installed package only.
set(example ${SCRATCH}/hello-engine)
run("configuring the example" ${CMAKE_COMMAND} -S ${VELMOOR_SOURCE_DIR}/examples/hello-engine -B ${example}
  -G ${GENERATOR} -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
  -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
run("building the example" ${CMAKE_COMMAND} --build ${example} --config ${BUILD_TYPE})
find_program(hello hello-engine PATHS ${example} ${example}/${BUILD_TYPE} NO_DEFAULT_PATH REQUIRED)
run("running the example" ${hello})
set(exampleOutput "${output}")

# Six lines, one every half second: falling, then resting on the floor.
string(REGEX MATCHALL "t = [0-9.]+ s: the box is -?[0-9.]+ px above the floor" lines "${output}")
list(LENGTH lines count)
if(NOT count EQUAL 6)
  message(FATAL_ERROR "expected six lines of heights, got:\n${output}")
endif()
list(GET lines 0 first)
list(GET lines 5 last)
string(REGEX REPLACE ".* is (-?[0-9.]+) px.*" "\\1" firstHeight "${first}")
string(REGEX REPLACE ".* is (-?[0-9.]+) px.*" "\\1" lastHeight "${last}")
if(NOT first MATCHES "^t = 0.5 s" OR NOT last MATCHES "^t = 3.0 s" OR NOT firstHeight LESS 200
   OR NOT firstHeight GREATER 150 OR NOT lastHeight STREQUAL "0.0")
  message(FATAL_ERROR "the box did not fall from 200 px and come to rest on the floor:\n${output}")
endif()

# The ray-cast example, built against the same installed package: nine rays, the first missing
# everything, the one straight ahead entering the C's gap and hitting its inner wall (not its box),
# then a box and a point query.
set(example ${SCRATCH}/ray-cast)
run("configuring the ray-cast example" ${CMAKE_COMMAND} -S ${VELMOOR_SOURCE_DIR}/examples/ray-cast -B ${example}
  -G ${GENERATOR} -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
  -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
run("building the ray-cast example" ${CMAKE_COMMAND} --build ${example} --config ${BUILD_TYPE})
find_program(rayCast ray-cast PATHS ${example} ${example}/${BUILD_TYPE} NO_DEFAULT_PATH REQUIRED)
run("running the ray-cast example" ${rayCast})
set(rayCastOutput "${output}")
string(REGEX MATCHALL "ray [0-9] at [ +0-9.-]+ degrees: " rays "${output}")
list(LENGTH rays count)
if(NOT count EQUAL 9)
  message(FATAL_ERROR "expected nine rays, got:\n${output}")
endif()
foreach(expected
    "ray 1 at -30.0 degrees: hits nothing"
    "ray 5 at  \\+0.0 degrees: hits the C at \\(340.7, 300.0\\), normal \\(-1.00, 0.00\\), 240.7 px away; on its way: the C, the wall"
    "ray 4 at  -7.5 degrees: hits the C at \\(280.7, [0-9.]+\\), normal \\(-1.00, 0.00\\)"
    "the box from \\(300, 150\\) to \\(450, 320\\) overlaps: the C, the ball\n"
    "the point \\(420, 160\\) is inside: the ball\n")
  if(NOT output MATCHES "${expected}")
    message(FATAL_ERROR "the ray-cast example did not print '${expected}':\n${output}")
  endif()
endforeach()

# A newer major version than the installed one is refused by the package's version check.
file(WRITE ${SCRATCH}/newer/CMakeLists.txt
  "cmake_minimum_required(VERSION 3.25)\nproject(Newer LANGUAGES CXX)\nfind_package(velmoor 99 REQUIRED)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SCRATCH}/newer -B ${SCRATCH}/newer/build -G ${GENERATOR}
  -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(status EQUAL 0 OR NOT errors MATCHES "version: ${VERSION}")
  message(FATAL_ERROR "find_package(velmoor 99) was not refused:\n${output}\n${errors}")
endif()

# Added to another project's tree, the engine brings velmoor::engine and nothing of its own.
file(WRITE ${SCRATCH}/embedding/CMakeLists.txt
  "cmake_minimum_required(VERSION 3.25)\nproject(Embedding LANGUAGES CXX)\n"
  "add_subdirectory(\"${VELMOOR_SOURCE_DIR}\" velmoor)\n"
  "if(NOT TARGET velmoor::engine)\n  message(FATAL_ERROR \"no velmoor::engine\")\nendif()\n"
  "foreach(own velmoor-demos velmoor-shot velmoor-bench velmoor-engine-tests)\n"
  "  if(TARGET \${own})\n    message(FATAL_ERROR \"\${own} is built too\")\n  endif()\nendforeach()\n")
run("configuring a project that adds the engine's tree" ${CMAKE_COMMAND} -S ${SCRATCH}/embedding
  -B ${SCRATCH}/embedding/build -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
message(STATUS "installed, built and ran the examples:\n${exampleOutput}\n${rayCastOutput}")
file(REMOVE_RECURSE ${SCRATCH})
