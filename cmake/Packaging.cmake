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
add_executable(tellary-svg-to-png ${tellary_packaging}/svg_to_png.cpp)
target_link_libraries(tellary-svg-to-png PRIVATE tellary_options Qt6::Gui Qt6::Svg)
set_target_properties(tellary-svg-to-png PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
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
# The SVG icons are drawn by a Qt plugin, which dpkg-shlibdeps cannot see in the binaries.
set(CPACK_DEBIAN_CONFIG_PACKAGE_DEPENDS libqt6svg6)
# The fallback face for any glyph the bundled faces lack.
set(CPACK_DEBIAN_CONFIG_PACKAGE_RECOMMENDS fonts-dejavu-core)
set(CPACK_DEBIAN_CONFIG_DESCRIPTION [=[configurator of the Tellary fiscal cash-register service
The desktop configurator of Tellary, a fiscal cash-register service for shops in
Kazakhstan: it connects to the service, manages cash boxes and operators, issues
receipts, takes X and Z reports, records cash deposits and withdrawals and prints
the bilingual Kazakh and Russian documents. Includes tellary-render, which renders
a document from a saved reply without a window.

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
