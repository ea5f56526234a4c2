# qolmar-cli's exit codes as a script sees them: 0 for success and for --help, 2 for a usage
# error and for an input that failed, and --help says so.
function(expect_exit code)
    execute_process(COMMAND "${CLI}" ${ARGN} RESULT_VARIABLE got OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    if(NOT got EQUAL code)
        message(FATAL_ERROR "qolmar-cli ${ARGN}: exit ${got}, expected ${code}\n${out}${err}")
    endif()
    set(last_out "${out}" PARENT_SCOPE)
    set(last_err "${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{QOLMAR_SETTINGS} "${WORK}/qolmar.sta")  # never the user's own settings

expect_exit(0 --help)
if(NOT last_out MATCHES "Exit codes: 0 success; 2 a usage error")
    message(FATAL_ERROR "--help does not describe the exit codes:\n${last_out}")
endif()
expect_exit(0 --version)
expect_exit(0 convert --help)
expect_exit(2)                                  # no command
expect_exit(2 --bogus)                          # an unknown option
expect_exit(2 bogus)                            # an unknown command
expect_exit(2 info)                             # a missing argument
expect_exit(2 info a b)                         # an argument too many
expect_exit(2 convert a b)                      # --to missing
expect_exit(2 render "${WORK}/x.png" --scale x) # not a number
expect_exit(2 render "${WORK}/x.jpg")
expect_exit(2 info "${WORK}/missing.1r")
if(NOT last_out STREQUAL "")
    message(FATAL_ERROR "a failed info wrote on standard output:\n${last_out}")
endif()
# "info FILE" alone is read without the command-line parser; "info -- FILE" goes through it.
# Both say the same.
file(WRITE "${WORK}/s.jdx" "##TITLE= t\n##JCAMP-DX= 5.01\n##DATA TYPE= NMR SPECTRUM\n"
     "##.OBSERVE FREQUENCY= 400\n##XUNITS= HZ\n##FIRSTX= 10\n##LASTX= 1\n"
     "##XYDATA=(X++(Y..Y))\n10 1 2 3\n##END=\n")
expect_exit(0 info "${WORK}/s.jdx")
set(plain_out "${last_out}")
expect_exit(0 info -- "${WORK}/s.jdx")
if(NOT plain_out STREQUAL last_out OR NOT plain_out MATCHES "size: 3")
    message(FATAL_ERROR "info FILE and info -- FILE differ:\n${plain_out}\n${last_out}")
endif()
expect_exit(2 detect "${WORK}/missing.1r")
expect_exit(2 detect "${WORK}")
expect_exit(0 render "${WORK}/x.png")
