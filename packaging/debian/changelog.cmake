# cmake -DPACKAGE=NAME -DVERSION=X.Y.Z -DMAINTAINER="Name <mail>" -DMETAINFO=FILE
#       -DOUTPUT=changelog.gz -P changelog.cmake
# The Debian changelog of a package, one entry per release that the AppStream data lists (so the
# menu's software centre and the package tell the same history), newest first. The entry's date
# is the release's date, never the build's, so the package is the same whenever it is built.
cmake_minimum_required(VERSION 3.25)

file(READ ${METAINFO} metainfo)
string(REGEX MATCHALL "<release [^>]*>" releases "${metainfo}")

set(entries)
set(seen_version OFF)
foreach(release IN LISTS releases)
    if(NOT release MATCHES "version=\"([^\"]+)\"")
        message(FATAL_ERROR "${METAINFO}: a release without a version: ${release}")
    endif()
    set(release_version ${CMAKE_MATCH_1})
    if(NOT release MATCHES "date=\"([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\"")
        message(FATAL_ERROR "${METAINFO}: release ${release_version} has no date YYYY-MM-DD")
    endif()
    list(APPEND entries "${release_version}|${CMAKE_MATCH_1}")
    if(release_version STREQUAL VERSION)
        set(seen_version ON)
    endif()
endforeach()
if(NOT seen_version)
    # The packaging test refuses such a package; until the release is added, the build still
    # gives a changelog whose newest entry is the version being built.
    message(WARNING "${METAINFO} lists no release ${VERSION}; dating its changelog entry today")
    string(TIMESTAMP today "%Y-%m-%d" UTC)
    list(PREPEND entries "${VERSION}|${today}")
endif()

set(text "")
foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 release_version)
    list(GET entry 1 release_date)
    # RFC 5322 with the day of the week, as dpkg-parsechangelog reads it.
    execute_process(COMMAND date -u -R -d "${release_date} 00:00:00 UTC"
        OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "date cannot read the release date ${release_date}")
    endif()
    string(APPEND text
        "${PACKAGE} (${release_version}) unstable; urgency=medium\n"
        "\n"
        "  * Release ${release_version} of TellaryConfig.\n"
        "\n"
        " -- ${MAINTAINER}  ${stamp}\n"
        "\n")
endforeach()
string(REGEX REPLACE "\n\n$" "\n" text "${text}")

string(REGEX REPLACE "\\.gz$" "" plain ${OUTPUT})
file(WRITE ${plain} "${text}")
execute_process(COMMAND ${CMAKE_COMMAND} -DINPUT=${plain} -DOUTPUT=${OUTPUT}
    -P ${CMAKE_CURRENT_LIST_DIR}/gzip.cmake
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "compressing ${OUTPUT} failed")
endif()
