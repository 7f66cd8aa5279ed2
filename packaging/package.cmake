# What is installed beside the two programs (manual pages, desktop entry,
# icons, AppStream metainfo, copyright and changelog), and the Debian package
# that CPack builds from it all: `make deb`.

# The changelog's first entry is the release of PROJECT_VERSION: it must
# begin with that version, and its date is the metainfo's release date (and,
# in packaging/build-deb, the package's SOURCE_DATE_EPOCH).
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_head LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
if(NOT changelog_head MATCHES "^zervokant \\(${version_pattern}\\) ")
  message(FATAL_ERROR "packaging/changelog does not begin with version ${PROJECT_VERSION}")
endif()
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT changelog_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: no date in the first entry's trailer line")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
if(month LESS 0)
  message(FATAL_ERROR "packaging/changelog: '${CMAKE_MATCH_2}' is not a month")
endif()
math(EXPR month "${month} + 1")
string(LENGTH "${day}" day_digits)
if(day_digits EQUAL 1)
  set(day 0${day})
endif()
if(month LESS 10)
  set(month 0${month})
endif()
set(ZK_RELEASE_DATE ${year}-${month}-${day})

# Manual pages and the changelog are installed compressed, without a time
# stamp in the gzip header, so that the same sources give the same package.
find_program(ZK_GZIP gzip REQUIRED)
set(compressed "")
foreach(pair "docs/zervokant.6;zervokant.6.gz" "docs/kestrima.prg.6;kestrima.prg.6.gz"
             "docs/zervokant.el.6;zervokant.el.6.gz" "docs/kestrima.prg.el.6;kestrima.prg.el.6.gz"
             "packaging/changelog;changelog.gz")
  list(GET pair 0 source)
  list(GET pair 1 name)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/${name}
    COMMAND sh -c "${ZK_GZIP} -9 -n -c \"$1\" > \"$2\"" sh ${PROJECT_SOURCE_DIR}/${source}
            ${PROJECT_BINARY_DIR}/packaging/${name}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND compressed ${PROJECT_BINARY_DIR}/packaging/${name})
endforeach()
add_custom_target(zk_compressed_docs ALL DEPENDS ${compressed})

set(app_id org.zervokant.zervokant)
configure_file(${PROJECT_SOURCE_DIR}/data/${app_id}.metainfo.xml.in ${PROJECT_BINARY_DIR}/packaging/${app_id}.metainfo.xml
               @ONLY)

install(FILES ${PROJECT_BINARY_DIR}/packaging/zervokant.6.gz ${PROJECT_BINARY_DIR}/packaging/kestrima.prg.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The Greek pages, which man shows where the language is Greek.
foreach(page zervokant kestrima.prg)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${page}.el.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/el/man6
          RENAME ${page}.6.gz)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/data/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/zervokant.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/zervokant.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zervokant)

# A stripped install also drops the compilers' notes (.comment), as Debian's
# own packaging does; it runs after the programs' install rules.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program zervokant kestrima.prg)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ZK_INSTALL_GAMESDIR}/\${program}\")
    endforeach()
  endif()")

# The Debian package: build/zervokant_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zervokant)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "The zervokant developers <zervokant@example.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number game in Greek against the computer")
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A game of Nim in Greek for one person against the computer, on an 80x25
colour text screen in a terminal of 80x24 or larger. The collection holds 2
to 18 numbers from 0 to 99; a move replaces one number by a smaller one. In
one variant the player who makes the last move wins, in the other that
player loses. The computer plays at three levels, and during your turn it
can show which replacements win.

The position analyser kestrima.prg shows the analysis of any position typed
in, in binary with the exclusive-or of its columns.")
include(CPack)
