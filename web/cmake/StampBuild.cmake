# Writes the page and its service worker into the app folder, stamped with the build: a digest of
# the program and its data, so that every new build has new file versions and a new cache.
# The resources named by LATE (comma-separated paths under RESOURCES) are copied into late/, for
# the page to fetch after its first frame.
# cmake -DSRC=<web/page> -DAPP=<app folder> -DRESOURCES=<folder> -DLATE=<paths> -P StampBuild.cmake
file(SHA256 "${APP}/bladebolt.wasm" wasm)
file(SHA256 "${APP}/bladebolt.data" data)
file(SHA256 "${APP}/bladebolt.js" js)
string(SHA256 build "${wasm}${data}${js}")
string(SUBSTRING "${build}" 0 12 BB_BUILD)
string(REPLACE "," ";" late "${LATE}")
set(BB_LATE "")
foreach(name ${late})
  configure_file("${RESOURCES}/${name}" "${APP}/late/${name}" COPYONLY)
  string(APPEND BB_LATE "\"${name}\", ")
endforeach()
set(BB_LATE "[${BB_LATE}]")
configure_file("${SRC}/index.html" "${APP}/index.html" @ONLY)
configure_file("${SRC}/sw.js" "${APP}/sw.js" @ONLY)
foreach(f manifest.webmanifest logo.png icon-192.png icon-512.png)
  configure_file("${SRC}/${f}" "${APP}/${f}" COPYONLY)
endforeach()
