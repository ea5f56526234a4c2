# Runs qolmar-mkhelp on a good and on a bad source: the good one gives a file, the bad one fails
# with "SOURCE:LINE: message" and leaves the file it would have replaced untouched.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/good.txt" "# two items\n1 170 5 C T 0 2 4 H \"one\"\n2 170 5 C T 0 2 4 H \"two\"\n")
file(WRITE "${WORK}/bad.txt" "1 170 5 C T 0 2 4 H \"one\"\n\n3 170 5 C T 0 2 4 H \"three\"\n")

execute_process(COMMAND "${MKHELP}" "${WORK}/good.txt" "${WORK}/out.hlp"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "a good source failed (${rc}): ${err}")
endif()
file(SIZE "${WORK}/out.hlp" size)
if(NOT size EQUAL 26)
    message(FATAL_ERROR "the help file of two items has ${size} bytes, not 26")
endif()

execute_process(COMMAND "${MKHELP}" "${WORK}/bad.txt" "${WORK}/out.hlp"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
    message(FATAL_ERROR "a source with a missing item was accepted")
endif()
if(NOT err MATCHES "bad.txt:3: item 3 follows item 1: item 2 is missing")
    message(FATAL_ERROR "unexpected message: ${err}")
endif()
file(SIZE "${WORK}/out.hlp" after)
if(NOT after EQUAL 26 OR EXISTS "${WORK}/out.hlp.tmp")
    message(FATAL_ERROR "a failed compile touched the output")
endif()
