# Application identity and host requests, included by this folder's CMakeLists.
list(APPEND BB_CORE_EXTRA_SOURCES ${CMAKE_CURRENT_LIST_DIR}/Application.cpp)
list(APPEND BB_CORE_EXTRA_LIBS Threads::Threads)
