# The preference store, included by this folder's CMakeLists.
list(APPEND BB_CONTENT_EXTRA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PrefStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerPrefs.cpp)
