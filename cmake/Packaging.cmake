# What `make package` installs and how CPack wraps it: two Debian packages in build/packages/,
# tellary-config (the configurator, tellary-render, fonts, menu entry, icon, AppStream data) and
# tellary-core-sim (the simulated core as a systemd service). Dependencies on libraries come
# from dpkg-shlibdeps.

set(TELLARY_PACKAGE_MAINTAINER "Tellary Support <support@tellary.example>"
    CACHE STRING "Maintainer field of the Debian packages")

set(tellary_app_id kz.tellary.TellaryConfig)
set(tellary_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(tellary_font_folder share/tellary/fonts)  # documents/fonts.cpp finds it from bin/

# The configurator.
install(TARGETS tellary-config tellary-render RUNTIME DESTINATION bin COMPONENT config)

# The faces are those that documents/fonts.cpp names, so the package follows the program.
set(fonts_source ${PROJECT_SOURCE_DIR}/documents/fonts.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${fonts_source})
file(STRINGS ${fonts_source} face_lines REGEX "IBMPlex[A-Za-z]+-[A-Za-z]+\\.woff")
string(REGEX MATCHALL "IBMPlex[A-Za-z]+-[A-Za-z]+\\.woff" faces "${face_lines}")
list(REMOVE_DUPLICATES faces)
set(fonts_root ${PROJECT_SOURCE_DIR}/.fonts/node_modules/@ibm)
set(face_files)
foreach(face IN LISTS faces)
    string(REGEX REPLACE "^IBMPlex([A-Za-z]+)-.*" "\\1" family "${face}")
    string(TOLOWER "${family}" family)
    list(APPEND face_files ${fonts_root}/plex-${family}/fonts/complete/woff/${face})
endforeach()
# Missing fonts (bootstrap could not fetch them) fail the packaging, never ship a bare package.
install(FILES ${face_files} ${fonts_root}/plex-sans/LICENSE.txt
    DESTINATION ${tellary_font_folder} COMPONENT config)

install(FILES ${tellary_packaging}/${tellary_app_id}.desktop
    DESTINATION share/applications COMPONENT config)
install(FILES ${tellary_packaging}/${tellary_app_id}.metainfo.xml
    DESTINATION share/metainfo COMPONENT config)

# The icon: the window's own logo as the scalable icon, and a 256 px PNG drawn from it here.
set(icon_svg ${PROJECT_SOURCE_DIR}/ui/resources/icons/logo.svg)
set(icon_png ${CMAKE_BINARY_DIR}/packaging/${tellary_app_id}.png)
add_custom_command(OUTPUT ${icon_png}
    COMMAND tellary-svg-to-png ${icon_svg} 256 ${icon_png}
    DEPENDS tellary-svg-to-png ${icon_svg}
    COMMENT "Drawing the 256 px application icon"
    VERBATIM)
add_custom_target(tellary_icon_png ALL DEPENDS ${icon_png})
install(FILES ${icon_svg} RENAME ${tellary_app_id}.svg
    DESTINATION share/icons/hicolor/scalable/apps COMPONENT config)
install(FILES ${icon_png} DESTINATION share/icons/hicolor/256x256/apps COMPONENT config)

# The simulated core and its service.
install(TARGETS tellary-core-sim RUNTIME DESTINATION bin COMPONENT coresim)
install(FILES ${tellary_packaging}/core-sim/tellary-core-sim.service
    DESTINATION lib/systemd/system COMPONENT coresim)

# What Debian asks of every package besides the programs: a copyright file, a changelog and a
# manual page for each program in /usr/bin. The AppStream data is the one record of releases:
# the changelog lists them and the manual pages carry the date of this version's.
set(tellary_metainfo ${tellary_packaging}/${tellary_app_id}.metainfo.xml)
set(tellary_docs ${CMAKE_BINARY_DIR}/packaging/docs)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tellary_metainfo})
file(READ ${tellary_metainfo} metainfo_text)
string(REGEX MATCHALL "<release [^>]*date=\"[0-9][0-9][0-9][0-9]" release_years "${metainfo_text}")
list(TRANSFORM release_years REPLACE ".*([0-9][0-9][0-9][0-9])$" "\\1")
string(REPLACE "." "\\." version_pattern ${PROJECT_VERSION})
if(metainfo_text MATCHES "<release [^>]*version=\"${version_pattern}\"[^>]*>"
   AND CMAKE_MATCH_0 MATCHES "date=\"([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\"")
    set(TELLARY_RELEASE_DATE ${CMAKE_MATCH_1})
else()
    # The packaging test fails on this too; the build goes on so that other work is not held up.
    message(WARNING "${tellary_metainfo} lists no release ${PROJECT_VERSION}")
    string(TIMESTAMP TELLARY_RELEASE_DATE "%Y-%m-%d" UTC)
endif()
string(SUBSTRING ${TELLARY_RELEASE_DATE} 0 4 release_year)
list(APPEND release_years ${release_year})
list(SORT release_years COMPARE NATURAL)
list(GET release_years 0 first_year)
set(TELLARY_COPYRIGHT_YEARS ${first_year})
if(NOT first_year STREQUAL release_year)
    set(TELLARY_COPYRIGHT_YEARS ${first_year}-${release_year})
endif()

set(tellary_doc_outputs)
foreach(package tellary-config tellary-core-sim)
    add_custom_command(OUTPUT ${tellary_docs}/${package}/changelog.gz
        COMMAND ${CMAKE_COMMAND} -DPACKAGE=${package} -DVERSION=${PROJECT_VERSION}
                "-DMAINTAINER=${TELLARY_PACKAGE_MAINTAINER}" -DMETAINFO=${tellary_metainfo}
                -DOUTPUT=${tellary_docs}/${package}/changelog.gz
                -P ${tellary_packaging}/debian/changelog.cmake
        DEPENDS ${tellary_packaging}/debian/changelog.cmake ${tellary_packaging}/debian/gzip.cmake
                ${tellary_metainfo}
        COMMENT "Writing the Debian changelog of ${package}"
        VERBATIM)
    list(APPEND tellary_doc_outputs ${tellary_docs}/${package}/changelog.gz)
endforeach()

set(copyright_templates
    ${tellary_packaging}/debian/copyright-project.in ${tellary_packaging}/debian/copyright-fonts.in)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${copyright_templates})
file(READ ${tellary_packaging}/debian/copyright-project.in project_copyright)
string(CONFIGURE "${project_copyright}" project_copyright @ONLY)
file(WRITE ${tellary_docs}/tellary-core-sim/copyright "${project_copyright}")
# The fonts' own copyright line and licence text come from the licence file shipped beside
# them, so the copyright file cannot drift from the faces in the package.
set(fonts_license ${fonts_root}/plex-sans/LICENSE.txt)
if(EXISTS ${fonts_license})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${fonts_license} ${fonts_root}/plex-sans/package.json)
    file(READ ${fonts_root}/plex-sans/package.json fonts_package)
    string(JSON TELLARY_FONTS_VERSION GET "${fonts_package}" version)
    file(READ ${fonts_license} license_text)
    string(REPLACE "\r" "" license_text "${license_text}")
    if(NOT license_text MATCHES "^Copyright (©|\\(c\\)) ([^\n]+)\n+(.*)$")
        message(FATAL_ERROR "${fonts_license} does not open with its copyright line")
    endif()
    set(TELLARY_FONTS_COPYRIGHT "${CMAKE_MATCH_2}")
    # A DEP-5 text field: every line indented by one space, an empty line written " .".
    string(STRIP "${CMAKE_MATCH_3}" license_text)
    string(REGEX REPLACE "[ \t]+\n" "\n" license_text "${license_text}")
    string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
    string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
    string(REPLACE "\n" "\n " TELLARY_FONTS_LICENSE " ${license_text}")
    file(READ ${tellary_packaging}/debian/copyright-fonts.in fonts_copyright)
    string(CONFIGURE "${fonts_copyright}" fonts_copyright @ONLY)
    file(WRITE ${tellary_docs}/tellary-config/copyright "${project_copyright}${fonts_copyright}")
else()
    # Installing the faces fails the packaging already; without the licence text there is no
    # copyright file either, so no package can claim fonts it lacks.
    file(REMOVE ${tellary_docs}/tellary-config/copyright)
endif()

foreach(page tellary-config.1 tellary-render.1 tellary-core-sim.1)
    configure_file(${tellary_packaging}/man/${page}.in ${tellary_docs}/man/${page} @ONLY)
    add_custom_command(OUTPUT ${tellary_docs}/man/${page}.gz
        COMMAND ${CMAKE_COMMAND} -DINPUT=${tellary_docs}/man/${page}
                -DOUTPUT=${tellary_docs}/man/${page}.gz -P ${tellary_packaging}/debian/gzip.cmake
        DEPENDS ${tellary_docs}/man/${page} ${tellary_packaging}/debian/gzip.cmake
        COMMENT "Compressing the manual page ${page}"
        VERBATIM)
    list(APPEND tellary_doc_outputs ${tellary_docs}/man/${page}.gz)
endforeach()
add_custom_target(tellary_package_docs ALL DEPENDS ${tellary_doc_outputs})

install(FILES ${tellary_docs}/tellary-config/copyright ${tellary_docs}/tellary-config/changelog.gz
    DESTINATION share/doc/tellary-config COMPONENT config)
install(FILES ${tellary_docs}/man/tellary-config.1.gz ${tellary_docs}/man/tellary-render.1.gz
    DESTINATION share/man/man1 COMPONENT config)
install(FILES ${tellary_docs}/tellary-core-sim/copyright
    ${tellary_docs}/tellary-core-sim/changelog.gz
    DESTINATION share/doc/tellary-core-sim COMPONENT coresim)
install(FILES ${tellary_docs}/man/tellary-core-sim.1.gz
    DESTINATION share/man/man1 COMPONENT coresim)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL config coresim)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TELLARY_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_CONFIG_PACKAGE_NAME tellary-config)
set(CPACK_DEBIAN_CONFIG_PACKAGE_SECTION misc)
# dpkg-shlibdeps finds the libraries the binaries link (Qt, libcurl, OpenSSL, CUPS, libqrencode,
# SQLite); the cash-box page's SVG icons are drawn by a Qt plugin, which it cannot see.
set(CPACK_DEBIAN_CONFIG_PACKAGE_DEPENDS libqt6svg6)
# The fallback face for any glyph the bundled faces lack.
set(CPACK_DEBIAN_CONFIG_PACKAGE_RECOMMENDS fonts-dejavu-core)
# Lines of the long descriptions stay within 79 characters: the control file puts a space
# before each, and Debian's limit of 80 columns counts it.
set(CPACK_DEBIAN_CONFIG_DESCRIPTION [=[configurator of the Tellary fiscal cash-register service
The desktop configurator of Tellary, a fiscal cash-register service for
shops in Kazakhstan: it connects to the service, manages cash boxes and
operators, issues receipts, takes X and Z reports, records cash deposits
and withdrawals and prints the bilingual Kazakh and Russian documents.
Includes tellary-render, which renders a document from a saved reply
without a window.

Конфигуратор Tellary — фискального сервиса касс для магазинов Казахстана:
подключается к сервису, ведёт кассы и кассиров, выбивает чеки, снимает X- и
Z-отчёты, проводит внесения и изъятия наличных и печатает двуязычные документы
на казахском и русском языках. В пакет входит tellary-render, который строит
документ из сохранённого ответа без окна.]=])

set(CPACK_DEBIAN_CORESIM_PACKAGE_NAME tellary-core-sim)
set(CPACK_DEBIAN_CORESIM_PACKAGE_SECTION net)
# The maintainer scripts create the service's user.
set(CPACK_DEBIAN_CORESIM_PACKAGE_DEPENDS adduser)
set(CPACK_DEBIAN_CORESIM_PACKAGE_CONTROL_EXTRA
    ${tellary_packaging}/core-sim/postinst
    ${tellary_packaging}/core-sim/prerm
    ${tellary_packaging}/core-sim/postrm)
set(CPACK_DEBIAN_CORESIM_DESCRIPTION [=[simulated core of the Tellary fiscal cash-register service
A sandbox in place of the Tellary core for trainers and dealers: an HTTP server
with a SQLite database that answers every command of the Tellary configurator
with realistic fiscal behaviour. Installed as the systemd service
tellary-core-sim on 127.0.0.1:8080; the token and the administrator's PIN are
created on install in /etc/tellary-core-sim.conf.

Имитатор ядра Tellary для обучения и демонстрации: HTTP-сервер с базой SQLite,
который отвечает на все команды конфигуратора Tellary, как настоящее ядро.
Устанавливается как служба systemd tellary-core-sim на 127.0.0.1:8080; токен и
PIN администратора создаются при установке в /etc/tellary-core-sim.conf.]=])

# The packages take the binaries as built; `make package` builds first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
