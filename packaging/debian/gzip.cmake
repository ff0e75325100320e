# cmake -DINPUT=FILE -DOUTPUT=FILE.gz -P gzip.cmake
# Debian wants manual pages and changelogs at the highest compression, and -n keeps the file's
# name and time out of the header so that two builds of one source give identical packages.
execute_process(COMMAND gzip -9n -c ${INPUT}
    OUTPUT_FILE ${OUTPUT}.tmp
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE ${OUTPUT}.tmp)
    message(FATAL_ERROR "gzip -9n ${INPUT} failed: ${status}")
endif()
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
