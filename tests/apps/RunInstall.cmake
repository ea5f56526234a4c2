# Installs the build into a temporary prefix and checks what a user of the installed program
# meets: qolmar and qolmar-cli in bin/, the help file in share/qolmar/ where the installed viewer
# finds it (its --help names the file it reads), and a desktop entry that starts the viewer.
# BUILD: the build tree; WORK: a scratch folder; VIEWER: ON when the viewer is built.
file(REMOVE_RECURSE "${WORK}")
set(prefix "${WORK}/prefix")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
endif()
foreach(f bin/qolmar-cli share/qolmar/qolmar.hlp)
    if(NOT EXISTS "${prefix}/${f}")
        message(FATAL_ERROR "not installed: ${f}")
    endif()
endforeach()

# The installed qolmar-cli draws the main screen from the installed help file.
file(MAKE_DIRECTORY "${WORK}/start")
execute_process(COMMAND "${prefix}/bin/qolmar-cli" render "${WORK}/screen.png"
                WORKING_DIRECTORY "${WORK}/start" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${WORK}/screen.png")
    message(FATAL_ERROR "the installed qolmar-cli render failed (${rc}): ${err}")
endif()

if(NOT VIEWER)
    return()
endif()
foreach(f bin/qolmar share/applications/qolmar.desktop)
    if(NOT EXISTS "${prefix}/${f}")
        message(FATAL_ERROR "not installed: ${f}")
    endif()
endforeach()
file(STRINGS "${prefix}/share/applications/qolmar.desktop" exec REGEX "^Exec=")
if(NOT exec MATCHES "^Exec=qolmar( |$)")
    message(FATAL_ERROR "the desktop entry does not start the viewer: ${exec}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        "${prefix}/bin/qolmar" --help
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Help file: ${prefix}/bin/\\.\\./share/qolmar/qolmar\\.hlp\n")
    message(FATAL_ERROR "the installed viewer does not find its help file (${rc}):\n${out}${err}")
endif()
