# What the viewer answers without opening a window: --help and --version on stdout with exit
# code 0, as qolmar-cli answers them, and a command line it does not take refused with its usage
# on stderr and exit code 2, with no display needed. (Without a display it says so on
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
# Each refusal names what is wrong; none gets as far as looking for a display.
foreach(arguments "--bogus" "-x;a.cal" "a;b" "a.cal;--;b.cal")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                            "${VIEWER}" ${arguments}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 2 OR NOT out STREQUAL ""
       OR NOT err MATCHES "^qolmar: (unknown option -|one FILE at most, 2 given).*\nUsage: qolmar ")
        message(FATAL_ERROR "${arguments} (${rc}):\n${out}${err}")
    endif()
endforeach()
