# The interface in Kazakh. The Russian texts in the code are the source strings; Qt's Linguist
# tools keep translations/tellary_kk.ts in step with them:
#   make translations   runs lupdate over the window's folders and writes new texts into the .ts
#                       as unfinished entries (texts that left the code leave the file);
#   every build         runs the same lupdate into a scratch copy and fails unless the copy equals
#                       the .ts and every entry of it is finished; then lrelease compiles the .ts
#                       and the .qm is embedded under ":/i18n/".
find_package(Qt6 6.4 REQUIRED COMPONENTS LinguistTools)

# The targets of the folders whose texts the user reads in the window (app, ui, viewer and the
# pages), in the order of their folders. Model code (core/, records/, the model halves) has no
# window texts; the few it hands to the window are translated where the window shows them.
set(tellary_tr_dirs ui viewer ${TELLARY_PAGE_DIRS})
list(SORT tellary_tr_dirs)
list(TRANSFORM tellary_tr_dirs PREPEND tellary_)
set(TELLARY_TR_TARGETS tellary-config tellary_window ${tellary_tr_dirs})
set(TELLARY_TS_FILE ${PROJECT_SOURCE_DIR}/translations/tellary_kk.ts)
set(TELLARY_LUPDATE_OPTIONS -silent -locations none -no-obsolete -source-language ru_RU
    -target-language kk_KZ)

# tellary_add_translations(<target>): the check, the .qm and its embedding in <target>, and the
# target `translations` that brings the .ts up to date.
function(tellary_add_translations target)
    # The sources the targets list (the C++ files of their own folder, not what the build
    # generates), read when the build is generated: the targets of the pages are defined after
    # this one.
    set(lines)
    set(sources)
    foreach(t IN LISTS TELLARY_TR_TARGETS)
        set(dir "$<TARGET_PROPERTY:${t},SOURCE_DIR>")
        set(own "$<FILTER:$<TARGET_PROPERTY:${t},SOURCES>,INCLUDE,^[^/]+\\.(cpp|h)$>")
        string(APPEND lines "${dir}/$<JOIN:${own},\n${dir}/>\n")
        list(APPEND sources "${dir}/$<JOIN:${own},$<SEMICOLON>${dir}/>")
    endforeach()
    set(out ${CMAKE_CURRENT_BINARY_DIR}/translations)
    # One name per line: the command line stays short however many files there are.
    file(GENERATE OUTPUT ${out}/sources.lst CONTENT "-I${PROJECT_SOURCE_DIR}\n${lines}")

    add_custom_target(translations
        COMMAND Qt6::lupdate ${TELLARY_LUPDATE_OPTIONS} @${out}/sources.lst -ts ${TELLARY_TS_FILE}
        COMMAND ${CMAKE_COMMAND} -DTS=${TELLARY_TS_FILE} -DREPORT_ONLY=ON
                -P ${PROJECT_SOURCE_DIR}/cmake/CheckTranslations.cmake
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        COMMENT "Updating translations/tellary_kk.ts from the window's texts"
        VERBATIM)

    add_custom_command(OUTPUT ${out}/tellary_kk.checked
        COMMAND ${CMAKE_COMMAND} -E copy ${TELLARY_TS_FILE} ${out}/scratch_kk.ts
        COMMAND Qt6::lupdate ${TELLARY_LUPDATE_OPTIONS} @${out}/sources.lst -ts ${out}/scratch_kk.ts
        COMMAND ${CMAKE_COMMAND} -DTS=${TELLARY_TS_FILE} -DSCRATCH=${out}/scratch_kk.ts
                -P ${PROJECT_SOURCE_DIR}/cmake/CheckTranslations.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${out}/tellary_kk.checked
        DEPENDS ${sources} ${TELLARY_TS_FILE} ${out}/sources.lst
                ${PROJECT_SOURCE_DIR}/cmake/CheckTranslations.cmake
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        COMMENT "Checking that every window text has a finished Kazakh translation"
        VERBATIM)

    add_custom_command(OUTPUT ${out}/tellary_kk.qm
        COMMAND Qt6::lrelease -silent ${TELLARY_TS_FILE} -qm ${out}/tellary_kk.qm
        DEPENDS ${TELLARY_TS_FILE} ${out}/tellary_kk.checked
        COMMENT "Compiling the Kazakh translation"
        VERBATIM)
    set_source_files_properties(${out}/tellary_kk.qm PROPERTIES GENERATED TRUE)
    qt_add_resources(${target} tellary_translations PREFIX /i18n BASE ${out}
                     FILES ${out}/tellary_kk.qm)
endfunction()
