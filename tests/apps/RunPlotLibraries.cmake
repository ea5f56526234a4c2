# The shared libraries "qolmar-cli plot" opens, as glibc's loader reports them: an SVG needs
# FreeType alone, and cairo (with the twenty libraries it brings) is opened for a PDF only.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{QOLMAR_SETTINGS} "${WORK}/qolmar.sta")
file(WRITE "${WORK}/s.jdx" "##TITLE= t\n##JCAMP-DX= 5.01\n##DATA TYPE= NMR SPECTRUM\n"
     "##.OBSERVE FREQUENCY= 400\n##XUNITS= HZ\n##FIRSTX= 4000\n##LASTX= 0\n"
     "##XYDATA=(X++(Y..Y))\n4000 1 2 30 2 1 0 5 1\n##END=\n")
set(ENV{LD_DEBUG} "files")
foreach(case "svg;NOT" "pdf;")
    list(GET case 0 ext)
    execute_process(COMMAND "${CLI}" plot "${WORK}/s.jdx" -o "${WORK}/f.${ext}"
                    RESULT_VARIABLE got ERROR_VARIABLE err OUTPUT_QUIET)
    if(NOT got EQUAL 0)
        message(FATAL_ERROR "plot to .${ext}: exit ${got}\n${err}")
    endif()
    if(NOT err MATCHES "file=libfreetype\\.so")
        message(FATAL_ERROR "plot to .${ext} did not open FreeType:\n${err}")
    endif()
    if(case MATCHES "NOT" AND err MATCHES "file=libcairo\\.so")
        message(FATAL_ERROR "plot to .svg opened cairo")
    elseif(NOT case MATCHES "NOT" AND NOT err MATCHES "file=libcairo\\.so")
        message(FATAL_ERROR "plot to .pdf did not open cairo (LD_DEBUG not understood?)")
    endif()
endforeach()
