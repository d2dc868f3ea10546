# `cpack -G DEB` in the build folder makes the Debian package of everything
# cmake/Install.cmake installs, for the prefix /usr:
#   oblu-lang-editor_<version>_<arch>.deb
# Its run-time dependencies come from dpkg-shlibdeps on the installed
# programs (Qt, ICU, pugixml, Hunspell, the C++ run-time, each with the lowest
# version the linked symbols need). Plug-ins are loaded, not linked, so
# dpkg-shlibdeps cannot see them: Qt SQL's SQLite driver, without which the
# translation memory cannot be opened (fill fails, the window shows no
# suggestions), is declared here. Qt's X11 platform plugin comes with
# libqt6gui6 on Debian 12; the Wayland one is recommended, and so is the
# English dictionary of the spelling check, the others suggested. Without
# dpkg-shlibdeps (another build host) the linked libraries are declared as
# listed below.

set(CPACK_PACKAGE_NAME oblu-lang-editor)
set(CPACK_PACKAGE_VENDOR "OBLU")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Translate and check the language files of the OBLU products")
# The long description, one paragraph in lines of Debian's usual width.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "A desktop editor with which translators create and keep up the language"
    "files of the OBLU product family (.lng files and Android string resources)"
    "side by side with their templates: entry checks, upgrades of files made for"
    "older product builds, an exchange with outside translators as plain text,"
    "CSV or XLIFF, suggestions from a translation memory of earlier"
    "translations, and spell checking with Hunspell. oblu-lang-tool runs the"
    "same checks, upgrades, exchanges and fills from the memory on the command"
    "line, with reports as text, JSON or SARIF.")
set(CPACK_PACKAGE_CONTACT "OBLU Localization <localization@oblu.invalid>")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/" "/build-[^/]*/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, hunspell-en-us")
# Qt's PostgreSQL driver is a plugin dpkg-shlibdeps cannot see; only a team
# memory on a server needs it, and the editor names the package when it is missing.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "hunspell-dictionary, libqt6sql6-psql")

# What dpkg-shlibdeps finds is added to this list.
set(deps "libqt6sql6-sqlite (>= 6.4)")
find_program(OBLU_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(OBLU_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    list(APPEND deps "libc6" "libstdc++6" "libqt6core6 (>= 6.4)" "libqt6gui6 (>= 6.4)" "libqt6sql6 (>= 6.4)"
        "libicu72" "libpugixml1v5" "libhunspell-1.7-0")
    if(OBLU_BUILD_UI)
        list(APPEND deps "libqt6widgets6 (>= 6.4)")
    endif()
endif()
list(JOIN deps ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

include(CPack)
