# Fails when the committed bank source is not what the generator writes from the table now.
#   cmake -DGENERATOR=<thrumvane-factory-programs> -DCOMMITTED=<source> -DWRITTEN=<scratch> -P CheckFactoryPrograms.cmake
execute_process(COMMAND "${GENERATOR}" "${WRITTEN}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "thrumvane-factory-programs failed (${result})")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${COMMITTED}" "${WRITTEN}" RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${COMMITTED} is not what FactoryProgramTable.h gives: "
        "run `cmake --build <build dir> --target factory-programs` and commit the result")
endif()
