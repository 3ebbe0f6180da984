# The Debian package (cpack -G DEB, scripts/package.sh), made from the same
# install rules as cmake --install. The libraries the executables link are
# found by dpkg-shlibdeps; what the program starts or loads at run time is
# named here: the office with its Russian language pack and dictionary
# (documents are filled and shown in it), and Qt's SQL drivers.
# The package is made of what scripts/package.sh builds (the program, the
# tool and their files), not of every test: installing never builds "all".
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME seprana)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Сепрана")
set(CPACK_PACKAGE_CONTACT "Сепрана <support@seprana.ru>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "contracts from word-processor templates")
set(CPACK_PACKAGE_DESCRIPTION
    "Сепрана produces contracts, agreements and other business papers from the\n"
    "company's own word-processor templates, keeping firms, clients with their\n"
    "requisites, templates and a journal of every contract in one database.\n"
    "Documents are filled and shown in LibreOffice Writer.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION office)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libreoffice-writer, libreoffice-l10n-ru, hunspell-ru, libqt6sql6-sqlite, libqt6sql6-psql, qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation2, fonts-crosextra-carlito, fonts-crosextra-caladea, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n${CPACK_PACKAGE_DESCRIPTION}")
# The office libraries the executables link live in the office's own
# folder, which the executables name as their run path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${SEPRANA_OFFICE_PROGRAM_DIR})

include(CPack)
