include(${CMAKE_CURRENT_LIST_DIR}/../HeaderOnly.cmake)
palvane_header_only(CLI11::CLI11 CLI)
