# What `cmake --install` puts under the prefix:
#   bin/oblu-lang-editor, bin/oblu-lang-tool         the programs
#   share/oblu-lang-editor/Data/                     the templates
#   share/applications/oblu-lang-editor.desktop      the menu entry
#   share/metainfo/org.oblu.LangEditor.metainfo.xml  the software-centre entry
#   share/icons/hicolor/{scalable,NxN}/apps/         the program's icon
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
