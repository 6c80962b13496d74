# The PostgreSQL store and the Redis rank index: the storage of several server processes.
find_package(PkgConfig REQUIRED)
find_package(OpenSSL REQUIRED)
pkg_check_modules(PQXX REQUIRED IMPORTED_TARGET libpqxx)
pkg_check_modules(HIREDIS REQUIRED IMPORTED_TARGET hiredis)
file(GLOB SCALE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/store/Postgres*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rank/Redis*.cpp)
add_library(mergetide_server_scale STATIC ${SCALE_SOURCES})
target_include_directories(mergetide_server_scale PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(mergetide_server_scale PUBLIC PkgConfig::PQXX PkgConfig::HIREDIS OpenSSL::Crypto)
