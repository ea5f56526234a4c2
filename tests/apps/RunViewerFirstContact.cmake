# What the viewer answers without opening a window: --help and --version on stdout with exit
# code 0, as qolmar-cli answers them, with no display needed. (Without a display it says so on
# one line: tests/apps/viewer/ViewerTest.cpp.) VIEWER: the qolmar executable.
foreach(option --help -h)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                            "${VIEWER}" ${option}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT out MATCHES "^qolmar: .*\nUsage: qolmar \\[OPTIONS\\] \\[FILE\\]\n"
       OR NOT err STREQUAL "")
        message(FATAL_ERROR "${option} (${rc}):\n${out}${err}")
    endif()
endforeach()
execute_process(COMMAND "${VIEWER}" --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^qolmar [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "--version (${rc}): ${out}")
endif()
