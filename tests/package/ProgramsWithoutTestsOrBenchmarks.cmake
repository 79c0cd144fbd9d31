# Run by CTest (tests/package/CMakeLists.txt) with VELMOOR_SOURCE_DIR, SCRATCH, GENERATOR and
# CXX_COMPILER set.
#
# The program and its tools configured without the tests and the benchmarks: the heap counter
# the soak links is still a target (it lives in tools/support, not in bench/).
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${VELMOOR_SOURCE_DIR} -B ${SCRATCH} -G ${GENERATOR}
  -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=Release
  -DVELMOOR_BUILD_TESTS=OFF -DVELMOOR_BUILD_BENCH=OFF -DVELMOOR_INSTALL=OFF
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring without tests and benchmarks failed (${status}):\n${output}\n${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${SCRATCH} --target help OUTPUT_VARIABLE targets)
foreach(target velmoor-soak velmoor-heap-counter)
  if(NOT targets MATCHES "[ \n]${target}[ \n]")
    message(FATAL_ERROR "no target ${target} without the tests and benchmarks:\n${targets}")
  endif()
endforeach()
# The counter itself builds there (one source file).
execute_process(COMMAND ${CMAKE_COMMAND} --build ${SCRATCH} --target velmoor-heap-counter
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building the heap counter without tests and benchmarks failed (${status}):\n${output}\n${errors}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
