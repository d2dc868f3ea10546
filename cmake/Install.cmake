# What `cmake --install` puts under the prefix:
#   bin/oblu-lang-editor, bin/oblu-lang-tool         the programs
#   share/oblu-lang-editor/Data/                     the templates
#   share/applications/oblu-lang-editor.desktop      the menu entry
#   share/metainfo/org.oblu.LangEditor.metainfo.xml  the software-centre entry
#   share/icons/hicolor/{scalable,NxN}/apps/         the program's icon
#   share/mime/packages/oblu-lang-editor.xml         the MIME type of .lng files
#   share/man/man1/oblu-lang-{editor,tool}.1.gz      the manual pages
#   share/doc/oblu-lang-editor/copyright             the licence (MIT), Debian's format
#   share/doc/oblu-lang-editor/changelog.gz          the package's changelog
#
# The programs look for their templates in Data/ beside the executable first
# (the portable layout of the build tree) and in ../share/oblu-lang-editor/Data/
# second (TLangTemplateRepository::DataFolderFor). That relative place is why
# the programs and the templates always go to bin/ and share/ below the
# prefix, whatever CMAKE_INSTALL_BINDIR and CMAKE_INSTALL_DATADIR say.

set(OBLU_INSTALL_BINDIR bin)
set(OBLU_INSTALL_DATADIR share)
set(OBLU_INSTALL_TEMPLATEDIR ${OBLU_INSTALL_DATADIR}/oblu-lang-editor/Data)
set(OBLU_APP_ID org.oblu.LangEditor)
set(OBLU_ICON_SIZES 16 22 24 32 48 64 128 256)

install(DIRECTORY ${CMAKE_SOURCE_DIR}/Data/
    DESTINATION ${OBLU_INSTALL_TEMPLATEDIR}
    FILES_MATCHING PATTERN "*.lng" PATTERN "*.xml")

install(FILES ${CMAKE_SOURCE_DIR}/resources/oblu-lang-editor.desktop
    DESTINATION ${OBLU_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/${OBLU_APP_ID}.metainfo.xml
    DESTINATION ${OBLU_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/oblu-lang-editor.svg
    DESTINATION ${OBLU_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS OBLU_ICON_SIZES)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/hicolor/${size}x${size}/apps/oblu-lang-editor.png
        DESTINATION ${OBLU_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/resources/oblu-lang-editor.mime.xml
    DESTINATION ${OBLU_INSTALL_DATADIR}/mime/packages RENAME oblu-lang-editor.xml)
install(FILES ${CMAKE_SOURCE_DIR}/resources/debian/copyright
    DESTINATION ${OBLU_INSTALL_DATADIR}/doc/oblu-lang-editor)

# Manual pages and the changelog are installed compressed, as Debian's
# policy asks: gzip -9 without the name and time stamp (-n), so that the same
# sources always give the same package.
find_program(OBLU_GZIP gzip REQUIRED)
set(OBLU_DOC_BUILD_DIR ${CMAKE_BINARY_DIR}/doc)
configure_file(${CMAKE_SOURCE_DIR}/resources/debian/changelog.in ${OBLU_DOC_BUILD_DIR}/changelog @ONLY)
set(OBLU_COMPRESSED_DOCS "")
foreach(source IN ITEMS ${OBLU_DOC_BUILD_DIR}/changelog
        ${CMAKE_SOURCE_DIR}/resources/man/oblu-lang-editor.1
        ${CMAKE_SOURCE_DIR}/resources/man/oblu-lang-tool.1)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${OBLU_DOC_BUILD_DIR}/${name}.gz
        COMMAND ${OBLU_GZIP} -9 -n -c ${source} > ${OBLU_DOC_BUILD_DIR}/${name}.gz
        DEPENDS ${source}
        VERBATIM)
    list(APPEND OBLU_COMPRESSED_DOCS ${OBLU_DOC_BUILD_DIR}/${name}.gz)
endforeach()
add_custom_target(oblu_docs ALL DEPENDS ${OBLU_COMPRESSED_DOCS})
install(FILES ${OBLU_DOC_BUILD_DIR}/changelog.gz DESTINATION ${OBLU_INSTALL_DATADIR}/doc/oblu-lang-editor)
install(FILES ${OBLU_DOC_BUILD_DIR}/oblu-lang-editor.1.gz ${OBLU_DOC_BUILD_DIR}/oblu-lang-tool.1.gz
    DESTINATION ${OBLU_INSTALL_DATADIR}/man/man1)

# The programs are installed once every folder has been read, so the order in
# which the top-level file adds ui/ and cli/ does not matter, and a build
# without the window (OBLU_BUILD_UI=OFF) still installs the tool.
function(oblu_install_programs)
    foreach(program IN ITEMS oblu-lang-editor oblu-lang-tool)
        if(TARGET ${program})
            install(TARGETS ${program} RUNTIME DESTINATION ${OBLU_INSTALL_BINDIR})
        endif()
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL oblu_install_programs)
